// The packed search names answer every search as the walk over the records
// does: the same record for each start and query, across line ends, past
// records without a name, round past the end and back to the start.
#include "catalogue/SearchText.h"

#include "catalogue/CatalogItem.h"
#include "catalogue/StationSearch.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

TEST(SearchTextTest, AnswersAsTheWalkOverTheRecords)
{
    const char* names[] = {"rock fm", nullptr, "jazz rock", "", "news\nline", "rock", "talk radio", "ck"};
    std::vector<std::unique_ptr<CCatalogItem>> items;
    CArrayPtr records;
    for (const char* pName : names) {
        if (pName == nullptr) {
            records.Add(nullptr);
            continue;
        }
        items.push_back(std::make_unique<CCatalogItem>());
        items.back()->m_strSearchName = pName;
        records.Add(items.back().get());
    }
    CSearchText text;
    text.Build(records, 7);
    EXPECT_TRUE(text.IsFor(7, records.GetCount()));
    EXPECT_FALSE(text.IsFor(8, records.GetCount()));
    EXPECT_FALSE(text.IsFor(7, records.GetCount() + 1));

    // Queries that would match across two names packed side by side must not.
    const char* queries[] = {"rock", "ck",         "fm\njazz", "m\nj", "news\nline", "line\nrock", "\n",
                             "k",    "talk radio", "o",        "zz",   "rock fm",    "no such",    "k\nck"};
    for (const char* pQuery : queries) {
        for (intptr_t nStart = -1; nStart <= static_cast<intptr_t>(records.GetCount()); ++nStart) {
            EXPECT_EQ(text.FindMatch(nStart, pQuery), CStationSearch::FindMatch(records, nStart, pQuery))
                << "query \"" << pQuery << "\" from " << nStart;
        }
    }
    CSearchText empty;
    CArrayPtr none;
    empty.Build(none, 1);
    EXPECT_EQ(empty.FindMatch(0, "rock"), -1);
}

} // namespace
