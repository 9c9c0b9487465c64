#include "media/TimeShift.h"

#include <algorithm>

namespace {

// A jump back stops this far after the oldest moment held, so that the
// engine finds a whole frame to start from.
constexpr double kStartMargin = 0.5;
// A trim moves on by at least this much, so that a full buffer is not
// trimmed again at every tick.
constexpr double kTrimStep = 5.0;

} // namespace

void CTimeShift::Reset()
{
    m_dBehind = 0.0;
    m_nPausedAtMs = -1;
}

void CTimeShift::OnPaused(int64_t nNowMs)
{
    if (!IsPaused())
        m_nPausedAtMs = nNowMs;
}

void CTimeShift::OnResumed(int64_t nNowMs)
{
    m_dBehind = Behind(nNowMs);
    m_nPausedAtMs = -1;
}

double CTimeShift::Behind(int64_t nNowMs) const
{
    if (!IsPaused())
        return m_dBehind;
    return m_dBehind + static_cast<double>(std::max<int64_t>(0, nNowMs - m_nPausedAtMs)) / 1000.0;
}

double CTimeShift::Jump(double dStep, const CBufferSpan& span, int64_t nNowMs)
{
    if (!span.bValid)
        return span.dPosition;
    const double dBehind = Behind(nNowMs);
    const double dLive = std::min(span.dPosition + dBehind, span.dEnd);
    const double dOldest = std::min(span.dStart + kStartMargin, span.dPosition);
    const double dTarget = std::clamp(span.dPosition + dStep, dOldest, std::max(dOldest, dLive));
    m_dBehind = std::max(0.0, dBehind - (dTarget - span.dPosition));
    if (IsPaused())
        m_nPausedAtMs = nNowMs;
    return dTarget;
}

double CTimeShift::Trim(const CBufferSpan& span, int64_t nAheadLimit, int64_t nNowMs)
{
    if (!span.bValid || !IsPaused())
        return span.dPosition;
    const double dOver = Behind(nNowMs) - m_dBound;
    const bool bFull = nAheadLimit > 0 && span.nAheadBytes >= nAheadLimit;
    if (dOver <= 0.0 && !bFull)
        return span.dPosition;
    return Jump(std::max(dOver, kTrimStep), span, nNowMs);
}
