// Hostile lists: the element reader on a million distinct sibling elements,
// and the catalogue on a category whose top caption is 64 KiB long above
// 40,000 stations (1.8 MB of list file). Reports the read time and the
// resident memory the result holds. The program's folders point at a
// temporary home for the whole run.
#include "catalogue/Catalogue.h"
#include "support/ResidentMemory.h"
#include "util/FileHandler.h"
#include "util/MyXmlDom.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// ResidentBytes divided by 2^20 (1,048,576), so the counters read in MiB.
double ResidentMiB()
{
    return static_cast<double>(ResidentBytes()) / (1 << 20);
}

std::string Element(const std::string& strName, const std::string& strContent)
{
    return "<" + strName + ">" + strContent + "</" + strName + ">";
}

// Scrambles the text in place with the list key before writing, so the catalogue reads these files
// the way it reads its stored lists.
void WriteList(const fs::path& folder, const std::string& strName, std::string strText)
{
    CFileHandler::Scramble(reinterpret_cast<unsigned char*>(strText.data()), strText.size(),
                           CFileHandler::kListFileKey);
    std::ofstream(folder / strName, std::ios::binary) << strText;
}

// Builds <ROOT><E0>x</E0><E1>x</E1>… with range(0) distinct names (100,000 or 1,000,000) before
// timing starts. One iteration gives one load, so held_MiB is the resident growth from that single
// load.
void BM_ReadDistinctSiblings(benchmark::State& state)
{
    std::string strText = "<ROOT>";
    for (int64_t i = 0; i < state.range(0); ++i)
        strText += Element("E" + std::to_string(i), "x");
    strText += "</ROOT>";
    const CMyString strInput(strText.c_str());
    double dHeld = 0;
    for (auto _ : state) {
        const double dBefore = ResidentMiB();
        CMyXmlDom dom;
        benchmark::DoNotOptimize(dom.Load(strInput));
        // Taken while dom is still alive, so it counts what the parsed tree holds rather than what
        // is left after it is freed.
        dHeld = ResidentMiB() - dBefore;
    }
    state.counters["held_MiB"] = dHeld;
}
BENCHMARK(BM_ReadDistinctSiblings)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_LoadLongCaptionCatalogue(benchmark::State& state)
{
    // XDG_DATA_HOME is the folder main created. The index names a single category, "Long", stored
    // in l.txt.
    const fs::path res = fs::path(std::getenv("XDG_DATA_HOME")) / "Kestova" / "res";
    fs::create_directories(res);
    const std::string strLong(64 * 1024, 'x');
    std::string strStations;
    for (int i = 0; i < 40000; ++i)
        strStations +=
            Element("MENU_ITEM", Element("CAPTION", std::to_string(i)) + Element("URL", "http://s/"));
    WriteList(res, "MoviesSettings.txt",
              Element("MOVIES_SETTINGS",
                      Element("VERSION", "1") +
                          Element("MOVIES", Element("CATEGORY", Element("NAME", "Long") +
                                                                    Element("FILE_NAME", "l.txt")))));
    // A 65,536-byte caption comes before 40,000 MENU_ITEMs in one flat menu.
    WriteList(res, "l.txt",
              Element("CATEGORY_LIST",
                      Element("VERSION", "1") + Element("MENU", Element("CAPTION", strLong) + strStations)));
    double dHeld = 0;
    for (auto _ : state) {
        const double dBefore = ResidentMiB();
        CStationTreeModel model;
        CCatalogue catalogue(model);
        benchmark::DoNotOptimize(catalogue.LoadCatalog());
        dHeld = ResidentMiB() - dBefore;
    }
    state.counters["held_MiB"] = dHeld;
}
BENCHMARK(BM_LoadLongCaptionCatalogue)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// Points XDG_CONFIG_HOME and XDG_DATA_HOME at subfolders of a fresh temporary home, named after
// the variables, before the core application and the benchmarks start. It removes that home once
// they end.
int main(int argc, char** argv)
{
    char strTemplate[] = "/tmp/kestova-bench-XXXXXX";
    const fs::path home = ::mkdtemp(strTemplate);
    for (const char* pName : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
        fs::create_directories(home / pName);
        ::setenv(pName, (home / pName).c_str(), 1);
    }
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(home);
    return 0;
}
