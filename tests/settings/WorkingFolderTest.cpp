/*
 * Tests the functions that place the per-user working folder, its res subfolder and icon files,
 * find the install and shipped-data folders, and read the install and uninstall page addresses.
 * Each fixture owns a CTestHome, and the expected paths are built from its Root and Data folders.
 * Tests change XDG_DATA_HOME, HOME and the current folder to steer the lookups. Returned paths
 * join a system path with backslash-separated parts. The install-page tests write a scrambled
 * settings file with MakeInstallFolder, store that folder as the install path, and read the
 * addresses through fresh Settings objects.
 */
#include "settings/WorkingFolder.h"

#include "platform/Registry.h"
#include "settings/Settings.h"
#include "support/TestHome.h"
#include "util/FileHandler.h"

#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

namespace {

class WorkingFolderTest : public ::testing::Test
{
protected:
    // A program folder of its own with a scrambled res/InstallSettings.txt.
    std::filesystem::path MakeInstallFolder(const std::string& strSettings) const
    {
        // Every call uses the same program folder, so a later call overwrites the file written by
        // an earlier one.
        const std::filesystem::path folder = m_home.Root() / "program";
        std::string bytes = strSettings;
        // Scrambled in place with the list file key, the form the reader unscrambles; only a copy
        // is changed, so strSettings stays as given.
        CFileHandler::Scramble(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(),
                               CFileHandler::kListFileKey);
        CTestHome::WriteFile(folder / "res" / kInstallSettingsFile, bytes);
        return folder;
    }

