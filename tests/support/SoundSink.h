// CSoundSink: the loudspeaker of a test, for telling from outside what a
// listener hears. It starts a private PulseAudio server whose only sink is a
// null sink (no sound card needed; it runs as root too), on a socket in a
// temporary folder of its own, and records that sink's monitor with parec on
// a thread, as 16-bit mono at clock_tone::kSampleRate. The program under test
// plays into it when started with PULSE_SERVER=Address() in its environment.
// The sink answers which second of the clock (ClockTone.h) sounds now,
// whether it is silent, and which seconds sounded between two moments. It
// stops the recorder and the server, and removes its folder, when it goes.
#pragma once

#include "support/ChildProcess.h"
#include "support/ClockTone.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

class CSoundSink
{
public:
    static constexpr char kSinkName[] = "kestova_test";
    // The window that HeardSecond and IsSilent look at by default: long enough
    // to tell 20 Hz apart, short enough to follow the clock closely.
    static constexpr std::chrono::milliseconds kWindow{300};

    CSoundSink()
    {
        const char* pTemp = std::getenv("TMPDIR");
        std::string strTemplate =
            std::string(pTemp != nullptr && pTemp[0] == '/' ? pTemp : "/tmp") + "/kestova-sound-XXXXXX";
        if (::mkdtemp(strTemplate.data()) == nullptr)
            return;
        m_folder = strTemplate;
        std::filesystem::create_directories(m_folder / "runtime");
        ::chmod((m_folder / "runtime").c_str(), 0700);
        const std::string strSocket = (m_folder / "native").string();
        m_strAddress = "unix:" + strSocket;
        // A server left behind by a test that crashed ends once its last client
        // has gone. Its own home and runtime folder: it writes its cookie and state there,
        // and finds no user's server or settings.
        const std::vector<std::string> environment = {
            "HOME=" + m_folder.string(), "XDG_RUNTIME_DIR=" + (m_folder / "runtime").string(),
            "XDG_CONFIG_HOME=" + (m_folder / "config").string(), "PULSE_SERVER=" + m_strAddress,
            "DBUS_SESSION_BUS_ADDRESS"};
        m_pServer = std::make_unique<CChildProcess>(
            std::vector<std::string>{"pulseaudio", "--daemonize=no", "--exit-idle-time=10", "-n",
                                     "--use-pid-file=no", "--log-target=stderr", "--log-level=error",
                                     std::string("--load=module-null-sink sink_name=") + kSinkName +
                                         " rate=44100 channels=2 format=s16le",
                                     "--load=module-native-protocol-unix socket=" + strSocket +
                                         " auth-anonymous=1"},
            CChildProcess::COptions{.environment = environment,
                                    .strErrorFile = (m_folder / "server.log").string()});
        if (!WaitUntil([&] { return std::filesystem::exists(strSocket) || !m_pServer->IsRunning(); },
                       std::chrono::seconds(15)) ||
            !m_pServer->IsRunning())
            return;
        m_pRecorder = std::make_unique<CChildProcess>(
            std::vector<std::string>{"parec", "--server", m_strAddress, "-d",
                                     std::string(kSinkName) + ".monitor", "--format=s16le",
                                     "--rate=" + std::to_string(clock_tone::kSampleRate), "--channels=1",
                                     "--latency-msec=10", "--raw"},
            CChildProcess::COptions{.environment = environment,
                                    .bPipeOutput = true,
                                    .strErrorFile = (m_folder / "recorder.log").string()});
        m_pState->nOutput = m_pRecorder->OutputFd();
        m_reader = std::thread([pState = m_pState] { pState->Read(); });
        // The monitor sends silence from the start; its first block shows that it records.
        WaitUntil([&] { return Position() > 0 || !m_pRecorder->IsRunning(); }, std::chrono::seconds(10));
    }
    ~CSoundSink()
    {
        // Its end closes the pipe, and the reader ends before the pipe goes.
        if (m_pRecorder)
            m_pRecorder->Stop();
        if (m_reader.joinable())
            m_reader.join();
        m_pRecorder.reset();
        m_pServer.reset();
        if (!m_folder.empty()) {
            std::error_code error;
            std::filesystem::remove_all(m_folder, error);
        }
    }
    CSoundSink(const CSoundSink&) = delete;
    CSoundSink& operator=(const CSoundSink&) = delete;

