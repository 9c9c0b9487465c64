// CRecordingName: the file-name gate of recordings. Station names and song
// titles come from the home server and the stream and are hostile: a "/"
// would reach another folder, a leading "." would hide the file, control
// characters and overlong names break file managers. What passes is one
// name part: no path separators, no characters that other systems' disks
// refuse, no control characters, trimmed, at most kMaxBytes of whole UTF-8
// characters, never empty, "." or "..". It also names the extension of a
// stream's own format. Holds no state.
#pragma once

#include "util/MyString.h"

class QDateTime;

class CRecordingName
{
public:
    static constexpr int kMaxBytes = 120;

    // strText as a safe name part; strFallback (itself safe) when nothing is left.
    static CMyString Safe(const CMyString& strText, const char* pFallback = "Station");
    // "Station yyyy-mm-dd hh-mm".
    static CMyString ForStation(const CMyString& strStation, const QDateTime& when);
    // The extension (without ".") that keeps the stream as it arrives: its
    // container's for MPEG transport streams, Ogg, Matroska and FLAC, its
    // codec's for bare MP3 and AAC, Matroska for other video and audio.
    static const char* Extension(const CMyString& strFileFormat, const CMyString& strAudioCodec, bool bVideo);
};
