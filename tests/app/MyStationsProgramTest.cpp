// The user's own stations in the kestova program, driven with xdotool on a
// virtual display with the real media engine and a private session bus: add a
// station through the tree's menu and its dialog, import playlists from a file
// the desktop hands over, from an address and from a drop, export a folder and
// import it again, keep an own station in a preset across a restart, and kill
// the program while it saves. What the window shows comes back through the
// program's "kestova.user" log lines; what it keeps, from "My Stations.m3u8".
#include "playlist/PlaylistReader.h"
#include "support/CatalogueFiles.h"
#include "support/MediaServer.h"
#include "support/MediaTestSupport.h"
#include "support/ProgramDriver.h"
#include "window/FrameStations.h"

#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QUrl>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The tree's rows with the catalogue of the fixture, its one category open.
constexpr int kCatalogueStationRow = 1;
constexpr int kMyStationsRow = 2;

// What a playlist holds: its stations as "group|title|address|logo|web", in
// its order, and what was skipped.
struct Stations
{
    std::vector<std::string> lines;
    uint32_t nSkipped = 0;
    bool bRead = false;
};

Stations StationsOf(const std::string& strBytes)
{
    Stations stations;
    CPlaylistReader::Result result;
    stations.bRead = CPlaylistReader::Read(strBytes, "playlist.m3u8", result);
    stations.nSkipped = result.nSkipped;
    for (const CPlaylistEntry& entry : result.entries) {
        stations.lines.push_back(std::string(entry.strGroup.GetText()) + "|" + entry.strTitle.GetText() +
                                 "|" + entry.strAddress.GetText() + "|" + entry.strLogo.GetText() + "|" +
                                 std::to_string(entry.nWeb));
    }
    return stations;
}

// The lines of the stations whose group is the folder or below it, the
// folder's own name taken off their groups.
std::vector<std::string> StationsBelow(const std::vector<std::string>& lines, const std::string& strFolder)
{
    std::vector<std::string> below;
    for (const std::string& strLine : lines) {
        if (strLine.rfind(strFolder + "|", 0) == 0)
            below.push_back(strLine.substr(strFolder.size()));
        else if (strLine.rfind(strFolder + "/", 0) == 0)
            below.push_back(strLine.substr(strFolder.size() + 1));
    }
    return below;
}

// The folders the file names on its "#FOLDER:" lines.
std::vector<std::string> FolderLinesOf(const std::string& strBytes)
{
    std::vector<std::string> folders;
    std::istringstream lines(strBytes);
    for (std::string strLine; std::getline(lines, strLine);) {
        if (strLine.rfind("#FOLDER:", 0) == 0)
            folders.push_back(strLine.substr(8));
    }
    return folders;
}

// Makes the window the one that takes the keys.
bool FocusWindow(unsigned long uWindow)
{
    return uWindow != 0 && Xdo({"windowfocus", "--sync", QString::number(uWindow)});
}

// The program's visible windows, its popups too.
std::string WindowsOf(const CProgram& program)
{
    return Xdo({"search", "--onlyvisible", "--pid", QString::number(program.ProcessId())}).value_or("");
}

// A window of the test's own that drags the files away as soon as the button
// goes down in it, as a file manager's window does once the mouse moves.
class CDragSource : public QWidget
{
public:
    explicit CDragSource(QList<QUrl> files) : m_files(std::move(files)) {}
    bool IsDone() const { return m_bDone; }
    Qt::DropAction GetResult() const { return m_result; }

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* pData = new QMimeData;
        pData->setUrls(m_files);
        auto* pDrag = new QDrag(this);
        pDrag->setMimeData(pData);
        m_result = pDrag->exec(Qt::CopyAction | Qt::MoveAction);
        m_bDone = true;
    }

private:
    QList<QUrl> m_files;
    bool m_bDone = false;
    Qt::DropAction m_result = Qt::IgnoreAction;
};

