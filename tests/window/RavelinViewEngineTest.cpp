// The player view with the real engines on a virtual display: streams from a
// local server play in the media player (sound going nowhere), web stations
// show in the web engine.
#include "media/MediaPlayer.h"
#include "media/engine/MediaControl.h"
#include "settings/RavelinDoc.h"
#include "support/MediaServer.h"
#include "support/MediaTestSupport.h"
#include "support/PlayerTestSupport.h"
#include "web/WebView.h"
#include "window/RavelinView.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh fixture: a home whose server list names the local media server, a
// catalogue index naming home.html, and a view on the real engines inside a shown window.
class RavelinViewEngineTest : public CQtTest
{
protected:
    // The server list and the catalogue index are written before the view is made and given its
    // home server, so the page it sends home to is the server's /home.html, as the web-station
    // test checks.
    RavelinViewEngineTest()
    {
        WriteServerList(m_home, {m_server.Url("/")});
        WriteCatalogueIndex(m_home, "home.html");
        m_pView = new CRavelinView(&m_doc, &m_window);
        m_pView->SetHomeServer(m_server.Url("/").c_str());
        // Window and view both get the 770 by 526 client size the layout tests use; the window is
        // shown so PageColourShows can grab real pixels.
        m_window.resize(770, 526);
        m_pView->resize(770, 526);
        m_window.show();
    }

    // The checks are made here rather than in the constructor, so a failure ends the test before
    // its body runs. A null control means the view holds some other control type.
    void SetUp() override
    {
        ASSERT_TRUE(m_server.IsRunning());
        ASSERT_NE(Media(), nullptr);
        ASSERT_NE(Web(), nullptr);
    }

    CMediaPlayer* Media() const { return dynamic_cast<CMediaPlayer*>(m_pView->GetMediaPlayer()); }
    CWebView* Web() const { return dynamic_cast<CWebView*>(m_pView->GetWebBrowser()); }
    std::string StatusLabel() const { return m_pView->GetStatusLabel()->text().toStdString(); }

    // False marks a stream rather than a web station; strPath is joined to the local server's
    // address.
    void PlayStream(const std::string& strPath, const char* pName = "Radio")
    {
        m_pView->SetStation(m_server.Url(strPath).c_str(), pName, false);
        m_pView->Play();
    }

    // ProcessEventsUntil polls the label. rfind at position 0 tests for a "  Playing" prefix, so "
    // Playing: title" also counts. Only the polled moments are seen.
    bool WaitForStatusLabel(const std::string& strText, bool* pSawPlaying = nullptr)
    {
        return ProcessEventsUntil([&] {
            if (pSawPlaying != nullptr && StatusLabel().rfind("  Playing", 0) == 0)
                *pSawPlaying = true;
            return StatusLabel() == strText;
        });
    }

    // One pixel is read from the primary screen at the view's centre and matched against the test
    // page's colour.
    bool PageColourShows()
    {
        return ProcessEventsUntil([&] {
            const QPoint middle = m_pView->mapToGlobal(m_pView->rect().center());
            const QRgb rgb = QGuiApplication::primaryScreen()
                                 ->grabWindow(0, middle.x(), middle.y(), 1, 1)
                                 .toImage()
                                 .pixel(0, 0);
            return qRed(rgb) == MediaServer::kPageRed && qGreen(rgb) == MediaServer::kPageGreen &&
                   qBlue(rgb) == MediaServer::kPageBlue;
        });
    }

    CTestHome m_home;
    // The server serves the files in MediaFolder(); Url(path) builds addresses on it.
    MediaServer m_server{MediaFolder()};
    CRavelinDoc m_doc;
    QWidget m_window;
    // Owned by m_window as its Qt parent, so it is deleted with the window, before m_doc, which is
    // declared earlier.
    CRavelinView* m_pView = nullptr;
};

// A playlist's title reaches the status line, which then reads "  Playing: Evening Tones"; plain
// files show just "  Playing".
TEST_F(RavelinViewEngineTest, PlaysMp3OggAndPlaylistStations)
{
    for (const char* pPath : {"/tone.mp3", "/tone.ogg", "/station.pls"}) {
        PlayStream(pPath, "Radio\\Tones");
        EXPECT_TRUE(WaitForState(*Media(), CMediaControl::kPlaying)) << pPath << ": " << StatusOf(*Media());
        EXPECT_TRUE(WaitForStatusLabel(std::string(pPath) == "/station.pls" ? "  Playing: Evening Tones"
                                                                            : "  Playing"))
            << pPath << ": " << StatusLabel();
        EXPECT_EQ(m_pView->GetStationLabel()->text().toStdString(), " Radio\\Tones");
    }
}

