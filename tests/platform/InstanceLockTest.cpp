/*
 * Tests CInstanceLock, a named per-user lock held through a lock file, against another process of
 * the same user, a process that dies, and folders that another user may have planted. The lock
 * file goes in the runtime folder, else in a kestova-<uid> folder under TMPDIR, else below
 * XDG_CACHE_HOME. Each candidate is passed over unless it is a real folder owned by this user that
 * group and others cannot write. TryLock reports Locked, Busy or Failed, and Failed covers a path
 * that cannot be used or made, so it never means that someone else holds the lock. Tests that play
 * another user run only as root.
 */
#include "platform/InstanceLock.h"

#include "support/OtherUser.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr char kName[] = "Kestova_MUTEX";
using Result = CFileLock::Result;

// What another process gets when it tries the lock: a child tries and reports.
Result TryInAnotherProcess()
{
    // fork gives a separate process, so the result shows how a second copy of the program is
    // treated. The child hands the Result back as its exit status through _exit.
    const pid_t child = ::fork();
    if (child == 0) {
        CInstanceLock lock(kName);
        ::_exit(static_cast<int>(lock.TryLock()));
    }
    int nStatus = 0;
    ::waitpid(child, &nStatus, 0);
    // A child that did not exit normally counts as Failed.
    return WIFEXITED(nStatus) ? static_cast<Result>(WEXITSTATUS(nStatus)) : Result::Failed;
}

class InstanceLockTest : public ::testing::Test
{
protected:
    CTestHome m_home;
};

TEST_F(InstanceLockTest, TheHolderExcludesEveryOtherUntilItReleases)
{
    CInstanceLock first(kName);
    ASSERT_EQ(first.TryLock(), Result::Locked);
    EXPECT_TRUE(first.IsHeld());
    EXPECT_EQ(TryInAnotherProcess(), Result::Busy);
    CInstanceLock second(kName);
    // A second object of the same name in this process is refused too, while a different name is
    // independent.
    EXPECT_EQ(second.TryLock(), Result::Busy);
    EXPECT_FALSE(second.IsHeld());
    EXPECT_EQ(CInstanceLock("Another_MUTEX").TryLock(), Result::Locked);

    first.Release();
    EXPECT_EQ(TryInAnotherProcess(), Result::Locked);
    // The earlier refusal does not stick: once the holder releases, the same object locks on a new
    // TryLock.
    EXPECT_EQ(second.TryLock(), Result::Locked);
}

TEST_F(InstanceLockTest, TheLockEndsWithItsProcess)
{
    const pid_t child = ::fork();
    if (child == 0) {
        CInstanceLock lock(kName);
        // Ends without releasing, as a crash would.
        ::_exit(lock.TryLock() == Result::Locked ? 0 : 1);
    }
    int nStatus = 0;
    ::waitpid(child, &nStatus, 0);
    ASSERT_TRUE(WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0);
    // The child's hold ended with it, so a lock file left behind does not keep a later instance
    // out.
    EXPECT_EQ(CInstanceLock(kName).TryLock(), Result::Locked);
}

TEST_F(InstanceLockTest, TheLockFileIsInThePrivateRuntimeFolderElseInAFolderOfItsOwn)
{
    EXPECT_EQ(CInstanceLock(kName).GetLockFilePath().GetText(),
              (m_home.Runtime() / "Kestova_MUTEX.lock").string());
    // Each slash in the name becomes an underscore, so "a/../b" cannot reach outside the folder.
    EXPECT_EQ(CInstanceLock("a/../b").GetLockFilePath().GetText(),
              (m_home.Runtime() / "a_.._b.lock").string());

    // A runtime folder that others may write is no better than none.
    const std::filesystem::path open = m_home.Root() / "open";
    std::filesystem::create_directories(open);
    ::chmod(open.c_str(), 0777);
    ::setenv("XDG_RUNTIME_DIR", open.c_str(), 1);
    ::setenv("TMPDIR", m_home.Root().c_str(), 1);
    const std::filesystem::path own = m_home.Root() / ("kestova-" + std::to_string(::getuid()));
    CInstanceLock lock(kName);
    EXPECT_EQ(lock.GetLockFilePath().GetText(), (own / "Kestova_MUTEX.lock").string());
    EXPECT_EQ(lock.TryLock(), Result::Locked);
    EXPECT_TRUE(std::filesystem::exists(own / "Kestova_MUTEX.lock"));
    struct stat info = {};
    ASSERT_EQ(::lstat(own.c_str(), &info), 0);
    // Only the permission bits are compared, with the file type masked off.
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_FALSE(std::filesystem::exists(open / "Kestova_MUTEX.lock"));
}

