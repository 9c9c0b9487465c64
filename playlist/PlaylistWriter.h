// CPlaylistWriter: writes stations as an extended M3U playlist, the format of
// My Stations' own file and of every export. The text is UTF-8 with LF line
// ends: "#EXTM3U", then per station an "#EXTINF:-1" line carrying "tvg-logo",
// "group-title" (folder levels joined with "/") and "web-page" attributes
// when they are set, the title after the comma, and the address on the next
// line. Whatever the reader accepts is written so that it reads back the same:
// line breaks in a field become spaces and a double quote in an attribute
// becomes a single one. Holds no state.
#pragma once

#include "playlist/PlaylistEntry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CPlaylistWriter
{
public:
    // A station's fields as views of text held elsewhere, so that a writer of
    // many stations copies each field once, into the output.
    struct EntryView
    {
        std::string_view title;
        std::string_view address;
        std::string_view logo;
        std::string_view group;
        int32_t nWeb = 0;
    };

    static std::string WriteM3u(const std::vector<CPlaylistEntry>& entries);
    // One station's two lines, appended to strOut.
    static void AppendEntry(const CPlaylistEntry& entry, std::string& strOut);
    static void AppendEntry(const EntryView& entry, std::string& strOut);
    // The most bytes AppendEntry can write for the entry, to size an output once.
    static size_t MaxEntryBytes(const EntryView& entry);
};