class MyStationsProgramTest : public CQtTest
{
protected:
    MyStationsProgramTest()
    {
        WriteListFile("MoviesSettings.txt", IndexFile("1.0", Category("Radio", "r.txt")));
        WriteListFile("r.txt", CategoryFile("1.0", "Radio", Station("Evening Radio", Url("/live.mp3"))));
    }
    std::string Url(const std::string& strPath) const { return m_server.Url(strPath); }
    std::filesystem::path LogFile() const { return m_home.Root() / "kestova.log"; }
    std::filesystem::path MineFile() const { return m_home.Data() / "Kestova" / "My Stations.m3u8"; }
    std::string MineText() const { return CTestHome::ReadFile(MineFile()); }

    // A playlist with groups, logos, an entry that is itself a playlist and a
    // line that names a local file; as "group|title|address|logo|web" lines,
    // what it holds for My Stations.
    std::string ListPlaylist() const
    {
        return "#EXTM3U\n"
               "#EXTINF:-1 tvg-logo=\"" +
               Url("/news.png") + "\" group-title=\"News/Local\",City News\n" + Url("/live.mp3") +
               "\n"
               "#EXTINF:-1 group-title=\"Music\",Tone Radio\n" +
               Url("/tone.mp3") +
               "\n"
               "#EXTINF:-1 group-title=\"Music\",Passwords\n"
               "file:///etc/passwd\n"
               "#EXTINF:-1 tvg-logo=\"" +
               Url("/lists.png") + "\" group-title=\"Music/Lists\",Playlist Radio\n" + Url("/station.pls") +
               "\n";
    }
    // In the tree's order, which My Stations' file keeps: a folder's own
    // folders come before its stations.
    std::vector<std::string> ListStations(const std::string& strFolder) const
    {
        return {strFolder + "/News/Local|City News|" + Url("/live.mp3") + "|" + Url("/news.png") + "|0",
                strFolder + "/Music/Lists|Playlist Radio|" + Url("/station.pls") + "|" + Url("/lists.png") +
                    "|0",
                strFolder + "/Music|Tone Radio|" + Url("/tone.mp3") + "||0"};
    }

    // Selects the row with a click, opens the tree's menu with the menu key and
    // chooses the entry with the arrow keys and Return. The menu lists the
    // commands in their order, and the arrow keys skip its separators.
    void ChooseFromMenu(CProgram& program, int nRow, CFrameStations::Command entry)
    {
        program.Click(target::TreeRow(nRow));
        const std::string strBefore = WindowsOf(program);
        program.Keys({"Menu"});
        ASSERT_TRUE(WaitFor([&] { return WindowsOf(program) != strBefore; })) << "no menu showed";
        QStringList keys;
        for (int i = CFrameStations::kAddStation; i <= entry; ++i)
            keys << "Down";
        program.Keys(keys << "Return");
    }

    // Types the text into the search box at the top of the window and presses Return.
    static void Search(CProgram& program, const QString& strText)
    {
        program.Click({CSearchBarLayout::kGroupLeft + 20,
                       CSearchBarLayout::kGroupTop + CSearchBarLayout::kEditHeight / 2});
        program.Keys({"ctrl+a", "BackSpace"});
        program.Type(strText);
    }

    // Waits for the dialog, types the text into what has the focus and presses Return.
    static bool AnswerDialog(CProgram& program, const QString& strTitle, const QString& strText)
    {
        const unsigned long uDialog = FindWindow(strTitle);
        if (!FocusWindow(uDialog))
            return false;
        program.Keys({"ctrl+a"});
        program.Type(strText);
        return WindowGone(uDialog);
    }

    CTestHome m_home;
    MediaServer m_server{MediaFolder()};
};

