/*
 * Builds an ID3 version 2.3 tag holding the title and, when known, the artist. The tag is put in
 * front of an MP3 file's sound in place of any leading tag, and the file is written back whole.
 * TagFile reads the file, Split parts the station title, and Tagged joins the new tag to the
 * sound.
 */
#include "media/SongTags.h"

#include "platform/AtomicFile.h"
#include "util/FileHandler.h"

#include <QString>

namespace {

constexpr uint64_t kLargestSong = 512ull * 1024 * 1024;

// A size in the tag's 7-bit bytes.
std::string SyncSafe(size_t uSize)
{
    std::string strBytes(4, '\0');
    for (int i = 3; i >= 0; --i) {
        // Each of the four bytes carries seven bits, most significant first, so 200 becomes 00 00
        // 01 48.
        strBytes[i] = static_cast<char>(uSize & 0x7f);
        uSize >>= 7;
    }
    return strBytes;
}

// A text frame of a version 2.3 tag, in UTF-16 with its byte order mark,
// which every reader of such tags understands.
std::string TextFrame(const char* pId, const std::string& strText)
{
    // Encoding byte 1 means UTF-16, and ff fe is the little-endian byte order mark that the
    // low-then-high byte pairs below follow.
    std::string strBody("\x01\xff\xfe", 3);
    const std::u16string strWide = QString::fromUtf8(strText.c_str()).toStdU16String();
    for (char16_t c : strWide) {
        strBody += static_cast<char>(c & 0xff);
        strBody += static_cast<char>(c >> 8);
    }
    std::string strFrame(pId, 4);
    const size_t uSize = strBody.size();
    // The frame size is a plain big-endian count of the body bytes, not sync-safe, and it is
    // followed by two zero flag bytes.
    for (int nShift = 24; nShift >= 0; nShift -= 8)
        strFrame += static_cast<char>((uSize >> nShift) & 0xff);
    strFrame += std::string(2, '\0');
    return strFrame + strBody;
}

// Where the sound starts: after a leading tag, if there is one.
size_t SoundStart(const std::string& strFile)
{
    if (strFile.size() < 10 || strFile.compare(0, 3, "ID3") != 0)
        return 0;
    size_t uSize = 0;
    for (int i = 6; i < 10; ++i)
        uSize = uSize << 7 | (static_cast<unsigned char>(strFile[i]) & 0x7f);
    return std::min(strFile.size(), 10 + uSize);
}

} // namespace

void CSongTags::Split(const CMyString& strStationTitle, std::string& strArtist, std::string& strTitle)
{
    const std::string strText(strStationTitle.GetText());
    const size_t uDash = strText.find(" - ");
    strArtist = uDash == std::string::npos ? std::string() : strText.substr(0, uDash);
    strTitle = uDash == std::string::npos ? strText : strText.substr(uDash + 3);
}

std::string CSongTags::Tagged(const std::string& strFile, const std::string& strArtist,
                              const std::string& strTitle)
{
    std::string strFrames = TextFrame("TIT2", strTitle);
    if (!strArtist.empty())
        strFrames += TextFrame("TPE1", strArtist);
    return std::string("ID3\x03\x00\x00", 6) + SyncSafe(strFrames.size()) + strFrames +
           strFile.substr(SoundStart(strFile));
}

bool CSongTags::TagFile(const CMyString& strPath, const CMyString& strStationTitle)
{
    std::string strFile;
    if (!CFileHandler::ReadFile(strPath, strFile, kLargestSong))
        return false;
    std::string strArtist;
    std::string strTitle;
    Split(strStationTitle, strArtist, strTitle);
    return CAtomicFile::Write(strPath, Tagged(strFile, strArtist, strTitle));
}