    CTestHome m_home;
};

TEST_F(WorkingFolderTest, TheWorkingFolderIsInTheUsersDataFolderAndIsCreated)
{
    const std::string strData = m_home.Data().string();
    // The text joins the system data folder with backslash-separated parts and ends in a
    // backslash.
    EXPECT_EQ(GetMainFolder().GetText(), strData + "\\Kestova\\");
    EXPECT_EQ(GetResFolder().GetText(), strData + "\\Kestova\\res\\");
    // Asking for the folder also creates it on disk.
    EXPECT_TRUE(std::filesystem::is_directory(m_home.Data() / "Kestova" / "res"));
}

// A tree installed into the data folder's parent (~/.local) has its shipped
// data in "kestova" beside the working folder "Kestova"; the working copies and
// downloads must not go into the shipped data.
TEST_F(WorkingFolderTest, TheWorkingFolderIsNotAnInstalledTreesDataFolder)
{
    // This folder differs from the working folder only in case; on a case-sensitive file system
    // the two are separate folders.
    std::filesystem::create_directories(m_home.Data() / "kestova" / "res");
    CMyString strFile = GetResFolder();
    strFile += "Radio.txt";
    // Written through the system form of GetResFolder, so the checks show where that path really
    // lands on disk.
    std::ofstream(CFileHandler::ToSystemPath(strFile)) << "list";
    EXPECT_TRUE(std::filesystem::is_regular_file(m_home.Data() / "Kestova" / "res" / "Radio.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_home.Data() / "kestova" / "res" / "Radio.txt"));
}

TEST_F(WorkingFolderTest, WithoutXdgDataHomeTheFolderIsBelowHome)
{
    // An empty or a relative XDG_DATA_HOME is ignored, and the .local/share folder below the home
    // root is used instead.
    for (const char* pValue : {"", "relative/data"}) {
        SCOPED_TRACE(pValue);
        ::setenv("XDG_DATA_HOME", pValue, 1);
        EXPECT_EQ(GetMainFolder().GetText(), m_home.Root().string() + "/.local/share\\Kestova\\");
    }
    // The fallback folder is created just as the usual one is.
    EXPECT_TRUE(std::filesystem::is_directory(m_home.Root() / ".local" / "share" / "Kestova"));
}

TEST_F(WorkingFolderTest, WithoutAnyDataFolderTheRelativeResFolderIsUsed)
{
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("HOME");
    EXPECT_EQ(GetMainFolder(), "");
    EXPECT_EQ(GetResFolder(), "res\\");
}

TEST_F(WorkingFolderTest, IconFileNamesReplaceEveryPathAndMarkupCharacter)
{
    // Slashes, backslashes, dots, colons, commas, question marks and angle, square and curly
    // brackets each become an underscore, while letters, digits, - = & % + ~ and spaces are kept.
    // So ../../ turns into six underscores and cannot leave the folder, and an empty address gives
    // an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"img/logo.gif?size=2", "img_logo_gif_size=2"},
        {"http://a.b\\c:d,e?f<g>h]i[j}k{l", "http___a_b_c_d_e_f_g_h_i_j_k_l"},
        {"A-b=c&d%e+f~g h", "A-b=c&d%e+f~g h"},
        {"../../etc/passwd", "______etc_passwd"},
        {"", ""},
    };
    for (const auto& [pAddress, pName] : cases)
        EXPECT_EQ(GetIconFileName(pAddress), pName) << pAddress;
}

TEST_F(WorkingFolderTest, AVeryLongAddressStillGetsAFileNameOfItsOwn)
{
    // The 400 x characters push the address past kMaxIconFileName, so the name must be shortened
    // yet still tell the two addresses apart and stay the same for the same address.
    const std::string strBase = "http://icons.example/" + std::string(400, 'x');
    const CMyString strFirst = GetIconFileName((strBase + "1.gif").c_str());
    const CMyString strSecond = GetIconFileName((strBase + "2.gif").c_str());
    EXPECT_LE(strFirst.GetLength(), kMaxIconFileName);
    EXPECT_NE(strFirst, strSecond);
    EXPECT_EQ(strFirst, GetIconFileName((strBase + "1.gif").c_str()));
    // The file can really be made.
    Settings settings;
    // Writing through the full icon path shows that the shortened name is a usable file name in
    // the resource folder.
    std::ofstream(CFileHandler::ToSystemPath(settings.GetIconFilePath((strBase + "1.gif").c_str()))) << "gif";
    EXPECT_TRUE(CFileHandler::FileExists(settings.GetIconFilePath((strBase + "1.gif").c_str())));
}

TEST_F(WorkingFolderTest, IconPathsLieInTheResourceFolder)
{
    Settings settings;
    const std::string strRes = m_home.Data().string() + "\\Kestova\\res\\";
    // GetIconFilePath appends .gif to the converted name; the cached path puts the file in a
    // CacheIcons subfolder, which is created along the way.
    EXPECT_EQ(settings.GetIconFilePath("img/logo.gif?size=2").GetText(), strRes + "img_logo_gif_size=2.gif");
    EXPECT_EQ(settings.GetCachedIconFilePath("img/logo.gif").GetText(),
              strRes + "CacheIcons\\img_logo_gif.gif");
    EXPECT_TRUE(std::filesystem::is_directory(m_home.Data() / "Kestova" / "res" / "CacheIcons"));
}

TEST_F(WorkingFolderTest, TheInstallPathIsTheExecutablesFolderAndIsStored)
{
    // The expected install path is the canonical folder of the test binary that runs this test.
    const std::string strFolder = std::filesystem::canonical(KESTOVA_TEST_BINARY).parent_path().string();
    CRegistry store;
    CRegistry::Value value;

    EXPECT_EQ(Settings().GetInstallPath().GetText(), strFolder);
    // Reading the install path also stores it under the program key as Install Path.
    ASSERT_EQ(store.GetValue(Settings::kProgramKey, "Install Path", value), 0);
    EXPECT_EQ(value.strText.GetText(), strFolder);

    // A stored folder is used while it exists; a vanished one is found again.
    ASSERT_EQ(Settings().SetInstallPath(m_home.Root().c_str()), 0);
    EXPECT_EQ(Settings().GetInstallPath().GetText(), m_home.Root().string());
    // A stored folder that no longer exists is dropped, and the executable's folder is found
    // again.
    ASSERT_EQ(Settings().SetInstallPath((m_home.Root() / "gone").c_str()), 0);
    EXPECT_EQ(Settings().GetInstallPath().GetText(), strFolder);
}

TEST_F(WorkingFolderTest, ShippedDataIsBesideTheProgramOrInItsInstalledTree)
{
    // One row: the folders to make, the program folder, and the folder expected to hold the
    // shipped data.
    struct Case
    {
        std::vector<const char*> made; // folders made below the home
        const char* pProgram;
        const char* pExpected; // below the home; null for none
    };
    // The program folder wins when it holds res. Otherwise the named share folder beside the
    // program folder's parent is used when it holds res. A share folder without res, or one under
    // another name, gives empty text.
    const Case cases[] = {
        {{"build/bin/res"}, "build/bin", "build/bin"},
        {{"usr/bin", "usr/share/kestova/res"}, "usr/bin", "usr/share/kestova"},
        {{"both/bin/res", "both/share/kestova/res"}, "both/bin", "both/bin"},
        {{"bare/bin", "bare/share/kestova"}, "bare/bin", nullptr},
        {{"other/bin", "other/share/other/res"}, "other/bin", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pProgram);
        for (const char* pFolder : c.made)
            std::filesystem::create_directories(m_home.Root() / pFolder);
        // Empty text stands for no folder found.
        const std::string strExpected = c.pExpected ? (m_home.Root() / c.pExpected).string() : "";
        EXPECT_EQ(FindShippedDataFolder((m_home.Root() / c.pProgram).c_str()).GetText(), strExpected);
    }
    // An unknown program folder is not the current one.
    std::filesystem::create_directories(m_home.Root() / "res");
    // A res folder sits in the current folder, so an empty program folder could match it; the
    // empty result shows that the current folder is not tried.
    ASSERT_EQ(::chdir(m_home.Root().c_str()), 0);
    EXPECT_EQ(FindShippedDataFolder(""), "");
}

TEST_F(WorkingFolderTest, PageAddressesComeFromTheShippedInstallSettings)
{
    // The element names differ in case and one of them repeats. The test shows that a lower-case
    // name matches, that the first INSTALL_URL wins over the later one, and that unrelated
    // elements are skipped.
    const std::filesystem::path folder =
        MakeInstallFolder("<INSTALL><OTHER>x</OTHER><install_url>http://server/Installed.htm</install_url>"
                          "<UNINSTALL_URL>http://server/Removed.htm</UNINSTALL_URL>"
                          "<INSTALL_URL>http://server/Second.htm</INSTALL_URL></INSTALL>");
    ASSERT_EQ(Settings().SetInstallPath(folder.c_str()), 0);

    // The first matching element wins; the folder the program runs in does not matter.
    ASSERT_EQ(::chdir(m_home.Root().c_str()), 0);
    EXPECT_EQ(Settings().GetInstallUrl(), "http://server/Installed.htm");
    EXPECT_EQ(Settings().GetUninstallUrl(), "http://server/Removed.htm");
}

TEST_F(WorkingFolderTest, MissingOrBrokenInstallSettingsGiveNoAddress)
{
    // The home root holds no res settings file, so both addresses come back empty.
    ASSERT_EQ(::chdir(m_home.Root().c_str()), 0);
    ASSERT_EQ(Settings().SetInstallPath(m_home.Root().c_str()), 0);
    EXPECT_EQ(Settings().GetInstallUrl(), "");
    EXPECT_EQ(Settings().GetUninstallUrl(), "");

    // An unclosed element, and a file with neither element, both give empty addresses rather than
    // partial text.
    for (const char* pBroken : {"<INSTALL><INSTALL_URL>x</INSTALL", "<INSTALL><OTHER>x</OTHER></INSTALL>"}) {
        SCOPED_TRACE(pBroken);
        ASSERT_EQ(Settings().SetInstallPath(MakeInstallFolder(pBroken).c_str()), 0);
        EXPECT_EQ(Settings().GetInstallUrl(), "");
        EXPECT_EQ(Settings().GetUninstallUrl(), "");
    }
}

TEST_F(WorkingFolderTest, TheInstallPageIsLastSoughtBelowTheCurrentFolder)
{
    // The file lies in the program folder, but the stored install path points elsewhere, so only
    // the search below the current folder can find it.
    const std::filesystem::path folder = MakeInstallFolder("<I><INSTALL_URL>http://here/</INSTALL_URL></I>");
    ASSERT_EQ(Settings().SetInstallPath(m_home.Root().c_str()), 0);
    ASSERT_EQ(::chdir(folder.c_str()), 0);
    EXPECT_EQ(Settings().GetInstallUrl(), "http://here/");
}

} // namespace
