// The kestova program against hostile lists and pages, on a virtual display of
// its own with the real web engine: a catalogue index whose home page is a
// local file that reads a secret file and sends it to a local server, web
// stations at local, data and script addresses, a page whose links lead to
// other schemes, and a search engine whose address reads as a browser option.
// What happened is read from the local server's requests, from the record of
// stand-in launchers first in $PATH and named by $BROWSER, from the screen and
// from the program's log.
#include "support/HostilePages.h"

#include "settings/Settings.h"
#include "skin/ColourConvert.h"
#include "skin/SkinInfo.h"
#include "support/CatalogueFiles.h"
#include "support/Descendants.h"
#include "support/MediaTestSupport.h"
#include "support/ProgramDriver.h"
#include "window/PlayerLayout.h"

#include <gtest/gtest.h>

namespace {

class HostilePagesTest : public CQtTest
{
protected:
    HostilePagesTest()
    {
        g_strPath = KESTOVA_PROGRAM_DIR;
        GetSkinInfo();
        m_server.Serve("/UpdateSettings.txt", "<UPDATE></UPDATE>", "text/plain");
        m_server.Serve("/links.html", hostile::LinksPage(), "text/html");
        m_server.Serve("/clicked", "<html><body>clicked</body></html>", "text/html");
        m_server.Start();
        hostile::InstallLaunchers(m_home, Launched());
        // Not a first run, which would fetch the lists and start the program again.
        EXPECT_EQ(Settings().SetCopySettings(false), 0);
    }
    ~HostilePagesTest() override { g_strPath.Empty(); }

    std::filesystem::path LogFile() const { return m_home.Root() / "kestova.log"; }
    std::filesystem::path Launched() const { return m_home.Root() / "launched"; }
    std::string LaunchedText() const { return CTestHome::ReadFile(Launched()); }

    // The program with the stand-in launchers first in $PATH and as $BROWSER.
    std::unique_ptr<CProgram> MakeProgram() const
    {
        auto pProgram = std::make_unique<CProgram>(LogFile());
        pProgram->SetEnvironment("PATH", QString::fromStdString(m_home.Bin().string()) + ":/usr/bin:/bin");
        pProgram->SetEnvironment("BROWSER", QString::fromStdString((m_home.Bin() / "firefox").string()));
        pProgram->SetEnvironment("QT_LOGGING_RULES",
                                 "kestova.user.debug=true;kestova.web.info=true;kestova.browser.debug=true");
        return pProgram;
    }
    // One category "Radio" with the given stations: row 0 is the category,
    // row n its n-th station.
    static void WriteCatalogue(const std::string& strStations, const std::string& strFirstUrl = "")
    {
        const std::string strFirst = strFirstUrl.empty() ? "" : Element("FIRST_URL", strFirstUrl);
        WriteListFile("MoviesSettings.txt",
                      Element("MOVIES_SETTINGS", Element("VERSION", "1.0") + strFirst +
                                                     Element("MOVIES", Category("Radio", "r.txt"))));
        WriteListFile("r.txt", CategoryFile("1.0", "Radio", strStations));
    }
    static std::string WebStation(const std::string& strCaption, const std::string& strUrl)
    {
        return Station(strCaption, strUrl, Element("WEB", "TRUE"));
    }
    static QPoint PlayerTopLeft() { return PlayerAreaInWindow().topLeft(); }
    static size_t WebEngineProcesses(const CProgram& program)
    {
        const auto nProgram = static_cast<pid_t>(program.ProcessId());
        return DescendantsWith(nProgram, "kestova-web").size() +
               DescendantsWith(nProgram, "QtWebEngineProcess").size();
    }

