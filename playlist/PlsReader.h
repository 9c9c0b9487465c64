// CPlsReader: reads PLS playlists: the "[playlist]" section's FileN, TitleN
// and LengthN keys, matched without regard to case. NumberOfEntries is often
// wrong, so it is ignored: the stations are the N values that hold a file, in
// ascending order of N. Keys before any section count as the playlist's;
// other sections are passed over.
#pragma once

#include "playlist/PlaylistBuilder.h"
#include "playlist/PlaylistLines.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class CPlsReader
{
public:
    explicit CPlsReader(CPlaylistBuilder& builder);

    // Reads every line, then adds the stations; false when the reading was stopped.
    bool Read(CPlaylistLines& lines);

private:
    struct Slot
    {
        std::string strFile;
        std::string strTitle;
        bool bFile = false;
        bool bFileCut = false;
    };

    void ReadLine(const CPlaylistLines::Line& line);
    void ReadKey(std::string_view key, std::string_view value, bool bCut);
    void AddStations();

    // The N of a key such as "File12" after the given prefix; false when the
    // key is not the prefix followed by a number.
    static bool ReadIndex(std::string_view key, std::string_view prefix, uint32_t& uIndex);

    CPlaylistBuilder& m_builder;
    bool m_bInPlaylist = true;
    std::map<uint32_t, Slot> m_slots;
};
