/*
 * Parses M3U lines one at a time and hands each address to a CPlaylistBuilder, together with what
 * the latest "#EXTINF" and "#EXTGRP" lines said about it. A pending "#EXTINF" waits in m_info
 * until an address uses it. If a new "#EXTINF" or the end of input comes first, it is dropped and
 * the builder counts it as skipped. ReadAttributes, ReadValue and FindClosingQuote share one
 * position in the line as they walk it.
 */
#include "playlist/M3uReader.h"

#include "playlist/PlaylistText.h"

namespace {

constexpr std::string_view kInfoTag = "#EXTINF";
constexpr std::string_view kGroupTag = "#EXTGRP:";

bool IsNameByte(char chByte)
{
    return (chByte >= 'a' && chByte <= 'z') || (chByte >= 'A' && chByte <= 'Z') ||
           (chByte >= '0' && chByte <= '9') || chByte == '-' || chByte == '_' || chByte == '.' ||
           chByte == ':';
}

bool IsDurationByte(char chByte)
{
    return (chByte >= '0' && chByte <= '9') || chByte == '-' || chByte == '+' || chByte == '.';
}

size_t SkipSpaces(std::string_view text, size_t uPos)
{
    while (uPos < text.size() && CPlaylistText::IsSpace(text[uPos])) {
        ++uPos;
    }
    return uPos;
}

} // namespace

CM3uReader::CM3uReader(CPlaylistBuilder& builder) : m_builder(builder) {}

bool CM3uReader::Read(CPlaylistLines& lines)
{
    CPlaylistLines::Line line;
    while (lines.Next(line)) {
        ReadLine(line);
    }
    // A pending "#EXTINF" with no address after it is counted only when the input ran to its end.
    if (!lines.WasStopped()) {
        DropInfo();
    }
    return !lines.WasStopped();
}

void CM3uReader::ReadLine(const CPlaylistLines::Line& line)
{
    // A binary line is counted as skipped and leaves any pending "#EXTINF" in place.
    if (line.bBinary) {
        m_builder.Skip();
        return;
    }
    const std::string_view text = CPlaylistText::Trim(line.text);
    if (text.empty()) {
        return;
    }
    if (text[0] != '#') {
        ReadAddress(line);
    } else if (CPlaylistText::StartsWithNoCase(text, kInfoTag)) {
        // A second "#EXTINF" before any address makes the first one count as skipped.
        DropInfo();
        ReadInfo(text.substr(kInfoTag.size()));
    } else if (CPlaylistText::StartsWithNoCase(text, kGroupTag)) {
        // A later "#EXTGRP" replaces an earlier one; it also applies to an address that has no
        // "#EXTINF".
        m_strGroupLine.assign(CPlaylistText::Trim(text.substr(kGroupTag.size())));
    }
}

void CM3uReader::ReadInfo(std::string_view text)
{
    // Cleared in place: the buffers keep their room from one entry to the next.
    m_info.strName.clear();
    m_info.strLogo.clear();
    m_info.strGroup.clear();
    m_info.bWeb = false;
    m_info.bSeen = true;
    // For ":-1 tvg-logo="a.png",Radio One" this skips the ":", any spaces and the "-1", reads the
    // attribute and stops after the comma, so the title is "Radio One". When there is no comma,
    // the title is empty.
    size_t uPos = text.empty() || text[0] != ':' ? 0 : 1;
    uPos = SkipSpaces(text, uPos);
    while (uPos < text.size() && IsDurationByte(text[uPos])) {
        ++uPos;
    }
    ReadAttributes(text, uPos);
    m_info.strTitle.assign(uPos < text.size() ? text.substr(uPos) : std::string_view());
}

void CM3uReader::ReadAttributes(std::string_view text, size_t& uPos)
{
    while ((uPos = SkipSpaces(text, uPos)) < text.size()) {
        if (text[uPos] == ',') {
            ++uPos;
            return;
        }
        const size_t uName = uPos;
        while (uPos < text.size() && !CPlaylistText::IsSpace(text[uPos]) && text[uPos] != '=' &&
               text[uPos] != ',' && text[uPos] != '"') {
            ++uPos;
        }
        const std::string_view name = text.substr(uName, uPos - uName);
        if (uPos >= text.size()) {
            break;
        }
        // A name followed by a space or a comma is a bare word and is dropped; an "=" with no name
        // before it is passed over.
        if (text[uPos] == '=' && !name.empty()) {
            ++uPos;
            SetAttribute(name, ReadValue(text, uPos));
        } else if (text[uPos] == '"') {
            // Stray text in quotes: passed over as a whole, commas and all.
            ReadValue(text, uPos);
        } else if (text[uPos] == '=') {
            ++uPos;
        }
    }
}

