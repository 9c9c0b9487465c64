/*
 * Tests Settings().LoadServerList and FindAnsweringServer. The list comes from the working
 * res/ServerSettings.txt when that file exists, otherwise from the program's shipped copy. URL
 * elements in any case are kept in order, empty ones are dropped, and the last VERSION read is
 * stored. FindAnsweringServer walks that list and returns the first server that accepts a
 * connection, without requesting the named file.
 */
#include "settings/ServerList.h"

#include "settings/Settings.h"
#include "support/ListFiles.h"
#include "support/LocalHttpServer.h"
#include "support/TestHome.h"
#include "util/ArrayString.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ServerListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_program = m_home.Root() / "program";
        fs::create_directories(m_program / "res");
        // The install path must be set before any load so the shipped copy can be found.
        Settings().SetInstallPath(m_program.c_str());
    }

    fs::path WorkingCopy() const { return m_home.Data() / "Kestova" / "res" / "ServerSettings.txt"; }
    fs::path ShippedCopy() const { return m_program / "res" / "ServerSettings.txt"; }

    // The loaded list is copied into a vector so whole lists can be compared in one check.
    static std::vector<std::string> Load()
    {
        CArrayString servers;
        Settings().LoadServerList(servers);
        std::vector<std::string> list;
        for (uint32_t i = 0; i < servers.GetCount(); ++i) {
            list.push_back(servers.GetAt(i).GetText());
        }
        return list;
    }

    CTestHome m_home;
    fs::path m_program;
};

TEST_F(ServerListTest, ReadsUrlsInOrderAndStoresTheVersion)
{
    // Element names match in any case. The empty URL is dropped and OTHER is ignored.
    WriteScrambledFile(WorkingCopy(), "<SERVERS><VERSION>3</VERSION><URL>a/</URL><URL></URL><url>b/</url>"
                                      "<OTHER>x/</OTHER><Version>4.1</Version></SERVERS>");
    EXPECT_EQ(Load(), (std::vector<std::string>{"a/", "b/"}));
    EXPECT_STREQ(Settings().GetServerSettings().GetText(), "4.1") << "the last VERSION read stays";
}

TEST_F(ServerListTest, WhichCopyIsRead)
{
    WriteScrambledFile(ShippedCopy(), "<S><URL>shipped/</URL></S>");
    EXPECT_EQ(Load(), (std::vector<std::string>{"shipped/"})) << "no working copy: the shipped one";

    // This working copy has no closing tag. A working copy that exists is used even when it fails
    // to parse; the loader does not fall back to the shipped one.
    WriteScrambledFile(WorkingCopy(), "<S><URL>working/</URL>");
    EXPECT_TRUE(Load().empty()) << "a working copy that does not parse gives no servers";

    WriteScrambledFile(WorkingCopy(), "<S><URL>working/</URL></S>");
    EXPECT_EQ(Load(), (std::vector<std::string>{"working/"}));
}

TEST_F(ServerListTest, FindAnsweringServerTakesTheFirstThatAnswers)
{
    EXPECT_TRUE(FindAnsweringServer("UpdateSettings.txt").IsEmpty()) << "no list at all";

    LocalHttpServer first;
    LocalHttpServer second;
    ASSERT_GT(first.Start(), 0);
    ASSERT_GT(second.Start(), 0);
    // ClosedPort gives a port nothing listens on, so the first server refuses the connection.
    const std::string strRefused = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/";
    WriteScrambledFile(WorkingCopy(), "<S><URL>" + strRefused + "</URL><URL>" + second.Url("/") +
                                          "</URL><URL>" + first.Url("/") + "</URL></S>");
    // second is listed before first, so the list order, not the start order, decides which server
    // is returned.
    EXPECT_EQ(std::string(FindAnsweringServer("UpdateSettings.txt").GetText()), second.Url("/"));
    EXPECT_EQ(second.RequestCount("/UpdateSettings.txt"), 0) << "the probe only connects";

    // A stopped server refuses, so the next listed one answers. With both stopped, the result is
    // empty.
    second.Stop();
    EXPECT_EQ(std::string(FindAnsweringServer("UpdateSettings.txt").GetText()), first.Url("/"));
    first.Stop();
    EXPECT_TRUE(FindAnsweringServer("UpdateSettings.txt").IsEmpty());
}

} // namespace
