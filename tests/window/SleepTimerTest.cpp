// The sleep timer's clock, with a minute of 40 ms (its test variable): the
// level it asks for falls evenly over the fade and the stop comes once, then
// the full level again; the end of a song waits for the next title; a cancel
// gives the sound back; and the status line's text follows it.
#include "window/SleepTimer.h"

#include "support/CoreApp.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class SleepTimerTest : public ::testing::Test
{
protected:
    SleepTimerTest() { EnsureCoreApplication(); }
    std::string Status() const { return m_timer.StatusText().GetText(); }

    std::vector<int> m_levels;
    int m_nStops = 0;
    std::vector<std::string> m_texts;
    CSleepTimer m_timer{{.setLevel = [this](int nLevel) { m_levels.push_back(nLevel); },
                         .stop = [this] { ++m_nStops; },
                         .changed = [this] { m_texts.push_back(m_timer.StatusText().GetText()); }}};
};

TEST_F(SleepTimerTest, TheFadeFallsEvenlyToTheStop)
{
    struct Case
    {
        int64_t nLeftMs;
        int64_t nFadeMs;
        int nLevel;
    };
    const Case cases[] = {
        {20000, 10000, 100}, {10000, 10000, 100}, {5000, 10000, 50}, {2500, 10000, 25},
        {1, 10000, 1},       {0, 10000, 0},       {-5, 10000, 0},    {300, 0, 100},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::to_string(test.nLeftMs) + " ms left of a fade of " + std::to_string(test.nFadeMs));
        EXPECT_EQ(CSleepTimer::FadeLevel(test.nLeftMs, test.nFadeMs), test.nLevel);
    }
    // The last ten seconds, or a quarter of a shorter time.
    EXPECT_EQ(CSleepTimer::FadeMs(15 * 60000), 10000);
    EXPECT_EQ(CSleepTimer::FadeMs(20000), 5000);
}

TEST_F(SleepTimerTest, MinutesRunOutFadingThenStopOnceAndGiveTheLevelBack)
{
    ASSERT_EQ(CSleepTimer::MinuteMs(), 40);
    m_timer.StartMinutes(15);
    EXPECT_EQ(m_timer.GetMode(), CSleepTimer::Mode::Minutes);
    EXPECT_EQ(Status(), "Sleep in 15 min");
    ASSERT_TRUE(ProcessEventsUntil([&] { return m_nStops > 0; }, 5000));
    ProcessEventsUntil([] { return false; }, 100);
    EXPECT_EQ(m_nStops, 1);
    EXPECT_EQ(m_timer.GetMode(), CSleepTimer::Mode::Off);
    ASSERT_GE(m_levels.size(), 4u);
    EXPECT_EQ(m_levels.back(), 100) << "the next play is at full volume";
    const std::vector<int> fade(m_levels.begin(), m_levels.end() - 1);
    EXPECT_TRUE(std::is_sorted(fade.rbegin(), fade.rend()));
    EXPECT_LT(fade.front(), 100);
    EXPECT_LE(fade.back(), 10);
    ASSERT_FALSE(m_texts.empty());
    EXPECT_EQ(m_texts.front(), "Sleep in 15 min");
    EXPECT_NE(std::find(m_texts.begin(), m_texts.end(), "Fading out"), m_texts.end());
    EXPECT_EQ(m_texts.back(), "");
}

TEST_F(SleepTimerTest, TheEndOfTheSongWaitsForTheNextTitle)
{
    m_timer.StartAtSongEnd("");
    EXPECT_EQ(Status(), "Sleep after this song");
    m_timer.OnTitle("First Song");
    m_timer.OnTitle("First Song");
    m_timer.OnTitle("");
    ProcessEventsUntil([] { return false; }, 300);
    EXPECT_EQ(m_nStops, 0) << "the song that played when it was set is heard out";
    EXPECT_TRUE(m_levels.empty());
    m_timer.OnTitle("Second Song");
    ASSERT_TRUE(ProcessEventsUntil([&] { return m_nStops > 0; }, 5000));
    EXPECT_GE(m_levels.size(), 3u);
    EXPECT_EQ(m_levels.back(), 100);
}

TEST_F(SleepTimerTest, ACancelGivesTheSoundBackAndNothingStops)
{
    m_timer.StartMinutes(15);
    ASSERT_TRUE(ProcessEventsUntil([&] { return m_timer.IsFading() && !m_levels.empty(); }, 5000));
    m_timer.Cancel();
    EXPECT_EQ(m_levels.back(), 100);
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(m_texts.back(), "");
    ProcessEventsUntil([] { return false; }, 200);
    EXPECT_EQ(m_nStops, 0);
    EXPECT_EQ(m_levels.back(), 100);
}

} // namespace
