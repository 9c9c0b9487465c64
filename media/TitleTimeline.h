// CTitleTimeline: when each title a station sent began, in seconds of the
// stream's clock, for as far back as the buffer reaches: what "the last
// song" of the buffer is. A station that sends no titles has none. A plain
// value.
#pragma once

#include "media/engine/BufferSpan.h"
#include "util/MyString.h"

#include <deque>

class CTitleTimeline
{
public:
    struct Song
    {
        CMyString strTitle;
        double dFrom = 0.0;
        double dTo = 0.0;
        // The buffer no longer holds its beginning.
        bool bPartial = false;
    };

    void Reset() { m_titles.clear(); }
    // A title began at the position (an empty one: none is sent now).
    void OnTitle(const CMyString& strTitle, double dPosition);
    // Forgets titles that ended before the buffer's oldest moment.
    void Prune(const CBufferSpan& span);
    // The song before the one that plays now; false when the buffer holds none.
    bool LastSong(const CBufferSpan& span, Song& song) const;

private:
    struct Mark
    {
        CMyString strTitle;
        double dFrom;
    };
    std::deque<Mark> m_titles;
};
