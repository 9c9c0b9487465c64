#include "catalogue/FolderEntries.h"

#include "catalogue/CatalogItem.h"
#include "playlist/PlaylistWriter.h"

#include <vector>

namespace {

const CCatalogItem* RecordAt(const CArrayPtr& records, uint32_t nIndex)
{
    return static_cast<const CCatalogItem*>(records.GetAt(nIndex));
}

bool IsBelow(const CCatalogItem* pRecord, const CCatalogItem* pFolder)
{
    for (const CCatalogItem* pParent = pRecord->m_pParent; pParent != nullptr; pParent = pParent->m_pParent) {
        if (pParent == pFolder) {
            return true;
        }
    }
    return false;
}

// The captions of the folders from below pTop down to pFolder, joined with "/".
CMyString GroupOf(const CCatalogItem* pFolder, const CCatalogItem* pTop)
{
    std::vector<const CMyString*> levels;
    for (; pFolder != nullptr && pFolder != pTop; pFolder = pFolder->m_pParent) {
        levels.push_back(&pFolder->m_strCaption);
    }
    CMyString strGroup;
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
        if (!strGroup.IsEmpty()) {
            strGroup += "/";
        }
        strGroup += **it;
    }
    return strGroup;
}

CPlaylistEntry EntryOf(const CCatalogItem& station, const CMyString& strGroup)
{
    CPlaylistEntry entry;
    entry.strTitle = station.m_strCaption;
    entry.strAddress = station.m_strAddress;
    entry.strLogo = station.m_strIconAddress;
    entry.strGroup = strGroup;
    entry.nWeb = station.m_nWeb;
    return entry;
}

} // namespace

uint64_t CFolderEntries::Collect(const CArrayPtr& records, uint32_t nFolder, const Sink& sink)
{
    if (nFolder >= records.GetCount()) {
        return 0;
    }
    const CCatalogItem* pTop = RecordAt(records, nFolder);
    if (!pTop->IsFolder()) {
        CPlaylistEntry entry = EntryOf(*pTop, CMyString());
        sink(entry);
        return 1;
    }
    uint64_t nCount = 0;
    // Stations of one folder come together: its group is made once.
    const CCatalogItem* pLastFolder = pTop;
    CMyString strGroup;
    for (uint32_t i = nFolder + 1; i < records.GetCount(); ++i) {
        const CCatalogItem* pRecord = RecordAt(records, i);
        if (!IsBelow(pRecord, pTop)) {
            break;
        }
        if (pRecord->IsFolder()) {
            continue;
        }
        if (pRecord->m_pParent != pLastFolder) {
            pLastFolder = pRecord->m_pParent;
            strGroup = GroupOf(pLastFolder, pTop);
        }
        CPlaylistEntry entry = EntryOf(*pRecord, strGroup);
        sink(entry);
        ++nCount;
    }
    return nCount;
}

std::string CFolderEntries::WriteM3u(const CArrayPtr& records, uint32_t nFolder)
{
    std::string strText = "#EXTM3U\n";
    Collect(records, nFolder,
            [&strText](CPlaylistEntry& entry) { CPlaylistWriter::AppendEntry(entry, strText); });
    return strText;
}
