// CXspfReader: reads XSPF playlists: the tracks of the "playlist" root's
// "trackList", each with its "location" (the first one that passes), "title"
// and "image". Elements are matched by their local name, so any namespace or
// prefix reads. A document that breaks off or turns malformed keeps the
// tracks read before, and the break counts as one skipped entry.
#pragma once

#include "playlist/PlaylistBuilder.h"
#include "playlist/ReadProgress.h"

#include <QXmlStreamReader>
#include <string_view>

class CXspfReader
{
public:
    enum class Outcome
    {
        Read,
        // The document has no "playlist" root element.
        NotAPlaylist,
        Stopped
    };

    CXspfReader(CPlaylistBuilder& builder, CReadProgress& progress);

    Outcome Read(std::string_view bytes);

private:
    // Reads the children of the current element until its end tag; false
    // when the reading was stopped.
    bool ReadPlaylist();
    bool ReadTrackList();
    void ReadTrack();
    bool ReportProgress();

    static bool NameIs(const QXmlStreamReader& reader, const char* pName);

    CPlaylistBuilder& m_builder;
    CReadProgress& m_progress;
    QXmlStreamReader m_reader;
};
