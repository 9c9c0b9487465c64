/*
 * Chooses a playlist's format and hands the bytes to that format's reader. Detect sets a leading
 * byte order mark and blank space aside, then tries, in this order, the first line, a markup root,
 * a binary head, the name's extension and a first address. Read resets the result and runs
 * CXspfReader, or CPlaylistLines with CM3uReader or CPlsReader, through one CPlaylistBuilder. It
 * turns a stopped read, or an XSPF text without a playlist, into a failure that empties the
 * result.
 */
#include "playlist/PlaylistReader.h"

#include "media/engine/StreamAddress.h"
#include "playlist/AddressResolver.h"
#include "playlist/M3uReader.h"
#include "playlist/PlaylistBuilder.h"
#include "playlist/PlaylistLines.h"
#include "playlist/PlaylistText.h"
#include "playlist/PlsReader.h"
#include "playlist/ReadProgress.h"
#include "playlist/XspfReader.h"

#include <algorithm>

namespace {

using Format = CPlaylistReader::Format;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// How much of the beginning tells text from binary.
constexpr size_t kHeadBytes = 4096;

std::string_view AsView(const CMyString& strText)
{
    return std::string_view(strText.GetText(), strText.GetLength());
}

bool IsLineSpace(char chByte)
{
    return chByte == ' ' || chByte == '\t' || chByte == '\r' || chByte == '\n';
}

std::string_view SkipLineSpace(std::string_view text)
{
    size_t uStart = 0;
    while (uStart < text.size() && IsLineSpace(text[uStart])) {
        ++uStart;
    }
    return text.substr(uStart);
}

std::string_view FirstLine(std::string_view text)
{
    return CPlaylistText::Trim(text.substr(0, std::min(text.find_first_of("\r\n"), text.size())));
}

// Passes over the XML declaration, processing instructions, comments and the
// document type; false when the text ends first.
bool SkipProlog(std::string_view& text)
{
    while (true) {
        text = SkipLineSpace(text);
        size_t uEnd = std::string_view::npos;
        if (text.substr(0, 2) == "<?") {
            uEnd = text.find("?>");
            uEnd = uEnd == std::string_view::npos ? uEnd : uEnd + 2;
        } else if (text.substr(0, 4) == "<!--") {
            uEnd = text.find("-->");
            uEnd = uEnd == std::string_view::npos ? uEnd : uEnd + 3;
        } else if (text.substr(0, 2) == "<!") {
            // A document type may hold declarations in brackets.
            const size_t uBracket = text.find_first_of("[>");
            // For "<!DOCTYPE x [<!ENTITY a 'b'>]>" the "[" comes before any ">", so the search for
            // ">" starts at the first "]" and passes over the ">" inside the brackets.
            const size_t uFrom =
                uBracket != std::string_view::npos && text[uBracket] == '[' ? text.find(']') : 0;
            uEnd = uFrom == std::string_view::npos ? uFrom : text.find('>', uFrom);
            uEnd = uEnd == std::string_view::npos ? uEnd : uEnd + 1;
        } else {
            // Any other text, the root element included, ends the prolog; an empty rest means no
            // element follows.
            return !text.empty();
        }
        if (uEnd == std::string_view::npos) {
            return false;
        }
        text.remove_prefix(uEnd);
    }
}

// Whether the markup's root element is "playlist", with or without a prefix.
bool IsPlaylistMarkup(std::string_view text)
{
    // A true from SkipProlog means the text is not empty, so text[0] is in range.
    if (!SkipProlog(text) || text[0] != '<') {
        return false;
    }
    const size_t uEnd = std::min(text.find_first_of(" \t\r\n/>", 1), text.size());
    std::string_view name = text.substr(1, uEnd - 1);
    // rfind gives npos when there is no colon, and npos + 1 wraps to 0, so "<playlist>" keeps its
    // name while "<x:playlist>" loses "x:".
    name.remove_prefix(std::min(name.rfind(':') + 1, name.size()));
    return CPlaylistText::EqualsNoCase(name, "playlist");
}

// Whether the beginning is binary rather than text: a zero byte, or more than
// a few control bytes other than tab and line ends.
bool IsBinaryHead(std::string_view text)
{
    const std::string_view head = text.substr(0, kHeadBytes);
    if (head.find('\0') != std::string_view::npos) {
        return true;
    }
    const auto nControls = std::count_if(head.begin(), head.end(), [](char chByte) {
        return CPlaylistText::IsControl(chByte) && !IsLineSpace(chByte);
    });
    // More than one control byte in 32 counts as binary; a full 4096-byte head needs at least 129
    // of them.
    return static_cast<size_t>(nControls) * 32 > head.size();
}

Format FormatOfName(const CMyString& strName)
{
    std::string_view name = AsView(strName);
    if (CAddressResolver::HasScheme(name)) {
        name = name.substr(0, std::min(name.find_first_of("?#"), name.size()));
    }
    name.remove_prefix(std::min(name.find_last_of("/\\") + 1, name.size()));
    const size_t uDot = name.rfind('.');
    const std::string_view extension =
        uDot == std::string_view::npos ? std::string_view() : name.substr(uDot);
    if (CPlaylistText::EqualsNoCase(extension, ".m3u") || CPlaylistText::EqualsNoCase(extension, ".m3u8")) {
        return Format::M3u;
    }
    if (CPlaylistText::EqualsNoCase(extension, ".pls")) {
        return Format::Pls;
    }
    return CPlaylistText::EqualsNoCase(extension, ".xspf") ? Format::Xspf : Format::None;
}

// Whether the first line that is neither blank nor a "#" comment is a stream address.
bool StartsWithStreamAddress(std::string_view text)
{
    while (!text.empty()) {
        const size_t uEnd = std::min(text.find_first_of("\r\n"), text.size());
        const std::string_view line = CPlaylistText::Trim(text.substr(0, uEnd));
        text.remove_prefix(std::min(uEnd + 1, text.size()));
        // A CR LF end leaves an empty piece between its two bytes, which the blank-line test
        // skips.
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // The line is cut to kMaxLineBytes, as CPlaylistLines would cut it, before the gate sees
        // it.
        const std::string_view address = line.substr(0, CPlaylistReader::kMaxLineBytes);
        return CStreamAddress::IsPlayable(CMyString(address.data(), static_cast<uint32_t>(address.size())));
    }
    return false;
}

bool Fail(CPlaylistReader::Result& result, const char* pError)
{
    // Entries and the skip count are emptied, so a failed read leaves no partial stations behind.
    result.entries.clear();
    result.nSkipped = 0;
    result.strError = pError;
    return false;
}

} // namespace

