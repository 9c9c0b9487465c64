// Loading the station catalogue: a generated catalogue of 30,000 stations in
// 300 scrambled category files, written once per run to a temporary folder.
#include "util/FileHandler.h"
#include "util/MyXmlDom.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kCategories = 300;
constexpr int kStationsPerCategory = 100;
// 300 categories of 100 stations each give 30,000; BM_LoadCatalogue rejects any other count, so
// the generators below must keep every station captioned and inside its category's menu.
constexpr int kTotalStations = kCategories * kStationsPerCategory;
// Of each category's stations, this many sit in a nested menu and half of
// those one level deeper.
constexpr int kNestedStations = 30;

// One MENU_ITEM whose id, for example "12/34", shows up in the caption, the stream URL and the
// icon path, so no two stations share text. WEB is TRUE only when nStation % 10 == 0, which is
// stations 0, 10, …, 90 of each category.
std::string Station(int nCategory, int nStation)
{
    const std::string strId = std::to_string(nCategory) + "/" + std::to_string(nStation);
    return "<MENU_ITEM>\r\n<CAPTION>Station " + strId + " News &amp; Talk</CAPTION>\r\n" +
           "<URL>http://stream" + std::to_string(nCategory) + ".example.net:8000/live/" +
           std::to_string(nStation) + ".m3u</URL>\r\n" + "<ICON_URL>http://icons.example.net/stations/" +
           strId + ".gif</ICON_URL>\r\n" + "<WEB>" + (nStation % 10 == 0 ? "TRUE" : "FALSE") +
           "</WEB>\r\n</MENU_ITEM>\r\n";
}

// Builds stations nFirst to nEnd - 1, so the range is half-open; nFirst == nEnd gives an empty
// string.
std::string Stations(int nCategory, int nFirst, int nEnd)
{
    std::string strXml;
    for (int nStation = nFirst; nStation < nEnd; ++nStation)
        strXml += Station(nCategory, nStation);
    return strXml;
}

std::string CategoryFile(int nCategory)
{
    // nNested = 100 - 30 = 70 and nDeeper = 100 - 30 / 2 = 85. Stations 0–69 sit in the category
    // menu, 70–84 in "Regional", and 85–99 in "Local" inside Regional. The three closing MENU tags
    // close Local, then Regional, then the category.
    const int nNested = kStationsPerCategory - kNestedStations;
    const int nDeeper = kStationsPerCategory - kNestedStations / 2;
    return "<LIST>\r\n<VERSION>1.0.0." + std::to_string(nCategory) +
           "</VERSION>\r\n<MENU>\r\n<CAPTION>Category " + std::to_string(nCategory) + "</CAPTION>\r\n" +
           Stations(nCategory, 0, nNested) +
           "<MENU>\r\n<CAPTION>Regional</CAPTION>\r\n<ICON_URL>http://icons.example.net/regional.gif</"
           "ICON_URL>\r\n" +
           Stations(nCategory, nNested, nDeeper) + "<MENU>\r\n<CAPTION>Local</CAPTION>\r\n" +
           Stations(nCategory, nDeeper, kStationsPerCategory) +
           "</MENU>\r\n</MENU>\r\n</MENU>\r\n</LIST>\r\n";
}

// The same name goes into the index's FILE_NAME and onto the file written to disk, so
// LoadCatalogue can find each category through PathOf.
std::string CategoryFileName(int nCategory)
{
    return "Category" + std::to_string(nCategory) + ".txt";
}

std::string IndexFile()
{
    // Each CATEGORY carries both NAME and FILE_NAME, the two children LoadCatalogue needs before
    // it reads a category.
    std::string strXml =
        "<MOVIES_SETTINGS>\r\n<VERSION>2.0.1.3</VERSION>\r\n<FIRST_URL>start.html</FIRST_URL>\r\n"
        "<MOVIES>\r\n<ICON>icons/station.ico</ICON>\r\n<FOLDER_ICON>icons/folder.ico</FOLDER_ICON>\r\n";
    for (int nCategory = 0; nCategory < kCategories; ++nCategory) {
        const std::string strId = std::to_string(nCategory);
        strXml += "<CATEGORY>\r\n<NAME>Category " + strId + "</NAME>\r\n<ICON>icons/category" + strId +
                  ".gif</ICON>\r\n<FILE_NAME>" + CategoryFileName(nCategory) +
                  "</FILE_NAME>\r\n</CATEGORY>\r\n";
    }
    return strXml + "</MOVIES>\r\n</MOVIES_SETTINGS>\r\n";
}

// The scrambled files on disk, stored the way the program stores downloaded lists.
class GeneratedCatalogue
{
public:
    // The function-local static builds the files on the first call only. Both benchmarks share
    // them, and the destructor removes them when the program exits.
    static const GeneratedCatalogue& Get()
    {
        static const GeneratedCatalogue catalogue;
        return catalogue;
    }

    // Removes the whole per-process root along with every generated file.
    ~GeneratedCatalogue() { fs::remove_all(m_root); }

    CMyString PathOf(const std::string& strName) const
    {
        CMyString strPath = m_strRes;
        strPath.AppendPath(strName.c_str());
        return strPath;
    }

    const std::vector<CMyString>& Files() const { return m_files; }
    int64_t Bytes() const { return m_nBytes; }

private:
    // The process id in the folder name keeps runs that overlap from writing into each other's
    // folder.
    GeneratedCatalogue() : m_root(fs::temp_directory_path() / ("kestova-bench-" + std::to_string(getpid())))
    {
        m_strRes = (m_root.string() + "\\res\\").c_str();
        CFileHandler::CreateDirectories(m_strRes);
        Write("MoviesSettings.txt", IndexFile());
        for (int nCategory = 0; nCategory < kCategories; ++nCategory)
            Write(CategoryFileName(nCategory), CategoryFile(nCategory));
    }

