// Importing a large extended M3U playlist into My Stations, against a floor:
// reading the same file line by line into a std::vector<std::string>.
// Generates playlists of 20,000 and 200,000 stations (about 200 bytes each,
// with logos, in 200 and 2,000 groups) and a catalogue of 30,000 stations in
// a private home, then measures each figure in a fresh process of this same
// program (run with --child), so that every peak of resident memory is that
// measurement's own. Runs are taken in turns and the median of each figure is
// printed next to its goal, with the time of each step of the import.
//
//     ImportBench [--runs N]
#include "CatalogueHome.h"
#include "catalogue/Catalogue.h"
#include "catalogue/FolderEntries.h"
#include "catalogue/PlaylistImport.h"
#include "catalogue/StationSearch.h"
#include "platform/AtomicFile.h"
#include "platform/MemoryHint.h"
#include "playlist/PlaylistReader.h"
#include "util/FileHandler.h"

#include <QApplication>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

// Passed to posix_spawn in Measure, so each child starts with this process's environment,
// including QT_QPA_PLATFORM as RunParent sets it.
extern char** environ;

namespace {

// ---------------------------------------------------------------- the files

struct Size
{
    // Stations in the playlist; with the sizes below, nEntries divided by the group count gives
    // 100 stations a group in both sizes.
    int nEntries;
    int nRegions;
    // Groups are nRegions × nGenresPerRegion: 20 × 10 = 200 and 50 × 40 = 2,000. Genres are taken
    // from kGenres by index, so this must not exceed its 40 names.
    int nGenresPerRegion;
};
// 200 groups for the small playlist, 2,000 for the large one.
constexpr std::array<Size, 2> kSizes{{{20000, 20, 10}, {200000, 50, 40}}};

// Only printed in the closing summary.
constexpr int kCatalogueStations = CCatalogueHome::kStations;
// No station's search name holds it, so every search walks all the records.
constexpr char kMissingQuery[] = "zqx no such station";

// Group n takes kGenres[n % nGenresPerRegion], so only the first nGenresPerRegion names appear in
// a playlist: the first 10 for the small one, all 40 for the large.
constexpr std::array<const char*, 40> kGenres{
    "Jazz",     "Rock",   "News",      "Talk",     "Classical", "Pop",      "Country", "Folk",
    "Blues",    "Dance",  "Chill",     "Sports",   "Kids",      "Hits",     "Oldies",  "Electronic",
    "Soul",     "Reggae", "Latin",     "Metal",    "Ambient",   "Gospel",   "Comedy",  "Weather",
    "Lounge",   "Indie",  "Hip Hop",   "Opera",    "World",     "Schlager", "Trance",  "House",
    "Acoustic", "Funk",   "Christmas", "Business", "Science",   "Drama",    "Movies",  "Regional"};
// Used only by the third form of Title.
constexpr std::array<const char*, 8> kWords{"Classic", "Smooth",  "Deep",   "Pure",
                                            "Urban",   "Coastal", "Golden", "Night"};
// Some with accents, so that titles are not all ASCII.
constexpr std::array<const char*, 28> kSyllables{
    "ka",  "lo", "ve", "ran", "mi",  "tor", "sel", "bru", "na", "dex", "qu",  "po",  "sa", "len",
    "gar", "fi", "mo", "ri",  "ton", "vel", "dé",  "ma",  "kø", "ber", "lin", "hav", "or", "ste"};

// A deterministic stream of numbers, so that every run reads the same files.
class CDraw
{
public:
    // WritePlaylist seeds with the number of entries, so the two sizes draw different streams
    // while each size repeats its own.
    explicit CDraw(uint64_t uSeed) : m_uState(uSeed) {}
    // uBelow must not be zero; the result is in [0, uBelow).
    uint32_t Next(uint32_t uBelow)
    {
        // A 64-bit linear congruential step; unsigned overflow wraps modulo 2^64 by the language's
        // rules.
        m_uState = m_uState * 6364136223846793005ull + 1442695040888963407ull;
        // The top 31 bits of the state are used, reduced to the range asked for.
        return static_cast<uint32_t>(m_uState >> 33) % uBelow;
    }

private:
    uint64_t m_uState;
};

std::string PlaceName(CDraw& draw)
{
    std::string strName;
    // Next(2) is 0 or 1, so a name has two or three syllables.
    const uint32_t nSyllables = 2 + draw.Next(2);
    for (uint32_t i = 0; i < nSyllables; ++i) {
        strName += kSyllables[draw.Next(kSyllables.size())];
    }
    // Every syllable starts with an ASCII lower-case letter, so this shift always yields its
    // upper-case form, e.g. "ka" + "lo" becomes "Kalo".
    strName[0] = static_cast<char>(strName[0] - 'a' + 'A');
    return strName;
}

// The ASCII letters of the text in lower case, for host names and file names.
std::string Slug(const std::string& strText)
{
    std::string strSlug;
    // Digits are kept too, and the bytes of UTF-8 letters such as "é" or "ø" match neither range
    // and are dropped: "Dékø" gives "dk".
    for (const char chByte : strText) {
        if ((chByte >= 'a' && chByte <= 'z') || (chByte >= '0' && chByte <= '9')) {
            strSlug += chByte;
        } else if (chByte >= 'A' && chByte <= 'Z') {
            strSlug += static_cast<char>(chByte - 'A' + 'a');
        }
    }
    return strSlug;
}

std::string Title(CDraw& draw, const std::string& strPlace, const std::string& strGenre, int nId)
{
    // Picks one of five title shapes.
    switch (draw.Next(5)) {
    case 0:
        // The frequency runs from 88 to 107 with one decimal digit, e.g. "Kalo Jazz 95.3 FM".
        return strPlace + " " + strGenre + " " + std::to_string(88 + draw.Next(20)) + "." +
               std::to_string(draw.Next(10)) + " FM";
    case 1:
        return "Radio " + strPlace + " " + strGenre;
    case 2:
        return strPlace + " " + kWords[draw.Next(kWords.size())] + " " + strGenre;
    case 3:
        // nId % 97 + 1 gives a number from 1 to 97.
        return strGenre + " " + strPlace + " " + std::to_string(nId % 97 + 1);
    default:
        // Channel numbers from 1 to 9.
        return strPlace + " TV " + std::to_string(nId % 9 + 1) + " HD";
    }
}

std::string Address(CDraw& draw, const std::string& strSlug, const std::string& strGenre, int nId)
{
    const std::string strId = std::to_string(nId);
    // Picks one of four address shapes; the host comes from the station's slug, and the id keeps
    // the paths distinct.
    switch (draw.Next(4)) {
    case 0:
        return "http://stream" + std::to_string(nId % 9) + "." + strSlug + ".example.net:8000/" +
               Slug(strGenre) + "/live.mp3";
    case 1:
        return "https://radio." + strSlug + "-fm.example.com/listen/" + strId + "/stream.aac";
    case 2:
        // The last octet runs from 1 to 250 and the port from 8000 to 8099.
        return "http://198.51.100." + std::to_string(nId % 250 + 1) + ":" + std::to_string(8000 + nId % 100) +
               "/stream/" + strId;
    default:
        return "https://tv." + strSlug + ".example.org/hls/" + strId + "/index.m3u8";
    }
}

// Writes the playlist a station at a time, so that this program stays small
// (its children inherit its peak as their starting point). Returns its size.
uint64_t WritePlaylist(const fs::path& path, const Size& size)
{
    // The stream is opened in binary mode, so each "\n" is written as one byte and uBytes matches
    // the file's size.
    std::ofstream out(path, std::ios::binary);
    out << "#EXTM3U\n";
    CDraw draw(static_cast<uint64_t>(size.nEntries));
    // Region names are drawn before any station, so each region keeps one name for the whole file.
    std::vector<std::string> regions;
    for (int i = 0; i < size.nRegions; ++i) {
        regions.push_back(PlaceName(draw));
    }
    // E.g. 50 × 40 = 2,000 groups for the 200,000-entry playlist.
    const int nGroups = size.nRegions * size.nGenresPerRegion;
    // Eight bytes for the "#EXTM3U\n" header already written.
    uint64_t uBytes = 8;
    std::string strEntry;
    for (int i = 0; i < size.nEntries; ++i) {
        // Stations of a group come together, as in the lists people export.
        const int nGroup = static_cast<int>(static_cast<int64_t>(i) * nGroups / size.nEntries);
        // E.g. group 1,234 with 40 genres a region is region 30, genre 34.
        const int nRegion = nGroup / size.nGenresPerRegion;
        const std::string strGenre = kGenres[static_cast<size_t>(nGroup % size.nGenresPerRegion)];
        const std::string strPlace = PlaceName(draw);
        // The place name's letters plus up to four letters of the genre. Place names can repeat,
        // so tvg-id values are not guaranteed unique.
        const std::string strSlug = Slug(strPlace) + Slug(strGenre).substr(0, 4);
        // A region name has at least two syllables, each with at least one ASCII letter, so the
        // code always has two letters.
        const std::string strCode = Slug(regions[static_cast<size_t>(nRegion)]).substr(0, 2);
        const std::string strTitle = Title(draw, strPlace, strGenre, i);
        // One station is two lines: the #EXTINF line with its id, logo and "Region/Genre" group
        // attributes and the title after the comma, then the address.
        strEntry = "#EXTINF:-1 tvg-id=\"" + strSlug + "." + strCode +
                   "\" tvg-logo=\"https://logos.example.org/" + strCode + "/" + strSlug +
                   ".png\" group-title=\"" + regions[static_cast<size_t>(nRegion)] + "/" + strGenre + "\"," +
                   strTitle + "\n" + Address(draw, strSlug, strGenre, i) + "\n";
        out << strEntry;
        // Counts what was handed to the stream; write errors are not checked here.
        uBytes += strEntry.size();
    }
    return uBytes;
}

// ------------------------------------------------------- one measurement

using Clock = std::chrono::steady_clock;

// Fractional milliseconds on the steady clock, so a wall-clock change cannot skew a time.
double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A "Vm..." figure of /proc/self/status in bytes.
double StatusBytes(const char* pField)
{
    // A status line looks like "VmHWM:\t  20480 kB".
    std::ifstream status("/proc/self/status");
    std::string strLine;
    // Returns 0 when the file cannot be opened or the field is absent.
    const size_t uLength = std::strlen(pField);
    while (std::getline(status, strLine)) {
        // The colon must follow the name directly, so a field whose name merely starts with pField
        // does not match.
        if (strLine.compare(0, uLength, pField) == 0 && strLine.size() > uLength && strLine[uLength] == ':') {
            // atof skips the spaces and stops at " kB", and the kilobytes are turned into bytes:
            // 20480 kB gives 20,971,520.
            return std::atof(strLine.c_str() + uLength + 1) * 1024.0;
        }
    }
    return 0;
}

// Memory resident now, in bytes.
double ResidentBytes()
{
    return StatusBytes("VmRSS");
}

// Starts the peak anew at what is resident now, so that VmHWM names the
// peak of what follows; getrusage keeps the whole process's peak.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Only meaningful after ResetPeak; before it, this is the process's peak so far.
double PeakSinceReset()
{
    return StatusBytes("VmHWM");
}

// On Linux ru_maxrss is in kilobytes, hence the factor 1024.
double ProcessPeakBytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

// The figures a child reports on its standard output, as "name=value" words.
class CReport
{
public:
    // A later Set of the same name replaces the earlier value.
    void Set(const char* pName, double dValue) { m_figures[pName] = dValue; }
    // Names come out in std::map order, i.e. sorted, each to six significant digits.
    void Print() const
    {
        // Measure takes the last "RESULT" in the output, so anything printed before this line is
        // ignored.
        std::printf("RESULT");
        for (const auto& [strName, dValue] : m_figures) {
            std::printf(" %s=%.6g", strName.c_str(), dValue);
        }
        std::printf("\n");
        // Flushed at once so the line is in the pipe before the child goes on to tear down.
        std::fflush(stdout);
    }

private:
    // Keyed by name, so each figure appears once in a report.
    std::map<std::string, double> m_figures;
};

// Returns the exit status so a caller can return it directly; the parent treats any nonzero exit
// as a failed measurement.
int Fail(const std::string& strWhy)
{
    std::fprintf(stderr, "ImportBench: %s\n", strWhy.c_str());
    return 1;
}

// The floor: a plain line-by-line read of the file, with no parsing.
int RunFloor(const char* pFile)
{
    CReport report;
    // Taken before the reset so that growth is the peak minus what was already resident.
    const double dStart = ResidentBytes();
    ResetPeak();
    const Clock::time_point start = Clock::now();
    // The vector lives until the report, so the peak includes every line held at once.
    std::vector<std::string> lines;
    {
        // The stream is closed inside the timed block, so closing it counts toward the time.
        std::ifstream in(pFile, std::ios::binary);
        std::string strLine;
        while (std::getline(in, strLine)) {
            lines.push_back(strLine);
        }
    }
    report.Set("ms", MillisecondsSince(start));
    report.Set("peak", ProcessPeakBytes());
    report.Set("growth", PeakSinceReset() - dStart);
    // One header line plus two lines a station, e.g. 40,001 for 20,000 stations.
    report.Set("lines", static_cast<double>(lines.size()));
    report.Print();
    return 0;
}

// The median time of a search that finds nothing, so looks at every record.
double SearchMilliseconds(const std::function<intptr_t()>& search)
{
    std::vector<double> times;
    for (int i = 0; i < 11; ++i) {
        const Clock::time_point start = Clock::now();
        const intptr_t nFound = search();
        times.push_back(MillisecondsSince(start));
        // A nonnegative result means something matched, so the search did not walk every record;
        // -1 marks the figure as unusable.
        if (nFound >= 0) {
            return -1;
        }
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Today's search, a walk over the records, and the window's, over their packed
// names; the first of the window's after a change packs them.
void ReportSearches(CCatalogue& catalogue, const char* pWhen, CReport& report)
{
    const std::string strWhen = pWhen;
    // A reference, so the walk after an import sees the records as they are then.
    const CArrayPtr& records = catalogue.GetRecords();
    // Figure names carry the phase: search_walk_before_ms, search_walk_after_ms and so on, which
    // PrintSize reads back.
    report.Set(("search_walk_" + strWhen + "_ms").c_str(), SearchMilliseconds([&records] {
                   return CStationSearch::FindMatch(records, 0, kMissingQuery);
               }));
    // Timed apart from the median so that the cost of the first search after a change stays out of
    // the repeated figure.
    const Clock::time_point start = Clock::now();
    catalogue.FindMatch(0, kMissingQuery);
    report.Set(("search_first_" + strWhen + "_ms").c_str(), MillisecondsSince(start));
    report.Set(("search_" + strWhen + "_ms").c_str(),
               SearchMilliseconds([&catalogue] { return catalogue.FindMatch(0, kMissingQuery); }));
    // The record count at this phase, shown beside the search times.
    report.Set(("search_" + strWhen + "_records").c_str(), records.GetCount());
}

// The bytes of the stations' own text: title, address, logo and search name.
uint64_t TextBytes(const CStationFolder& folder)
{
    uint64_t uBytes = 0;
    for (const auto& pStation : folder.GetStations()) {
        uBytes += pStation->m_strCaption.GetLength() + pStation->m_strAddress.GetLength() +
                  pStation->m_strIconAddress.GetLength() + pStation->m_strSearchName.GetLength();
    }
    for (const auto& pChild : folder.GetFolders()) {
        uBytes += TextBytes(*pChild);
    }
    return uBytes;
}

// The worker's part on a thread of its own, as the window runs it, so that
// its memory comes from that thread's allocator arena as it does there.
CPlaylistImport::Result ImportOnWorker(const char* pFile, double& dMilliseconds)
{
    CPlaylistImport::Result result;
    // The thread writes result and dMilliseconds by reference; join orders those writes before the
    // caller reads them.
    std::thread worker([&] {
        const Clock::time_point start = Clock::now();
        // The callback always returns true.
        result = CPlaylistImport::FromFile(pFile, [](int) { return true; });
        dMilliseconds = MillisecondsSince(start);
    });
    worker.join();
    return result;
}

// The catalogue (or none) with an empty My Stations saved to a file of the home.
struct CWindowSide
{
    // Declared before catalogue, so it is built first and destroyed last, as catalogue is handed
    // it in its constructor.
    CStationTreeModel tree;
    CCatalogue catalogue{tree};

    // With bCatalogue false no catalogue is loaded, which gives the "no catalogue" case.
    explicit CWindowSide(bool bCatalogue, const fs::path& myStationsFile)
    {
        // A failed load ends the child at once with status 1, which the parent reports as a failed
        // measurement.
        if (bCatalogue && !catalogue.LoadCatalog()) {
            std::fprintf(stderr, "ImportBench: the catalogue did not load\n");
            std::exit(1);
        }
        // RunSteps passes an empty path here.
        catalogue.AttachMyStations(nullptr, myStationsFile.c_str());
    }
};

int RunImport(const char* pFile, bool bCatalogue, int nExpected)
{
    // XDG_DATA_HOME must be set in the environment; My Stations is saved under it.
    const fs::path myStationsFile = fs::path(std::getenv("XDG_DATA_HOME")) / "My Stations.m3u8";
    CReport report;
    CWindowSide side(bCatalogue, myStationsFile);
    CMyStations& mine = side.catalogue.GetMyStations();
    // Searches before the import are only measured with a catalogue.
    if (bCatalogue) {
        ReportSearches(side.catalogue, "before", report);
    }
    ::malloc_trim(0);
    // Read after the trim, so freed but unreturned memory from setup is not counted as the
    // baseline.
    const double dBefore = ResidentBytes();
    ResetPeak();

    double dWorkerMs = 0;
    CPlaylistImport::Result result = ImportOnWorker(pFile, dWorkerMs);
    // A missing folder or a station count other than the entries written fails the whole
    // measurement.
    if (result.pFolder == nullptr || result.nStations != static_cast<uint64_t>(nExpected)) {
        return Fail("the playlist read " + std::to_string(result.nStations) + " stations");
    }
    // The peak growth by the end of the worker's part, before the window side adopts the folder.
    report.Set("growth_worker", PeakSinceReset() - dBefore);
    Clock::time_point start = Clock::now();
    // Moves the folder under My Stations' root and returns where it now lives.
    CStationFolder* pAdopted = mine.Adopt(*mine.GetRoot(), std::move(result.pFolder));
    const double dWindowMs = MillisecondsSince(start);
    start = Clock::now();
    // Saving runs after Adopt; write_ms is the wait from Adopt's return until the saves finish.
    mine.WaitForSaves();
    const double dWriteMs = MillisecondsSince(start);
    report.Set("peak", ProcessPeakBytes());
    report.Set("growth", PeakSinceReset() - dBefore);
    // Drops whatever the import result still holds, so only what My Stations keeps is in the next
    // reading.
    result = CPlaylistImport::Result();

    ::malloc_trim(0);
    const double dAfter = ResidentBytes();
    const uint64_t uText = TextBytes(*pAdopted);
    // Memory kept per station beyond its text. E.g. 30 MB more resident with 8 MB of text over
    // 20,000 stations gives (30e6 − 8e6) / 20,000 = 1,100 bytes.
    report.Set("held_per_station", (dAfter - dBefore - static_cast<double>(uText)) / nExpected);
    report.Set("text_per_station", static_cast<double>(uText) / nExpected);

    report.Set("worker_ms", dWorkerMs);
    report.Set("window_ms", dWindowMs);
    report.Set("write_ms", dWriteMs);
    report.Set("total_ms", dWorkerMs + dWindowMs + dWriteMs);
    start = Clock::now();
    const std::string strText = mine.Serialize();
    report.Set("serialize_ms", MillisecondsSince(start));
    // The saved file must be as long as Serialize's text, which checks that the wait covered the
    // whole save.
    if (fs::file_size(myStationsFile) != strText.size()) {
        return Fail("My Stations' file is not what Serialize gives");
    }
    // Runs with or without a catalogue, so both import modes report search figures after the
    // import.
    ReportSearches(side.catalogue, "after", report);
    report.Print();
    return 0;
}

// The import again, one step at a time, each timed on its own: where the
// time goes. The steps are the ones FromFile, Adopt and Save take.
int RunSteps(const char* pFile, int nExpected)
{
    // A file name of its own, so this step's write does not touch My Stations' file.
    const fs::path myStationsFile = fs::path(std::getenv("XDG_DATA_HOME")) / "steps.m3u8";
    CReport report;
    // A catalogue, and My Stations attached with an empty path.
    CWindowSide side(true, fs::path());
    CMyStations& mine = side.catalogue.GetMyStations();
    // The catalogue's load leaves many small free blocks; the first large
    // allocation after it would pay for merging them, which is not the import's.
    ::malloc_trim(0);

    Clock::time_point start = Clock::now();
    std::string bytes;
    // The capacity is the file's size, so the buffer the hint covers is the one the read fills.
    bytes.reserve(static_cast<size_t>(fs::file_size(pFile)));
    CMemoryHint::PreferLargePages(bytes.data(), bytes.capacity());
    // kMaxFileBytes is the same cap the import's FromFile uses.
    if (!CFileHandler::ReadFile(pFile, bytes, CPlaylistImport::kMaxFileBytes)) {
        return Fail("the playlist could not be read");
    }
    report.Set("read_file_ms", MillisecondsSince(start));
    start = Clock::now();
    CPlaylistReader::Result read;
    // The progress callback always returns true.
    CPlaylistReader::Read(bytes, pFile, read, [](uint64_t, uint64_t) { return true; });
    report.Set("parse_ms", MillisecondsSince(start));
    // The parser's entry count must equal the stations written.
    if (read.entries.size() != static_cast<size_t>(nExpected)) {
        return Fail("the playlist read " + std::to_string(read.entries.size()) + " stations");
    }
    start = Clock::now();
    // The folder takes its name from the file, as FolderNameOf makes it.
    std::unique_ptr<CStationFolder> pFolder =
        CStationFolder::FromEntries(CPlaylistImport::FolderNameOf(pFile), read.entries);
    report.Set("build_folder_ms", MillisecondsSince(start));
    start = Clock::now();
    // Freeing the parse result and the file's bytes is timed as a step of its own.
    read = CPlaylistReader::Result();
    bytes = std::string();
    report.Set("free_entries_ms", MillisecondsSince(start));

    // Without a file, Adopt does not save: what is left is putting the folder in.
    start = Clock::now();
    CStationFolder* pAdopted = mine.Adopt(*mine.GetRoot(), std::move(pFolder));
    report.Set("adopt_ms", MillisecondsSince(start));
    start = Clock::now();
    // WriteM3u and GetFolderPaths are timed apart to show how Serialize's time divides.
    std::string strText =
        CFolderEntries::WriteM3u(side.catalogue.GetRecords(), mine.GetRoot()->m_nRecordIndex);
    report.Set("write_m3u_ms", MillisecondsSince(start));
    start = Clock::now();
    const std::vector<CMyString> paths = mine.GetFolderPaths();
    report.Set("folder_paths_ms", MillisecondsSince(start));
    start = Clock::now();
    strText = mine.Serialize();
    report.Set("serialize_ms", MillisecondsSince(start));
    start = Clock::now();
    // The whole text is written once to steps.m3u8 under the data home.
    if (!CAtomicFile::Write(myStationsFile.c_str(), strText)) {
        return Fail("the file could not be written");
    }
    report.Set("atomic_write_ms", MillisecondsSince(start));
    report.Set("file_bytes", static_cast<double>(strText.size()));
    report.Set("folders", static_cast<double>(paths.size()));
    // The stations under the adopted folder, printed next to the file's size.
    report.Set("stations", static_cast<double>(pAdopted->CountStations()));
    report.Print();
    return 0;
}

// Runs one measurement in this process and reports its figures on standard output.
int RunChild(int argc, char** argv)
{
    // --child MODE FILE ENTRIES
    if (argc < 5) {
        return Fail("--child needs a mode, a file and the number of entries");
    }
    const std::string strMode = argv[2];
    const char* pFile = argv[3];
    // A number that does not parse gives 0, and the import's count check then fails.
    const int nExpected = std::atoi(argv[4]);
    // The floor runs before any QApplication exists, so its figures carry no Qt setup.
    if (strMode == "floor") {
        return RunFloor(pFile);
    }
    // Qt keeps a reference to argc, so nArgs must outlive application; only the program name is
    // passed, keeping the --child words from Qt.
    int nArgs = 1;
    char* pArgs[] = {argv[0], nullptr};
    QApplication application(nArgs, pArgs);
    if (strMode == "import-empty" || strMode == "import-catalogue") {
        return RunImport(pFile, strMode == "import-catalogue", nExpected);
    }
    if (strMode == "steps") {
        return RunSteps(pFile, nExpected);
    }
    return Fail("unknown mode " + strMode);
}

// ------------------------------------------------------------ the parent

using Figures = std::map<std::string, double>;

// Runs this program as a child in one mode and reads the figures it reports.
Figures Measure(const std::string& strMode, const fs::path& file, int nEntries)
{
    // The child's standard output is read through this pipe.
    int pipe[2];
    if (::pipe(pipe) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child the write end becomes standard output and both original descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe[0]);
    posix_spawn_file_actions_addclose(&actions, pipe[1]);
    // The child is this same program, found through /proc/self/exe.
    std::string strSelf = fs::read_symlink("/proc/self/exe").string();
    std::string strChild = "--child";
    std::string strFile = file.string();
    std::string strEntries = std::to_string(nEntries);
    // posix_spawn takes non-const char*, hence the writable copies.
    std::string strModeArg = strMode;
    char* args[] = {strSelf.data(), strChild.data(),   strModeArg.data(),
                    strFile.data(), strEntries.data(), nullptr};
    pid_t pid = 0;
    const int nError = ::posix_spawn(&pid, strSelf.c_str(), &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (nError != 0) {
        std::fprintf(stderr, "ImportBench: could not start a child: %s\n", std::strerror(nError));
        std::exit(1);
    }
    std::string strOutput;
    char buffer[4096];
    ssize_t nRead = 0;
    // Reads everything until the child closes its output.
    while ((nRead = ::read(pipe[0], buffer, sizeof(buffer))) > 0) {
        strOutput.append(buffer, static_cast<size_t>(nRead));
    }
    ::close(pipe[0]);
    int nStatus = 0;
    ::waitpid(pid, &nStatus, 0);
    const size_t uResult = strOutput.rfind("RESULT");
    // A signal, a nonzero exit or no RESULT line ends the whole benchmark with status 1.
    if (!WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0 || uResult == std::string::npos) {
        std::fprintf(stderr, "ImportBench: the %s measurement failed\n", strMode.c_str());
        std::exit(1);
    }
    Figures figures;
    // The six characters of "RESULT" are skipped.
    std::istringstream words(strOutput.substr(uResult + 6));
    std::string strWord;
    // Words without '=' are skipped; a value atof cannot read becomes 0.
    while (words >> strWord) {
        const size_t uEquals = strWord.find('=');
        if (uEquals != std::string::npos) {
            figures[strWord.substr(0, uEquals)] = std::atof(strWord.c_str() + uEquals + 1);
        }
    }
    return figures;
}

// Every run's figures, by measurement and then by figure.
using Runs = std::map<std::string, std::map<std::string, std::vector<double>>>;

// A missing measurement or figure gives 0; even counts average the two middle values, e.g. {3, 5,
// 8, 10} gives 6.5.
double Median(const Runs& runs, const std::string& strMeasurement, const std::string& strFigure)
{
    const auto found = runs.find(strMeasurement);
    if (found == runs.end() || found->second.count(strFigure) == 0) {
        return 0;
    }
    // A copy, so sorting leaves the stored runs in their order.
    std::vector<double> values = found->second.at(strFigure);
    std::sort(values.begin(), values.end());
    const size_t uMiddle = values.size() / 2;
    return values.size() % 2 == 1 ? values[uMiddle] : (values[uMiddle - 1] + values[uMiddle]) / 2;
}

double MiB(double dBytes)
{
    return dBytes / (1024.0 * 1024.0);
}

const char* Verdict(bool bMet)
{
    return bMet ? "met" : "MISSED";
}

// Reads the figures back under keys such as "20000 import-catalogue".
void PrintSize(const Runs& runs, const Size& size, uint64_t uFileBytes)
{
    const std::string strKey = std::to_string(size.nEntries);
    const int nGroups = size.nRegions * size.nGenresPerRegion;
    std::printf("\n== %d entries, %d groups, %.1f MB (%.0f bytes an entry)\n", size.nEntries, nGroups,
                static_cast<double>(uFileBytes) / 1e6, static_cast<double>(uFileBytes) / size.nEntries);
    const std::string strFloor = strKey + " floor";
    const double dFloorMs = Median(runs, strFloor, "ms");
    std::printf("%-32s %7s %7s %9s %7s %7s %7s | %9s %8s %8s\n", "", "worker", "UI", "Serialize", "write",
                "total", "x floor", "peak MiB", "+worker", "+all");
    std::printf("%-32s %7s %7s %9s %7s %7.1f %7s | %9.1f %8s %8.1f\n", "floor: lines into vector", "", "", "",
                "", dFloorMs, "1.0", MiB(Median(runs, strFloor, "peak")), "",
                MiB(Median(runs, strFloor, "growth")));
    // The first letter of the prefix chooses the row's label.
    for (const char* pPrefix : {"empty", "catalogue"}) {
        const std::string strImport = strKey + " import-" + pPrefix;
        const double dTotal = Median(runs, strImport, "total_ms");
        std::printf("%-32s %7.1f %7.1f %9.1f %7.1f %7.1f %7.1f | %9.1f %8.1f %8.1f\n",
                    pPrefix[0] == 'e' ? "import, no catalogue" : "import, 30,000-station catalogue",
                    Median(runs, strImport, "worker_ms"), Median(runs, strImport, "window_ms"),
                    Median(runs, strImport, "serialize_ms"), Median(runs, strImport, "write_ms"), dTotal,
                    dFloorMs > 0 ? dTotal / dFloorMs : 0, MiB(Median(runs, strImport, "peak")),
                    MiB(Median(runs, strImport, "growth_worker")), MiB(Median(runs, strImport, "growth")));
    }
    const std::string strImport = strKey + " import-catalogue";
    const double dTotal = Median(runs, strImport, "total_ms");
    // 0 when the floor has no time, e.g. a total of 900 ms over a floor of 400 ms gives 2.25x.
    const double dRatio = dFloorMs > 0 ? dTotal / dFloorMs : 0;
    // The large playlist must also finish under 2,000 ms.
    if (size.nEntries >= 200000) {
        std::printf("goal: import <= 3x the floor and under 2000 ms: %.1fx, %.0f ms: %s\n", dRatio, dTotal,
                    Verdict(dRatio <= 3 && dTotal < 2000));
    } else {
        std::printf("goal: import <= 3x the floor: %.1fx: %s\n", dRatio, Verdict(dRatio <= 3));
    }
    // The import with the catalogue is the one held to the 400-byte goal.
    const double dHeld = Median(runs, strImport, "held_per_station");
    std::printf("memory held per station beyond its %.0f bytes of text: %.0f bytes (no catalogue: %.0f); "
                "goal under 400: %s\n",
                Median(runs, strImport, "text_per_station"), dHeld,
                Median(runs, strKey + " import-empty", "held_per_station"), Verdict(dHeld < 400));
    const auto search = [&runs, &strImport](const char* pName) {
        return Median(runs, strImport, std::string("search_") + pName);
    };
    std::printf(
        "search, no match, walking the records: catalogue alone %.0f records %.2f ms; with the import "
        "%.0f records %.2f ms\n",
        search("before_records"), search("walk_before_ms"), search("after_records"), search("walk_after_ms"));
    // The goal compares the packed search after the import with the walk over the catalogue alone.
    std::printf("search, no match, over the packed names: catalogue alone %.2f ms; with the import %.2f ms "
                "(the first, which packs them, %.1f ms); goal as fast as today's walk of the catalogue "
                "(%.2f ms): %s\n",
                search("before_ms"), search("after_ms"), search("first_after_ms"), search("walk_before_ms"),
                Verdict(search("after_ms") <= search("walk_before_ms")));
    const std::string strSteps = strKey + " steps";
    std::printf("steps (ms): read file %.1f, parse %.1f, build folder %.1f, free entries %.1f | adopt %.1f, "
                "serialize %.1f (WriteM3u %.1f, folder paths %.1f) | atomic write %.1f of %.1f MB\n",
                Median(runs, strSteps, "read_file_ms"), Median(runs, strSteps, "parse_ms"),
                Median(runs, strSteps, "build_folder_ms"), Median(runs, strSteps, "free_entries_ms"),
                Median(runs, strSteps, "adopt_ms"), Median(runs, strSteps, "serialize_ms"),
                Median(runs, strSteps, "write_m3u_ms"), Median(runs, strSteps, "folder_paths_ms"),
                Median(runs, strSteps, "atomic_write_ms"), Median(runs, strSteps, "file_bytes") / 1e6);
}

// Builds the files, runs every child and prints the medians.
int RunParent(int argc, char** argv)
{
    int nRuns = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            // A count below 1 is raised to 1; any other argument is a usage error.
            nRuns = std::max(1, std::atoi(argv[++i]));
        } else {
            return Fail("usage: ImportBench [--runs N]");
        }
    }
    // The children inherit the home's environment.
    const CCatalogueHome home;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Each playlist is written once, and every run reads the same file.
    std::vector<uint64_t> fileBytes;
    std::vector<fs::path> files;
    for (const Size& size : kSizes) {
        files.push_back(home.Root() / ("import-" + std::to_string(size.nEntries) + ".m3u"));
        fileBytes.push_back(WritePlaylist(files.back(), size));
    }
    std::printf(
        "Import of an extended M3U playlist into My Stations, median of %d runs taken in turns; "
        "times in ms.\nworker: CPlaylistImport::FromFile on a thread; UI: Adopt, which saves (Serialize: "
        "that call alone);\nwrite: from then until WaitForSaves. peak MiB: getrusage of a fresh process; "
        "+worker, +all: the\npeak's growth over the resident memory before the import, by the worker's "
        "end and overall.\n",
        nRuns);
    std::fflush(stdout);
    Runs runs;
    // The first child records the catalogue's versions in the settings store.
    Measure("import-catalogue", files[0], kSizes[0].nEntries);
    // Every size and mode are measured in turn within each run, so slow drift spreads over all
    // measurements instead of landing on one.
    for (int nRun = 1; nRun <= nRuns; ++nRun) {
        std::fprintf(stderr, "run %d of %d\n", nRun, nRuns);
        for (size_t i = 0; i < kSizes.size(); ++i) {
            for (const char* pMode : {"floor", "import-empty", "import-catalogue", "steps"}) {
                const Figures figures = Measure(pMode, files[i], kSizes[i].nEntries);
                for (const auto& [strName, dValue] : figures) {
                    // E.g. "200000 steps".
                    runs[std::to_string(kSizes[i].nEntries) + " " + pMode][strName].push_back(dValue);
                }
            }
        }
    }
    for (size_t i = 0; i < kSizes.size(); ++i) {
        PrintSize(runs, kSizes[i], fileBytes[i]);
    }
    std::printf("\ncatalogue: %d stations in %d categories\n", kCatalogueStations,
                CCatalogueHome::kCategories);
    return 0;
}

} // namespace

// The first argument chooses the role: a child measurement or the parent that runs them.
int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--child") == 0) {
        return RunChild(argc, argv);
    }
    return RunParent(argc, argv);
}
