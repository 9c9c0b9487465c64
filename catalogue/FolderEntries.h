// CFolderEntries: the stations below a folder of the catalogue as playlist
// entries, for an export and for My Stations' own file. It walks the records,
// which lie in tree order (a folder's records follow it without a gap), so
// the home server's folders and the user's own are written alike; each
// station's group is the path of folders between the folder and the station.
// Holds no state.
#pragma once

#include "playlist/PlaylistWriter.h"
#include "util/ArrayString.h"

#include <functional>
#include <string>

class CFolderEntries
{
public:
    // Called with each station in tree order; the views last for the call.
    using Sink = std::function<void(const CPlaylistWriter::EntryView& entry)>;

    // The stations below the folder record at nFolder, or just the station
    // when nFolder is one. Returns how many there were.
    static uint64_t Collect(const CArrayPtr& records, uint32_t nFolder, const Sink& sink);
    // The same as an extended M3U playlist.
    static std::string WriteM3u(const CArrayPtr& records, uint32_t nFolder);
    // Their entries alone, appended to strOut, which grows once to hold them.
    static void AppendEntries(const CArrayPtr& records, uint32_t nFolder, std::string& strOut);
};
