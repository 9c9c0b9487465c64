// The kestova program as it starts, read from the screen of its virtual
// display: the home page shows on every start once the catalogue has chosen
// its server, whatever the user played while the program was still starting,
// and no web engine runs for a page nobody sees; the main window is never
// seen black before its first paint.
#include "catalogue/Station.h"
#include "settings/Settings.h"
#include "skin/ColourConvert.h"
#include "skin/MyOwnButton.h"
#include "skin/SkinInfo.h"
#include "skin/SplashDlg.h"
#include "support/CatalogueFiles.h"
#include "support/Descendants.h"
#include "support/MediaServer.h"
#include "support/MediaTestSupport.h"
#include "support/ProgramDriver.h"
#include "support/UnreachableServer.h"
#include "window/PlayerLayout.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

QRgb HomeColour()
{
    return qRgb(MediaServer::kHomeRed, MediaServer::kHomeGreen, MediaServer::kHomeBlue);
}

class StartupPageTest : public CQtTest
{
protected:
    StartupPageTest()
    {
        g_strPath = KESTOVA_PROGRAM_DIR;
        GetSkinInfo();
        m_server.Server().Serve("/UpdateSettings.txt", "<UPDATE></UPDATE>", "text/plain");
        WriteListFile("MoviesSettings.txt",
                      Element("MOVIES_SETTINGS", Element("VERSION", "1.0") +
                                                     Element("FIRST_URL", "home.html") +
                                                     Element("MOVIES", Category("Radio", "r.txt"))));
        WriteListFile("r.txt", CategoryFile("1.0", "Radio", Station("Evening Radio", StreamUrl())));
        // Not a first run, which would fetch the lists and start the program again.
        Settings().SetCopySettings(false);
    }
    ~StartupPageTest() override { g_strPath.Empty(); }

    std::filesystem::path LogFile() const { return m_home.Root() / "kestova.log"; }
    std::string StreamUrl() const { return m_server.Url("/live.mp3"); }
    // The home server, behind a server that holds the catalogue for about 12 s (8 probes of 1.5 s).
    void HoldTheCatalogue()
    {
        std::vector<std::string> servers(8, m_held.Url("/"));
        servers.push_back(m_server.Url("/"));
        WriteServerList(servers);
    }
    static void SetPreset(int nSlot, const std::string& strUrl, const std::string& strName, bool bWeb)
    {
        CStation(nullptr, nSlot).Assign(strUrl.c_str(), strName.c_str(), bWeb ? 1 : 0);
    }
    // The middle of the player area, in window pixels.
    static QPoint PlayerMiddle() { return PlayerAreaInWindow().center(); }
    bool HomePageShows(const CProgram& program) const
    {
        return SameColour(ScreenPixel(program.OnScreen(PlayerMiddle())), HomeColour());
    }
    static size_t WebEngineProcesses(const CProgram& program)
    {
        const auto nProgram = static_cast<pid_t>(program.ProcessId());
        return DescendantsWith(nProgram, "kestova-web").size() +
               DescendantsWith(nProgram, "QtWebEngineProcess").size();
    }
    static bool Loaded(const CProgram& program)
    {
        return program.Log().find("kestova.user: catalogue loaded") != std::string::npos;
    }

    CTestHome m_home;
    MediaServer m_server{MediaFolder()};
    CUnreachableServer m_held;
};

// Every start asks the home server for the page and shows it.
TEST_F(StartupPageTest, HomePageIsRequestedAndShownOnEveryStart)
{
    WriteServerList({m_server.Url("/")});
    for (int nStart = 1; nStart <= 3; ++nStart) {
        CProgram program(LogFile());
        ASSERT_TRUE(program.Start()) << program.Log();
        EXPECT_TRUE(WaitFor([&] { return m_server.RequestCount("/home.html") == nStart; }))
            << "start " << nStart << "\n"
            << program.Log();
        EXPECT_TRUE(WaitFor([&] { return HomePageShows(program); })) << "start " << nStart;
        EXPECT_TRUE(program.Close()) << program.Log();
    }
}

// The X windows below the main window that are the program's own: the page's
// host program draws into one of them, and what lies below that is the host's.
int OwnNativeWindowsBelow(unsigned long uWindow)
{
    QProcess tree;
    tree.start("xwininfo", {"-tree", "-id", QString::number(uWindow)});
    if (!tree.waitForFinished(10000))
        return -1;
    int nOwn = 0;
    for (const QString& strLine : QString::fromUtf8(tree.readAllStandardOutput()).split(u'\n')) {
        if (strLine.contains(QStringLiteral("kestova-web")))
            break;
        nOwn += strLine.contains(QStringLiteral("(\"kestova\" \"kestova\")")) ? 1 : 0;
    }
    // The first such line is the main window itself.
    return nOwn - 1;
}

// Only the page's container and its ancestors are native windows: the
// buttons, labels and panes beside them stay plain widgets.
TEST_F(StartupPageTest, OnlyThePagesContainerAndItsAncestorsAreNativeWindows)
{
    WriteServerList({m_server.Url("/")});
    CProgram program(LogFile());
    ASSERT_TRUE(program.Start()) << program.Log();
    ASSERT_TRUE(WaitFor([&] { return HomePageShows(program); })) << program.Log();
    const int nNative = OwnNativeWindowsBelow(program.Window());
    EXPECT_GE(nNative, 1);
    EXPECT_LE(nNative, 8) << "native windows below the main window";
    EXPECT_TRUE(program.Close()) << program.Log();
}

