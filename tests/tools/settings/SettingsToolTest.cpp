/*
 * Tests the kestova-settings tool as a separate process against the same store that Settings and
 * CRegistry use inside the test. Run starts the tool from KESTOVA_SETTINGS_TOOL with the test's
 * environment and collects its exit code and both outputs; the CTestHome member supplies the home
 * the store lives in. The cases check that values written by one side are read by the other, the
 * text format of list, deletion of values and whole keys, and the exit codes: 1 for a missing key
 * or value, 2 for wrong usage, 3 for a store that cannot be written.
 */
#include "platform/Registry.h"
#include "settings/Settings.h"
#include "support/TestHome.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct CToolRun
{
    int nExit = -1;
    std::string strOut;
    std::string strErr;
};

class SettingsToolTest : public ::testing::Test
{
protected:
    // Runs kestova-settings in this test's home, as an installer would.
    static CToolRun Run(const QStringList& arguments)
    {
        QProcess process;
        process.start(KESTOVA_SETTINGS_TOOL, arguments);
        CToolRun run;
        // A run that takes more than 60 seconds or ends by a crash keeps nExit at -1 and empty
        // outputs, so any check on them fails.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return run;
        run.nExit = process.exitCode();
        run.strOut = process.readAllStandardOutput().toStdString();
        run.strErr = process.readAllStandardError().toStdString();
        return run;
    }

    CTestHome m_home;
};

TEST_F(SettingsToolTest, TheToolAndTheProgramShareOneStore)
{
    ASSERT_EQ(Run({"set", "SOFTWARE\\Kestova", "Install Needed", "TRUE"}).nExit, 0);
    EXPECT_TRUE(Settings().IsInstallNeeded());

    ASSERT_EQ(Settings().SetVolume(75), 0);
    // Key and value names are matched without regard to case: "software\\kestova" and "VOLUME"
    // find the value Settings stored.
    const CToolRun get = Run({"get", "software\\kestova", "VOLUME"});
    EXPECT_EQ(get.nExit, 0);
    EXPECT_EQ(get.strOut, "75\n");

    // set-dword accepts hexadecimal, so "0x2a" is stored as the number 42, and get prints it in
    // decimal.
    ASSERT_EQ(Run({"set-dword", "SOFTWARE\\Kestova\\Stations\\1", "Index", "0x2a"}).nExit, 0);
    CRegistry::Value value;
    ASSERT_EQ(CRegistry().GetValue("SOFTWARE\\Kestova\\Stations\\1", "Index", value), 0);
    EXPECT_TRUE(value.bNumber);
    EXPECT_EQ(value.uNumber, 42u);
    EXPECT_EQ(Run({"get", "SOFTWARE\\Kestova\\Stations\\1", "Index"}).strOut, "42\n");
}

TEST_F(SettingsToolTest, ListShowsAKeyAndTheKeysBelowIt)
{
    ASSERT_EQ(Settings().SetMute(true), 0);
    ASSERT_EQ(Run({"set-dword", "SOFTWARE\\Kestova\\Stations\\1", "Index", "4294967295"}).nExit, 0);
    ASSERT_EQ(Run({"set", "SOFTWARE\\Other", "Name", "x"}).nExit, 0);

    const CToolRun list = Run({"list", "SOFTWARE\\Kestova"});
    EXPECT_EQ(list.nExit, 0);
    // Keys appear in brackets followed by their values; a string is quoted and a dword is shown as
    // eight hex digits, so 4294967295, the largest accepted, prints as ffffffff. The Stations key,
    // which holds only the subkey 1, is listed with no values.
    EXPECT_EQ(list.strOut, "[SOFTWARE\\Kestova]\n\"Mute\"=\"TRUE\"\n\n[SOFTWARE\\Kestova\\Stations]\n\n"
                           "[SOFTWARE\\Kestova\\Stations\\1]\n\"Index\"=dword:ffffffff\n");
    EXPECT_NE(Run({"list"}).strOut.find("[SOFTWARE\\Other]\n\"Name\"=\"x\"\n"), std::string::npos);
}

TEST_F(SettingsToolTest, DeleteRemovesAValueOrAWholeKey)
{
    ASSERT_EQ(Settings().SetMute(true), 0);
    ASSERT_EQ(Settings().SetVolume(20), 0);
    ASSERT_EQ(Run({"set", "SOFTWARE\\Kestova\\Stations\\1", "Name", "One"}).nExit, 0);

    // Deleting "mute" removes Mute alone; Volume stays at 20.
    EXPECT_EQ(Run({"delete", "SOFTWARE\\Kestova", "mute"}).nExit, 0);
    EXPECT_FALSE(Settings().GetMute());
    EXPECT_EQ(Settings().GetVolume(), 20);
    EXPECT_EQ(Run({"delete", "SOFTWARE\\Kestova\\Stations"}).nExit, 0);
    EXPECT_FALSE(CRegistry().KeyExists("SOFTWARE\\Kestova\\Stations\\1"));
}

TEST_F(SettingsToolTest, MissingValuesAndWrongUsageFailWithAMessage)
{
    struct Case
    {
        QStringList arguments;
        int nExit;
    };
    // The last four cases test the dword range and form: -1, 4294967296 (one past the largest),
    // trailing letters and a leading space are all refused.
    const Case cases[] = {
        {{"get", "SOFTWARE\\Kestova", "Missing"}, 1},
        {{"delete", "SOFTWARE\\Kestova", "Missing"}, 1},
        {{"delete", "SOFTWARE\\Missing"}, 1},
        {{"list", "SOFTWARE\\Missing"}, 1},
        {{}, 2},
        {{"get", "SOFTWARE\\Kestova"}, 2},
        {{"set", "SOFTWARE\\Kestova", "Volume"}, 2},
        {{"remove", "SOFTWARE\\Kestova"}, 2},
        {{"set", "\\", "Volume", "1"}, 2},
        {{"set-dword", "SOFTWARE\\Kestova", "Index", "-1"}, 2},
        {{"set-dword", "SOFTWARE\\Kestova", "Index", "4294967296"}, 2},
        {{"set-dword", "SOFTWARE\\Kestova", "Index", "12abc"}, 2},
        {{"set-dword", "SOFTWARE\\Kestova", "Index", " 1"}, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.arguments.join(u' ').toStdString());
        const CToolRun run = Run(test.arguments);
        EXPECT_EQ(run.nExit, test.nExit);
        EXPECT_FALSE(run.strErr.empty());
        EXPECT_EQ(run.strOut, "");
    }
    // None of the refused set-dword calls may have written Index, either as a value or as a key.
    EXPECT_FALSE(CRegistry().KeyExists("SOFTWARE\\Kestova\\Index"));
    CRegistry::Value value;
    EXPECT_NE(CRegistry().GetValue("SOFTWARE\\Kestova", "Index", value), 0);
}

TEST_F(SettingsToolTest, AStoreThatCannotBeWrittenIsReported)
{
    // A plain file stands where the config folder would be, so the tool cannot create its store;
    // setenv changes the environment the child process inherits.
    CTestHome::WriteFile(m_home.Root() / "not-a-folder", "x");
    ::setenv("XDG_CONFIG_HOME", (m_home.Root() / "not-a-folder").c_str(), 1);
    const CToolRun run = Run({"set", "SOFTWARE\\Kestova", "Install Needed", "TRUE"});
    EXPECT_EQ(run.nExit, 3);
    EXPECT_NE(run.strErr.find("cannot write"), std::string::npos);
}

} // namespace
