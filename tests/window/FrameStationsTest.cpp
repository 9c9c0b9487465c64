// The window's side of My Stations on the offscreen platform, with the
// prompts answered by the test: imports and their outcome in the status line,
// a playlist opened before the catalogue has loaded, a file that is no
// playlist, and the menu's commands (new folder, add, move by editing,
// remove with its question, export) as the tree and the saved file show them.
#include "window/FrameStations.h"

#include "catalogue/FolderTreeView.h"
#include "catalogue/MyStations.h"
#include "playlist/PlaylistReader.h"
#include "settings/RavelinDoc.h"
#include "skin/SkinInfo.h"
#include "support/CatalogueFiles.h"
#include "support/CoreApp.h"
#include "support/SkinTestSupport.h"
#include "window/MainFrame.h"
#include "window/RavelinView.h"

#include <QLabel>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Three entries: the first carries the group "News", the second has no group, and the third points
// at a local file. The first test expects two stations imported, one line skipped, and no "passwd"
// anywhere in the saved file.
constexpr char kPlaylist[] = "#EXTM3U\n"
                             "#EXTINF:-1 group-title=\"News\",Morning\nhttp://radio.example/morning\n"
                             "#EXTINF:-1,Evening\nhttp://radio.example/evening\n"
                             "#EXTINF:-1,Passwords\nfile:///etc/passwd\n";

// Reads in binary so bytes compare exactly. A file that cannot be opened yields an empty string,
// because both iterators are then at the end.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The constructor sets g_strPath and writes the small catalogue before any frame exists. The
// destructor destroys the frame while g_strPath still holds the source root, and only then empties
// it.
class FrameStationsTest : public CQtTest
{
protected:
    FrameStationsTest()
    {
        g_strPath = PathText(SourceRoot());
        WriteSmallCatalogue();
    }
    ~FrameStationsTest() override
    {
        m_pFrame.reset();
        g_strPath.Empty();
    }

    void Make()
    {
        m_pFrame = std::make_unique<CMainFrame>(&m_document, CPlayerControls::StandIns());
        // Every message box is recorded. A box of type 4 answers m_nAnswer and any other type
        // answers 1, so the remove test can answer 7 to keep a folder and 6 to delete it.
        m_pFrame->SetMessageBox([this](const CMyString& strText, unsigned uType) {
            m_messages.push_back(strText.GetText());
            return uType == 4 ? m_nAnswer : 1;
        });
        // ASSERT_TRUE in a void helper only leaves Make, so a test goes on after a failed Create
        // unless it checks.
        ASSERT_TRUE(m_pFrame->Create());
    }
    void Show()
    {
        m_pFrame->resize(1010, 640);
        m_pFrame->show();
        // The splash closes once the catalogue has loaded, so after this wait the tree and My
        // Stations can be used.
        ASSERT_TRUE(ProcessEventsUntil([this] { return m_pFrame->GetSplash() == nullptr; }));
    }
    std::filesystem::path Write(const std::string& strName, const std::string& strText) const
    {
        // Binary mode keeps every byte of strText, including embedded zeros.
        const std::filesystem::path file = m_home.Root() / strName;
        std::ofstream(file, std::ios::binary) << strText;
        return file;
    }
    bool Import(const std::filesystem::path& file)
    {
        m_pFrame->OpenPlaylist(file.c_str());
        // True only if the import ends within ProcessEventsUntil's wait.
        return ProcessEventsUntil([this] { return !Stations().IsImporting(); });
    }
    CFrameStations& Stations() { return m_pFrame->GetStations(); }
    CMyStations& Mine() { return m_pFrame->GetTree()->GetCatalogue().GetMyStations(); }
    std::string Status() const { return m_pFrame->GetView()->GetStatusLabel()->text().toStdString(); }
    // A folder gives its bare caption ("Talk") and a station gives its caption path ("My
    // Stations\\Talk\\Night\\Late Show"). With nothing selected the result is "".
    std::string SelectedPath() const
    {
        const CCatalogItem* pItem = m_pFrame->GetTree()->GetSelectedItem();
        return pItem == nullptr    ? ""
               : pItem->IsFolder() ? pItem->m_strCaption.GetText()
                                   : pItem->GetCaptionPath().GetText();
    }
    std::string SavedFile()
    {
        // Waits for pending saves so the read below sees the latest write.
        Mine().WaitForSaves();
        return ReadAll(m_home.Data() / "Kestova" / CMyStations::kFileName);
    }

    CTestHome m_home;
    CRavelinDoc m_document;
    std::unique_ptr<CMainFrame> m_pFrame;
    std::vector<std::string> m_messages;
    int m_nAnswer = 6;
};