    // strXml is taken by value because Scramble rewrites its bytes in place before they are
    // written. Each file's path is recorded in m_files, which is the list BM_UnscrambleCatalogue
    // reads.
    void Write(const std::string& strName, std::string strXml)
    {
        CFileHandler::Scramble(reinterpret_cast<unsigned char*>(strXml.data()), strXml.size(),
                               CFileHandler::kListFileKey);
        CMyBuffer buffer;
        buffer.Append(strXml.data(), static_cast<uint32_t>(strXml.size()));
        m_files.push_back(PathOf(strName));
        CFileHandler::WriteFile(m_files.back(), buffer);
        // Bytes() sums this figure over the 301 files and feeds it to both benchmarks'
        // bytes-processed rate.
        m_nBytes += static_cast<int64_t>(strXml.size()) + 1;
    }

    fs::path m_root;
    CMyString m_strRes;
    std::vector<CMyString> m_files;
    int64_t m_nBytes = 0;
};

// Compares names ignoring case.
bool IsNamed(const CXmlNode* pNode, const char* pName)
{
    return pNode->GetName().EqualsNoCase(pName);
}

// Walks the tree recursively. A MENU_ITEM counts only if its CAPTION is not empty, a nested MENU
// adds its own count, and any other child is ignored. So a category adds 70 + 15 + 15 = 100.
int CountStations(const CXmlNode* pMenu)
{
    int nCount = 0;
    for (int i = 0; i < pMenu->GetChildCount(); ++i) {
        const CXmlNode* pChild = pMenu->GetChild(i);
        if (IsNamed(pChild, "MENU_ITEM") && !pChild->GetChildText("CAPTION").IsEmpty())
            ++nCount;
        else if (IsNamed(pChild, "MENU"))
            nCount += CountStations(pChild);
    }
    return nCount;
}

// Returns 0 when the file can't be read or parsed, or when there is no MENU. Such a failure shows
// up only as a lower total, which BM_LoadCatalogue catches.
int LoadCategory(const GeneratedCatalogue& catalogue, const CMyString& strFileName)
{
    CMyString strText;
    CMyXmlDom dom;
    if (!CFileHandler::ReadScrambledFile(catalogue.PathOf(strFileName.GetText()), strText,
                                         CFileHandler::kListFileKey) ||
        !dom.Load(strText))
        return 0;
    const CXmlNode* pMenu = dom.GetRoot()->FindChild("MENU");
    return pMenu ? CountStations(pMenu) : 0;
}

// Reads the index and every category it names, as the station tree does.
int LoadCatalogue(const GeneratedCatalogue& catalogue)
{
    CMyString strText;
    CMyXmlDom dom;
    // Returns -1 for an unreadable or unparsable index, which keeps it apart from 0, a readable
    // index with no stations.
    if (!CFileHandler::ReadScrambledFile(catalogue.PathOf("MoviesSettings.txt"), strText,
                                         CFileHandler::kListFileKey) ||
        !dom.Load(strText))
        return -1;
    const CXmlNode* pMovies = dom.GetRoot()->FindChild("MOVIES");
    int nStations = 0;
    // A missing MOVIES element makes the loop run zero times, so the result is 0.
    for (int i = 0; pMovies && i < pMovies->GetChildCount(); ++i) {
        const CXmlNode* pChild = pMovies->GetChild(i);
        // A CATEGORY missing NAME or FILE_NAME is skipped without its file being read.
        if (IsNamed(pChild, "CATEGORY") && pChild->FindChild("NAME") && pChild->FindChild("FILE_NAME"))
            nStations += LoadCategory(catalogue, pChild->GetChildText("FILE_NAME"));
    }
    return nStations;
}

// Times only reading and unscrambling the 301 files (the index plus 300 categories), with no
// parsing. DoNotOptimize keeps each text's buffer from being optimised away.
void BM_UnscrambleCatalogue(benchmark::State& state)
{
    const GeneratedCatalogue& catalogue = GeneratedCatalogue::Get();
    for (auto _ : state) {
        for (const CMyString& strFile : catalogue.Files()) {
            CMyString strText;
            if (!CFileHandler::ReadScrambledFile(strFile, strText, CFileHandler::kListFileKey))
                state.SkipWithError("a catalogue file could not be read");
            benchmark::DoNotOptimize(strText.GetBuffer());
        }
    }
    state.SetBytesProcessed(state.iterations() * catalogue.Bytes());
    state.counters["files"] = static_cast<double>(catalogue.Files().size());
}
BENCHMARK(BM_UnscrambleCatalogue)->Unit(benchmark::kMillisecond)->UseRealTime();

// Times the full path of read, unscramble, parse and count. The count is checked once after the
// loop against 30,000, so a faulty generator or reader skips the result rather than reporting a
// fast wrong one.
void BM_LoadCatalogue(benchmark::State& state)
{
    const GeneratedCatalogue& catalogue = GeneratedCatalogue::Get();
    int nStations = 0;
    for (auto _ : state) {
        nStations = LoadCatalogue(catalogue);
        benchmark::DoNotOptimize(nStations);
    }
    if (nStations != kTotalStations)
        state.SkipWithError(("counted " + std::to_string(nStations) + " stations").c_str());
    state.SetBytesProcessed(state.iterations() * catalogue.Bytes());
    state.counters["stations"] = nStations;
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// Supplies main, which runs both registered benchmarks.
BENCHMARK_MAIN();