CPlaylistReader::Format CPlaylistReader::Detect(std::string_view bytes, const CMyString& strName)
{
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    const std::string_view text = SkipLineSpace(bytes);
    if (text.empty()) {
        return Format::None;
    }
    const std::string_view firstLine = FirstLine(text);
    if (CPlaylistText::StartsWithNoCase(firstLine, "#EXTM3U")) {
        return Format::M3u;
    }
    if (CPlaylistText::EqualsNoCase(firstLine, "[playlist]")) {
        return Format::Pls;
    }
    // Markup is a playlist only with a playlist root: a web page is none,
    // whatever its address ends with.
    if (text[0] == '<') {
        return IsPlaylistMarkup(text) ? Format::Xspf : Format::None;
    }
    if (IsBinaryHead(text)) {
        return Format::None;
    }
    const Format byName = FormatOfName(strName);
    if (byName != Format::None) {
        return byName;
    }
    return StartsWithStreamAddress(text) ? Format::M3u : Format::None;
}

bool CPlaylistReader::Read(std::string_view bytes, const CMyString& strBase, Result& result,
                           const Progress& progress)
{
    // Resetting first keeps stations from an earlier read into the same result from carrying over.
    result = Result();
    result.format = Detect(bytes, strBase);
    if (result.format == Format::None) {
        return Fail(result, kNotAPlaylistText);
    }
    CReadProgress readProgress(progress, bytes.size());
    CPlaylistBuilder builder(strBase, result);
    bool bPlaylist = true;
    if (result.format == Format::Xspf) {
        const CXspfReader::Outcome outcome = CXspfReader(builder, readProgress).Read(bytes);
        // Any other outcome counts as a playlist, even one that yields no station.
        bPlaylist = outcome != CXspfReader::Outcome::NotAPlaylist;
    } else {
        CPlaylistLines lines(bytes, readProgress);
        // For M3U, ten LF bytes reserve 10 / 2 + 1 = 6 entries, capped at kMaxEntries; a PLS text
        // reserves nothing.
        if (result.format == Format::M3u) {
            // An extended playlist spends two lines on a station.
            result.entries.reserve(
                std::min<size_t>(CPlaylistLines::CountLineEnds(bytes) / 2 + 1, kMaxEntries));
            CM3uReader(builder).Read(lines);
        } else {
            CPlsReader(builder).Read(lines);
        }
    }
    // The stop is checked before the XSPF outcome, so a stopped read always reports kStoppedText.
    if (readProgress.WasStopped()) {
        return Fail(result, CReadProgress::kStoppedText);
    }
    // Fail returns false, so the result is true only for a playlist.
    return bPlaylist || Fail(result, kNotAPlaylistText);
}

CMyString CPlaylistReader::TitleFromAddress(const CMyString& strAddress)
{
    return CAddressResolver::Title(AsView(strAddress));
}

CMyString CPlaylistReader::Resolve(const CMyString& strEntry, const CMyString& strBase)
{
    return CAddressResolver::Resolve(AsView(strEntry), strBase);
}
