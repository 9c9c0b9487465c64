// Pausing live radio in the real program, heard from outside: the program
// plays the clock station (support/ClockTone.h) into a private sound sink,
// and the second of the clock that sounds tells where in the stream the
// listener is. Driven through the desktop's controls and the keyboard.
#include "support/CatalogueFiles.h"
#include "support/ClockStation.h"
#include "support/ListFiles.h"
#include "support/MediaTestSupport.h"
#include "support/MprisClients.h"
#include "support/ProgramDriver.h"
#include "support/SoundSink.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

class LiveBufferProgramTest : public CQtTest
{
protected:
    void SetUp() override
    {
        ASSERT_GT(m_server.Start(), 0);
        ASSERT_TRUE(m_sink.IsReady()) << m_sink.Log();
        WriteListFile("MoviesSettings.txt", IndexFile("1.0", Category("Radio", "r.txt")));
        WriteListFile("r.txt", CategoryFile("1.0", "Radio", Station("Clock Radio", m_clock.Url())));
    }
    std::filesystem::path LogFile() const { return m_home.Root() / "kestova.log"; }

    CTestHome m_home;
    LocalHttpServer m_server;
    CClockStation m_clock{m_server};
    CSoundSink m_sink;
};

TEST_F(LiveBufferProgramTest, PlayGoesOnFromThePausedMomentAndLiveReturnsToThePresent)
{
    CProgram program(LogFile());
    program.SetEnvironment("KESTOVA_MPV_OPTIONS", "");
    program.SetEnvironment("PULSE_SERVER", QString::fromStdString(m_sink.Address()));
    ASSERT_TRUE(program.Start()) << program.Log();
    ASSERT_TRUE(ProcessEventsUntil(
        [] { return GetProperty("org.mpris.MediaPlayer2", "Identity") == "(<'Kestova'>,)"; }, kWaitMs));
    ASSERT_TRUE(program.ClickUntil(target::TreeRow(1), "station line: \" Radio\\Clock Radio\"")) << program.Log();
    program.Click(target::Control(1));
    int nHeard = clock_tone::kSilence;
    ASSERT_TRUE(m_sink.WaitForHeard([](int n) { return n >= 4; }, 20s, &nHeard)) << nHeard << m_sink.Log();

    // Paused for 8 s: the sound stops, and goes on from where it stopped.
    const int nPausedAt = m_sink.HeardSecond();
    program.Mark();
    EXPECT_EQ(Playerctl({"pause"}), "");
    ASSERT_TRUE(program.WaitForLine("status line: \"  Paused")) << program.Log();
    EXPECT_TRUE(m_sink.WaitForHeard([](int n) { return n == clock_tone::kSilence; }, 3s));
    ProcessEventsUntil([] { return false; }, 8000);
    EXPECT_TRUE(program.WaitForLine("behind live\"")) << program.Log();
    EXPECT_EQ(Playerctl({"play"}), "");
    ASSERT_TRUE(m_sink.WaitForHeard([](int n) { return n >= 0; }, 5s, &nHeard));
    EXPECT_GE(nHeard, nPausedAt);
    EXPECT_LE(nHeard, nPausedAt + 2) << "went on from the paused moment, not from the present";

    // Live: the second the station sends now, less what the player holds ahead.
    program.Keys({"ctrl+l"});
    EXPECT_TRUE(m_sink.WaitForHeard([&](int n) { return n >= nPausedAt + 7; }, 5s, &nHeard)) << nHeard;
    EXPECT_LE(nHeard, static_cast<int>(m_clock.SentSeconds()) + 1);

    // Back 30 s from the desktop's controls: as far back as the buffer goes.
    EXPECT_EQ(Playerctl({"position", "30-"}), "");
    EXPECT_TRUE(m_sink.WaitForHeard([](int n) { return n >= 0 && n <= 2; }, 5s, &nHeard)) << nHeard;
    EXPECT_EQ(m_clock.Connections(), 1) << "one connection throughout";
    EXPECT_TRUE(program.Close()) << program.Log();
}

} // namespace