std::string_view CM3uReader::ReadValue(std::string_view text, size_t& uPos)
{
    const size_t uStart = uPos;
    if (uPos >= text.size() || text[uPos] != '"') {
        while (uPos < text.size() && !CPlaylistText::IsSpace(text[uPos]) && text[uPos] != ',') {
            ++uPos;
        }
        return text.substr(uStart, uPos - uStart);
    }
    // In tvg-name="Rock "n" Roll",Title the inner quotes are followed by "n" and "Roll", which are
    // neither an attribute nor a comma, so the value is Rock "n" Roll.
    const size_t uClose = FindClosingQuote(text, uStart + 1);
    if (uClose == std::string_view::npos) {
        // Never closed: the value runs to the comma before the title.
        uPos = std::min(text.find(',', uStart), text.size());
        // For tvg-name="abc,Title this gives "abc" and leaves uPos on the comma, so the title
        // still reads as "Title".
        return text.substr(uStart + 1, uPos - uStart - 1);
    }
    uPos = uClose + 1;
    return text.substr(uStart + 1, uClose - uStart - 1);
}

size_t CM3uReader::FindClosingQuote(std::string_view text, size_t uStart)
{
    for (size_t uQuote = text.find('"', uStart); uQuote != std::string_view::npos;
         uQuote = text.find('"', uQuote + 1)) {
        const size_t uAfter = SkipSpaces(text, uQuote + 1);
        if (uAfter >= text.size() || text[uAfter] == ',' || IsAttributeAt(text, uAfter)) {
            return uQuote;
        }
    }
    return std::string_view::npos;
}

bool CM3uReader::IsAttributeAt(std::string_view text, size_t uPos)
{
    const size_t uStart = uPos;
    while (uPos < text.size() && IsNameByte(text[uPos])) {
        ++uPos;
    }
    return uPos > uStart && uPos < text.size() && text[uPos] == '=';
}

void CM3uReader::SetAttribute(std::string_view name, std::string_view value)
{
    if (CPlaylistText::EqualsNoCase(name, "tvg-name")) {
        m_info.strName.assign(value);
    } else if (CPlaylistText::EqualsNoCase(name, "tvg-logo")) {
        m_info.strLogo.assign(value);
    } else if (CPlaylistText::EqualsNoCase(name, "group-title")) {
        m_info.strGroup.assign(value);
    } else if (CPlaylistText::EqualsNoCase(name, "web-page")) {
        // Only the value "1", spaces aside, marks a web page; any other value clears the flag.
        // When an attribute repeats, its last value is kept.
        m_info.bWeb = CPlaylistText::Trim(value) == "1";
    }
}

void CM3uReader::ReadAddress(const CPlaylistLines::Line& line)
{
    CPlaylistBuilder::Station station;
    // The station holds views into line.text and into this reader's own strings; the builder
    // copies them into the entry during Add.
    station.svAddress = line.text;
    station.bAddressCut = line.bCut;
    if (m_info.bSeen) {
        station.svTitle = m_info.strTitle;
        station.svName = m_info.strName;
        station.svLogo = m_info.strLogo;
        station.bWeb = m_info.bWeb;
    }
    // "group-title" first, else the last "#EXTGRP".
    station.svGroup = m_info.bSeen && !m_info.strGroup.empty() ? std::string_view(m_info.strGroup)
                                                               : std::string_view(m_strGroupLine);
    m_builder.Add(station);
    // The info applies to this one address only: the next address gets an empty title and group
    // unless new lines give them.
    m_info.bSeen = false;
    m_strGroupLine.clear();
}

void CM3uReader::DropInfo()
{
    if (m_info.bSeen) {
        m_builder.Skip();
    }
    m_info.bSeen = false;
}
