// Loading and using a large station catalogue through the station tree: a
// generated catalogue of 30,000 stations in 300 category files (each with two
// nested menus), loaded into the records and the tree, painted, searched and
// stepped through. The program's folders point at a temporary home for the
// whole run. Icons name 300 addresses on a closed local port: their downloads
// start and fail at once, as when the icon server is down.
#include "CatalogueHome.h"
#include "catalogue/FolderTreeView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kCategories = CCatalogueHome::kCategories;
constexpr int kStationsPerCategory = CCatalogueHome::kStationsPerCategory;
constexpr int kTotalStations = CCatalogueHome::kStations;
constexpr int kTotalRecords = CCatalogueHome::kRecords;
// Nothing listens on port 1 of the loopback address.
constexpr const char* kIconServer = "http://127.0.0.1:1/icons/";

long ResidentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string strLine;
    while (std::getline(status, strLine)) {
        if (strLine.rfind("VmRSS:", 0) == 0) {
            return std::atol(strLine.c_str() + 6);
        }
    }
    return 0;
}

// A tree with the catalogue loaded and shown, as after the program's start.
std::unique_ptr<CFolderTreeView> LoadedTree()
{
    auto pTree = std::make_unique<CFolderTreeView>();
    pTree->resize(260, 640);
    pTree->OnInitialUpdate();
    return pTree;
}

// The tree's catalogue also holds My Stations' folder, empty in this home.
void Check(benchmark::State& state, const CFolderTreeView& tree)
{
    if (tree.GetCatalogue().GetRecordCount() != kTotalRecords + 1) {
        state.SkipWithError(
            ("loaded " + std::to_string(tree.GetCatalogue().GetRecordCount()) + " records").c_str());
    }
}

// Index, category files, records and tree items: the whole load.
void BM_LoadCatalogue(benchmark::State& state)
{
    for (auto _ : state) {
        CStationTreeModel model;
        CCatalogue catalogue(model);
        catalogue.LoadCatalog();
        benchmark::DoNotOptimize(catalogue.GetRecordCount());
    }
    state.counters["stations"] = kTotalStations;
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond)->UseRealTime();

// From a new tree to its first painted picture.
void BM_LoadAndFirstPaint(benchmark::State& state)
{
    for (auto _ : state) {
        std::unique_ptr<CFolderTreeView> pTree = LoadedTree();
        QImage picture = pTree->grab().toImage();
        benchmark::DoNotOptimize(picture.constBits());
        Check(state, *pTree);
        state.PauseTiming();
        pTree.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAndFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// A search that walks the whole catalogue: the only match is the last station.
void BM_FindNextAcrossTheCatalogue(benchmark::State& state)
{
    std::unique_ptr<CFolderTreeView> pTree = LoadedTree();
    Check(state, *pTree);
    const std::string strLast =
        "station " + std::to_string(kCategories - 1) + "/" + std::to_string(kStationsPerCategory - 1) + " ";
    for (auto _ : state) {
        pTree->selectionModel()->clearCurrentIndex();
        CMyString strQuery(strLast.c_str());
        pTree->FindNext(&strQuery);
    }
    if (pTree->GetSelectedItem() == nullptr ||
        pTree->GetSelectedItem()->m_strSearchName.Find(strLast.c_str()) < 0) {
        state.SkipWithError("the last station was not found");
    }
}
BENCHMARK(BM_FindNextAcrossTheCatalogue)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Next from the top down to the last station, one step per iteration.
void BM_SelectNextStation(benchmark::State& state)
{
    std::unique_ptr<CFolderTreeView> pTree = LoadedTree();
    Check(state, *pTree);
    for (auto _ : state) {
        if (!pTree->SelectNextStation()) {
            pTree->selectionModel()->clearCurrentIndex();
        }
    }
}
BENCHMARK(BM_SelectNextStation)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

// The first start after the lists arrived also records every list's version
// in the settings store; later starts find them there. Timed once, before the
// benchmarks, which measure the later starts.
void ReportFirstStart()
{
    QElapsedTimer timer;
    timer.start();
    const long nBefore = ResidentKiB();
    std::unique_ptr<CFolderTreeView> pTree = LoadedTree();
    const qint64 nLoadMs = timer.elapsed();
    QImage picture = pTree->grab().toImage();
    std::printf("first start: load %lld ms, first paint %lld ms, %u records, resident memory +%ld KiB\n",
                static_cast<long long>(nLoadMs), static_cast<long long>(timer.elapsed()),
                pTree->GetCatalogue().GetRecordCount(), ResidentKiB() - nBefore);
}

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const CCatalogueHome home(kIconServer);
    QApplication application(argc, argv);
    ReportFirstStart();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
