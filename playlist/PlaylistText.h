// CPlaylistText: the byte rules that every playlist format shares: which lines
// are binary, which text is UTF-8 and how Latin-1 text becomes UTF-8, and how
// a title, group or logo is cut and cleaned before it is stored. Holds no state.
#pragma once

#include "util/MyString.h"

#include <cstddef>
#include <string>
#include <string_view>

class CPlaylistText
{
public:
    // Whether a byte is a control byte: below 0x20 or 0x7f.
    static bool IsControl(char chByte)
    {
        const auto uByte = static_cast<unsigned char>(chByte);
        return uByte < 0x20 || uByte == 0x7f;
    }
    static bool IsSpace(char chByte) { return chByte == ' ' || chByte == '\t'; }
    // Whether the text is strict UTF-8: no overlong forms, no surrogates,
    // nothing above U+10FFFF.
    static bool IsUtf8(std::string_view text);
    // Appends the text read as Latin-1, converted to UTF-8.
    static void AppendLatin1(std::string_view text, std::string& strOut);
    // At most uMaxBytes bytes of UTF-8 text, cut where a character starts.
    static std::string_view CutUtf8(std::string_view text, size_t uMaxBytes);
    // Without spaces and tabs at either end.
    static std::string_view Trim(std::string_view text);
    // ASCII case-insensitive comparisons.
    static bool EqualsNoCase(std::string_view text, std::string_view other);
    static bool StartsWithNoCase(std::string_view text, std::string_view prefix);
    // A title as stored: cut to CPlaylistReader::kMaxFieldBytes at a
    // character, control bytes as spaces, trimmed.
    static CMyString Field(std::string_view text);
    // The same into a buffer of the caller's, so that the text can be worked
    // on further before it is stored.
    static void CleanField(std::string_view text, std::string& strOut);
};
