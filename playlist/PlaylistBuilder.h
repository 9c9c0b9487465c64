// CPlaylistBuilder: where every format's reader hands its stations. It resolves
// a station's address against the playlist's, puts it through the gate of its
// kind, cleans and cuts the title, group and logo, names a station without a
// title, and keeps the count of what was left out; readers only find the
// fields. Stored fields read back the same after a write: the writer and this
// builder agree on what a group or logo may hold.
#pragma once

#include "playlist/PlaylistReader.h"

#include <string>
#include <string_view>

class CPlaylistBuilder
{
public:
    // One station as the playlist names it, before any check.
    struct Station
    {
        std::string_view svTitle;
        // The title to use when svTitle is empty ("tvg-name").
        std::string_view svName;
        std::string_view svAddress;
        std::string_view svLogo;
        std::string_view svGroup;
        bool bWeb = false;
        // The address came from a line that was cut, so it is not the whole address.
        bool bAddressCut = false;
    };

    CPlaylistBuilder(const CMyString& strBase, CPlaylistReader::Result& result);

    // Adds the station, or counts it skipped when its address is refused or
    // the playlist already holds kMaxEntries stations.
    void Add(const Station& station);
    // Adds the station when its address passes; false, counting nothing, when not.
    bool TryAdd(const Station& station);
    void Skip(uint32_t uCount = 1);
    bool IsFull() const { return m_result.entries.size() >= CPlaylistReader::kMaxEntries; }

    // The address resolved and checked by its gate; empty when refused.
    CMyString Address(const Station& station) const;
    // A logo address that the browser gate passes; empty otherwise.
    CMyString Logo(std::string_view logo) const;
    // The folder levels, each trimmed, empty ones dropped, joined with "/".
    CMyString Group(std::string_view group);

private:
    // CPlaylistText::Field without an allocation of its own.
    CMyString Field(std::string_view text);

    const CMyString& m_strBase;
    CPlaylistReader::Result& m_result;
    // Reused for every field, so that cleaning one costs no allocation.
    std::string m_strBuffer;
    std::string m_strGroup;
};