    bool IsReady() { return m_pRecorder && m_pRecorder->IsRunning() && Position() > 0; }
    // What the program under test sets PULSE_SERVER to.
    const std::string& Address() const { return m_strAddress; }
    // "PULSE_SERVER=<address>", for an environment.
    std::string Environment() const { return "PULSE_SERVER=" + m_strAddress; }
    // What the server and the recorder said, for a failure's message.
    std::string Log() const
    {
        return ReadText(m_folder / "server.log") + ReadText(m_folder / "recorder.log");
    }

    // Samples recorded so far: a moment to give HeardSince later.
    size_t Position() const
    {
        std::lock_guard<std::mutex> lock(m_pState->mutex);
        return m_pState->samples.size();
    }

    // The second of the clock that sounds in the last window; kSilence when
    // nothing sounds, kNoClock when what sounds is no clock.
    int HeardSecond(std::chrono::milliseconds window = kWindow) const
    {
        const std::vector<int16_t> samples = Last(window);
        return clock_tone::ReadClock(samples.data(), samples.size(), clock_tone::kSampleRate);
    }

    // Whether the last window holds no sound above -40 dBFS.
    bool IsSilent(std::chrono::milliseconds window = kWindow) const
    {
        return HeardSecond(window) == clock_tone::kSilence;
    }

    // What sounded from the moment given (a Position()) until now, as the
    // clock seconds, silence and noise it held in order (SpanText).
    std::vector<clock_tone::CClockRun> HeardRunsSince(size_t uPosition) const
    {
        std::vector<int16_t> samples;
        {
            std::lock_guard<std::mutex> lock(m_pState->mutex);
            if (uPosition < m_pState->samples.size())
                samples.assign(m_pState->samples.begin() + static_cast<std::ptrdiff_t>(uPosition),
                               m_pState->samples.end());
        }
        return clock_tone::ClockRuns(samples, clock_tone::kSampleRate);
    }
    std::vector<int> HeardSince(size_t uPosition) const
    {
        return clock_tone::SecondsOf(HeardRunsSince(uPosition));
    }

    // Whether the heard second (as HeardSecond reads it, every 20 ms) passes
    // the test within the time; the last one read in *pLast.
    bool WaitForHeard(const std::function<bool(int)>& test, std::chrono::milliseconds timeout,
                      int* pLast = nullptr) const
    {
        int nLast = clock_tone::kSilence;
        const bool bPassed = WaitUntil(
            [&] {
                nLast = HeardSecond();
                return test(nLast);
            },
            timeout);
        if (pLast != nullptr)
            *pLast = nLast;
        return bPassed;
    }

    static bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
    {
        const auto giveUp = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= giveUp)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

private:
    struct CState
    {
        int nOutput = -1;
        mutable std::mutex mutex;
        std::vector<int16_t> samples;

        void Read()
        {
            char buffer[4096];
            std::string strPending;
            for (;;) {
                const ssize_t nRead = ::read(nOutput, buffer, sizeof(buffer));
                if (nRead < 0 && errno == EINTR)
                    continue;
                if (nRead <= 0)
                    return;
                strPending.append(buffer, static_cast<size_t>(nRead));
                const size_t uCount = strPending.size() / 2;
                std::lock_guard<std::mutex> lock(mutex);
                const size_t uAt = samples.size();
                samples.resize(uAt + uCount);
                std::memcpy(samples.data() + uAt, strPending.data(), uCount * 2);
                strPending.erase(0, uCount * 2);
            }
        }
    };

    std::vector<int16_t> Last(std::chrono::milliseconds window) const
    {
        const size_t uCount = static_cast<size_t>(window.count()) * clock_tone::kSampleRate / 1000;
        std::lock_guard<std::mutex> lock(m_pState->mutex);
        const size_t uFrom = m_pState->samples.size() > uCount ? m_pState->samples.size() - uCount : 0;
        return {m_pState->samples.begin() + static_cast<std::ptrdiff_t>(uFrom), m_pState->samples.end()};
    }

    static std::string ReadText(const std::filesystem::path& path)
    {
        std::ifstream stream(path);
        std::ostringstream text;
        text << stream.rdbuf();
        return text.str();
    }

    std::filesystem::path m_folder;
    std::string m_strAddress;
    std::unique_ptr<CChildProcess> m_pServer;
    std::unique_ptr<CChildProcess> m_pRecorder;
    std::shared_ptr<CState> m_pState = std::make_shared<CState>();
    std::thread m_reader;
};
