// Which files an update may write: the fixed lists under their own kinds, and
// categories that an index names, written under the names the program reads.
#include "net/ListNameGate.h"

#include "catalogue/Catalogue.h"
#include "search/SearchSettings.h"
#include "settings/ServerList.h"
#include "settings/WorkingFolder.h"
#include "support/ListFiles.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The names the gate writes are those the program reads: a list written under
// any other name would never be loaded.
TEST(ListNameGateTest, TheFixedListsAreTheFilesTheProgramReads)
{
    EXPECT_STREQ(CListNameGate::kIndexFile, CCatalogue::kIndexFile);
    EXPECT_STREQ(CListNameGate::kSearchFile, kSearchSettingsFile);
    const CListNameGate gate;
    EXPECT_STREQ(gate.Admit("SEARCH_SETTINGS", kSearchSettingsFile).GetText(), kSearchSettingsFile);
    EXPECT_STREQ(gate.Admit("MOVIES_SETTINGS", CCatalogue::kIndexFile).GetText(), CCatalogue::kIndexFile);
    EXPECT_STREQ(gate.Admit("SERVERS", kServerSettingsFile).GetText(), kServerSettingsFile);
}

TEST(ListNameGateTest, OnlyListsOfTheirKindOrNamedByAnIndexAreAdmitted)
{
    CTestHome home;
    const std::filesystem::path index = CFileHandler::ToSystemPath(GetResFolder()) / "Index.txt";
    WriteScrambledFile(index, "<MOVIES_SETTINGS><MOVIES>"
                              "<CATEGORY><NAME>Radio</NAME><FILE_NAME>Radio.txt</FILE_NAME></CATEGORY>"
                              "<CATEGORY><NAME>Page</NAME><FILE_NAME>page.html</FILE_NAME></CATEGORY>"
                              "<CATEGORY><NAME>Own</NAME><FILE_NAME>UpdateSettings.txt</FILE_NAME></CATEGORY>"
                              "<CATEGORY><NAME>Path</NAME><FILE_NAME>../Up.txt</FILE_NAME></CATEGORY>"
                              "</MOVIES><CATEGORY><FILE_NAME>Outside.txt</FILE_NAME></CATEGORY>"
                              "</MOVIES_SETTINGS>");
    CListNameGate gate;
    ASSERT_TRUE(gate.AddIndex(index.c_str()));
    EXPECT_FALSE(gate.AddIndex("missing.txt"));
    struct Case
    {
        const char* pKind;
        const char* pName;
        const char* pWritten; // empty: refused
    };
    const Case cases[] = {
        {"CATEGORY", "Radio.txt", "Radio.txt"},
        {"category", "RADIO.TXT", "Radio.txt"}, // written as the index spells it
        {"CATEGORY", "News.txt", ""},           // no index names it
        {"CATEGORY", "Outside.txt", ""},        // named outside MOVIES
        {"CATEGORY", "page.html", ""},
        {"CATEGORY", "UpdateSettings.txt", ""},
        {"CATEGORY", "SearchSettings.txt", ""},
        {"CATEGORY", "../Up.txt", ""},
        {"CATEGORY", "Update.exe", ""},
        {"CATEGORY", "", ""},
        {"SEARCH_SETTINGS", "searchsettings.TXT", "SearchSettings.txt"},
        {"SEARCH_SETTINGS", "Radio.txt", ""},
        {"MOVIES_SETTINGS", "SearchSettings.txt", ""},
        {"SERVERS", "ServerSettings.txt.exe", ""},
        {"EXE_UPDATE", "Radio.txt", ""},
        {"OTHER", "Radio.txt", ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(gate.Admit(c.pKind, c.pName).GetText(), c.pWritten) << c.pKind << " " << c.pName;
    }
    EXPECT_TRUE(CListNameGate::MayBeCategory("News.txt"));
    for (const char* pName : {"news.html", "ServerSettings.txt", "InstallSettings.txt", "a/b.txt", ".txt"})
        EXPECT_FALSE(CListNameGate::MayBeCategory(pName)) << pName;
}

} // namespace
