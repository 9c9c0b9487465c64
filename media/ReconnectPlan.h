// CReconnectPlan: when to try again a stream that stopped on its own. The
// attempts come 1, 2, 4 and 8 seconds apart, then every 15 seconds, for up to
// ten minutes after the stream first dropped; a server that is back for good
// is heard again within the back-off, and a station gone for good is given up.
// A stream that comes back only for a moment does not start the plan afresh:
// only one that then played for kSettledAfterMs does. A stream that ends
// cleanly after a short play, again and again, is a short clip (a server's
// "offline" message) and has finished. It only counts: the player keeps the
// clock and the timer. Copying copies a few numbers.
#pragma once

#include <cstdint>

class CReconnectPlan
{
public:
    static constexpr int64_t kGiveUpAfterMs = 10 * 60 * 1000;
    // A stream that played this long before it stopped had come back for good.
    static constexpr int64_t kSettledAfterMs = 60 * 1000;
    // Short plays ending cleanly after which the stream has finished.
    static constexpr int kMaxShortEnds = 3;

    // What a stream that stopped on its own after playing comes to.
    enum class Drop
    {
        kFresh,   // a new plan: the player starts its clock
        kGoingOn, // the plan under way goes on, with its clock
        kFinished // not a drop: the stream has finished
    };

    // The stream dropped: attempts count from one again.
    void Start();
    // No drop is remembered: the user asked for a play or a stop.
    void Reset() { m_bStarted = false; }
    // The stream stopped on its own after nPlayedMs of play; bClean when it
    // ended rather than failed.
    Drop OnDrop(int64_t nPlayedMs, bool bClean);
    // The wait before the next attempt, nElapsedMs after the drop, and that
    // attempt counted; -1 when it would come after the ten minutes.
    int64_t NextDelayMs(int64_t nElapsedMs);
    // The attempt under way or waited for; 0 before the first.
    int GetAttempt() const { return m_nAttempt; }

private:
    bool m_bStarted = false;
    int m_nAttempt = 0;
    int m_nShortEnds = 0;
};