TEST_F(MyStationsProgramTest, AStationAddedByItsAddressIsTriedSavedAndPlays)
{
    CProgram program(LogFile());
    ASSERT_TRUE(program.Start()) << program.Log();
    ChooseFromMenu(program, kCatalogueStationRow, CFrameStations::kAddStation);
    const unsigned long uDialog = FindWindow("^Add a Station$");
    ASSERT_TRUE(FocusWindow(uDialog)) << program.Log();
    // A new station's dialog starts in the address; the name is the field before it.
    program.TypeText(QString::fromStdString(Url("/titles.mp3")));
    program.Keys({"shift+Tab"});
    program.TypeText("Morning Show");
    program.Keys({"Return"});
    ASSERT_TRUE(program.WaitForLine("station dialog: \"Trying the address\u2026\"")) << program.Log();
    ASSERT_TRUE(WindowGone(uDialog)) << program.Log();
    ASSERT_TRUE(program.WaitForLine("station line: \" My Stations\\Morning Show\"")) << program.Log();

    program.Click(target::Control(1));
    ASSERT_TRUE(program.WaitForLine("play " + Url("/titles.mp3"))) << program.Log();
    ASSERT_TRUE(program.WaitForLine("status line: \"  Playing")) << program.Log();
    const std::vector<std::string> expected = {"|Morning Show|" + Url("/titles.mp3") + "||0"};
    EXPECT_TRUE(WaitFor([&] { return StationsOf(MineText()).lines == expected; })) << MineText();
    EXPECT_TRUE(program.Close()) << program.Log();
    EXPECT_EQ(StationsOf(MineText()).lines, expected) << MineText();
}

// A playlist file opened from the file manager reaches the copy that runs over
// the session bus; an address comes through the menu. Each becomes a folder
// with the playlist's groups, and a station in a folder never opened is found.
TEST_F(MyStationsProgramTest, PlaylistsFromTheDesktopAndFromAnAddressKeepTheirGroups)
{
    CTestHome::WriteFile(m_home.Root() / "list.m3u", ListPlaylist());
    m_server.Server().Serve("/channels.m3u",
                            "#EXTM3U\n"
                            "#EXTINF:-1 tvg-logo=\"" +
                                Url("/talk.png") + "\" group-title=\"Talk\",Talk Channel\n" +
                                Url("/ending.mp3") +
                                "\n"
                                "#EXTINF:-1,Shadow\n"
                                "file:///etc/shadow\n"
                                "#EXTINF:-1 group-title=\"Talk/Late\",Late Playlist\n" +
                                Url("/station.pls") + "\n",
                            "audio/x-mpegurl");
    CProgram program(LogFile());
    ASSERT_TRUE(program.Start()) << program.Log();

    CProgram fileManager(LogFile());
    fileManager.SetWorkingDirectory(QString::fromStdString(m_home.Root().string()));
    fileManager.SetArguments({"list.m3u"});
    ASSERT_TRUE(fileManager.Launch());
    ASSERT_TRUE(fileManager.WaitForExit()) << "the second start hands the file over and ends\n"
                                           << program.Log();
    ASSERT_TRUE(program.WaitForLine("status line: \"  Importing stations\u2026\"")) << program.Log();
    ASSERT_TRUE(program.WaitForLine("status line: \"  3 stations imported, 1 line skipped\""))
        << program.Log();

    ChooseFromMenu(program, kCatalogueStationRow, CFrameStations::kImportAddress);
    ASSERT_TRUE(AnswerDialog(program, "^Import a playlist$", QString::fromStdString(Url("/channels.m3u"))))
        << program.Log();
    ASSERT_TRUE(program.WaitForLine("status line: \"  2 stations imported, 1 line skipped\""))
        << program.Log();

    std::vector<std::string> expected = ListStations("list");
    expected.push_back("channels/Talk/Late|Late Playlist|" + Url("/station.pls") + "||0");
    expected.push_back("channels/Talk|Talk Channel|" + Url("/ending.mp3") + "|" + Url("/talk.png") + "|0");
    EXPECT_TRUE(WaitFor([&] { return StationsOf(MineText()).lines == expected; })) << MineText();
    const std::vector<std::string> folders = FolderLinesOf(MineText());
    for (const char* pFolder : {"list", "list/News", "list/News/Local", "list/Music", "list/Music/Lists",
                                "channels", "channels/Talk", "channels/Talk/Late"}) {
        EXPECT_NE(std::find(folders.begin(), folders.end(), pFolder), folders.end()) << pFolder << "\n"
                                                                                     << MineText();
    }

    // Neither folder was opened: their rows are made as the search reaches them.
    Search(program, "playlist radio");
    ASSERT_TRUE(program.WaitForLine("station line: \" My Stations\\list\\Music\\Lists\\Playlist Radio\""))
        << program.Log();
    Search(program, "late playlist");
    ASSERT_TRUE(program.WaitForLine("station line: \" My Stations\\channels\\Talk\\Late\\Late Playlist\""))
        << program.Log();
    // The station's address is a playlist, which the player opens.
    program.Click(target::Control(1));
    ASSERT_TRUE(program.WaitForLine("play " + Url("/station.pls"))) << program.Log();
    ASSERT_TRUE(program.WaitForLine("status line: \"  Playing: Evening Tones\"")) << program.Log();
    EXPECT_TRUE(program.Close()) << program.Log();
}

