// CSearchText: the search names of all the catalogue's records packed into one
// text, a line each, so that a search runs through one block of memory with
// the C library's string search instead of visiting every record. With
// 200,000 stations of the user's own the records no longer fit the
// processor's cache, and a walk over them is memory-bound. The catalogue
// builds it again whenever its records or their names have changed.
#pragma once

#include "util/ArrayString.h"

#include <cstdint>
#include <string>
#include <vector>

class CSearchText
{
public:
    // Packs the records' search names (a null record packs as an empty line)
    // and notes which state of the catalogue they are.
    void Build(const CArrayPtr& records, uint64_t uVersion);
    // True when built from the catalogue in this state.
    bool IsFor(uint64_t uVersion, uint32_t uRecords) const;
    // As CStationSearch::FindMatch with a query that is not empty: the first
    // record after nStart, going round to nStart itself, whose search name
    // holds the query; -1 for none.
    intptr_t FindMatch(intptr_t nStart, const char* pQuery) const;

private:
    // The first record from nFirst on whose own line holds the query, found
    // before the text reaches the record nEnd; -1 for none.
    intptr_t FindIn(uint32_t nFirst, uint32_t nEnd, const char* pQuery) const;

    std::string m_strText;
    // Where each record's line starts, and one past the last line's end.
    std::vector<uint32_t> m_starts;
    uint64_t m_uVersion = UINT64_MAX;
};
