/*
 * Parses PLS text into numbered slots keyed by the N of FileN and TitleN, then gives the builder
 * one station per slot that has a file. Read passes each line to ReadLine. ReadLine tracks whether
 * the current section is "[playlist]" and sends key and value pairs to ReadKey. AddStations runs
 * only after the whole input is read, because a TitleN may come before or after its FileN. Binary
 * lines and slots without a file each count as one skipped entry.
 */
#include "playlist/PlsReader.h"

#include "playlist/PlaylistText.h"

namespace {

// Longer numbers do not fit the index; such keys are no entry's.
constexpr size_t kMaxIndexDigits = 9;

} // namespace

CPlsReader::CPlsReader(CPlaylistBuilder& builder) : m_builder(builder) {}

bool CPlsReader::Read(CPlaylistLines& lines)
{
    CPlaylistLines::Line line;
    while (lines.Next(line)) {
        ReadLine(line);
    }
    // A stopped read adds no station, not even from the slots already filled.
    if (lines.WasStopped()) {
        return false;
    }
    AddStations();
    return true;
}

void CPlsReader::ReadLine(const CPlaylistLines::Line& line)
{
    if (line.bBinary) {
        m_builder.Skip();
        return;
    }
    const std::string_view text = CPlaylistText::Trim(line.text);
    if (text.empty() || text[0] == ';' || text[0] == '#') {
        return;
    }
    // A header turns key reading on when its name is "playlist" in any case, and off for any other
    // name until the next header. A header without "]" takes the rest of the line as its name.
    if (text[0] == '[') {
        const size_t uClose = text.find(']');
        const std::string_view section =
            text.substr(1, uClose == std::string_view::npos ? text.npos : uClose - 1);
        m_bInPlaylist = CPlaylistText::EqualsNoCase(CPlaylistText::Trim(section), "playlist");
        return;
    }
    const size_t uEquals = text.find('=');
    if (m_bInPlaylist && uEquals != std::string_view::npos) {
        ReadKey(CPlaylistText::Trim(text.substr(0, uEquals)), CPlaylistText::Trim(text.substr(uEquals + 1)),
                line.bCut);
    }
}

void CPlsReader::ReadKey(std::string_view key, std::string_view value, bool bCut)
{
    uint32_t uIndex = 0;
    if (ReadIndex(key, "file", uIndex)) {
        // operator[] makes the slot on first use, and a repeated FileN replaces the earlier
        // address.
        Slot& slot = m_slots[uIndex];
        slot.strFile.assign(value);
        slot.bFile = true;
        slot.bFileCut = bCut;
    } else if (ReadIndex(key, "title", uIndex)) {
        // A title also creates a slot, so a TitleN with no FileN is later counted as a skipped
        // entry.
        m_slots[uIndex].strTitle.assign(value);
    }
}

bool CPlsReader::ReadIndex(std::string_view key, std::string_view prefix, uint32_t& uIndex)
{
    if (!CPlaylistText::StartsWithNoCase(key, prefix)) {
        return false;
    }
    const std::string_view digits = key.substr(prefix.size());
    // Nine digits reach at most 999,999,999, which fits in uint32_t, so the loop below cannot
    // overflow. Leading zeros are allowed, so "File01" and "File1" share slot 1.
    if (digits.empty() || digits.size() > kMaxIndexDigits) {
        return false;
    }
    uIndex = 0;
    for (const char chDigit : digits) {
        if (chDigit < '0' || chDigit > '9') {
            return false;
        }
        uIndex = uIndex * 10 + static_cast<uint32_t>(chDigit - '0');
    }
    return true;
}

void CPlsReader::AddStations()
{
    // The std::map walks the indexes in numeric order, so File2 comes before File10.
    for (const auto& [uIndex, slot] : m_slots) {
        if (!slot.bFile) {
            // A title without a file.
            m_builder.Skip();
            continue;
        }
        CPlaylistBuilder::Station station;
        // The views point into the slot's strings, which outlive the Add call.
        station.svTitle = slot.strTitle;
        station.svAddress = slot.strFile;
        station.bAddressCut = slot.bFileCut;
        m_builder.Add(station);
    }
}