TEST_F(InstanceLockTest, NoPrivateFolderIsAFailureNotAnotherHolder)
{
    // Every candidate lies below a plain file, so no folder can be made.
    const std::filesystem::path file = m_home.Root() / "file";
    CTestHome::WriteFile(file, "x");
    ::setenv("XDG_RUNTIME_DIR", (m_home.Root() / "missing").c_str(), 1);
    ::setenv("TMPDIR", file.c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (file / "cache").c_str(), 1);
    CInstanceLock lock(kName);
    // An empty path marks that no folder could be found or made.
    EXPECT_EQ(lock.GetLockFilePath().GetText(), std::string());
    EXPECT_EQ(lock.TryLock(), Result::Failed);
    EXPECT_FALSE(lock.IsHeld());
}

TEST_F(InstanceLockTest, ALinkPlantedAtTheLockFileIsNotFollowed)
{
    const std::filesystem::path lockFile = m_home.Runtime() / "Kestova_MUTEX.lock";
    const std::filesystem::path missing = m_home.Root() / "missing-target";
    const std::filesystem::path precious = m_home.Root() / "precious";
    CTestHome::WriteFile(precious, "keep me");
    // Both a dangling link and a link to an existing file must make TryLock fail without creating
    // or changing the target.
    for (const std::filesystem::path& target : {missing, precious}) {
        SCOPED_TRACE(target.string());
        std::filesystem::remove(lockFile);
        std::filesystem::create_symlink(target, lockFile);
        CInstanceLock lock(kName);
        EXPECT_EQ(lock.TryLock(), Result::Failed);
        EXPECT_FALSE(std::filesystem::exists(missing)) << "the link's target was created";
        EXPECT_EQ(CTestHome::ReadFile(precious), "keep me");
    }
    // Nor does a planted folder take the lock's place.
    std::filesystem::remove(lockFile);
    // A folder standing where the lock file belongs also makes TryLock fail.
    std::filesystem::create_directory(lockFile);
    EXPECT_EQ(CInstanceLock(kName).TryLock(), Result::Failed);
}

// No runtime folder, and a temp folder shared by all users (sticky, as /tmp
// is) in which another user has been busy.
class SharedTempTest : public InstanceLockTest
{
protected:
    void SetUp() override
    {
        if (::getuid() != 0)
            GTEST_SKIP() << "playing another user takes root";
        // The other user must reach the shared folder through the home.
        ::chmod(m_home.Root().c_str(), 0755);
        std::filesystem::create_directories(m_shared);
        ::chmod(m_shared.c_str(), 01777);
        ::unsetenv("XDG_RUNTIME_DIR");
        ::setenv("TMPDIR", m_shared.c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (m_home.Root() / "cache").c_str(), 1);
    }
    // Where this user's own folder would be made in the shared folder.
    std::filesystem::path OwnFolder() const { return m_shared / ("kestova-" + std::to_string(::getuid())); }
    // The lock file, which must lie in a folder of this user's alone.
    void ExpectPrivateLockFile(const CInstanceLock& lock) const
    {
        const std::filesystem::path lockFile = lock.GetLockFilePath().GetText();
        ASSERT_FALSE(lockFile.empty());
        struct stat info = {};
        ASSERT_EQ(::lstat(lockFile.parent_path().c_str(), &info), 0) << lockFile;
        EXPECT_TRUE(S_ISDIR(info.st_mode)) << lockFile;
        EXPECT_EQ(info.st_uid, ::getuid()) << lockFile;
        // 0022 masks the group and other write bits, and neither may be set.
        EXPECT_EQ(info.st_mode & 0022, 0u) << lockFile;
    }