    CTestHome m_home;
    LocalHttpServer m_server;
};

// The index names a page in the working folder, with "http://" in its query;
// the page would read a secret file and send it to the server. No page shows,
// no web engine starts and the server hears nothing of it.
TEST_F(HostilePagesTest, AHomePageThatIsALocalFileIsNeitherShownNorRun)
{
    WriteServerList({m_server.Url("/")});
    const std::filesystem::path page = hostile::WriteReadingPage(ResFolder(), m_server);
    WriteCatalogue(Station("Evening Radio", m_server.Url("/live.mp3")),
                   "file://" + page.string() + "?http://127.0.0.1/");
    const std::unique_ptr<CProgram> pProgram = MakeProgram();
    ASSERT_TRUE(pProgram->Start()) << pProgram->Log();
    EXPECT_TRUE(
        pProgram->WaitForLine("kestova.web: the catalogue's home page is no web page's address", 10000))
        << pProgram->Log();
    EXPECT_FALSE(WaitFor([&] { return hostile::ReadingPageRan(m_server); }, 2000)) << pProgram->Log();
    EXPECT_EQ(m_server.RequestCount("/leak"), 0);
    EXPECT_EQ(WebEngineProcesses(*pProgram), 0U);
    EXPECT_TRUE(pProgram->Close()) << pProgram->Log();
}

// Web stations at a local file, a data page and a script address each leave
// the notice in the pane instead of a page, and run nothing; a web station at
// a web address shows its page after them.
TEST_F(HostilePagesTest, AWebStationThatIsNoWebAddressShowsTheNotice)
{
    const std::filesystem::path page = hostile::WriteReadingPage(ResFolder(), m_server);
    const std::string strDataPage =
        "data:text/html,%3Cscript%3Enew Image().src='" + m_server.Url("/data-ran") + "'%3C/script%3E";
    const std::string strScript = "javascript:location='" + m_server.Url("/script-ran") + "'";
    WriteCatalogue(WebStation("Local", "file://" + page.string()) + WebStation("Data", strDataPage) +
                   WebStation("Script", strScript) + WebStation("Links", m_server.Url("/links.html")));
    const std::unique_ptr<CProgram> pProgram = MakeProgram();
    ASSERT_TRUE(pProgram->Start()) << pProgram->Log();
    const QRgb notice = ToQColor(GetSkinInfo().m_crStatusBg).rgb();
    const QPoint inPane = pProgram->OnScreen(PlayerTopLeft() + QPoint(40, 40));
    for (int nRow = 1; nRow <= 3; ++nRow) {
        SCOPED_TRACE("row " + std::to_string(nRow));
        ASSERT_TRUE(pProgram->PlayRow(target::TreeRow(nRow))) << pProgram->Log();
        EXPECT_TRUE(pProgram->WaitForLine("kestova.web: not a web page's address", 10000)) << pProgram->Log();
        EXPECT_TRUE(WaitFor([&] { return SameColour(ScreenPixel(inPane), notice); }, 10000));
    }
    ASSERT_TRUE(pProgram->PlayRow(target::TreeRow(4))) << pProgram->Log();
    const QRgb link = qRgb(hostile::kRed, hostile::kGreen, hostile::kBlue);
    EXPECT_TRUE(WaitFor([&] { return SameColour(ScreenPixel(inPane), link); })) << pProgram->Log();
    EXPECT_FALSE(hostile::ReadingPageRan(m_server));
    EXPECT_EQ(m_server.RequestCount("/data-ran"), 0);
    EXPECT_EQ(m_server.RequestCount("/script-ran"), 0);
    EXPECT_TRUE(pProgram->Close()) << pProgram->Log();
}

// Clicks on links to smb:, mailto: and a scheme of no one's start no program
// of the desktop's; a click on the page's own link after them goes through.
TEST_F(HostilePagesTest, ALinkToAnotherSchemeStartsNoProgram)
{
    WriteCatalogue(WebStation("Links", m_server.Url("/links.html")));
    const std::unique_ptr<CProgram> pProgram = MakeProgram();
    ASSERT_TRUE(pProgram->Start()) << pProgram->Log();
    ASSERT_TRUE(pProgram->PlayRow(target::TreeRow(1))) << pProgram->Log();
    const QPoint firstLink = PlayerTopLeft() + QPoint(100, hostile::kLinkHeight / 2);
    const QRgb link = qRgb(hostile::kRed, hostile::kGreen, hostile::kBlue);
    ASSERT_TRUE(WaitFor([&] { return SameColour(ScreenPixel(pProgram->OnScreen(firstLink)), link); }))
        << pProgram->Log();
    // The web engine takes no click on a page the mouse was not seen moving over.
    Xdo(MoveTo(pProgram->OnScreen(firstLink + QPoint(5, 5))) + MoveTo(pProgram->OnScreen(firstLink)));
    for (size_t i = 0; i < std::size(hostile::kLinkTargets); ++i) {
        pProgram->Click(firstLink + QPoint(0, static_cast<int>(i) * hostile::kLinkHeight));
        QThread::msleep(300);
    }
    EXPECT_TRUE(WaitFor([&] { return m_server.RequestCount("/clicked") == 1; })) << pProgram->Log();
    QThread::msleep(1000);
    EXPECT_EQ(LaunchedText(), "");
    EXPECT_TRUE(pProgram->Close()) << pProgram->Log();
}

// The first search engine's address is a browser option. A search that finds
// no station offers the web search; taken, it starts no browser at all.
TEST_F(HostilePagesTest, ASearchEngineAddressThatReadsAsAnOptionStartsNoBrowser)
{
    WriteCatalogue(Station("Evening Radio", m_server.Url("/live.mp3")));
    WriteListFile(
        "SearchSettings.txt",
        Element("SEARCH_SETTINGS",
                Element("VERSION", "1.0") +
                    Element("LIST_OF_SEARCH_ENGINES",
                            Element("SEARCH_ENGINE", Element("CAPTION", "Kiosk") +
                                                         Element("PREFIX", "--kiosk=file:///etc/passwd") +
                                                         Element("EMPTY_SEARCH_URL", "-x")))));
    const std::unique_ptr<CProgram> pProgram = MakeProgram();
    ASSERT_TRUE(pProgram->Start()) << pProgram->Log();
    pProgram->Click(
        {CSearchBarLayout::kGroupLeft + 20, CSearchBarLayout::kGroupTop + CSearchBarLayout::kEditHeight / 2});
    pProgram->Type("nothing like it");
    ASSERT_TRUE(pProgram->WaitForLine("kestova.user: message box:")) << pProgram->Log();
    ASSERT_TRUE(pProgram->AnswerMessageBox()) << pProgram->Log();
    EXPECT_TRUE(pProgram->WaitForLine("kestova.browser: not a web address, not opened", 10000))
        << pProgram->Log();
    QThread::msleep(500);
    EXPECT_EQ(LaunchedText(), "");
    EXPECT_TRUE(pProgram->Close()) << pProgram->Log();
}

} // namespace
