// Fuzzes the PLS reader: the input follows a "[playlist]" line, so that it
// reads as PLS whatever it begins with. Checks: PlaylistFuzzChecks.h.
#include "PlaylistFuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    const std::string strBytes = "[playlist]\n" + std::string(reinterpret_cast<const char*>(pData), uSize);
    CheckPlaylist(strBytes, "list.pls", CPlaylistReader::Format::Pls);
    return 0;
}