// The flag records whether "  Playing" was shown at any poll before the 404 error appeared.
TEST_F(RavelinViewEngineTest, AMissingStationShowsItsErrorAndNeverPlaying)
{
    PlayStream("/missing.mp3");
    bool bSawPlaying = false;
    EXPECT_TRUE(WaitForStatusLabel("  Error: Not found (404)", &bSawPlaying)) << StatusLabel();
    EXPECT_FALSE(bSawPlaying);
    EXPECT_NE(Media()->get_playState(), CMediaControl::kPlaying);
}

// Stop keeps the station, so the play-selected hint, sent with no sender view, starts the same
// stream again.
TEST_F(RavelinViewEngineTest, StopShowsStoppedAndKeepsTheStationForTheNextPlay)
{
    PlayStream("/live.mp3");
    ASSERT_TRUE(WaitForState(*Media(), CMediaControl::kPlaying));
    m_pView->Stop();
    EXPECT_TRUE(WaitForStatusLabel("  Stopped")) << StatusLabel();
    EXPECT_TRUE(m_pView->GetStation().CanPlay());
    m_doc.UpdateAllViews(nullptr, CRavelinDoc::kHintPlaySelected, nullptr);
    EXPECT_TRUE(WaitForState(*Media(), CMediaControl::kPlaying));
}

// Volume and mute are set before any stream exists, yet the engine has them once it plays. The
// address is cut before "&token=secret". Unmuting reaches the engine only later, hence the wait.
TEST_F(RavelinViewEngineTest, VolumeMuteAndTheCutAddressReachTheEngine)
{
    m_pView->SetVolume(30);
    m_pView->SetMute(true);
    PlayStream("/tone.mp3&token=secret");
    ASSERT_TRUE(WaitForState(*Media(), CMediaControl::kPlaying)) << StatusOf(*Media());
    EXPECT_EQ(Media()->ReadEngineProperty("path"), CMyString(m_server.Url("/tone.mp3").c_str()));
    EXPECT_EQ(Media()->ReadEngineProperty("volume").ToInt(), 30);
    EXPECT_EQ(Media()->ReadEngineProperty("mute"), "yes");
    m_pView->SetMute(false);
    EXPECT_TRUE(ProcessEventsUntil([&] { return Media()->ReadEngineProperty("mute") == "no"; }, 3000));
}

// The player is stopped and hidden as soon as Play returns; the page loads later and is checked by
// polling.
TEST_F(RavelinViewEngineTest, AWebStationStopsAndHidesThePlayerAndShowsThePageAndBack)
{
    PlayStream("/live.mp3");
    ASSERT_TRUE(WaitForState(*Media(), CMediaControl::kPlaying));
    m_pView->SetStation(m_server.Url("/page.html&ref=kestova").c_str(), "Web page", true);
    m_pView->Play();
    EXPECT_EQ(Media()->get_playState(), CMediaControl::kStopped);
    EXPECT_TRUE(Media()->isHidden());
    EXPECT_TRUE(Web()->isVisible());
    EXPECT_TRUE(ProcessEventsUntil([&] { return Web()->IsPageLoaded(); }));
    EXPECT_EQ(Web()->get_LocationURL(), CMyString(m_server.Url("/page.html").c_str()));
    EXPECT_TRUE(PageColourShows());
    // Back to the stream: the page goes home, out of sight.
    PlayStream("/live.mp3");
    EXPECT_TRUE(WaitForState(*Media(), CMediaControl::kPlaying));
    EXPECT_FALSE(Media()->isHidden());
    EXPECT_TRUE(Web()->isHidden());
    EXPECT_EQ(Web()->get_LocationURL(), CMyString(m_server.Url("/home.html").c_str()));
}

// SetFullScreen is ignored while connecting and after Stop; it takes effect only in the playing
// state.
TEST_F(RavelinViewEngineTest, FullScreenOnlyWhilePlaying)
{
    PlayStream("/live.mp3");
    m_pView->SetFullScreen(); // still connecting
    EXPECT_FALSE(Media()->get_fullScreen());
    ASSERT_TRUE(WaitForState(*Media(), CMediaControl::kPlaying));
    m_pView->SetFullScreen();
    EXPECT_TRUE(Media()->get_fullScreen());
    m_pView->Stop();
    EXPECT_FALSE(Media()->get_fullScreen());
    m_pView->SetFullScreen();
    EXPECT_FALSE(Media()->get_fullScreen());
}

} // namespace
