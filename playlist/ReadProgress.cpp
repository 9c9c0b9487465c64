/*
 * Limits progress calls to one per kStepBytes crossed, and remembers when the callback asks to
 * stop.
 */
#include "playlist/ReadProgress.h"

#include <algorithm>

CReadProgress::CReadProgress(const CPlaylistReader::Progress& progress, uint64_t uTotal)
    : m_progress(progress), m_uTotal(uTotal)
{
    if (!m_progress) {
        m_uNextReport = UINT64_MAX;
    }
}

bool CReadProgress::Call(uint64_t uDone)
{
    if (m_bStopped) {
        return false;
    }
    uDone = std::min(uDone, m_uTotal);
    // For example, uDone 600 KB is 2 full steps, so the next report waits until 3 × 256 KB = 768
    // KB.
    m_uNextReport = (uDone / kStepBytes + 1) * kStepBytes;
    m_bStopped = !m_progress(uDone, m_uTotal);
    return !m_bStopped;
}
