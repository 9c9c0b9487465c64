/*
 * Tests CUpdateCheck: CompareManifest reads an UPDATE manifest, compares each entry's VERSION with
 * the installed value for its kind kept in Settings, sets kListsNewer or kProgramNewer in the
 * flags and returns whether anything is newer. GetManifest fetches the manifest from the first URL
 * in ServerSettings.txt that answers, and CheckForUpdates fetches and compares in one call. Each
 * fixture gets its own settings store and data folder from CTestHome, and local servers stand in
 * for the update hosts, including servers that send without end.
 */
#include "net/UpdateCheck.h"

#include "settings/Settings.h"
#include "support/EndlessBodies.h"
#include "support/ListFiles.h"
#include "support/LocalHttpServer.h"
#include "support/TestHome.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>

namespace {

// One manifest entry: <NAME><VERSION>v</VERSION><NAME>n</NAME></NAME>.
std::string Entry(const std::string& strElement, const std::string& strVersion,
                  const std::string& strName = "")
{
    // NAME is optional so that tests can build the entries that lack it.
    std::string strEntry = "<" + strElement + "><VERSION>" + strVersion + "</VERSION>";
    if (!strName.empty()) {
        strEntry += "<NAME>" + strName + "</NAME>";
    }
    return strEntry + "</" + strElement + ">";
}

// Wraps the entries in the UPDATE root that CompareManifest needs.
bool Compare(const std::string& strEntries, int& nFlags, CMyString& strName)
{
    return CUpdateCheck::CompareManifest(("<UPDATE>" + strEntries + "</UPDATE>").c_str(), nFlags, strName);
}

class UpdateCheckTest : public testing::Test
{
protected:
    CTestHome m_home;
    Settings m_settings;
};

TEST_F(UpdateCheckTest, NewerThanRule)
{
    struct Case
    {
        const char* pInstalled; // null: the value is missing
        const char* pServer;
        bool bNewer;
    };
    const Case cases[] = {
        {nullptr, "1.0", true}, {"", "1.0", true},           {"1.0", "1.0", false}, {"1.0", "1.0.0.1", true},
        {"3", "1.0", true},     {"1.0", "9", false},         {nullptr, "9", true},  {"2.0", "1.9", false},
        {"1.9", "1.10", true},  {"1.2.3", "1.2.3.0", false},
    };
    for (const Case& c : cases) {
        // A fresh home per case keeps the previous case's stored value from leaking in.
        CTestHome home; // a fresh store for each case
        Settings settings;
        if (c.pInstalled != nullptr) {
            settings.SetMoviesSettings(c.pInstalled);
        }
        // Starting at -1 shows that the comparison writes the flags even when nothing is newer.
        int nFlags = -1;
        CMyString strName;
        EXPECT_EQ(Compare(Entry("MOVIES_SETTINGS", c.pServer, "MoviesSettings.txt"), nFlags, strName),
                  c.bNewer)
            << (c.pInstalled ? c.pInstalled : "(missing)") << " vs " << c.pServer;
        EXPECT_EQ(nFlags, c.bNewer ? CUpdateCheck::kListsNewer : 0);
    }
}

TEST_F(UpdateCheckTest, EachKindComparesWithItsOwnValue)
{
    m_settings.SetSearchSettings("1.0");
    m_settings.SetMoviesSettings("1.0");
    m_settings.SetServerSettings("1.0");
    m_settings.SetListVersion("Radio.txt", "1.0");
    m_settings.SetVersion("2.0.2.1");
    // Element names match in any case (movies_settings, Servers), and EXE_UPDATE compares against
    // the program version set above.
    const std::string strCurrent = Entry("SEARCH_SETTINGS", "1.0", "SearchSettings.txt") +
                                   Entry("movies_settings", "1.0", "MoviesSettings.txt") +
                                   Entry("Servers", "1.0", "ServerSettings.txt") +
                                   Entry("CATEGORY", "1.0", "Radio.txt") +
                                   Entry("EXE_UPDATE", "2.0.2.1", "get it");
    int nFlags = -1;
    CMyString strName;
    EXPECT_FALSE(Compare(strCurrent, nFlags, strName)) << "everything current";
    EXPECT_EQ(nFlags, 0);

    struct Case
    {
        std::string strEntry;
        bool bNewer;
        int nFlags;
    };
    // Each case is added to the all-current manifest, so only the new entry can change the
    // outcome.
    const Case cases[] = {
        {Entry("SEARCH_SETTINGS", "1.1"), true, CUpdateCheck::kListsNewer},
        {Entry("SERVERS", "1.1"), true, CUpdateCheck::kListsNewer},
        {Entry("CATEGORY", "1.1", "Radio.txt"), true, CUpdateCheck::kListsNewer},
        {Entry("CATEGORY", "1.0", "New.txt"), true,
         CUpdateCheck::kListsNewer},                     // a category new on the server
        {Entry("CATEGORY", "9.0"), false, 0},            // without NAME: skipped
        {"<SERVERS><NAME>x</NAME></SERVERS>", false, 0}, // without VERSION: skipped
        {Entry("EXE_UPDATE", "2.0.3.0", "http://example.org/new"), true, CUpdateCheck::kProgramNewer},
        {Entry("EXE_UPDATE", "2.0.3.0"), false, 0}, // without NAME: ignored
        {Entry("OTHER", "9.0", "x"), false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Compare(strCurrent + c.strEntry, nFlags, strName), c.bNewer) << c.strEntry;
        EXPECT_EQ(nFlags, c.nFlags) << c.strEntry;
    }
    // The name stays the link from the newer program entry; the later calls that find nothing do
    // not change it.
    EXPECT_STREQ(strName.GetText(), "http://example.org/new");
}

TEST_F(UpdateCheckTest, ManifestWithoutRootIsNoUpdate)
{
    int nFlags = -1;
    CMyString strName;
    // An empty text and an unclosed root are both no update, with flags cleared.
    EXPECT_FALSE(CUpdateCheck::CompareManifest("", nFlags, strName));
    EXPECT_FALSE(CUpdateCheck::CompareManifest("<UPDATE>", nFlags, strName));
    EXPECT_EQ(nFlags, 0);
}

TEST_F(UpdateCheckTest, FetchesTheManifestFromTheFirstAnsweringServer)
{
    LocalHttpServer server;
    server.Serve("/UpdateSettings.txt",
                 "<UPDATE>" + Entry("EXE_UPDATE", "3.0", "http://example.org/new") + "</UPDATE>");
    ASSERT_GT(server.Start(), 0);
    // Port 1 on loopback refuses the connection, so the manifest must come from the second URL.
    WriteScrambledFile(m_home.Data() / "Kestova" / "res" / "ServerSettings.txt",
                       "<SERVERS><VERSION>1.0</VERSION><URL>http://127.0.0.1:1/</URL><URL>" +
                           server.Url("/") + "</URL></SERVERS>");
    m_settings.SetVersion("2.0.2.1");

    CMyString strManifest;
    CMyString strServer;
    ASSERT_TRUE(CUpdateCheck::GetManifest(strManifest, strServer));
    EXPECT_EQ(std::string(strServer.GetText()), server.Url("/"));

    int nFlags = 0;
    CMyString strName;
    EXPECT_TRUE(CUpdateCheck::CheckForUpdates(nFlags, strName));
    EXPECT_EQ(nFlags, CUpdateCheck::kProgramNewer);
    EXPECT_STREQ(strName.GetText(), "http://example.org/new");
    // Two requests: one from GetManifest and one because CheckForUpdates fetches again by itself.
    EXPECT_EQ(server.RequestCount("/UpdateSettings.txt"), 2);
}

TEST_F(UpdateCheckTest, NoServerNoUpdate)
{
    int nFlags = -1;
    CMyString strName;
    // With no server list, the check fails and still clears the flags.
    EXPECT_FALSE(CUpdateCheck::CheckForUpdates(nFlags, strName));
    EXPECT_EQ(nFlags, 0);

    LocalHttpServer server;
    server.Serve("/UpdateSettings.txt", "");
    ASSERT_GT(server.Start(), 0);
    // Only the URL elements are used here; the root is named S.
    WriteScrambledFile(m_home.Data() / "Kestova" / "res" / "ServerSettings.txt",
                       "<S><URL>" + server.Url("/") + "</URL></S>");
    CMyString strManifest;
    CMyString strServer;
    EXPECT_FALSE(CUpdateCheck::GetManifest(strManifest, strServer)) << "an empty reply is no manifest";
}

// A manifest is a few lines: one past its cap (1 MiB) is no manifest, whether
// it never ends or announces its length, and the check holds no more of it
// than the cap. Without the cap the check read for its whole four seconds,
// gigabytes from a fast server.
TEST_F(UpdateCheckTest, AManifestPastItsCapIsNoManifest)
{
    for (const bool bAnnounce : {false, true}) {
        LocalHttpServer server;
        CEndlessBodies endless(server);
        endless.Add("/UpdateSettings.txt", bAnnounce, 256 * 1024 * 1024);
        ASSERT_GT(server.Start(), 0);
        WriteScrambledFile(m_home.Data() / "Kestova" / "res" / "ServerSettings.txt",
                           "<S><URL>" + server.Url("/") + "</URL></S>");
        // ru_maxrss is in KiB on Linux, so the limit below is 16 MiB of growth.
        rusage before{};
        getrusage(RUSAGE_SELF, &before);
        const auto start = std::chrono::steady_clock::now();
        CMyString strManifest;
        CMyString strServer;
        EXPECT_FALSE(CUpdateCheck::GetManifest(strManifest, strServer)) << bAnnounce;
        // Well under the check's four seconds, so reading stopped at the cap.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << bAnnounce;
        rusage after{};
        getrusage(RUSAGE_SELF, &after);
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 16 * 1024) << bAnnounce << ": KiB held";
        // The server sent less than 16 MiB of its 256 MiB, so the client stopped reading early.
        EXPECT_LT(endless.Sent("/UpdateSettings.txt"), 16u * 1024 * 1024) << bAnnounce;
    }
}

} // namespace
