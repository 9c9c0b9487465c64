// How far behind live the sound is, and where jumps inside the buffer land.
#include "media/TimeShift.h"

#include "media/TitleTimeline.h"

#include <gtest/gtest.h>

namespace {

CBufferSpan Span(double dStart, double dEnd, double dPosition, int64_t nAhead = 0)
{
    return {.bValid = true, .dStart = dStart, .dEnd = dEnd, .dPosition = dPosition, .nAheadBytes = nAhead};
}

TEST(TimeShiftTest, APauseFallsBehindAndJumpsStayBetweenTheOldestMomentAndLive)
{
    CTimeShift shift;
    shift.OnPaused(1000);
    EXPECT_DOUBLE_EQ(shift.Behind(11000), 10.0);
    shift.OnResumed(11000);
    EXPECT_DOUBLE_EQ(shift.Behind(60000), 10.0) << "playing keeps the distance";

    // Sound at 50 s of a buffer holding 20..65 s: live is at 60 s.
    struct Case
    {
        double dStep, dTarget, dBehind;
    } const cases[] = {
        {-10, 40, 20},      // back 10 s
        {-300, 20.5, 39.5}, // no further back than the oldest moment held
        {5, 55, 5},         // forward
        {30, 60, 0},        // never past live
    };
    for (const Case& c : cases) {
        CTimeShift jump = shift;
        EXPECT_DOUBLE_EQ(jump.Jump(c.dStep, Span(20, 65, 50), 60000), c.dTarget) << c.dStep;
        EXPECT_DOUBLE_EQ(jump.Behind(60000), c.dBehind) << c.dStep;
    }
    // Live not yet received (the network lags): as far as the buffer goes.
    EXPECT_DOUBLE_EQ(shift.Jump(30, Span(20, 57, 50), 60000), 57);
    EXPECT_DOUBLE_EQ(shift.Behind(60000), 3);
}

TEST(TimeShiftTest, ALongPauseLetsTheOldestPartGo)
{
    CTimeShift shift;
    shift.SetBound(60);
    shift.OnPaused(0);
    EXPECT_DOUBLE_EQ(shift.Trim(Span(0, 50, 10), 1000, 50000), 10) << "within the bound";
    EXPECT_DOUBLE_EQ(shift.Trim(Span(0, 80, 10), 1000, 70000), 20) << "10 s over the bound";
    EXPECT_DOUBLE_EQ(shift.Behind(70000), 60);
    EXPECT_DOUBLE_EQ(shift.Trim(Span(0, 80, 20, 1000), 1000, 70000), 25) << "the bytes ahead are full";
    shift.OnResumed(70000);
    EXPECT_DOUBLE_EQ(shift.Trim(Span(0, 200, 25), 1000, 900000), 25) << "only a pause is trimmed";
}

TEST(TitleTimelineTest, TheLastSongIsTheOneBeforeTheSongThatPlays)
{
    CTitleTimeline titles;
    CTitleTimeline::Song song;
    titles.OnTitle("A - One", 0);
    EXPECT_FALSE(titles.LastSong(Span(0, 30, 20), song)) << "the first song still plays";
    titles.OnTitle("B - Two", 40);
    titles.OnTitle("C - Three", 90);
    ASSERT_TRUE(titles.LastSong(Span(0, 120, 100), song));
    EXPECT_EQ(std::string(song.strTitle.GetText()), "B - Two");
    EXPECT_DOUBLE_EQ(song.dFrom, 40);
    EXPECT_DOUBLE_EQ(song.dTo, 90);
    EXPECT_FALSE(song.bPartial);
    // Gone back into the second song, the last song is the first, cut by the buffer.
    ASSERT_TRUE(titles.LastSong(Span(10, 120, 60), song));
    EXPECT_EQ(std::string(song.strTitle.GetText()), "A - One");
    EXPECT_DOUBLE_EQ(song.dFrom, 10);
    EXPECT_TRUE(song.bPartial);
    // A station that stopped sending titles has no song to save.
    titles.OnTitle("", 130);
    titles.OnTitle("D - Four", 150);
    EXPECT_FALSE(titles.LastSong(Span(0, 200, 160), song));
}

} // namespace
