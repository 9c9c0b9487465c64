/*
 * Turns the records below one folder into playlist entries by a single forward scan. A folder's
 * descendants directly follow it in the record array, so Collect walks from the folder until the
 * first record not below it. It skips folder records and hands each station, with its group path,
 * to the sink. AppendEntries runs Collect twice: first to sum each entry's MaxEntryBytes, then to
 * write, so the output is reserved only once.
 */
#include "catalogue/FolderEntries.h"

#include "catalogue/CatalogItem.h"
#include "platform/MemoryHint.h"

#include <string_view>
#include <vector>

namespace {

const CCatalogItem* RecordAt(const CArrayPtr& records, uint32_t nIndex)
{
    return static_cast<const CCatalogItem*>(records.GetAt(nIndex));
}

bool IsBelow(const CCatalogItem* pRecord, const CCatalogItem* pFolder)
{
    // Only ancestors are compared, never the record itself, so a folder does not count as below
    // itself.
    for (const CCatalogItem* pParent = pRecord->m_pParent; pParent != nullptr; pParent = pParent->m_pParent) {
        if (pParent == pFolder) {
            return true;
        }
    }
    return false;
}

std::string_view ViewOf(const CMyString& strText)
{
    return std::string_view(strText.GetText(), strText.GetLength());
}

// The captions of the folders from below pTop down to pFolder, joined with "/".
std::string GroupOf(const CCatalogItem* pFolder, const CCatalogItem* pTop)
{
    std::vector<const CMyString*> levels;
    // Stops at pTop, so the top folder's own caption is not part of the group. Example: top A
    // holds B, B holds C, and the station sits in C. The loop collects C then B, and the reversed
    // join gives "B/C". A station directly in A gets an empty group.
    for (; pFolder != nullptr && pFolder != pTop; pFolder = pFolder->m_pParent) {
        levels.push_back(&pFolder->m_strCaption);
    }
    std::string strGroup;
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
        if (!strGroup.empty()) {
            strGroup += '/';
        }
        strGroup += ViewOf(**it);
    }
    return strGroup;
}

CPlaylistWriter::EntryView EntryOf(const CCatalogItem& station, std::string_view group)
{
    return {ViewOf(station.m_strCaption), ViewOf(station.m_strAddress), ViewOf(station.m_strIconAddress),
            group, station.m_nWeb};
}

} // namespace

uint64_t CFolderEntries::Collect(const CArrayPtr& records, uint32_t nFolder, const Sink& sink)
{
    if (nFolder >= records.GetCount()) {
        return 0;
    }
    const CCatalogItem* pTop = RecordAt(records, nFolder);
    if (!pTop->IsFolder()) {
        // Given a station index, the station itself is the only entry, with no group.
        sink(EntryOf(*pTop, {}));
        return 1;
    }
    uint64_t nCount = 0;
    // Stations of one folder come together: its group is made once.
    const CCatalogItem* pLastFolder = pTop;
    std::string strGroup;
    for (uint32_t i = nFolder + 1; i < records.GetCount(); ++i) {
        const CCatalogItem* pRecord = RecordAt(records, i);
        // The first record outside the folder ends the scan, because records lie in tree order and
        // nothing after it can belong to the folder.
        if (!IsBelow(pRecord, pTop)) {
            break;
        }
        if (pRecord->IsFolder()) {
            continue;
        }
        // The group is rebuilt only when the parent changes. A station that follows a subfolder's
        // stations returns to its own parent, which then differs from pLastFolder and triggers a
        // rebuild.
        if (pRecord->m_pParent != pLastFolder) {
            pLastFolder = pRecord->m_pParent;
            strGroup = GroupOf(pLastFolder, pTop);
        }
        sink(EntryOf(*pRecord, strGroup));
        ++nCount;
    }
    return nCount;
}

std::string CFolderEntries::WriteM3u(const CArrayPtr& records, uint32_t nFolder)
{
    std::string strText = "#EXTM3U\n";
    AppendEntries(records, nFolder, strText);
    return strText;
}

// Measured first, so that tens of MB are not copied each time the text doubles.
void CFolderEntries::AppendEntries(const CArrayPtr& records, uint32_t nFolder, std::string& strOut)
{
    size_t uBytes = strOut.size();
    Collect(records, nFolder, [&uBytes](const CPlaylistWriter::EntryView& entry) {
        uBytes += CPlaylistWriter::MaxEntryBytes(entry);
    });
    // Reserves the existing text plus the first pass's total, so the second pass appends into room
    // already there.
    strOut.reserve(uBytes);
    CMemoryHint::PreferLargePages(strOut.data() + strOut.size(), strOut.capacity() - strOut.size());
    Collect(records, nFolder, [&strOut](const CPlaylistWriter::EntryView& entry) {
        CPlaylistWriter::AppendEntry(entry, strOut);
    });
}
