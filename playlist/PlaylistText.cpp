/*
 * Implements the byte rules that the playlist readers share: strict UTF-8 checking built on
 * FollowingBytes and IsSecondByteAllowed, Latin-1 to UTF-8 conversion, cutting at a character
 * start, ASCII trimming and case folding, and field cleaning. Field and CleanField follow one
 * path: cut, then control bytes to spaces, then trim.
 */
#include "playlist/PlaylistText.h"

#include "playlist/PlaylistReader.h"

namespace {

// The number of bytes that follow a UTF-8 lead byte, or -1 for a byte that
// cannot lead a character.
int FollowingBytes(unsigned char uLead)
{
    if (uLead < 0x80) {
        return 0;
    }
    // 0xC0 and 0xC1 fall through to -1, since they could only start an overlong two-byte form; so
    // do bytes above 0xF4.
    if (uLead >= 0xC2 && uLead <= 0xDF) {
        return 1;
    }
    if (uLead >= 0xE0 && uLead <= 0xEF) {
        return 2;
    }
    return uLead >= 0xF0 && uLead <= 0xF4 ? 3 : -1;
}

// Whether the second byte of a character is allowed after its lead: the
// ranges that rule out overlong forms, surrogates and code points above U+10FFFF.
bool IsSecondByteAllowed(unsigned char uLead, unsigned char uNext)
{
    switch (uLead) {
    case 0xE0:
        return uNext >= 0xA0 && uNext <= 0xBF;
    case 0xED:
        return uNext >= 0x80 && uNext <= 0x9F;
    case 0xF0:
        return uNext >= 0x90 && uNext <= 0xBF;
    case 0xF4:
        return uNext >= 0x80 && uNext <= 0x8F;
    default:
        return (uNext & 0xC0) == 0x80;
    }
}

char LowerAscii(char chByte)
{
    return chByte >= 'A' && chByte <= 'Z' ? static_cast<char>(chByte - 'A' + 'a') : chByte;
}

} // namespace

bool CPlaylistText::IsUtf8(std::string_view text)
{
    const size_t uSize = text.size();
    for (size_t i = 0; i < uSize;) {
        const auto uLead = static_cast<unsigned char>(text[i]);
        if (uLead < 0x80) {
            ++i;
            continue;
        }
        const int nMore = FollowingBytes(uLead);
        // uSize - i <= nMore catches a character cut short by the text's end before text[i + 1] is
        // read. A three-byte lead with only two bytes left gives 2 <= 2 and fails.
        if (nMore < 0 || uSize - i <= static_cast<size_t>(nMore) ||
            !IsSecondByteAllowed(uLead, static_cast<unsigned char>(text[i + 1]))) {
            return false;
        }
        // The second byte was checked above; only the third and fourth bytes need the continuation
        // pattern.
        for (int n = 2; n <= nMore; ++n) {
            if ((static_cast<unsigned char>(text[i + static_cast<size_t>(n)]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += static_cast<size_t>(nMore) + 1;
    }
    return true;
}

void CPlaylistText::AppendLatin1(std::string_view text, std::string& strOut)
{
    for (const char chByte : text) {
        const auto uByte = static_cast<unsigned char>(chByte);
        if (uByte < 0x80) {
            strOut += chByte;
        } else {
            // Each high byte becomes two: 0xE9 gives 0xC3 (0xC0 | 3) and 0xA9 (0x80 | 0x29), so
            // the output is at most twice the input.
            strOut += static_cast<char>(0xC0 | (uByte >> 6));
            strOut += static_cast<char>(0x80 | (uByte & 0x3F));
        }
    }
}

std::string_view CPlaylistText::CutUtf8(std::string_view text, size_t uMaxBytes)
{
    if (text.size() <= uMaxBytes) {
        return text;
    }
    size_t uLength = uMaxBytes;
    // Steps back over continuation bytes at the cut, so a character that would straddle it is
    // dropped whole. With 5 bytes allowed and a two-byte character at 4 and 5, 4 bytes remain.
    while (uLength > 0 && (static_cast<unsigned char>(text[uLength]) & 0xC0) == 0x80) {
        --uLength;
    }
    return text.substr(0, uLength);
}

std::string_view CPlaylistText::Trim(std::string_view text)
{
    size_t uStart = 0;
    while (uStart < text.size() && IsSpace(text[uStart])) {
        ++uStart;
    }
    size_t uEnd = text.size();
    while (uEnd > uStart && IsSpace(text[uEnd - 1])) {
        --uEnd;
    }
    return text.substr(uStart, uEnd - uStart);
}

bool CPlaylistText::EqualsNoCase(std::string_view text, std::string_view other)
{
    if (text.size() != other.size()) {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i) {
        // Only A to Z fold, so bytes of 0x80 and above must match exactly.
        if (LowerAscii(text[i]) != LowerAscii(other[i])) {
            return false;
        }
    }
    return true;
}

bool CPlaylistText::StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

CMyString CPlaylistText::Field(std::string_view text)
{
    std::string strClean;
    CleanField(text, strClean);
    return CMyString(strClean.data(), static_cast<uint32_t>(strClean.size()));
}

void CPlaylistText::CleanField(std::string_view text, std::string& strOut)
{
    // Cut first and trim after, so that a stored field reads back unchanged.
    strOut.assign(CutUtf8(text, CPlaylistReader::kMaxFieldBytes));
    for (char& chByte : strOut) {
        if (IsControl(chByte)) {
            chByte = ' ';
        }
    }
    // Tabs became spaces above, so trimming spaces alone is enough; a field of only spaces or
    // control bytes ends up empty.
    const size_t uEnd = strOut.find_last_not_of(' ');
    if (uEnd == std::string::npos) {
        strOut.clear();
        return;
    }
    strOut.erase(uEnd + 1);
    strOut.erase(0, strOut.find_first_not_of(' '));
}
