/*
 * Checks how Settings reads and writes its values through a CRegistry store under one key. Each
 * test either writes raw values with m_store and reads them back through the Settings getters, or
 * calls the Settings setters and inspects the raw stored value with Stored. The table test deletes
 * each value after reading it, so every row starts from a missing value. Version values are
 * checked both as text and as their parse into CVersion.
 */
#include "settings/Settings.h"

#include "platform/Registry.h"
#include "support/TestHome.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The key that raw values are written under in every test; the round trips below show that the
// Settings getters read from it.
constexpr char kKey[] = "SOFTWARE\\Kestova";

class SettingsTest : public ::testing::Test
{
protected:
    // The stored value as the store holds it: its text, or "dword:N".
    std::string Stored(const char* pName) const
    {
        CRegistry::Value value;
        // A nonzero status means the value could not be read; the fixed text keeps a failed read
        // apart from any stored text.
        if (m_store.GetValue(kKey, pName, value) != 0)
            return "(missing)";
        // Number values get the dword: prefix so a test can tell a DWORD from the same digits
        // stored as text, e.g. 75 stored as a number reads dword:75 and stored as text reads 75.
        return value.bNumber ? "dword:" + std::to_string(value.uNumber) : value.strText.GetText();
    }

    // Declared first, so it is constructed before the store and the settings and destroyed after
    // them.
    CTestHome m_home;
    CRegistry m_store;
    Settings m_settings;
};

TEST_F(SettingsTest, AFreshUserGetsTheDefaults)
{
    // Reused for every version getter; each one is expected to return false because nothing is
    // stored yet.
    CVersion version;
    EXPECT_EQ(m_settings.GetVolume(), 50);
    EXPECT_FALSE(m_settings.GetMute());
    EXPECT_EQ(m_settings.GetBufferMinutes(), 30);
    EXPECT_FALSE(m_settings.GetOneFilePerSong());
    EXPECT_FALSE(m_settings.GetKeepPlayingInTray());
    EXPECT_FALSE(m_settings.GetSongNotifications());
    // Copy Settings is the only flag here whose default is true.
    EXPECT_TRUE(m_settings.GetCopySettings());
    EXPECT_FALSE(m_settings.IsInstallNeeded());
    EXPECT_TRUE(m_settings.GetVersion().IsEmpty());
    EXPECT_FALSE(m_settings.GetVersionNumber(version));
    EXPECT_FALSE(m_settings.GetSearchSettingsVersion(version));
    EXPECT_FALSE(m_settings.GetMoviesSettingsVersion(version));
    EXPECT_FALSE(m_settings.GetServerSettingsVersion(version));
    EXPECT_FALSE(m_settings.GetListVersionNumber("Sports.txt", version));
}

