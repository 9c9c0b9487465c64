// CReadProgress: tells the caller of a playlist read how far it got, a step of
// a few hundred KB at a time rather than per line, so that a large playlist
// costs no more for being watched, and remembers when the caller stopped it.
#pragma once

#include "playlist/PlaylistReader.h"

#include <cstdint>

class CReadProgress
{
public:
    // The error of a read that the caller stopped.
    static constexpr char kStoppedText[] = "The import was stopped";
    static constexpr uint64_t kStepBytes = 256 * 1024;

    CReadProgress(const CPlaylistReader::Progress& progress, uint64_t uTotal);

    // Calls the caller each time uDone reaches another step; false once the
    // caller has stopped the reading.
    bool Report(uint64_t uDone) { return uDone < m_uNextReport ? !m_bStopped : Call(uDone); }
    bool WasStopped() const { return m_bStopped; }

private:
    bool Call(uint64_t uDone);

    const CPlaylistReader::Progress& m_progress;
    uint64_t m_uTotal = 0;
    uint64_t m_uNextReport = kStepBytes;
    bool m_bStopped = false;
};