// Started with a playlist file, the program imports it once its stations have
// loaded; the folder exported and imported again holds the same stations.
TEST_F(MyStationsProgramTest, AnExportedFolderImportsAgainAsTheSameStations)
{
    CTestHome::WriteFile(m_home.Root() / "list.m3u", ListPlaylist());
    const std::filesystem::path exported = m_home.Root() / "exported" / "again.m3u";
    std::filesystem::create_directories(exported.parent_path());
    CProgram program(LogFile());
    program.SetArguments({QString::fromStdString((m_home.Root() / "list.m3u").string())});
    ASSERT_TRUE(program.Start()) << program.Log();
    ASSERT_TRUE(program.WaitForLine("status line: \"  3 stations imported, 1 line skipped\""))
        << program.Log();

    // The imported folder is My Stations' only row.
    ChooseFromMenu(program, kMyStationsRow + 1, CFrameStations::kExport);
    ASSERT_TRUE(AnswerDialog(program, "^Export as M3U$", QString::fromStdString(exported.string())))
        << program.Log();
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(exported); })) << program.Log();

    ChooseFromMenu(program, kMyStationsRow + 1, CFrameStations::kImportFile);
    ASSERT_TRUE(AnswerDialog(program, "^Import a playlist file$", QString::fromStdString(exported.string())))
        << program.Log();
    ASSERT_TRUE(program.WaitForLine("status line: \"  3 stations imported\"")) << program.Log();
    EXPECT_TRUE(WaitFor([&] { return StationsBelow(StationsOf(MineText()).lines, "again").size() == 3; }))
        << MineText();
    const std::vector<std::string> saved = StationsOf(MineText()).lines;
    EXPECT_EQ(StationsBelow(saved, "list"), StationsBelow(ListStations("list"), "list")) << MineText();
    EXPECT_EQ(StationsBelow(saved, "again"), StationsBelow(saved, "list")) << MineText();
    EXPECT_TRUE(program.Close()) << program.Log();
}