TEST_F(SettingsTest, StoredTextsReadByTheRulesOfEachValue)
{
    // One row: the value name to write, the text to write, the getter that reads it back as an
    // int, and the int expected.
    struct Case
    {
        const char* pName;
        const char* pStored;
        std::function<int(Settings&)> read;
        int nExpected;
    };
    // Booleans are cast to int so that every getter fits the same std::function<int(Settings&)>
    // column.
    const auto mute = [](Settings& settings) { return int(settings.GetMute()); };
    const auto copy = [](Settings& settings) { return int(settings.GetCopySettings()); };
    const auto install = [](Settings& settings) { return int(settings.IsInstallNeeded()); };
    const auto volume = [](Settings& settings) { return settings.GetVolume(); };
    const auto minutes = [](Settings& settings) { return settings.GetBufferMinutes(); };
    const auto perSong = [](Settings& settings) { return int(settings.GetOneFilePerSong()); };
    const auto tray = [](Settings& settings) { return int(settings.GetKeepPlayingInTray()); };
    const auto songs = [](Settings& settings) { return int(settings.GetSongNotifications()); };
    // The false-by-default flags read true only for the exact text TRUE. Copy Settings reads false
    // only for exactly FALSE, so lower case, a trailing space or an empty text read true. Volume
    // reads a leading number, so "" and "abc" give 0 and " 42x" gives 42. Buffer Minutes accepts
    // 10 and 60 but falls back to 30 for 0, -5, 121 and text that is no number. Lower-case value
    // names still match.
    const Case cases[] = {
        {"Mute", "TRUE", mute, 1},
        {"Mute", "true", mute, 0},
        {"Mute", "FALSE", mute, 0},
        {"Mute", "", mute, 0},
        {"Copy Settings", "FALSE", copy, 0},
        {"Copy Settings", "false", copy, 1},
        {"Copy Settings", "FALSE ", copy, 1},
        {"Copy Settings", "", copy, 1},
        {"Copy Settings", "TRUE", copy, 1},
        {"Install Needed", "TRUE", install, 1},
        {"Install Needed", "True", install, 0},
        {"Install Needed", " TRUE", install, 0},
        {"Volume", "75", volume, 75},
        {"Volume", "abc", volume, 0},
        {"Volume", "", volume, 0},
        {"Volume", " 42x", volume, 42},
        {"volume", "30", volume, 30},
        {"Buffer Minutes", "60", minutes, 60},
        {"Buffer Minutes", "10", minutes, 10},
        {"Buffer Minutes", "0", minutes, 30},
        {"Buffer Minutes", "-5", minutes, 30},
        {"Buffer Minutes", "121", minutes, 30},
        {"Buffer Minutes", "many", minutes, 30},
        {"One File Per Song", "TRUE", perSong, 1},
        {"One File Per Song", "yes", perSong, 0},
        {"Keep Playing In Tray", "TRUE", tray, 1},
        {"Keep Playing In Tray", "1", tray, 0},
        {"keep playing in tray", "TRUE", tray, 1},
        {"Song Notifications", "TRUE", songs, 1},
        {"Song Notifications", "yes", songs, 0},
        {"Song Notifications", "", songs, 0},
    };
    for (const Case& test : cases) {
        // Names the failing row in any assertion message.
        SCOPED_TRACE(std::string(test.pName) + " = \"" + test.pStored + "\"");
        // Written as a string value, the form the getters parse.
        ASSERT_EQ(m_store.SetString(kKey, test.pName, test.pStored), 0);
        EXPECT_EQ(test.read(m_settings), test.nExpected);
        // Deleting after each row lets the next row with the same name start from a missing value;
        // a failed delete stops the test instead of leaking into later rows.
        ASSERT_EQ(m_store.DeleteValue(kKey, test.pName), 0);
    }
}

// A DWORD stored under a name that Settings keeps as text is not read, so Volume stays at its
// default 50 rather than 75.
TEST_F(SettingsTest, ANumberValueUnderASettingsNameIsNotItsText)
{
    ASSERT_EQ(m_store.SetDword(kKey, "Volume", 75), 0);
    EXPECT_EQ(m_settings.GetVolume(), 50);
}

TEST_F(SettingsTest, WritersStoreTheirTextsAsStrings)
{
    // Each setter returns 0 on success and nonzero on a failed write, as the failed-write test
    // relies on.
    ASSERT_EQ(m_settings.SetVolume(75), 0);
    ASSERT_EQ(m_settings.SetMute(true), 0);
    ASSERT_EQ(m_settings.SetCopySettings(false), 0);
    ASSERT_EQ(m_settings.SetVersion("2.0.2.1"), 0);
    ASSERT_EQ(m_settings.SetListVersion("Sports.txt", "1.0.0.3"), 0);
    ASSERT_EQ(m_settings.SetBufferMinutes(60), 0);
    ASSERT_EQ(m_settings.SetOneFilePerSong(true), 0);
    ASSERT_EQ(m_settings.SetKeepPlayingInTray(true), 0);
    ASSERT_EQ(m_settings.SetSongNotifications(true), 0);
    // Booleans are stored as the text TRUE or FALSE and numbers as decimal text, not as dword
    // values.
    EXPECT_EQ(Stored("Keep Playing In Tray"), "TRUE");
    EXPECT_EQ(Stored("Song Notifications"), "TRUE");
    EXPECT_EQ(Stored("Volume"), "75");
    EXPECT_EQ(Stored("Buffer Minutes"), "60");
    EXPECT_EQ(Stored("One File Per Song"), "TRUE");
    EXPECT_EQ(Stored("Mute"), "TRUE");
    EXPECT_EQ(Stored("Copy Settings"), "FALSE");
    EXPECT_EQ(Stored("Version"), "2.0.2.1");
    // A list version is stored under the list's own file name.
    EXPECT_EQ(Stored("Sports.txt"), "1.0.0.3");

    // Writing false replaces TRUE with FALSE, and the getters read the new text back.
    ASSERT_EQ(m_settings.SetMute(false), 0);
    ASSERT_EQ(m_settings.SetCopySettings(true), 0);
    ASSERT_EQ(m_settings.SetSongNotifications(false), 0);
    EXPECT_EQ(Stored("Song Notifications"), "FALSE");
    EXPECT_FALSE(m_settings.GetSongNotifications());
    EXPECT_EQ(Stored("Mute"), "FALSE");
    EXPECT_EQ(Stored("Copy Settings"), "TRUE");
    EXPECT_FALSE(m_settings.GetMute());
    EXPECT_TRUE(m_settings.GetCopySettings());
}

