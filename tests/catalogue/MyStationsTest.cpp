// My Stations: the user's folder kept in step with the catalogue's records
// and the tree's rows through every edit, rows made only as folders are
// opened (a chunk at a time), and its file: read back as written, empty
// folders kept, a file that cannot be read copied aside rather than lost.
#include "catalogue/MyStations.h"

#include "catalogue/FolderEntries.h"
#include "catalogue/MyStationsFile.h"
#include "catalogue/StationSearch.h"
#include "support/CoreApp.h"
#include "support/TestHome.h"
#include "util/FileHandler.h"

#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

// Names the texts in a failure rather than their bytes.
inline void PrintTo(const CMyString& strText, std::ostream* pOut)
{
    *pOut << '"' << strText.GetText() << '"';
}

namespace {

using Handle = CStationTreeModel::Handle;

CPlaylistEntry Entry(const std::string& strTitle, const std::string& strGroup = "", int nWeb = 0)
{
    CPlaylistEntry entry;
    entry.strTitle = strTitle.c_str();
    entry.strAddress = ("http://radio.example/" + strTitle).c_str();
    entry.strGroup = strGroup.c_str();
    entry.nWeb = nWeb;
    return entry;
}

// Reads the raw bytes so a comparison sees line ends exactly as they were written. A file that
// cannot be opened gives an empty string, because the stream yields no characters.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// m_mine is declared after m_tree and m_records, so the model and array it is built on already
// exist when it is constructed and are destroyed only after it.
class MyStationsTest : public ::testing::Test
{
protected:
    // Call this once, before any other use of m_mine. It places the server record at index 0 and
    // its row under the root, so My Stations' records start at index 1, which ExpectInStep relies
    // on.
    void Attach(std::vector<CPlaylistEntry> entries, const std::vector<CMyString>& folders = {})
    {
        // One record of the home server's lists comes first, as in the program.
        m_serverRecord.m_strAddress = CCatalogItem::kFolderAddress;
        m_serverRecord.m_strCaption = "Radio";
        m_records.Add(&m_serverRecord);
        m_tree.InsertItem(CStationTreeModel::kRoot, "Radio");
        // The folder tree is built from the entries' groups together with the extra folder paths,
        // which may name folders that hold no station, such as "Empty/Inner".
        m_mine.Attach(CStationFolder::FromEntries("x", entries, folders));
    }

    const CCatalogItem* Record(uint32_t nIndex) const
    {
        return static_cast<const CCatalogItem*>(m_records.GetAt(nIndex));
    }

    // Every row carries its record's index, and the records after the home
    // server's are My Stations' in tree order: folders, then stations.
    void ExpectInStep()
    {
        // Lists the expected record order depth first: a folder's own record, then each subfolder
        // in turn, then its stations. For a root holding folder News (stations a, b) and station
        // d, the order is root, News, a, b, d.
        std::vector<const CCatalogItem*> order;
        std::function<void(const CStationFolder&)> walk = [&](const CStationFolder& folder) {
            order.push_back(&folder.GetRecord());
            for (const auto& pChild : folder.GetFolders())
                walk(*pChild);
            for (const auto& pStation : folder.GetStations())
                order.push_back(pStation.get());
        };
        walk(*m_mine.GetRoot());
        // The count is one more than the walk because of the server record at index 0. ASSERT ends
        // the check before order[i - 1] could read past the end.
        ASSERT_EQ(m_records.GetCount(), order.size() + 1);
        for (uint32_t i = 1; i < m_records.GetCount(); ++i) {
            ASSERT_EQ(Record(i), order[i - 1]) << i;
            // Records without a row have handle 0 and are skipped. Every row that exists must
            // carry its record's current index, so any edit that shifts records must renumber the
            // rows that follow.
            if (Record(i)->m_hTreeItem != 0) {
                EXPECT_EQ(m_tree.GetItemData(Record(i)->m_hTreeItem), static_cast<intptr_t>(i)) << i;
            }
        }
    }

    // Counts the rows made so far under the folder's row, not its stations, so a folder that has
    // not been opened gives 0 however full it is.
    int Rows(const CStationFolder& folder) const
    {
        return m_tree.rowCount(m_tree.IndexOf(folder.GetRecord().m_hTreeItem));
    }

