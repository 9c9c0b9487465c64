/*
 * Turns a station name into one file-name part. Refused characters, control characters and spaces
 * are dropped, with each run between kept text becoming one space. Dots and spaces are trimmed at
 * both ends, and the text is cut to whole UTF-8 characters. A separate function picks a file
 * extension from the stream's format and audio codec.
 */
#include "media/RecordingName.h"

#include <QDateTime>
#include <string>

namespace {

bool IsRefused(unsigned char c)
{
    static constexpr char kRefused[] = "/\\:*?\"<>|";
    // Bytes below 0x20 and 0x7f are control characters. Bytes of 0x80 and above pass, so UTF-8
    // text is kept.
    return c < 0x20 || c == 0x7f || std::string(kRefused).find(static_cast<char>(c)) != std::string::npos;
}

// Cuts to at most uBytes without splitting a UTF-8 character.
void CutWhole(std::string& strText, size_t uBytes)
{
    if (strText.size() <= uBytes)
        return;
    size_t uEnd = uBytes;
    // Continuation bytes have the form 10xxxxxx, so stepping back past them puts the cut before a
    // character's first byte. With a two-byte character at bytes 119 and 120, this leaves 119
    // bytes.
    while (uEnd > 0 && (static_cast<unsigned char>(strText[uEnd]) & 0xc0) == 0x80)
        --uEnd;
    strText.resize(uEnd);
}

void Trim(std::string& strText)
{
    const size_t uFirst = strText.find_first_not_of(" .");
    if (uFirst == std::string::npos) {
        strText.clear();
        return;
    }
    strText = strText.substr(uFirst);
    while (!strText.empty() && (strText.back() == ' ' || strText.back() == '.'))
        strText.pop_back();
}

} // namespace

CMyString CRecordingName::Safe(const CMyString& strText, const char* pFallback)
{
    std::string strName;
    bool bSpace = false;
    for (const char* p = strText.GetText(); *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const bool bBlank = IsRefused(c) || c == ' ';
        if (bBlank) {
            // A space is owed only once a character has been kept, so leading blanks vanish and "a
            // / b" becomes "a b".
            bSpace = !strName.empty();
            continue;
        }
        if (bSpace)
            strName += ' ';
        bSpace = false;
        strName += static_cast<char>(c);
    }
    // A leading "." would hide the file; trailing ones vanish on other disks.
    Trim(strName);
    CutWhole(strName, kMaxBytes);
    // Trimmed again because the cut may leave a space or a dot at the end.
    Trim(strName);
    return strName.empty() ? CMyString(pFallback) : CMyString(strName.c_str());
}

CMyString CRecordingName::ForStation(const CMyString& strStation, const QDateTime& when)
{
    CMyString strName = Safe(strStation);
    strName += " ";
    strName += when.toString("yyyy-MM-dd hh-mm").toUtf8().constData();
    return strName;
}

const char* CRecordingName::Extension(const CMyString& strFileFormat, const CMyString& strAudioCodec,
                                      bool bVideo)
{
    const std::string strFormat(strFileFormat.GetText());
    const std::string strCodec(strAudioCodec.GetText());
    if (strFormat == "mpegts" || strFormat == "hls")
        return "ts";
    // Any video gets "mkv", and a Matroska format without video gets "mka".
    if (strFormat.find("matroska") != std::string::npos || bVideo)
        return bVideo ? "mkv" : "mka";
    if (strFormat == "ogg")
        return strCodec == "opus" ? "opus" : "ogg";
    if (strFormat == "flac" || strCodec == "flac")
        return "flac";
    if (strCodec == "mp3")
        return "mp3";
    if (strCodec == "aac")
        return "aac";
    return "mka";
}
