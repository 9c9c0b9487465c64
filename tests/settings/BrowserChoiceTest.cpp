/*
 * Tests how DetectDefaultBrowser picks a browser program and how OpenInBrowser hands it an
 * address. Before each test, a private bin folder goes first on PATH, BROWSER is cleared, and
 * shell scripts take the place of the browser tools. Detection therefore reads the desktop's
 * answer from a script, and a launch only writes a record file. GetBrowserState reflects the
 * latest detection, so each change to the scripts or to BROWSER is followed by a new
 * DetectDefaultBrowser call. The launched script runs on its own, so tests poll for its record
 * with a 30-second deadline.
 */
#include "settings/BrowserChoice.h"

#include "support/CoreApp.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Stand-ins only: no test ever starts a real browser or asks the real desktop.
class BrowserChoiceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    // The test's bin comes before /usr/bin and /bin, so its scripts win over programs of the same
    // name.
    void SetUp() override
    {
        ::setenv("PATH", (m_home.Bin().string() + ":/usr/bin:/bin").c_str(), 1);
        ::unsetenv("BROWSER");
        CTestHome::WriteScript(m_home.Bin() / "xdg-settings", "echo chromium.desktop\n");
    }

    CTestHome m_home;
};

TEST_F(BrowserChoiceTest, TheStateFollowsTheUsersBrowser)
{
    // The desktop names a browser that has no program on PATH, so the state falls back to
    // xdg-open.
    DetectDefaultBrowser();
    EXPECT_EQ(GetBrowserState().m_strProgram, "xdg-open");
    EXPECT_TRUE(GetBrowserState().m_bFallback);
    EXPECT_FALSE(GetBrowserState().m_bFirefox);

    // Once a script of that name exists and the desktop names it, it becomes the chosen program.
    CTestHome::WriteScript(m_home.Bin() / "firefox", "exit 0\n");
    CTestHome::WriteScript(m_home.Bin() / "xdg-settings", "echo firefox.desktop\n");
    DetectDefaultBrowser();
    EXPECT_EQ(GetBrowserState().m_strProgram, "firefox");
    EXPECT_TRUE(GetBrowserState().m_bFirefox);
    EXPECT_FALSE(GetBrowserState().m_bFallback);
}

TEST_F(BrowserChoiceTest, APageOpensInTheChosenBrowserWithItsAddressAsTheOnlyArgument)
{
    const std::filesystem::path output = m_home.Root() / "opened";
    const std::filesystem::path browser = m_home.Bin() / "firefox";
    // The script writes "$#:$1" to a .tmp file and then renames it, so the poll never reads a
    // half-written record. $# shows the argument count.
    CTestHome::WriteScript(browser, "echo \"$#:$1\" > '" + output.string() + ".tmp'\nmv '" + output.string() +
                                        ".tmp' '" + output.string() + "'\n");
    ::setenv("BROWSER", browser.c_str(), 1);
    DetectDefaultBrowser();

    // An empty address is refused.
    EXPECT_FALSE(OpenInBrowser(""));
    ASSERT_TRUE(OpenInBrowser("http://server/InstallPage.htm?a=1&b=2"));
    const QDeadlineTimer giveUp(30000);
    while (!std::filesystem::exists(output) && !giveUp.hasExpired())
        QThread::msleep(10);
    // The leading "1:" shows the address arrived as a single argument, with its & kept intact.
    EXPECT_EQ(CTestHome::ReadFile(output), "1:http://server/InstallPage.htm?a=1&b=2\n");
}

// Only an http or https address reaches the browser: anything else, an
// option above all, is refused and starts nothing, whichever browser is chosen.
TEST_F(BrowserChoiceTest, AnAddressThatIsNoWebAddressStartsNoBrowser)
{
    const std::filesystem::path record = m_home.Root() / "started";
    for (const char* pName : {"firefox", "xdg-open"})
        CTestHome::WriteScript(m_home.Bin() / pName, "echo \"$0 $*\" >> '" + record.string() + "'\n");
    const char* const addresses[] = {
        "--kiosk=file:///etc/passwd",
        "-x",
        "-new-instance",
        "file:///etc/passwd",
        "smb://127.0.0.1/share",
        "javascript:alert(1)",
        "www.example.org",
        "http://",
        "https://127.0.0.1/a b",
        "http://127.0.0.1/\n--kiosk",
        " http://127.0.0.1/",
    };
    // Every refused address is tried under both browser choices.
    for (const char* pBrowser : {"firefox", "xdg-open"}) {
        ::setenv("BROWSER", (m_home.Bin() / pBrowser).c_str(), 1);
        DetectDefaultBrowser();
        for (const char* pAddress : addresses)
            EXPECT_FALSE(OpenInBrowser(pAddress)) << pBrowser << " " << pAddress;
    }
    // A web address after them does start the browser, so the record would have
    // caught the others.
    ASSERT_TRUE(OpenInBrowser("HTTPS://127.0.0.1/page"));
    const QDeadlineTimer giveUp(30000);
    while (!std::filesystem::exists(record) && !giveUp.hasExpired())
        QThread::msleep(10);
    // The extra 200 ms lets any further launch append its line before the record is read.
    QThread::msleep(200);
    // The one line names xdg-open, the last BROWSER set, and shows that an uppercase scheme is
    // accepted.
    EXPECT_EQ(CTestHome::ReadFile(record),
              (m_home.Bin() / "xdg-open").string() + " HTTPS://127.0.0.1/page\n");
}

} // namespace
