// CM3uReader: reads M3U and M3U8, plain and extended. An "#EXTINF" line gives
// the next address its title and its "tvg-name", "tvg-logo", "group-title" and
// "web-page" attributes, "#EXTGRP" its group when "group-title" gives none;
// every other "#" line is a comment. Real playlists are sloppy: attribute
// values may hold commas and quotes, titles commas, and an "#EXTINF" may lack
// its address (it is then counted skipped when the next one or the end comes).
#pragma once

#include "playlist/PlaylistBuilder.h"
#include "playlist/PlaylistLines.h"

#include <string>
#include <string_view>

class CM3uReader
{
public:
    explicit CM3uReader(CPlaylistBuilder& builder);

    // Reads every line; false when the reading was stopped.
    bool Read(CPlaylistLines& lines);

private:
    // What an "#EXTINF" line said about the address that follows it.
    struct Info
    {
        bool bSeen = false;
        std::string strTitle;
        std::string strName;
        std::string strLogo;
        std::string strGroup;
        bool bWeb = false;
    };

    void ReadLine(const CPlaylistLines::Line& line);
    void ReadInfo(std::string_view text);
    // Reads the attributes from uPos up to the comma before the title; leaves
    // uPos at the title, or at the end when there is none.
    void ReadAttributes(std::string_view text, size_t& uPos);
    void SetAttribute(std::string_view name, std::string_view value);
    void ReadAddress(const CPlaylistLines::Line& line);
    // Counts an "#EXTINF" that no address followed.
    void DropInfo();

    // Reads a value from uPos (just after the "="), leaving uPos after it.
    static std::string_view ReadValue(std::string_view text, size_t& uPos);
    // The end of a quoted value that begins at uStart: the first quote that is
    // followed by the end, a comma or another attribute (quotes inside values
    // are common); npos when none is.
    static size_t FindClosingQuote(std::string_view text, size_t uStart);
    // Whether an attribute ("name=") begins at uPos.
    static bool IsAttributeAt(std::string_view text, size_t uPos);

    CPlaylistBuilder& m_builder;
    Info m_info;
    // The last "#EXTGRP" before the next address.
    std::string m_strGroupLine;
};
