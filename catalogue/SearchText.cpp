/*
 * Packs each record's search name into one text, a line per record, with a table of where each
 * line starts, and runs wrapped substring searches over it. Build fills the text and the table
 * together and records the catalogue version. IsFor lets the caller tell whether the packed text
 * still matches the catalogue. FindMatch splits a wrapped search into two FindIn passes over
 * ranges of lines.
 */
#include "catalogue/SearchText.h"

#include "catalogue/CatalogItem.h"

#include <algorithm>
#include <cstring>

void CSearchText::Build(const CArrayPtr& records, uint64_t uVersion)
{
    m_strText.clear();
    m_starts.clear();
    // One start per record plus a closing entry, which FindIn reads as m_starts[nEnd] when nEnd is
    // the record count.
    m_starts.reserve(records.GetCount() + 1);
    for (uint32_t i = 0; i < records.GetCount(); ++i) {
        m_starts.push_back(static_cast<uint32_t>(m_strText.size()));
        if (const auto* pRecord = static_cast<const CCatalogItem*>(records.GetAt(i))) {
            m_strText.append(pRecord->m_strSearchName.GetText(), pRecord->m_strSearchName.GetLength());
        }
        // The line end follows every record, a null one too, so line i is always record i.
        m_strText += '\n';
    }
    m_starts.push_back(static_cast<uint32_t>(m_strText.size()));
    m_uVersion = uVersion;
}

bool CSearchText::IsFor(uint64_t uVersion, uint32_t uRecords) const
{
    // The record count is checked as well, so a text built from the same version but a different
    // number of records counts as stale.
    return m_uVersion == uVersion && m_starts.size() == static_cast<size_t>(uRecords) + 1;
}

intptr_t CSearchText::FindMatch(intptr_t nStart, const char* pQuery) const
{
    const auto nCount = static_cast<intptr_t>(m_starts.size()) - 1;
    if (nCount <= 0 || pQuery == nullptr || pQuery[0] == '\0') {
        return -1;
    }
    const intptr_t nFrom = nStart < 0 || nStart >= nCount ? 0 : nStart;
    const intptr_t nFound = FindIn(static_cast<uint32_t>(nFrom + 1), static_cast<uint32_t>(nCount), pQuery);
    return nFound >= 0 ? nFound : FindIn(0, static_cast<uint32_t>(nFrom + 1), pQuery);
}

intptr_t CSearchText::FindIn(uint32_t nFirst, uint32_t nEnd, const char* pQuery) const
{
    const size_t uLength = std::strlen(pQuery);
    const char* pText = m_strText.c_str();
    const uint32_t uEnd = m_starts[nEnd];
    for (uint32_t uFrom = m_starts[nFirst]; uFrom < uEnd;) {
        const char* pFound = std::strstr(pText + uFrom, pQuery);
        // strstr runs to the end of the whole text, so a hit at or past uEnd means there is none
        // inside the range.
        if (pFound == nullptr || static_cast<uint32_t>(pFound - pText) >= uEnd) {
            return -1;
        }
        const auto uAt = static_cast<uint32_t>(pFound - pText);
        // The record whose line holds the match: the last one starting at or before it.
        const auto it = std::upper_bound(m_starts.begin(), m_starts.end(), uAt) - 1;
        // A match that runs on into the next line holds a line end of the query's own.
        if (uAt + uLength < *(it + 1)) {
            return it - m_starts.begin();
        }
        // Resumes one byte past a rejected hit, so a later or overlapping match on the same line
        // is still found.
        uFrom = uAt + 1;
    }
    return -1;
}
