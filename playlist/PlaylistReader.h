// CPlaylistReader: turns the bytes of a playlist into stations. It reads
// M3U and M3U8, plain and extended ("#EXTINF" duration and title, the
// "tvg-name", "tvg-logo", "group-title" and "web-page" attributes, "#EXTGRP"),
// PLS and XSPF, and tells them apart by their content first and by the name
// only when the content cannot tell.
//
// A playlist is hostile input: it comes from a web site or a file someone sent.
// Every address goes through the gate of its kind (CStreamAddress for streams,
// IsWebPageAddress for web pages), so only network schemes pass and a playlist
// can never name a local file; a relative entry is resolved against the
// playlist's own address, and has none when the playlist came from a file.
// Lines longer than kMaxLineBytes are cut (a cut address is refused), text that
// is not UTF-8 is read as Latin-1, and a line that cannot be used (binary, an
// address the gate refuses, an "#EXTINF" without an address after it) is
// skipped and counted, never fatal. Holds no state; thread-safe.
#pragma once

#include "playlist/PlaylistEntry.h"
#include "util/MyString.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class CPlaylistReader
{
public:
    enum class Format
    {
        None,
        M3u,
        Pls,
        Xspf
    };

    static constexpr uint32_t kMaxLineBytes = 8192;
    // Titles, groups and logos are cut to this many bytes (at a character).
    static constexpr uint32_t kMaxFieldBytes = 1024;
    static constexpr uint32_t kMaxEntries = 2000000;
    // The error of a text that is no playlist of any known kind.
    static constexpr char kNotAPlaylistText[] = "This is not a playlist that Kestova can read";

    struct Result
    {
        Format format = Format::None;
        std::vector<CPlaylistEntry> entries;
        // Lines (or, for PLS and XSPF, entries) that were left out.
        uint32_t nSkipped = 0;
        // Why nothing could be read; empty when the playlist was read (even
        // when it held no station).
        CMyString strError;
    };

    // Called now and then with the bytes read so far and the total; returning
    // false stops the reading, which then fails with an error.
    using Progress = std::function<bool(uint64_t uDone, uint64_t uTotal)>;

    // The format of the bytes: by content ("#EXTM3U", "[playlist]", an XML
    // "playlist" element), else by the name's extension (".m3u", ".m3u8",
    // ".pls", ".xspf"), else a text whose first non-blank, non-comment line
    // is a network address reads as plain M3U; None otherwise.
    static Format Detect(std::string_view bytes, const CMyString& strName);

    // Reads the playlist. strBase is the playlist's own address when it came
    // from the network (relative entries resolve against it), or its file
    // name when it came from a file (used only to detect the format). False,
    // with result.strError set, when the bytes are no playlist or the reading
    // was stopped; true otherwise, with the entries in playlist order.
    static bool Read(std::string_view bytes, const CMyString& strBase, Result& result,
                     const Progress& progress = {});

    // The title of an entry that has none: the address without its scheme,
    // user and query ("radio.example.org/live.mp3").
    static CMyString TitleFromAddress(const CMyString& strAddress);
    // Resolves a relative entry against the playlist's address (as a browser
    // would); an absolute entry is returned as it is, and without a network
    // base a relative entry resolves to nothing (empty).
    static CMyString Resolve(const CMyString& strEntry, const CMyString& strBase);
};
