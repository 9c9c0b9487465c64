// CPlaylistEntry: one station read from, or written to, a playlist file. Every
// field has passed the playlist reader's checks: the address is a network
// address that its gate accepts (a stream for the media engine, or a web page
// when nWeb is 1), the logo is empty or an http(s) picture address, and the
// title is never empty (an entry without one is named after its address).
#pragma once

#include "util/MyString.h"

#include <cstdint>

struct CPlaylistEntry
{
    CMyString strTitle;
    CMyString strAddress;
    // The picture shown beside the station in the tree; empty without one.
    CMyString strLogo;
    // The folder the station sits in, its levels joined with "/" ("News/Local");
    // empty for the playlist's top.
    CMyString strGroup;
    // 1 when the address is a web page for the browser rather than a stream.
    int32_t nWeb = 0;
};