TEST_F(SettingsTest, ListVersionsAreFoundInAnyCaseAndParsed)
{
    // Written in lower case straight into the store, yet GetSearchSettings still finds it, so
    // value names match regardless of case.
    ASSERT_EQ(m_store.SetString(kKey, "search settings", "1.2.3.4"), 0);
    ASSERT_EQ(m_settings.SetMoviesSettings("2.5"), 0);
    ASSERT_EQ(m_settings.SetServerSettings("3.0.1"), 0);

    CVersion version;
    EXPECT_EQ(m_settings.GetSearchSettings(), "1.2.3.4");
    ASSERT_TRUE(m_settings.GetSearchSettingsVersion(version));
    EXPECT_EQ(version.GetField(3), 4);
    ASSERT_TRUE(m_settings.GetMoviesSettingsVersion(version));
    // A two-field version keeps its text as written.
    EXPECT_EQ(version.GetText(), "2.5");
    ASSERT_TRUE(m_settings.GetServerSettingsVersion(version));
    EXPECT_EQ(version.GetField(2), 1);
    EXPECT_EQ(m_settings.GetMoviesSettings(), "2.5");
    EXPECT_EQ(m_settings.GetServerSettings(), "3.0.1");
    // The generic list lookup takes any name and, like the named getters, ignores its case.
    ASSERT_TRUE(m_settings.GetListVersionNumber("SEARCH SETTINGS", version));
    EXPECT_EQ(version.GetText(), "1.2.3.4");
}

TEST_F(SettingsTest, AnEmptyVersionIsNoListVersionButTheProgramVersionExists)
{
    ASSERT_EQ(m_settings.SetSearchSettings(""), 0);
    ASSERT_EQ(m_settings.SetVersion(""), 0);

    // Starts as a valid version, so the final IsVersion check shows that GetVersionNumber replaced
    // it with the empty stored text.
    CVersion version("9.9");
    EXPECT_FALSE(m_settings.GetSearchSettingsVersion(version));
    // Once stored, the program version counts as found even when it is empty, while an empty list
    // version does not.
    EXPECT_TRUE(m_settings.GetVersionNumber(version));
    EXPECT_FALSE(version.IsVersion());
}

TEST_F(SettingsTest, AFailedWriteIsReportedAndLeavesTheDefaults)
{
    // XDG_CONFIG_HOME is pointed at a regular file rather than a folder, which makes the setters'
    // writes fail.
    CTestHome::WriteFile(m_home.Root() / "not-a-folder", "x");
    ::setenv("XDG_CONFIG_HOME", (m_home.Root() / "not-a-folder").c_str(), 1);
    EXPECT_NE(m_settings.SetVolume(75), 0);
    EXPECT_NE(m_settings.SetMute(true), 0);
    // Failed writes leave nothing behind, so the getters still return the defaults 50 and false.
    EXPECT_EQ(m_settings.GetVolume(), 50);
    EXPECT_FALSE(m_settings.GetMute());
}

} // namespace
