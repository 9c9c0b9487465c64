// CChildProcess: a helper program that a test starts, reads from and ends,
// without Qt (the sound sink, the stream players and the decoders of the
// clock tests run in test programs that have no event loop). The program is
// found on PATH and gets the test's environment with the changes given; its
// input is /dev/null, its output is a pipe or goes nowhere, its errors go to a
// file or nowhere. It ends with the object: SIGTERM, then SIGKILL if it
// lingers.
#pragma once

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

class CChildProcess
{
public:
    struct COptions
    {
        // "NAME=value" to set, "NAME" alone to remove.
        std::vector<std::string> environment = {};
        bool bPipeOutput = false;
        // Where its standard error goes; nowhere when empty.
        std::string strErrorFile = {};
    };

    explicit CChildProcess(const std::vector<std::string>& arguments) : CChildProcess(arguments, COptions{})
    {
    }
    CChildProcess(const std::vector<std::string>& arguments, const COptions& options)
    {
        int pipeEnds[2] = {-1, -1};
        if (options.bPipeOutput && ::pipe2(pipeEnds, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (options.bPipeOutput)
            posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
        else
            posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(
            &actions, 2, options.strErrorFile.empty() ? "/dev/null" : options.strErrorFile.c_str(),
            O_WRONLY | O_CREAT | O_APPEND, 0644);

        std::vector<char*> argv;
        for (const std::string& strArgument : arguments)
            argv.push_back(const_cast<char*>(strArgument.c_str()));
        argv.push_back(nullptr);
        const std::vector<std::string> variables = Environment(options.environment);
        std::vector<char*> envp;
        for (const std::string& strVariable : variables)
            envp.push_back(const_cast<char*>(strVariable.c_str()));
        envp.push_back(nullptr);

        if (::posix_spawnp(&m_nPid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            m_nPid = -1;
        posix_spawn_file_actions_destroy(&actions);
        if (options.bPipeOutput) {
            ::close(pipeEnds[1]);
            m_nOutput = pipeEnds[0];
        }
    }
    ~CChildProcess()
    {
        Stop();
        if (m_nOutput >= 0)
            ::close(m_nOutput);
    }
    CChildProcess(const CChildProcess&) = delete;
    CChildProcess& operator=(const CChildProcess&) = delete;

    bool IsStarted() const { return m_nPid > 0; }
    pid_t Pid() const { return m_nPid; }
    // The read end of its standard output, when that was asked for.
    int OutputFd() const { return m_nOutput; }

    bool IsRunning()
    {
        if (m_nPid <= 0 || m_exitStatus)
            return false;
        int nStatus = 0;
        if (::waitpid(m_nPid, &nStatus, WNOHANG) == m_nPid)
            m_exitStatus = nStatus;
        return !m_exitStatus;
    }

    // Waits for it to end by itself; its exit code, or nothing when it did
    // not end in time or was killed by a signal.
    std::optional<int> Wait(std::chrono::milliseconds timeout)
    {
        const auto giveUp = std::chrono::steady_clock::now() + timeout;
        while (IsRunning() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!m_exitStatus || !WIFEXITED(*m_exitStatus))
            return std::nullopt;
        return WEXITSTATUS(*m_exitStatus);
    }

    // Asks it to end, and kills it if it has not within two seconds.
    void Stop()
    {
        if (!IsRunning())
            return;
        ::kill(m_nPid, SIGTERM);
        if (!Wait(std::chrono::seconds(2)) && IsRunning()) {
            ::kill(m_nPid, SIGKILL);
            int nStatus = 0;
            ::waitpid(m_nPid, &nStatus, 0);
            m_exitStatus = nStatus;
        }
    }

    // Everything it writes on its standard output until it closes it.
    std::string ReadAllOutput()
    {
        std::string strOutput;
        char buffer[65536];
        for (;;) {
            const ssize_t nRead = ::read(m_nOutput, buffer, sizeof(buffer));
            if (nRead < 0 && errno == EINTR)
                continue;
            if (nRead <= 0)
                return strOutput;
            strOutput.append(buffer, static_cast<size_t>(nRead));
        }
    }

private:
    static std::vector<std::string> Environment(const std::vector<std::string>& changes)
    {
        std::map<std::string, std::string> variables;
        for (char** ppVariable = environ; *ppVariable != nullptr; ++ppVariable) {
            const std::string strVariable = *ppVariable;
            variables[strVariable.substr(0, strVariable.find('='))] = strVariable;
        }
        for (const std::string& strChange : changes) {
            const size_t uEquals = strChange.find('=');
            if (uEquals == std::string::npos)
                variables.erase(strChange);
            else
                variables[strChange.substr(0, uEquals)] = strChange;
        }
        std::vector<std::string> result;
        for (const auto& [strName, strVariable] : variables)
            result.push_back(strVariable);
        return result;
    }

    pid_t m_nPid = -1;
    int m_nOutput = -1;
    std::optional<int> m_exitStatus;
};

// Runs the program to its end and returns what it wrote on its standard
// output; nothing when it could not start or did not exit with 0.
inline std::optional<std::string> OutputOf(const std::vector<std::string>& arguments)
{
    CChildProcess process(arguments, {.bPipeOutput = true});
    if (!process.IsStarted())
        return std::nullopt;
    std::string strOutput = process.ReadAllOutput();
    if (process.Wait(std::chrono::seconds(60)) != 0)
        return std::nullopt;
    return strOutput;
}
