// When a dropped stream is tried again: the back-off, and giving up after ten minutes.
#include "media/ReconnectPlan.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

TEST(ReconnectPlan, BacksOffToFifteenSecondsAndGivesUpAfterTenMinutes)
{
    CReconnectPlan plan;
    plan.Start();
    EXPECT_EQ(plan.GetAttempt(), 0);
    std::vector<int64_t> delays;
    int64_t nElapsed = 0;
    for (int64_t nDelay = plan.NextDelayMs(0); nDelay >= 0; nDelay = plan.NextDelayMs(nElapsed)) {
        delays.push_back(nDelay);
        nElapsed += nDelay + 300; // each attempt takes a while to fail
    }
    ASSERT_GE(delays.size(), 6u);
    EXPECT_EQ(std::vector<int64_t>(delays.begin(), delays.begin() + 6),
              (std::vector<int64_t>{1000, 2000, 4000, 8000, 15000, 15000}));
    EXPECT_LE(nElapsed - 300, CReconnectPlan::kGiveUpAfterMs);
    EXPECT_GT(nElapsed + 15000, CReconnectPlan::kGiveUpAfterMs);
    EXPECT_EQ(plan.GetAttempt(), static_cast<int>(delays.size()));
    // A new drop counts from the first attempt again.
    plan.Start();
    EXPECT_EQ(plan.NextDelayMs(0), 1000);
    EXPECT_EQ(plan.GetAttempt(), 1);
}

// Drops after plays of these lengths (ms; negative: a failure rather than a
// clean end), and what the last one comes to.
struct DropCase
{
    const char* pName;
    std::vector<int64_t> plays;
    CReconnectPlan::Drop last;
    int nAttemptAfter; // the attempt that the last drop's first wait counts
};

TEST(ReconnectPlan, OnlyAStreamThatPlayedAWhileStartsAFreshPlan)
{
    const int64_t nShort = 5000, nLong = CReconnectPlan::kSettledAfterMs;
    const DropCase cases[] = {
        {"first drop", {nShort}, CReconnectPlan::Drop::kFresh, 1},
        {"back briefly", {nShort, nShort}, CReconnectPlan::Drop::kGoingOn, 2},
        {"back for a while", {nShort, nShort, nLong}, CReconnectPlan::Drop::kFresh, 1},
        {"a clip three times", {nShort, nShort, nShort}, CReconnectPlan::Drop::kFinished, 2},
        {"failures are not ends", {-nShort, -nShort, -nShort, nShort}, CReconnectPlan::Drop::kGoingOn, 4},
        {"ends before a long play are forgotten",
         {nShort, nShort, nLong, nShort, nShort},
         CReconnectPlan::Drop::kGoingOn,
         3},
        {"long plays that end are drops", {nLong, nLong, nLong, nLong}, CReconnectPlan::Drop::kFresh, 1},
    };
    for (const DropCase& drop : cases) {
        CReconnectPlan plan;
        CReconnectPlan::Drop last = CReconnectPlan::Drop::kFresh;
        for (const int64_t nPlay : drop.plays) {
            last = plan.OnDrop(nPlay < 0 ? -nPlay : nPlay, nPlay > 0);
            if (last != CReconnectPlan::Drop::kFinished)
                plan.NextDelayMs(0);
        }
        EXPECT_EQ(last, drop.last) << drop.pName;
        EXPECT_EQ(plan.GetAttempt(), drop.nAttemptAfter) << drop.pName;
    }
}

// The ten minutes run from the first drop, however often the stream came back
// for a moment: the player's clock is not restarted, and the waits go on.
TEST(ReconnectPlan, ShortComebacksKeepTheBackOffGoing)
{
    CReconnectPlan plan;
    ASSERT_EQ(plan.OnDrop(5000, false), CReconnectPlan::Drop::kFresh);
    std::vector<int64_t> delays{plan.NextDelayMs(0)};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(plan.OnDrop(5000, false), CReconnectPlan::Drop::kGoingOn);
        delays.push_back(plan.NextDelayMs(0));
    }
    EXPECT_EQ(delays, (std::vector<int64_t>{1000, 2000, 4000, 8000, 15000}));
    // A play or stop that the user asks for forgets the drops.
    plan.Reset();
    EXPECT_EQ(plan.OnDrop(5000, true), CReconnectPlan::Drop::kFresh);
}

} // namespace
