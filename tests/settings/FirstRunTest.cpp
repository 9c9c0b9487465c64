/*
 * Tests two first-run steps. CopyShippedData copies the program's res/ tree into the working res
 * folder. RemoveLeftoverDownloads deletes partial downloads and returns how many it removed.
 * Before each test, the install path is pointed at a "program" folder under the test home, so the
 * shipped files are only what the test writes there.
 */
#include "settings/FirstRun.h"

#include "settings/Settings.h"
#include "support/TestHome.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

class FirstRunTest : public ::testing::Test
{
protected:
    // SetInstallPath must return 0, or the test stops here.
    void SetUp() override { ASSERT_EQ(Settings().SetInstallPath(m_program.c_str()), 0); }

    std::filesystem::path WorkingRes() const { return m_home.Data() / "Kestova" / "res"; }

    CTestHome m_home;
    const std::filesystem::path m_program = m_home.Root() / "program";
};

TEST_F(FirstRunTest, TheShippedListsAreCopiedWithoutReplacingTheUsersFiles)
{
    CTestHome::WriteFile(m_program / "res" / "MoviesSettings.txt", "shipped movies");
    CTestHome::WriteFile(m_program / "res" / "SearchSettings.txt", "shipped search");
    CTestHome::WriteFile(m_program / "res" / "Skin" / "SkinInfo.xml", "skin");
    CTestHome::WriteFile(WorkingRes() / "MoviesSettings.txt", "the user's movies");

    // The user's existing MoviesSettings.txt is kept, while missing files are copied, nested Skin
    // folder included.
    ASSERT_TRUE(CopyShippedData());
    EXPECT_EQ(CTestHome::ReadFile(WorkingRes() / "MoviesSettings.txt"), "the user's movies");
    EXPECT_EQ(CTestHome::ReadFile(WorkingRes() / "SearchSettings.txt"), "shipped search");
    EXPECT_EQ(CTestHome::ReadFile(WorkingRes() / "Skin" / "SkinInfo.xml"), "skin");
}

// What broken-off downloads left goes: the "*.part" files of res/ and of
// res/CacheIcons, and nothing else there or anywhere else.
TEST_F(FirstRunTest, LeftoverDownloadsGoAndNothingElse)
{
    const std::filesystem::path res = WorkingRes();
    for (const char* pGone : {"Radio.txt.part", "a_gif.gif.part", "CacheIcons/b_gif.gif.part"})
        CTestHome::WriteFile(res / pGone, "half");
    // These look like leftovers but sit outside the swept places or lack the ending: a .part in
    // Skin, one in a folder below CacheIcons, a file named just "part", and ".part" in the middle
    // of a name.
    const char* const kKept[] = {"Radio.txt",     "CacheIcons/b_gif.gif",
                                 "Skin/old.part", "CacheIcons/deep/c.part",
                                 "part",          "Radio.part.txt"};
    for (const char* pKept : kKept)
        CTestHome::WriteFile(res / pKept, "keep");
    std::filesystem::create_directories(res / "folder.part");
    CTestHome::WriteFile(m_home.Data() / "Kestova" / "outside.part", "keep");

    // The count, 3, equals the number of files deleted.
    EXPECT_EQ(RemoveLeftoverDownloads(), 3);
    for (const char* pGone : {"Radio.txt.part", "a_gif.gif.part", "CacheIcons/b_gif.gif.part"})
        EXPECT_FALSE(std::filesystem::exists(res / pGone)) << pGone;
    for (const char* pKept : kKept)
        EXPECT_EQ(CTestHome::ReadFile(res / pKept), "keep") << pKept;
    // A folder whose name ends in .part is not removed.
    EXPECT_TRUE(std::filesystem::is_directory(res / "folder.part"));
    EXPECT_TRUE(std::filesystem::exists(m_home.Data() / "Kestova" / "outside.part"));
    EXPECT_EQ(RemoveLeftoverDownloads(), 0) << "a second sweep finds nothing";
}

} // namespace