    CTestHome m_home;
    CStationTreeModel m_tree;
    CArrayPtr m_records{100};
    CCatalogItem m_serverRecord;
    CMyStations m_mine{m_tree, m_records};
};

TEST_F(MyStationsTest, FoldersShowRowsOnlyAsTheyAreOpenedAndASelectedStationGetsItsRow)
{
    std::vector<CPlaylistEntry> entries;
    for (int i = 0; i < 5000; ++i)
        entries.push_back(Entry("s" + std::to_string(i), "Big"));
    Attach(std::move(entries));
    CStationFolder& big = *m_mine.GetRoot()->GetFolders().front();
    // After Attach, only the two top rows exist: the 5000 stations have records but no rows.
    EXPECT_EQ(m_tree.GetItemCount(), 2) << "the server's folder and My Stations, nothing below";
    EXPECT_TRUE(m_tree.hasChildren(m_tree.IndexOf(m_mine.GetRoot()->GetRecord().m_hTreeItem)));

    // Opening My Stations makes Big's row and nothing inside it.
    m_tree.fetchMore(m_tree.IndexOf(m_mine.GetRoot()->GetRecord().m_hTreeItem));
    EXPECT_EQ(Rows(big), 0);
    // Opening Big makes only the first kRowsPerFetch rows. canFetchMore stays true because
    // stations are still left without rows.
    m_tree.fetchMore(m_tree.IndexOf(big.GetRecord().m_hTreeItem));
    EXPECT_EQ(Rows(big), static_cast<int>(CMyStations::kRowsPerFetch));
    EXPECT_TRUE(m_tree.canFetchMore(m_tree.IndexOf(big.GetRecord().m_hTreeItem)));

    // The search walks the records, rows or not; the found one gets its row.
    const intptr_t nFound = CStationSearch::FindMatch(m_records, 0, "s4500");
    ASSERT_GE(nFound, 0);
    auto* pFound = static_cast<CCatalogItem*>(m_records.GetAt(static_cast<uint32_t>(nFound)));
    EXPECT_EQ(pFound->m_strCaption, CMyString("s4500"));
    // s4500 is Big's 4501st station. Making its row fills in every row before it, so Rows(big)
    // becomes 4501 and not kRowsPerFetch + 1.
    const Handle hRow = m_mine.EnsureTreeItem(*pFound);
    ASSERT_NE(hRow, 0u);
    EXPECT_EQ(m_tree.GetItemText(hRow), CMyString("s4500"));
    EXPECT_EQ(Rows(big), 4501);
    EXPECT_EQ(pFound->GetCaptionPath(), CMyString("My Stations\\Big\\s4500"));
    ExpectInStep();
}

TEST_F(MyStationsTest, EditsKeepRecordsAndRowsInStep)
{
    // The group "Music/Jazz" makes two nested folders, and "d" has no group, so it sits directly
    // under the root.
    Attach({Entry("a", "News"), Entry("b", "News"), Entry("c", "Music/Jazz"), Entry("d")});
    CStationFolder& root = *m_mine.GetRoot();
    CStationFolder& news = *root.FindChild("News");
    // Asking for the row of News' last station leaves all of News' stations with rows, which is
    // why the station added next gets a row at once.
    m_mine.EnsureTreeItem(*news.GetStations().back());
    ExpectInStep();

    CCatalogItem* pAdded = m_mine.AddStation(news, Entry("e"));
    EXPECT_NE(pAdded->m_hTreeItem, 0u) << "the folder shows all its stations, so the new one gets a row";
    ExpectInStep();

    // A second folder named "News" under the same parent is given the suffix " (2)".
    CStationFolder* pTalk = m_mine.AddFolder(root, "News");
    EXPECT_EQ(pTalk->GetName(), CMyString("News (2)"));
    // "/" becomes "-" and the newline becomes a space, so "Late/Night\nShow" stays a single folder
    // level written on a single line.
    EXPECT_EQ(m_mine.AddFolder(*pTalk, "Late/Night\nShow")->GetName(), CMyString("Late-Night Show"))
        << "a name is one level on one line of the file";
    ExpectInStep();

    // Moving a station keeps its record (a copy the player shows may point to it).
    CCatalogItem* pMoved = news.GetStations().front().get();
    // UpdateStation edits the station and moves it to another folder in one call, and pMoved still
    // points to the same record afterwards.
    CPlaylistEntry edited = Entry("a2");
    m_mine.UpdateStation(*pMoved, edited, *m_mine.FolderAt("Music/Jazz"));
    EXPECT_EQ(pMoved->m_strCaption, CMyString("a2"));
    EXPECT_EQ(m_mine.FolderOf(pMoved), root.FindPath("Music/Jazz", false));
    // Only b and e are left in News.
    EXPECT_EQ(Rows(news), 2);
    ExpectInStep();

    const CCatalogItem copy = *news.GetStations().front();
    m_mine.Remove(news.GetRecord());
    EXPECT_EQ(root.FindChild("News"), nullptr);
    EXPECT_EQ(copy.GetCaptionPath(), CMyString("My Stations\\News\\b")) << "removed records stay readable";
    m_mine.Remove(*pMoved);
    // Removing the root's record leaves the root and its folders in place, as the folder paths
    // checked below show.
    m_mine.Remove(root.GetRecord());
    EXPECT_EQ(m_mine.GetRoot(), &root) << "My Stations itself stays";
    ExpectInStep();
    // The root is listed as "". "News (2)" comes after "Music" because it was added later, and the
    // removed "News" is gone.
    EXPECT_EQ(m_mine.GetFolderPaths(),
              (std::vector<CMyString>{"", "Music", "Music/Jazz", "News (2)", "News (2)/Late-Night Show"}));
}

TEST_F(MyStationsTest, TheFileReadsBackAsItWasWrittenEmptyFoldersIncluded)
{
    // The comma and the quotes in the title check that writing and reading back agree on these
    // characters.
    CPlaylistEntry logo = Entry("Logo, \"quoted\"", "Music/Jazz");
    logo.strLogo = "http://radio.example/logo.png";
    Attach({Entry("a", "News"), logo, Entry("page", "", 1)}, {"Empty/Inner"});
    const std::filesystem::path file = m_home.Data() / "mine.m3u8";
    // What a writer killed half way leaves, and what a running one has open.
    const std::filesystem::path gone = file.string() + ".999999999-0.tmp";
    const std::filesystem::path running = file.string() + "." + std::to_string(::getpid()) + "-77.tmp";
    std::ofstream(gone) << "#EXTM3U\n#EXTINF:-1,Torn";
    std::ofstream(running) << "#EXTM3U\n";
    m_mine.SetFile(file.c_str());
    // Save may finish its write after it returns, so WaitForSaves must come before the file is
    // read.
    ASSERT_TRUE(m_mine.Save());
    m_mine.WaitForSaves();
    const std::string strWritten = ReadAll(file);
    EXPECT_EQ(strWritten, m_mine.Serialize());

    CMyString strProblem;
    std::unique_ptr<CStationFolder> pRead = CMyStationsFile::Read(file.c_str(), strProblem);
    EXPECT_TRUE(strProblem.IsEmpty()) << strProblem.GetText();
    // By now the temporary file of the dead process has been deleted, and the one carrying this
    // process's id has been kept.
    EXPECT_FALSE(std::filesystem::exists(gone));
    EXPECT_TRUE(std::filesystem::exists(running));
    CStationTreeModel tree;
    CArrayPtr records;
    // A separate model and record array, so the read-back is checked without any state shared with
    // the fixture.
    CMyStations again(tree, records);
    again.Attach(std::move(pRead));
    // Serializing what was read gives back the written bytes exactly, so nothing was lost or
    // reordered.
    EXPECT_EQ(again.Serialize(), strWritten);
    EXPECT_EQ(again.GetFolderPaths(),
              (std::vector<CMyString>{"", "Empty", "Empty/Inner", "News", "Music", "Music/Jazz"}));
}

TEST_F(MyStationsTest, AFileThatCannotBeReadWholeIsCopiedAsideFirst)
{
    const struct
    {
        const char* pName;
        std::string strBytes;
        const char* pProblem;
    } cases[] = {
        {"not a playlist", std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), "could not be read"},
        {"a line skipped", "#EXTM3U\n#EXTINF:-1,A\nhttp://radio.example/a\nfile:///etc/passwd\n",
         "Some lines"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.pName);
        const std::filesystem::path file = m_home.Data() / (std::string(item.pName) + ".m3u8");
        std::ofstream(file, std::ios::binary) << item.strBytes;
        CMyString strProblem;
        const std::unique_ptr<CStationFolder> pRead = CMyStationsFile::Read(file.c_str(), strProblem);
        // Even a file that cannot be read whole gives back a folder, so the program still starts
        // with what could be read.
        ASSERT_NE(pRead, nullptr);
        EXPECT_NE(std::string(strProblem.GetText()).find(item.pProblem), std::string::npos)
            << strProblem.GetText();
        // The aside copy is the file's name plus kAsideSuffix. The problem text names that path,
        // and the copy holds the original bytes unchanged.
        const std::filesystem::path aside = file.string() + CMyStationsFile::kAsideSuffix;
        EXPECT_NE(std::string(strProblem.GetText()).find(aside.string()), std::string::npos);
        EXPECT_EQ(ReadAll(aside), item.strBytes);
    }
}

TEST_F(MyStationsTest, AnyFolderOfTheCatalogueExportsWithGroupsBelowIt)
{
    // Stations a, b and c are placed so that News holds one station of its own and a subfolder,
    // while c lies outside News entirely.
    Attach({Entry("a", "News/Local"), Entry("b", "News"), Entry("c", "Music")});
    const uint32_t nNews = m_mine.GetRoot()->FindChild("News")->m_nRecordIndex;
    std::vector<std::string> lines;
    CFolderEntries::Collect(m_records, nNews, [&lines](const CPlaylistWriter::EntryView& entry) {
        lines.push_back(std::string(entry.group) + ":" + std::string(entry.title));
    });
    // Groups are given relative to the exported folder: "a" in News/Local gets "Local", "b"
    // directly in News gets an empty group, and "c" under Music is left out.
    EXPECT_EQ(lines, (std::vector<std::string>{"Local:a", ":b"}));
}

} // namespace
