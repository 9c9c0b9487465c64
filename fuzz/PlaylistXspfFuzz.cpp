// Fuzzes the XSPF reader: the input as it is, named ".xspf", so that the XML
// declaration and the root element are the fuzzer's too: a text that is not
// markup reads as XSPF by its name unless its content names another format,
// and markup whose root is no playlist is refused. Checks: PlaylistFuzzChecks.h.
#include "PlaylistFuzzChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    const std::string_view bytes(reinterpret_cast<const char*>(pData), uSize);
    CheckPlaylist(bytes, "list.xspf", CPlaylistReader::Format::None);
    return 0;
}
