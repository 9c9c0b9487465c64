// The sleep timer of the kestova program, chosen from the options below the
// search button's engines with the keyboard, on a virtual display of its own.
// A minute lasts 200 ms here (the timer's test variable), so that "Stop after
// 15 minutes" stops after three seconds: the player's volume falls step by step
// first (the media log's lines), the status line shows the time left and then
// "Stopped", and the volume the user set comes back for the next play. Any
// Play or Stop cancels the timer.
#include "settings/Settings.h"
#include "support/CatalogueFiles.h"
#include "support/ListFiles.h"
#include "support/MediaServer.h"
#include "support/MediaTestSupport.h"
#include "support/OptionsMenuDriver.h"
#include "support/ProgramDriver.h"
#include "window/SleepTimer.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <regex>

namespace {

constexpr char kVolumeLine[] = "sleep timer: volume ";

class SleepTimerProgramTest : public CQtTest
{
protected:
    SleepTimerProgramTest()
    {
        WriteListFile("MoviesSettings.txt", IndexFile("1.0", Category("Radio", "r.txt")));
        WriteListFile("r.txt",
                      CategoryFile("1.0", "Radio", Station("Evening Radio", m_server.Url("/live.mp3"))));
        Settings().SetVolume(60);
        m_program.SetEnvironment(CSleepTimer::kMinuteVariable, "200");
        m_program.SetEnvironment("QT_LOGGING_RULES", "kestova.user.debug=true;kestova.media.debug=true");
    }
    std::filesystem::path LogFile() const { return m_home.Root() / "kestova.log"; }

    // Plays the station and sets the timer to 15 minutes from the options menu.
    void PlayAndSleepIn15Minutes()
    {
        ASSERT_TRUE(m_program.Start()) << m_program.Log();
        ASSERT_TRUE(m_program.PlayRow(target::TreeRow(1))) << m_program.Log();
        ASSERT_TRUE(m_program.WaitForLine("status line: \"  Playing: Evening Tones\"")) << m_program.Log();
        ASSERT_TRUE(ChooseOption(m_program, COption::Sleep15)) << "no menu showed";
        ASSERT_TRUE(m_program.WaitForLine("sleep timer: 15 min")) << m_program.Log();
        ASSERT_TRUE(m_program.WaitForLine("status line: \"  Playing: Evening Tones \u2013 Sleep in 15 min\""))
            << m_program.Log();
    }
    // The volumes the timer set, in order, up to the first line holding strUntil (all without).
    std::vector<int> Volumes(const std::string& strUntil = "") const
    {
        std::string strLog = m_program.Log();
        if (!strUntil.empty() && strLog.find(strUntil) != std::string::npos)
            strLog.resize(strLog.find(strUntil));
        std::vector<int> volumes;
        const std::regex line(std::string(kVolumeLine) + "(\\d+)");
        for (auto it = std::sregex_iterator(strLog.begin(), strLog.end(), line); it != std::sregex_iterator();
             ++it)
            volumes.push_back(std::stoi((*it)[1]));
        return volumes;
    }

    CTestHome m_home;
    MediaServer m_server{MediaFolder()};
    CProgram m_program{LogFile()};
};

TEST_F(SleepTimerProgramTest, TheStreamFadesOutThenStops)
{
    QElapsedTimer clock;
    PlayAndSleepIn15Minutes();
    clock.start();
    ASSERT_TRUE(m_program.WaitForLine("status line: \"  Stopped\"", 10000)) << m_program.Log();
    EXPECT_GE(clock.elapsed(), 2000) << "15 minutes of 200 ms";

    // Down in steps below the user's 60, each lower than the one before, nearly silent at the end.
    const std::vector<int> fade = Volumes("status line: \"  Stopped\"");
    ASSERT_GE(fade.size(), 5u) << m_program.Log();
    EXPECT_LT(fade.front(), 60);
    EXPECT_LE(fade.back(), 6);
    EXPECT_TRUE(std::is_sorted(fade.rbegin(), fade.rend()) && fade.front() > fade.back()) << m_program.Log();
    EXPECT_TRUE(m_program.WaitForLine("Fading out")) << m_program.Log();
    // The user's volume plays again next time; the setting never moved.
    EXPECT_TRUE(WaitFor([&] { return !Volumes().empty() && Volumes().back() == 60; })) << m_program.Log();
    EXPECT_EQ(Settings().GetVolume(), 60);
    EXPECT_TRUE(m_program.Close()) << m_program.Log();
}

// Play and Stop each cancel the timer: its note leaves the status line, and
// nothing fades or stops when its time would have run out.
TEST_F(SleepTimerProgramTest, APlayOrAStopCancelsIt)
{
    PlayAndSleepIn15Minutes();
    m_program.Click(target::Control(1));
    ASSERT_TRUE(m_program.WaitForLine("status line: \"  Playing: Evening Tones\"")) << m_program.Log();
    ProcessEventsUntil([] { return false; }, 3500);
    EXPECT_TRUE(Volumes().empty()) << m_program.Log();

    m_program.Mark();
    ASSERT_TRUE(ChooseOption(m_program, COption::Sleep15)) << "no menu showed";
    ASSERT_TRUE(m_program.WaitForLine("Sleep in 15 min")) << m_program.Log();
    m_program.Click(target::Control(0));
    ASSERT_TRUE(m_program.WaitForLine("status line: \"  Stopped\"")) << m_program.Log();
    ProcessEventsUntil([] { return false; }, 4000);
    EXPECT_TRUE(Volumes().empty()) << m_program.Log();
    EXPECT_EQ(m_program.Log().find("Fading out"), std::string::npos) << m_program.Log();
    EXPECT_TRUE(m_program.Close()) << m_program.Log();
}

} // namespace
