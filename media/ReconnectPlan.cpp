/*
 * Counts attempts and clean short ends for one dropped stream and picks each wait from a fixed
 * back-off. The caller keeps the clock.
 */
#include "media/ReconnectPlan.h"

#include <array>
#include <cstddef>

namespace {

constexpr std::array<int64_t, 4> kFirstDelaysMs = {1000, 2000, 4000, 8000};
constexpr int64_t kLaterDelayMs = 15000;

} // namespace

void CReconnectPlan::Start()
{
    m_bStarted = true;
    m_nAttempt = 0;
    m_nShortEnds = 0;
}

CReconnectPlan::Drop CReconnectPlan::OnDrop(int64_t nPlayedMs, bool bClean)
{
    // A play of at least kSettledAfterMs, or no plan under way, restarts all counts.
    const bool bSettled = nPlayedMs >= kSettledAfterMs;
    const bool bFresh = !m_bStarted || bSettled;
    if (bFresh)
        Start();
    if (bClean && !bSettled && ++m_nShortEnds >= kMaxShortEnds) {
        m_bStarted = false;
        return Drop::kFinished;
    }
    return bFresh ? Drop::kFresh : Drop::kGoingOn;
}

int64_t CReconnectPlan::NextDelayMs(int64_t nElapsedMs)
{
    const auto uIndex = static_cast<std::size_t>(m_nAttempt);
    // Attempts 0 to 3 wait 1, 2, 4 and 8 s, and later ones wait 15 s. At 595000 ms elapsed, a
    // 15000 ms wait would pass 600000, so this returns -1 and the attempt is not counted.
    const int64_t nDelay = uIndex < kFirstDelaysMs.size() ? kFirstDelaysMs[uIndex] : kLaterDelayMs;
    if (nElapsedMs + nDelay > kGiveUpAfterMs)
        return -1;
    ++m_nAttempt;
    return nDelay;
}
