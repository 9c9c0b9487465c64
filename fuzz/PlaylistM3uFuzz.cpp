// Fuzzes the M3U reader: the input follows an "#EXTM3U" line, so that it
// reads as extended M3U whatever it begins with. Checks: PlaylistFuzzChecks.h.
#include "PlaylistFuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    const std::string strBytes = "#EXTM3U\n" + std::string(reinterpret_cast<const char*>(pData), uSize);
    CheckPlaylist(strBytes, "list.m3u", CPlaylistReader::Format::M3u);
    return 0;
}
