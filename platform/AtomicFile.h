// CAtomicFile: writes a file so that it is either the old one or the new one,
// whatever happens meanwhile. The bytes go to a temporary file beside it, which
// is flushed to the disk and then renamed over the file; a program killed, or a
// disk filled, half way leaves the previous file whole and at most a stray
// temporary file behind. For the user's own data, which no download replaces.
// Holds no state.
#pragma once

#include "util/MyString.h"

#include <string_view>

class CAtomicFile
{
public:
    // Replaces the file at the path (a program path, CFileHandler's rules)
    // with the bytes, creating its folder when missing. False, leaving the old
    // file as it was, when any step fails.
    static bool Write(const CMyString& strPath, std::string_view bytes);
    // Removes the temporary files that writers of the file left behind when
    // they were killed half way; those of a writer that still runs stay.
    static void RemoveLeftovers(const CMyString& strPath);
};
