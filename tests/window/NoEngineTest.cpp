// The player view with the real media player where the media engine's module
// cannot be found: this test program is built into a folder of its own, with
// no lib/ beside it. What the status line says through plays and stops.
#include "media/MediaPlayer.h"
#include "settings/RavelinDoc.h"
#include "support/MediaTestSupport.h"
#include "support/TestHome.h"
#include "window/PlayerControls.h"
#include "window/RavelinView.h"

#include <QLabel>
#include <gtest/gtest.h>
#include <string>

namespace {

class NoEngineTest : public CQtTest
{
protected:
    static std::string StatusLine(const CRavelinView& view)
    {
        return view.GetStatusLabel()->text().toStdString();
    }

    // The status line reads strText, within a second.
    static bool Shows(const CRavelinView& view, const std::string& strText)
    {
        return ProcessEventsUntil([&] { return StatusLine(view) == strText; }, 1000);
    }

    CTestHome m_home;
    CRavelinDoc m_doc;
};

// The engine's error belongs to the play that failed: Stop leaves the status
// line as it always does, and the next play says it again.
TEST_F(NoEngineTest, StopClearsTheEngineError)
{
    CPlayerControls controls = CPlayerControls::StandIns();
    controls.m_createMediaPlayer = [](QWidget* pParent) -> CMediaControl* {
        return new CMediaPlayer(pParent);
    };
    CRavelinView view(&m_doc, nullptr, controls);
    // Nothing is sent: there is no engine to open the address.
    view.SetStation("http://127.0.0.1:9/radio", "Radio", false);
    const std::string strError = std::string("  ") + CMediaPlayer::kNoEngineText;
    for (int nRound = 0; nRound < 2; ++nRound) {
        view.Play();
        ASSERT_TRUE(Shows(view, strError)) << StatusLine(view);
        view.Stop();
        EXPECT_TRUE(Shows(view, "  Stopped") || Shows(view, "  Ready")) << StatusLine(view);
    }
}

} // namespace