TEST_F(FrameStationsTest, APlaylistOpenedBeforeTheCatalogueWaitsThenLandsInMyStations)
{
    Make();
    const std::filesystem::path file = Write("evening news.m3u", kPlaylist);
    // The playlist is opened before Show, while the catalogue is still loading. The import has to
    // wait and finish after the splash closes.
    m_pFrame->OpenPlaylist(file.c_str());
    Show();
    ASSERT_TRUE(ProcessEventsUntil([this] { return !Stations().IsImporting(); }));

    EXPECT_EQ(Status(), "  2 stations imported, 1 line skipped");
    EXPECT_EQ(SelectedPath(), "evening news");
    CFolderTreeView& tree = *m_pFrame->GetTree();
    EXPECT_TRUE(tree.isExpanded(tree.currentIndex())) << "its groups show at once";
    const std::string strSaved = SavedFile();
    // A group in the playlist is saved under a folder named after the file without its extension:
    // "News" becomes "evening news/News".
    EXPECT_NE(strSaved.find("group-title=\"evening news/News\",Morning\nhttp://radio.example/morning\n"),
              std::string::npos)
        << strSaved;
    EXPECT_EQ(strSaved.find("passwd"), std::string::npos);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(FrameStationsTest, AFileThatIsNoPlaylistSaysSoAndAddsNothing)
{
    Make();
    Show();
    // The explicit length of 16 keeps the embedded zero bytes, which a plain C string would cut
    // off.
    ASSERT_TRUE(Import(Write("picture.m3u", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16))));
    ASSERT_EQ(m_messages.size(), 1u);
    EXPECT_EQ(m_messages[0],
              std::string(CFrameStations::kCannotImportText) + CPlaylistReader::kNotAPlaylistText);
    EXPECT_TRUE(Mine().GetRoot()->GetFolders().empty());
    EXPECT_EQ(Status(), "  Nothing was imported");
}

TEST_F(FrameStationsTest, TheMenusCommandsAddMoveRemoveAndExport)
{
    Make();
    Show();
    Stations().SetTextPrompt([](const CMyString&, const CMyString&, CMyString& strText) {
        strText = "Talk";
        return true;
    });
    // The name depends on whether the form comes in empty (add) or filled (edit). After New Folder
    // selects "Talk", Add gets folder "Talk" and answers "Talk/Night". Edit then gets "Talk/Night"
    // and answers "Talk", which moves the station.
    Stations().SetStationPrompt([](CFrameStations::StationForm& form) {
        form.strName = form.strName.IsEmpty() ? CMyString("Late Show") : CMyString("Late Show Renamed");
        form.strAddress = "http://radio.example/late";
        form.strFolder = form.strFolder == CMyString("Talk") ? CMyString("Talk/Night") : CMyString("Talk");
        return true;
    });
    // Selecting the My Stations root makes the new folder a top-level one.
    m_pFrame->GetTree()->SelectRecord(&Mine().GetRoot()->GetRecord());
    Stations().Run(CFrameStations::kNewFolder);
    EXPECT_EQ(SelectedPath(), "Talk");
    Stations().Run(CFrameStations::kAddStation);
    EXPECT_EQ(SelectedPath(), "My Stations\\Talk\\Night\\Late Show");
    Stations().Run(CFrameStations::kEdit);
    EXPECT_EQ(SelectedPath(), "My Stations\\Talk\\Late Show Renamed")
        << "editing moves it to the chosen folder";

    const std::filesystem::path exported = m_home.Root() / "talk.m3u";
    Stations().SetFilePrompt([&exported](bool bSave, const CMyString&) {
        EXPECT_TRUE(bSave);
        return CMyString(exported.c_str());
    });
    // Selects "Talk" for both export and remove.
    m_pFrame->GetTree()->SelectRecord(&Mine().GetRoot()->GetFolders()[0]->GetRecord());
    Stations().Run(CFrameStations::kExport);
    // Only the renamed station is exported, because "Talk/Night" is empty after the move.
    EXPECT_EQ(ReadAll(exported), "#EXTM3U\n#EXTINF:-1,Late Show Renamed\nhttp://radio.example/late\n");

    m_nAnswer = 7;
    Stations().Run(CFrameStations::kRemove);
    // Three paths are the root ("") plus "Talk" and "Talk/Night".
    EXPECT_EQ(Mine().GetFolderPaths().size(), 3u) << "No keeps the folder";
    m_nAnswer = 6;
    Stations().Run(CFrameStations::kRemove);
    EXPECT_EQ(Mine().GetFolderPaths(), std::vector<CMyString>{""});
    EXPECT_EQ(SavedFile(), "#EXTM3U\n");
}

} // namespace
