/*
 * Tests how CBrowser chooses a browser program from $BROWSER and from the desktop's default,
 * ending on either firefox or xdg-open. Each test gets a fresh CTestHome whose bin folder comes
 * first on PATH, so the scripts written there are what the code finds. $BROWSER is cleared first,
 * so the runner's own setting cannot change a result. QueryDesktopDefault asks xdg-settings found
 * on that PATH, and Detect weighs its answer against the environment.
 */
#include "platform/Browser.h"

#include "support/CoreApp.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Stand-ins only: no test ever starts a real browser or asks the real desktop.
class BrowserTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    // /usr/bin and /bin stay after the test's bin folder so the scripts written there can still
    // run system commands such as sleep. Tests that need a program to be absent cut PATH down to
    // the bin folder alone.
    void SetUp() override
    {
        ::setenv("PATH", (m_home.Bin().string() + ":/usr/bin:/bin").c_str(), 1);
        ::unsetenv("BROWSER");
    }

    void InstallFirefox() const { CTestHome::WriteScript(m_home.Bin() / "firefox", "exit 0\n"); }
    // A stand-in for xdg-settings that answers only the question the program asks.
    void InstallXdgSettings(const std::string& strAnswer) const
    {
        CTestHome::WriteScript(m_home.Bin() / "xdg-settings",
                               "[ \"$1 $2\" = 'get default-web-browser' ] || exit 1\n" + strAnswer);
    }

    CTestHome m_home;
};

TEST_F(BrowserTest, TheChoiceNamesFirefoxOrFallsBackToXdgOpen)
{
    InstallFirefox();
    const std::string strFirefoxPath = (m_home.Bin() / "firefox").string();
    struct Case
    {
        std::string strVariable;
        std::string strDesktop;
        std::string strProgram;
        bool bFirefox;
    };
    // Desktop names match regardless of case and in forms such as -esr or a reverse-domain prefix.
    // In a colon-separated $BROWSER only the first entry decides, and arguments such as %s after
    // the name are ignored. An absolute path that exists is kept as given.
    const Case cases[] = {
        {"", "firefox.desktop", "firefox", true},
        {"", "FIREFOX.DESKTOP", "firefox", true},
        {"", "firefox-esr.desktop", "firefox", true},
        {"", "org.mozilla.firefox.desktop", "firefox", true},
        {"", "chromium.desktop", "xdg-open", false},
        {"", "", "xdg-open", false},
        // $BROWSER is the user's word and comes before the desktop's.
        {"firefox", "chromium.desktop", "firefox", true},
        {"chromium", "firefox.desktop", "xdg-open", false},
        {"firefox %s:chromium", "", "firefox", true},
        {"chromium:firefox", "", "xdg-open", false},
        {strFirefoxPath, "", strFirefoxPath, true},
        {"/no/such/firefox", "", "xdg-open", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE("BROWSER=" + test.strVariable + " desktop=" + test.strDesktop);
        const CBrowser browser = CBrowser::Choose(test.strVariable.c_str(), test.strDesktop.c_str());
        EXPECT_EQ(browser.GetProgram().GetText(), test.strProgram);
        EXPECT_EQ(browser.IsFirefox(), test.bFirefox);
        EXPECT_EQ(browser.IsFallback(), !test.bFirefox);
    }
}

TEST_F(BrowserTest, AFirefoxThatIsNotInstalledIsNotChosen)
{
    ::setenv("PATH", m_home.Bin().c_str(), 1);
    const CBrowser browser = CBrowser::Choose("", "firefox.desktop");
    EXPECT_EQ(browser.GetProgram(), "xdg-open");
    EXPECT_TRUE(browser.IsFallback());
}

TEST_F(BrowserTest, TheDesktopIsAskedWithXdgSettings)
{
    InstallXdgSettings("echo firefox.desktop\n");
    EXPECT_EQ(CBrowser::QueryDesktopDefault(), "firefox.desktop");

    InstallXdgSettings("echo 'no desktop' >&2; exit 3\n");
    EXPECT_EQ(CBrowser::QueryDesktopDefault(), "");

    // A desktop that never answers is given up on.
    InstallXdgSettings("exec sleep 60\n");
    // The argument shortens the wait, so the sleeping script is given up on long before its 60
    // seconds.
    EXPECT_EQ(CBrowser::QueryDesktopDefault(200), "");

    // With the script removed and PATH cut to the bin folder, xdg-settings cannot be found at all,
    // and that too yields an empty answer.
    std::filesystem::remove(m_home.Bin() / "xdg-settings");
    ::setenv("PATH", m_home.Bin().c_str(), 1);
    EXPECT_EQ(CBrowser::QueryDesktopDefault(), "");
}

TEST_F(BrowserTest, DetectTakesBrowserFromTheEnvironmentBeforeTheDesktop)
{
    InstallFirefox();
    InstallXdgSettings("echo firefox.desktop\n");
    EXPECT_TRUE(CBrowser::Detect().IsFirefox());

    ::setenv("BROWSER", "chromium", 1);
    EXPECT_EQ(CBrowser::Detect().GetProgram(), "xdg-open");

    ::setenv("BROWSER", "", 1);
    // An empty $BROWSER counts as unset, so the desktop's answer decides again.
    EXPECT_EQ(CBrowser::Detect().GetProgram(), "firefox");
}

} // namespace