    const std::filesystem::path m_shared = m_home.Root() / "shared";
};

TEST_F(SharedTempTest, AnotherUserHoldingTheSharedLockFileDoesNotStopThisUser)
{
    // The other user holds a lock file directly in the shared folder. This user's own subfolder
    // keeps the two locks apart.
    const COtherUser other([this] { return COtherUser::HoldLock(m_shared / "Kestova_MUTEX.lock"); });
    ASSERT_TRUE(other.IsDone());
    CInstanceLock lock(kName);
    EXPECT_EQ(lock.TryLock(), Result::Locked);
    ExpectPrivateLockFile(lock);
    EXPECT_EQ(lock.GetLockFilePath().GetText(), (OwnFolder() / "Kestova_MUTEX.lock").string());
    EXPECT_EQ(TryInAnotherProcess(), Result::Busy) << "this user's second copy still sees the first";
}

TEST_F(SharedTempTest, AFolderOrLinkPlantedByAnotherUserIsPassedOver)
{
    const std::filesystem::path planted = OwnFolder();
    const std::filesystem::path theirs = m_shared / "theirs";
    struct Plant
    {
        const char* pWhat;
        std::function<bool()> part; // run as the other user
        bool bEmpty;                // their folder is left empty
    };
    // Each plant takes the very name this user would choose, as their folder or as a link to one,
    // so the code must refuse it and fall back to the cache folder set up in SetUp.
    const Plant plants[] = {
        {"their folder, holding the lock",
         [&] {
             return ::mkdir(planted.c_str(), 0777) == 0 && ::chmod(planted.c_str(), 0777) == 0 &&
                    COtherUser::HoldLock(planted / "Kestova_MUTEX.lock");
         },
         false},
        {"a link to their folder, holding the lock",
         [&] {
             return ::mkdir(theirs.c_str(), 0777) == 0 && ::chmod(theirs.c_str(), 0777) == 0 &&
                    ::symlink(theirs.c_str(), planted.c_str()) == 0 &&
                    COtherUser::HoldLock(theirs / "Kestova_MUTEX.lock");
         },
         false},
        {"a link to their empty folder",
         [&] {
             return ::mkdir(theirs.c_str(), 0777) == 0 && ::chmod(theirs.c_str(), 0777) == 0 &&
                    ::symlink(theirs.c_str(), planted.c_str()) == 0;
         },
         true},
    };
    for (const Plant& plant : plants) {
        SCOPED_TRACE(plant.pWhat);
        // Each plant starts from a clean folder, since a leftover would make its mkdir or symlink
        // fail and IsDone would be false.
        std::filesystem::remove_all(planted);
        std::filesystem::remove_all(theirs);
        const COtherUser other(plant.part);
        ASSERT_TRUE(other.IsDone());
        CInstanceLock lock(kName);
        EXPECT_EQ(lock.TryLock(), Result::Locked);
        ExpectPrivateLockFile(lock);
        EXPECT_EQ(lock.GetLockFilePath().GetText(),
                  (m_home.Root() / "cache/kestova/Kestova_MUTEX.lock").string());
        if (plant.bEmpty) {
            // For the empty folder, nothing may have been written through the link.
            EXPECT_TRUE(std::filesystem::is_empty(theirs)) << "a file was made in their folder";
        }
    }
}

// A folder of this user's own that others may write is no private folder either.
TEST_F(SharedTempTest, AnOwnFolderThatOthersMayWriteIsPassedOver)
{
    // The folder is made 0700 and then opened to 0777 with chmod, because mkdir's mode is narrowed
    // by the umask and chmod's is not.
    ASSERT_EQ(::mkdir(OwnFolder().c_str(), 0700), 0);
    ::chmod(OwnFolder().c_str(), 0777);
    CInstanceLock lock(kName);
    EXPECT_EQ(lock.TryLock(), Result::Locked);
    ExpectPrivateLockFile(lock);
    // The lock went elsewhere, and no lock file was left in the open folder.
    EXPECT_FALSE(std::filesystem::exists(OwnFolder() / "Kestova_MUTEX.lock"));
}

} // namespace
