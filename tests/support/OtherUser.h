// Another user for the tests of what other users can do to this one's files:
// a child process, forked from a test running as root, that turns "nobody"
// before it does its part.
#pragma once

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

// The child runs its part, reports whether that worked, and then keeps what
// it opened (a held lock, say) until the object goes. Only root can play it.
class COtherUser
{
public:
    static constexpr uid_t kNobody = 65534;

    explicit COtherUser(const std::function<bool()>& part)
    {
        int ready[2] = {-1, -1};
        int release[2] = {-1, -1};
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const bool bDone = ::setgroups(0, nullptr) == 0 && ::setresgid(kNobody, kNobody, kNobody) == 0 &&
                               ::setresuid(kNobody, kNobody, kNobody) == 0 && part();
            char cAnswer = bDone ? '1' : '0';
            if (::write(ready[1], &cAnswer, 1) == 1) {
                // Waits for the parent to close its end.
                while (::read(release[0], &cAnswer, 1) > 0) {
                }
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        char cAnswer = '0';
        m_bDone = ::read(ready[0], &cAnswer, 1) == 1 && cAnswer == '1';
        ::close(ready[0]);
        m_nRelease = release[1];
    }
    ~COtherUser()
    {
        ::close(m_nRelease);
        if (m_child > 0)
            ::waitpid(m_child, nullptr, 0);
    }
    COtherUser(const COtherUser&) = delete;
    COtherUser& operator=(const COtherUser&) = delete;

    bool IsDone() const { return m_bDone; }

    // Runs in the child: opens and holds an exclusive lock on the file.
    static bool HoldLock(const std::filesystem::path& path)
    {
        const int nDescriptor = ::open(path.c_str(), O_RDWR | O_CREAT, 0666);
        return nDescriptor >= 0 && ::flock(nDescriptor, LOCK_EX | LOCK_NB) == 0;
    }

private:
    pid_t m_child = -1;
    int m_nRelease = -1;
    bool m_bDone = false;
};