// An own station in a folder goes into a preset; another is added from what
// plays. After a restart the preset plays it and both are still there.
TEST_F(MyStationsProgramTest, AnOwnStationInAPresetPlaysAfterARestart)
{
    CTestHome::WriteFile(MineFile(),
                         "#EXTM3U\n#FOLDER:Night\n#EXTINF:-1 group-title=\"Night\",Night Tones\n" +
                             Url("/titles.mp3") + "\n");
    const std::vector<std::string> expected = {"Night|Night Tones|" + Url("/titles.mp3") + "||0",
                                               "|Night Tones|" + Url("/titles.mp3") + "||0"};
    {
        CProgram program(LogFile());
        ASSERT_TRUE(program.Start()) << program.Log();
        // The folder opens at the first click, and its station is the row below it.
        program.Click(target::TreeRow(kMyStationsRow + 1));
        ASSERT_TRUE(program.ClickUntil(target::TreeRow(kMyStationsRow + 2),
                                       "station line: \" My Stations\\Night\\Night Tones\""))
            << program.Log();
        program.Click(target::Control(1));
        ASSERT_TRUE(program.WaitForLine("status line: \"  Playing")) << program.Log();
        program.Click(target::PresetButton(3).center());
        ASSERT_TRUE(program.WaitForLine("message box: \"The Station Was Pre-Set Successfully\""))
            << program.Log();
        ASSERT_TRUE(program.AnswerMessageBox()) << program.Log();

        ChooseFromMenu(program, kMyStationsRow + 2, CFrameStations::kAddPlaying);
        ASSERT_TRUE(program.WaitForLine("station line: \" My Stations\\Night Tones\"")) << program.Log();
        program.Click(target::Control(0));
        ASSERT_TRUE(program.WaitForLine("status line: \"  Stopped\"")) << program.Log();
        ASSERT_TRUE(program.Close()) << program.Log();
    }
    EXPECT_EQ(StationsOf(MineText()).lines, expected) << MineText();

    CProgram again(LogFile());
    ASSERT_TRUE(again.Start()) << again.Log();
    again.Click(target::StationButton(3));
    ASSERT_TRUE(again.WaitForLine("play " + Url("/titles.mp3"))) << again.Log();
    ASSERT_TRUE(again.WaitForLine("status line: \"  Playing")) << again.Log();
    // The folder's row comes first, the station added at the top after it.
    ASSERT_TRUE(
        again.ClickUntil(target::TreeRow(kMyStationsRow + 2), "station line: \" My Stations\\Night Tones\""))
        << again.Log();
    again.Click(target::TreeRow(kMyStationsRow + 1));
    ASSERT_TRUE(again.ClickUntil(target::TreeRow(kMyStationsRow + 2),
                                 "station line: \" My Stations\\Night\\Night Tones\""))
        << again.Log();
    EXPECT_TRUE(again.Close()) << again.Log();
    EXPECT_EQ(StationsOf(MineText()).lines, expected) << MineText();
}

// The save of a large import runs on a thread of its own; a kill at any moment
// of it leaves the file as it was or as it was to be, never in between, and
// the temporary files it leaves are not My Stations.
TEST_F(MyStationsProgramTest, AKillDuringASaveLeavesTheOldFileOrTheNewOne)
{
    const std::string strOld = "#EXTM3U\n#EXTINF:-1,Kept Radio\n" + Url("/live.mp3") +
                               "\n#EXTINF:-1,Kept Last\n" + Url("/tone.mp3") + "\n";
    constexpr int kBigCount = 200000;
    std::string strBig = "#EXTM3U\n";
    for (int i = 0; i < kBigCount; ++i) {
        strBig += "#EXTINF:-1 group-title=\"Group " + std::to_string(i % 50) + "\",Station " +
                  std::to_string(i) + "\nhttp://127.0.0.1:9/s" + std::to_string(i) + ".mp3\n";
    }
    const std::filesystem::path big = m_home.Root() / "big.m3u";
    CTestHome::WriteFile(big, strBig);

    for (const int nDelayMs : {0, 40, 120, 300}) {
        SCOPED_TRACE("killed " + std::to_string(nDelayMs) + " ms after the outcome");
        CTestHome::WriteFile(MineFile(), strOld);
        CProgram program(LogFile());
        program.SetArguments({QString::fromStdString(big.string())});
        ASSERT_TRUE(program.Launch());
        ASSERT_TRUE(program.WaitForLine("status line: \"  200,000 stations imported\"", 60000))
            << program.Log();
        QThread::msleep(static_cast<unsigned long>(nDelayMs));
        program.Kill();

        const Stations saved = StationsOf(MineText());
        ASSERT_TRUE(saved.bRead);
        EXPECT_EQ(saved.nSkipped, 0u);
        if (saved.lines.size() == 2) {
            EXPECT_EQ(saved.lines, StationsOf(strOld).lines);
        } else {
            // The imported folder comes first, its last group last, the old stations after it.
            ASSERT_EQ(saved.lines.size(), 2u + kBigCount);
            EXPECT_EQ(saved.lines[kBigCount - 1], "big/Group " + std::to_string((kBigCount - 1) % 50) +
                                                      "|Station " + std::to_string(kBigCount - 1) +
                                                      "|http://127.0.0.1:9/s" +
                                                      std::to_string(kBigCount - 1) + ".mp3||0");
            EXPECT_EQ(std::vector<std::string>(saved.lines.end() - 2, saved.lines.end()),
                      StationsOf(strOld).lines);
        }
    }

    // A temporary file beside My Stations, whole but never renamed over it.
    CTestHome::WriteFile(MineFile(), strOld);
    CTestHome::WriteFile(MineFile().string() + ".99999-0.tmp",
                         "#EXTM3U\n#EXTINF:-1,Kept Too\n" + Url("/titles.mp3") + "\n");
    CProgram program(LogFile());
    ASSERT_TRUE(program.Start()) << program.Log();
    Search(program, "kept");
    ASSERT_TRUE(program.WaitForLine("station line: \" My Stations\\Kept Radio\"")) << program.Log();
    program.Keys({"Return"});
    ASSERT_TRUE(program.WaitForLine("station line: \" My Stations\\Kept Last\"")) << program.Log();
    program.Keys({"Return"});
    ASSERT_TRUE(program.WaitForLine("station line: \" My Stations\\")) << program.Log();
    EXPECT_TRUE(program.WaitForLine("station line: \" My Stations\\Kept Radio\"", 0)) << program.Log();
    EXPECT_TRUE(program.Close()) << program.Log();
    EXPECT_EQ(StationsOf(MineText()).lines, StationsOf(strOld).lines) << MineText();
}

