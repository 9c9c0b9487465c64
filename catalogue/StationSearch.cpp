/*
 * Linear walks over the record array; a null record is neither a station nor a match. Next and
 * Previous stop at the ends, while FindMatch goes round once.
 */
#include "catalogue/StationSearch.h"

#include "catalogue/CatalogItem.h"

namespace {

const CCatalogItem* RecordAt(const CArrayPtr& records, intptr_t nIndex)
{
    return static_cast<const CCatalogItem*>(records.GetAt(static_cast<uint32_t>(nIndex)));
}

bool IsStation(const CArrayPtr& records, intptr_t nIndex)
{
    const CCatalogItem* pRecord = RecordAt(records, nIndex);
    return pRecord != nullptr && pRecord->m_nKind == CCatalogItem::kStation;
}

} // namespace

intptr_t CStationSearch::FindNextStation(const CArrayPtr& records, intptr_t nStart)
{
    const intptr_t nCount = records.GetCount();
    // A negative start begins at record 0, so -1 finds the first station.
    for (intptr_t i = nStart < 0 ? 0 : nStart + 1; i < nCount; ++i) {
        if (IsStation(records, i)) {
            return i;
        }
    }
    return -1;
}

intptr_t CStationSearch::FindPreviousStation(const CArrayPtr& records, intptr_t nStart)
{
    const intptr_t nCount = records.GetCount();
    // A start past the end is clamped, so the walk begins at the last record. A start of 0 or less
    // finds nothing.
    for (intptr_t i = (nStart > nCount ? nCount : nStart) - 1; i >= 0; --i) {
        if (IsStation(records, i)) {
            return i;
        }
    }
    return -1;
}

intptr_t CStationSearch::FindMatch(const CArrayPtr& records, intptr_t nStart, const char* pQuery)
{
    const intptr_t nCount = records.GetCount();
    if (nCount == 0) {
        return -1;
    }
    const intptr_t nFrom = nStart < 0 || nStart >= nCount ? 0 : nStart;
    // With no query, any non-null record matches, so the next non-null record is returned.
    const bool bAny = pQuery == nullptr || pQuery[0] == '\0';
    for (intptr_t nStep = 1; nStep <= nCount; ++nStep) {
        // With 4 records and nStart 2, this visits 3, 0, 1 and then 2.
        const intptr_t i = (nFrom + nStep) % nCount;
        const CCatalogItem* pRecord = RecordAt(records, i);
        if (pRecord != nullptr && (bAny || pRecord->m_strSearchName.Find(pQuery) >= 0)) {
            return i;
        }
    }
    return -1;
}
