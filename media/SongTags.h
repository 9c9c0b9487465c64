// CSongTags: names a saved MP3 song with its artist and title. A station's
// title reads "Artist - Title"; the file's own tag (the one the muxer wrote)
// is replaced by one holding these two, so that music players list the song
// by them. The file is replaced whole (CAtomicFile), never left half written.
// Other formats keep their file name alone. Holds no state.
#pragma once

#include "util/MyString.h"

#include <string>

class CSongTags
{
public:
    // Splits "Artist - Title" at its first " - "; without one, all is the title.
    static void Split(const CMyString& strStationTitle, std::string& strArtist, std::string& strTitle);
    // The bytes of an MP3 file with its leading tag replaced by one naming the song.
    static std::string Tagged(const std::string& strFile, const std::string& strArtist,
                              const std::string& strTitle);
    // Tags the MP3 file at the path; false when it cannot be read or written.
    static bool TagFile(const CMyString& strPath, const CMyString& strStationTitle);
};