// A real drag from another program's window over X11's drag and drop: the
// file dropped on the window is imported, and copied, never moved.
TEST_F(MyStationsProgramTest, APlaylistFileDroppedOnTheWindowIsImported)
{
    const std::filesystem::path dropped = m_home.Root() / "dropped.m3u";
    CTestHome::WriteFile(dropped, ListPlaylist());
    CProgram program(LogFile());
    ASSERT_TRUE(program.Start()) << program.Log();
    ASSERT_TRUE(program.WaitForLine("catalogue loaded")) << program.Log();

    CDragSource source({QUrl::fromLocalFile(QString::fromStdString(dropped.string()))});
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    source.setGeometry(screen.right() - 130, screen.bottom() - 130, 120, 120);
    const QRect window(program.Origin(), QSize(CMainFrameLayout::kWidth, CMainFrameLayout::kHeight));
    ASSERT_FALSE(window.intersects(source.geometry())) << "no room for the source beside the window";
    source.show();
    ASSERT_TRUE(
        ProcessEventsUntil([&] { return source.windowHandle() && source.windowHandle()->isExposed(); }));

    // The steps of the pointer let both sides see it cross from one window into the other.
    const QPoint from = source.geometry().center();
    const QPoint onto = program.OnScreen(target::TreeRow(8));
    QStringList steps = MoveTo(from) + QStringList{"mousedown", "1", "sleep", "0.3"};
    for (int i = 1; i <= 10; ++i)
        steps << MoveTo(from + (onto - from) * i / 10) << "sleep"
              << "0.05";
    steps << "sleep"
          << "0.3"
          << "mouseup"
          << "1";
    program.Mark();
    QProcess xdo;
    xdo.start("xdotool", steps);
    ASSERT_TRUE(ProcessEventsUntil([&] { return source.IsDone() && xdo.state() == QProcess::NotRunning; }));
    EXPECT_EQ(source.GetResult(), Qt::CopyAction);
    // The program asks this one for the dropped data after the drop: its events must go on.
    EXPECT_TRUE(ProcessEventsUntil([&] {
        return program.WaitForLine("status line: \"  3 stations imported, 1 line skipped\"", 0);
    })) << program.Log();
    EXPECT_TRUE(WaitFor([&] { return StationsOf(MineText()).lines == ListStations("dropped"); }))
        << MineText();
    EXPECT_TRUE(std::filesystem::exists(dropped));
    EXPECT_TRUE(program.Close()) << program.Log();
}

} // namespace