// A stream played from a preset while the catalogue still loads covers the
// pane: the home page that comes after it waits, and no web engine starts for it.
TEST_F(StartupPageTest, StreamPlayedDuringStartStartsNoWebEngine)
{
    HoldTheCatalogue();
    SetPreset(2, StreamUrl(), "Radio\\Evening Radio", false);
    CProgram program(LogFile());
    ASSERT_TRUE(program.Launch());
    ASSERT_TRUE(program.WaitForShownWindow()) << program.Log();
    program.Click(target::StationButton(2));
    ASSERT_TRUE(program.WaitForLine("status line: \"  Playing\"")) << program.Log();
    ASSERT_FALSE(Loaded(program)) << "the catalogue was held until now\n" << program.Log();

    m_held.Release();
    ASSERT_TRUE(WaitFor([&] { return Loaded(program); })) << program.Log();
    // The web view would start its engine at its first paint, right after the catalogue.
    EXPECT_FALSE(WaitFor([&] { return WebEngineProcesses(program) > 0; }, 4000)) << program.Log();
    EXPECT_EQ(m_server.RequestCount("/home.html"), 0);
    EXPECT_TRUE(program.Close()) << program.Log();
}

// A web station played from a preset and stopped while the catalogue still
// loads: the home page shows once the catalogue has chosen its server.
TEST_F(StartupPageTest, WebStationPlayedAndStoppedDuringStartLeavesTheHomePage)
{
    HoldTheCatalogue();
    SetPreset(3, m_server.Url("/page.html"), "Radio\\A web station", true);
    CProgram program(LogFile());
    ASSERT_TRUE(program.Launch());
    ASSERT_TRUE(program.WaitForShownWindow()) << program.Log();
    program.Click(target::StationButton(3));
    ASSERT_TRUE(program.WaitForLine("kestova.user: play ")) << program.Log();
    program.Click(target::Control(0));
    QThread::msleep(300);
    ASSERT_FALSE(Loaded(program)) << "the catalogue was held until now\n" << program.Log();

    m_held.Release();
    ASSERT_TRUE(WaitFor([&] { return Loaded(program); })) << program.Log();
    EXPECT_TRUE(WaitFor([&] { return m_server.RequestCount("/home.html") == 1; }, 15000)) << program.Log();
    EXPECT_TRUE(WaitFor([&] { return HomePageShows(program); }));
    EXPECT_TRUE(program.Close()) << program.Log();
}

// The main window is watched on the screen from the moment the program starts
// until a second after the catalogue has loaded, over a backdrop of the
// test's own in a colour the skin does not use: no frame shows the window
// black (the X server's fill of a window not yet painted), only its colours.
// Two lines across the window, clear of the splash, are read: a whole
// window's picture takes too long to catch a flash of a few frames.
TEST_F(StartupPageTest, MainWindowIsNeverSeenBlack)
{
    CWindowManager manager(m_home.Root() / "wm-ready");
    ASSERT_TRUE(manager.IsReady());
    WriteServerList({m_server.Url("/")});
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect window = CMainFrameLayout::WindowGeometry(screen);
    QWidget backdrop(nullptr, Qt::FramelessWindowHint);
    backdrop.setGeometry(window);
    backdrop.setAutoFillBackground(true);
    QPalette palette = backdrop.palette();
    palette.setColor(QPalette::Window, QColor(255, 0, 255));
    backdrop.setPalette(palette);
    backdrop.show();
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return SameColour(ScreenPixel(window.center()), qRgb(255, 0, 255)); }, 5000));
    QRect splash(QPoint(), CSplashDlg().size());
    splash.moveCenter(screen.center());
    const int nTop = std::min(window.top() + 120, splash.top() - 10);
    const int nBottom = std::max(window.bottom() - 100, splash.bottom() + 10);

    CProgram program(LogFile());
    ASSERT_TRUE(program.Launch());
    int nFrames = 0;
    int nBlackFrames = 0;
    int nShownFrames = 0;
    QDeadlineTimer giveUp(kWaitMs);
    bool bLoaded = false;
    while (!giveUp.hasExpired()) {
        int nBlack = 0;
        int nBackdrop = 0;
        for (const int nY : {nTop, nBottom}) {
            const QImage line = ScreenImage(QRect(window.left(), nY, window.width(), 1));
            for (int x = 0; x < line.width(); x += 4) {
                nBlack += SameColour(line.pixel(x, 0), qRgb(0, 0, 0), 4) ? 1 : 0;
                nBackdrop += SameColour(line.pixel(x, 0), qRgb(255, 0, 255), 4) ? 1 : 0;
            }
        }
        ++nFrames;
        // More than half of both lines black is the unpainted window, not a black picture of the skin.
        nBlackFrames += nBlack > window.width() / 4 ? 1 : 0;
        nShownFrames += nBackdrop == 0 ? 1 : 0;
        if (!bLoaded && Loaded(program)) {
            bLoaded = true;
            giveUp.setRemainingTime(1000);
        }
    }
    ASSERT_TRUE(bLoaded) << program.Log();
    EXPECT_GT(nShownFrames, 0);
    EXPECT_EQ(nBlackFrames, 0) << "of " << nFrames << " frames";
    ASSERT_TRUE(program.WaitForWindow()) << program.Log();
    EXPECT_TRUE(program.Close()) << program.Log();
}

} // namespace
