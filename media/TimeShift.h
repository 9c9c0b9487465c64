// CTimeShift: how far behind the live broadcast the sound of a live stream
// is, and where a jump inside its buffer lands. Live is where the sound would
// be had it never paused: a pause puts the sound behind by as long as it
// lasts, since the station goes on meanwhile; going back puts it further
// behind, going forward or to "Live" catches up. Jumps stay inside what the
// buffer holds and never pass live. A long pause ends up at most the bound
// behind: the oldest part goes first. Times are the caller's clock in
// milliseconds, so that tests need no waiting. A plain value.
#pragma once

#include "media/engine/BufferSpan.h"

#include <cstdint>

class CTimeShift
{
public:
    // How far back the buffer may reach, in seconds (the user's minutes).
    void SetBound(double dSeconds) { m_dBound = dSeconds; }
    double GetBound() const { return m_dBound; }

    // Back at live: a new stream, a stop, a reconnect.
    void Reset();
    void OnPaused(int64_t nNowMs);
    void OnResumed(int64_t nNowMs);
    bool IsPaused() const { return m_nPausedAtMs >= 0; }

    // Seconds behind live now.
    double Behind(int64_t nNowMs) const;
    // Where a jump of dStep seconds (negative: back) from the position lands,
    // inside the span and not past live; counts the jump in. A span that is not
    // valid answers the position itself.
    double Jump(double dStep, const CBufferSpan& span, int64_t nNowMs);
    // Where the sound must move to while paused so that it stays within the
    // bound and the buffer ahead of it stays under nAheadLimit bytes; the
    // position itself when nothing needs to go.
    double Trim(const CBufferSpan& span, int64_t nAheadLimit, int64_t nNowMs);

private:
    // Seconds behind live when the pause began, or at the last jump.
    double m_dBehind = 0.0;
    int64_t m_nPausedAtMs = -1;
    double m_dBound = 30 * 60;
};
