/*
 * Tests CMyDownload against a local HTTP server whose routes each test sets up: the blocking
 * DownloadToBuffer, and the asynchronous DownloadFile and DownloadBuffer, which finish by sending
 * a registered message to a QObject window. The file message's wParam is 1 or 0 for success or
 * failure, the buffer message's wParam is a CMyBuffer pointer or null, and lParam is the id the
 * caller passed. CRecorder collects these messages through a CMessageMap consulted in event(), and
 * ProcessEventsUntil pumps the event loop until they arrive. Asynchronous downloads are created
 * with new and never deleted by the tests. Other cases check per-host pool limits, windows that
 * vanish, size caps and process exit.
 */
#include "net/MyDownload.h"

#include "net/DownloadLimits.h"
#include "net/DownloadPool.h"
#include "platform/MessageMap.h"
#include "platform/Messages.h"
#include "support/CoreApp.h"
#include "support/EndlessBodies.h"
#include "support/LocalHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A window that records the completion messages it gets.
class CRecorder : public QObject
{
public:
    // One completion as it arrived, with its two parameters unchanged.
    struct Message
    {
        uintptr_t wParam;
        intptr_t lParam;
    };

    // The handler only appends to m_messages, so messages are stored in the order the event loop
    // delivers them.
    explicit CRecorder(unsigned uMessage)
    {
        m_map.Add(uMessage, [this](uintptr_t wParam, intptr_t lParam) {
            m_messages.push_back({wParam, lParam});
            return intptr_t{1};
        });
    }
    // The map gets the event first; anything it does not dispatch goes on to the normal QObject
    // handling.
    bool event(QEvent* pEvent) override { return m_map.Dispatch(pEvent) || QObject::event(pEvent); }

    // Public so that tests read and count the messages directly.
    std::vector<Message> m_messages;

private:
    CMessageMap m_map;
};

// Reads the file in binary mode so the bytes compare exactly with what the server sent.
std::string ReadFile(const fs::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

class MyDownloadTest : public testing::Test
{
protected:
    // A core application must exist before any event is processed or any message sent.
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    void SetUp() override
    {
        // The process id and test name keep the folder apart from other runs and from the other
        // tests, so no test sees another's files.
        m_folder =
            fs::temp_directory_path() / ("kestova-download-" + std::to_string(::getpid()) + "-" +
                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_folder);
        // A small body, a zero-length body, a 3 MiB body, a 404 and a reply held back 300 ms: the
        // cases for success, empty success, a large buffer, failure and a download still running.
        m_server.Serve("/icon.gif", "GIF89a-data");
        m_server.Serve("/empty", "");
        m_server.Serve("/list.txt", std::string(3 * 1024 * 1024, 'x'));
        m_server.Routes().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("no", "text/plain");
        });
        m_server.Routes().Get("/slow", [](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(300ms);
            response.set_content("slow", "text/plain");
        });
        // The server must have started, so that every later failure belongs to the download.
        ASSERT_GT(m_server.Start(), 0);
    }

    void TearDown() override { fs::remove_all(m_folder); }

    CMyString File(const char* pName) const { return (m_folder / pName).c_str(); }

    fs::path m_folder;
    LocalHttpServer m_server;
    // Registered by the same names the download code uses, so the ids match the messages it sends.
    const unsigned m_uFileMessage = RegisterWindowMessage(kFileDownloadCompleteMessage);
    const unsigned m_uBufferMessage = RegisterWindowMessage(kBufferDownloadCompleteMessage);
};

// The blocking form fails on an empty URL or an error reply and keeps the last body in its buffer.
TEST_F(MyDownloadTest, DownloadToBuffer)
{
    CMyDownload download;
    EXPECT_FALSE(download.DownloadToBuffer(""));
    ASSERT_TRUE(download.DownloadToBuffer(m_server.Url("/icon.gif").c_str()));
    // Building a std::string from the bare pointer reads up to the first zero, which only works if
    // a terminator follows the eleven bytes.
    EXPECT_EQ(std::string(download.GetBuffer().GetData()), "GIF89a-data")
        << "zero-terminated behind the data";

    ASSERT_TRUE(download.DownloadToBuffer(m_server.Url("/list.txt").c_str()));
    EXPECT_EQ(download.GetBuffer().GetSize(), 3u * 1024 * 1024);
    // Index 3145728 is one past the last data byte, where the terminator must sit.
    EXPECT_EQ(download.GetBuffer().GetData()[3 * 1024 * 1024], '\0');

    ASSERT_TRUE(download.DownloadToBuffer(m_server.Url("/empty").c_str()));
    // After the 3 MiB body, the empty reply must leave size 0, not the old contents.
    EXPECT_EQ(download.GetBuffer().GetSize(), 0u) << "each call starts from an empty buffer";
    // A 404 counts as failure even though the server answered.
    EXPECT_FALSE(download.DownloadToBuffer(m_server.Url("/missing").c_str()));
}

TEST_F(MyDownloadTest, FileDownloadsReportSuccessAndFailure)
{
    CRecorder window(m_uFileMessage);
    (new CMyDownload)
        ->DownloadFile(m_server.Url("/icon.gif").c_str(), File("a.gif"), &window, m_uFileMessage, 11,
                       PictureLimits());
    (new CMyDownload)
        ->DownloadFile(m_server.Url("/missing").c_str(), File("b.gif"), &window, m_uFileMessage, 22,
                       PictureLimits());
    (new CMyDownload)
        ->DownloadFile(m_server.Url("/empty").c_str(), File("c.gif"), &window, m_uFileMessage, 33,
                       PictureLimits());
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.m_messages.size() == 3; }));

    // Completions may come in any order, so results are keyed by lParam: ids 11 and 33 succeed, 22
    // fails.
    std::map<intptr_t, uintptr_t> results;
    for (const auto& message : window.m_messages) {
        results[message.lParam] = message.wParam;
    }
    EXPECT_EQ(results, (std::map<intptr_t, uintptr_t>{{11, 1}, {22, 0}, {33, 1}}));
    EXPECT_EQ(ReadFile(m_folder / "a.gif"), "GIF89a-data");
    EXPECT_FALSE(fs::exists(m_folder / "b.gif")) << "an error reply creates no file";
    EXPECT_TRUE(fs::exists(m_folder / "c.gif")) << "an empty reply creates an empty file";
    EXPECT_EQ(fs::file_size(m_folder / "c.gif"), 0u);
}

TEST_F(MyDownloadTest, BufferDownloadsHandOverABufferOrNull)
{
    CRecorder window(m_uBufferMessage);
    (new CMyDownload)
        ->DownloadBuffer(m_server.Url("/icon.gif").c_str(), &window, m_uBufferMessage, 1, ListLimits());
    (new CMyDownload)
        ->DownloadBuffer(m_server.Url("/missing").c_str(), &window, m_uBufferMessage, 2, ListLimits());
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.m_messages.size() == 2; }));
    for (const auto& message : window.m_messages) {
        // The receiver owns the buffer; unique_ptr frees it whichever branch runs.
        std::unique_ptr<CMyBuffer> pBuffer(reinterpret_cast<CMyBuffer*>(message.wParam));
        if (message.lParam == 1) {
            ASSERT_NE(pBuffer, nullptr);
            EXPECT_EQ(std::string(pBuffer->GetData(), pBuffer->GetSize()), "GIF89a-data");
        } else {
            EXPECT_EQ(pBuffer, nullptr);
        }
    }
}

TEST_F(MyDownloadTest, AGoneWindowIsNotNotified)
{
    auto pWindow = std::make_unique<CRecorder>(m_uFileMessage);
    (new CMyDownload)
        ->DownloadFile(m_server.Url("/slow").c_str(), File("s.gif"), pWindow.get(), m_uFileMessage, 1,
                       PictureLimits());
    // The window goes at once, well before the 300 ms reply arrives.
    pWindow.reset();
    // The file still arrives; nothing is sent to the destroyed window (a send would crash).
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return fs::exists(m_folder / "s.gif") && fs::file_size(m_folder / "s.gif") == 4; }));
    // Waits for the pool to go idle so that no download from this test runs into the next one.
    ASSERT_TRUE(ProcessEventsUntil([] { return CDownloadPool::Instance().GetBusyCount() == 0; }));
}

TEST_F(MyDownloadTest, ManyDownloadsStayWithinThePool)
{
    CRecorder window(m_uFileMessage);
    // 24 downloads of the 300 ms route, all to one host.
    const int nDownloads = 24;
    for (int i = 0; i < nDownloads; ++i) {
        const std::string strName = "icon" + std::to_string(i) + ".gif";
        (new CMyDownload)
            ->DownloadFile(m_server.Url("/slow").c_str(), File(strName.c_str()), &window, m_uFileMessage, i,
                           PictureLimits());
    }
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.m_messages.size() == nDownloads; }));
    // The peak never exceeds the per-host limit, while every request still reaches the server.
    EXPECT_LE(CDownloadPool::Instance().GetPeakBusyCount(), CDownloadPool::kPerHost) << "one host";
    EXPECT_EQ(m_server.RequestCount("/slow"), nDownloads);
}

// A silent icon server holds neither the lists nor the icons of other hosts:
// with four icon requests to it stalled, a list and an icon from another
// server both arrive while the stalled ones still wait.
TEST_F(MyDownloadTest, StalledIconsHoldNeitherListsNorOtherHosts)
{
    std::atomic<bool> bRelease{false};
    m_server.Routes().Get("/stall", [&](const httplib::Request&, httplib::Response& response) {
        // Holds each reply for up to 1000 × 10 ms = 10 s unless released sooner.
        for (int i = 0; i < 1000 && !bRelease; ++i)
            std::this_thread::sleep_for(10ms);
        response.set_content("late", "text/plain");
    });
    LocalHttpServer other;
    other.Serve("/icon.gif", "GIF89a-other");
    ASSERT_GT(other.Start(), 0);
    CRecorder icons(m_uFileMessage);
    CRecorder lists(m_uBufferMessage);
    // Four icon downloads stall on the first server, with ids 0 to 3.
    for (int i = 0; i < 4; ++i)
        (new CMyDownload)
            ->DownloadFile(m_server.Url("/stall").c_str(), File(("s" + std::to_string(i)).c_str()), &icons,
                           m_uFileMessage, i, PictureLimits());
    (new CMyDownload)
        ->DownloadBuffer(m_server.Url("/icon.gif").c_str(), &lists, m_uBufferMessage, 7, ListLimits());
    (new CMyDownload)
        ->DownloadFile(other.Url("/icon.gif").c_str(), File("other.gif"), &icons, m_uFileMessage, 8,
                       PictureLimits());

    // Up to 5000 ms for the list (id 7, same host) and the other host's icon (id 8) to arrive
    // while the four still wait.
    EXPECT_TRUE(ProcessEventsUntil(
        [&] { return lists.m_messages.size() == 1 && icons.m_messages.size() == 1; }, 5000));
    EXPECT_EQ(lists.m_messages.size(), 1u);
    ASSERT_EQ(icons.m_messages.size(), 1u);
    // The one finished icon must be the one from the other host.
    EXPECT_EQ(icons.m_messages[0].lParam, 8);
    // The receiver owns the list buffer and frees it.
    for (const CRecorder::Message& message : lists.m_messages)
        delete reinterpret_cast<CMyBuffer*>(message.wParam);
    // Releasing the stall lets the four waiting icons finish, giving five icon messages in all.
    bRelease = true;
    ASSERT_TRUE(ProcessEventsUntil([&] { return icons.m_messages.size() == 5; }));
    ASSERT_TRUE(ProcessEventsUntil([] { return CDownloadPool::Instance().GetBusyCount() == 0; }));
}

// Many downloads finish while their windows are destroyed at random moments,
// as when the update dialog is cancelled as lists arrive or the program closes
// while icons download: nothing may reach a window that is going, and every
// buffer is freed by its window or, when the window was gone, by the download.
// Run under AddressSanitizer, a use after free or a lost buffer fails it.
TEST_F(MyDownloadTest, WindowsDestroyedWhileDownloadsFinishAreNeverTouched)
{
    // Frees each buffer it receives, as a real window would, so a buffer that is never freed shows
    // up as a leak.
    class CBufferTaker : public QObject
    {
    public:
        explicit CBufferTaker(unsigned uMessage)
        {
            m_map.Add(uMessage, [](uintptr_t wParam, intptr_t) {
                delete reinterpret_cast<CMyBuffer*>(wParam);
                return intptr_t{0};
            });
        }
        bool event(QEvent* pEvent) override { return m_map.Dispatch(pEvent) || QObject::event(pEvent); }

    private:
        CMessageMap m_map;
    };
    // A fixed seed makes a failing run repeat the same timings.
    std::mt19937 random(20261210);
    for (int nRound = 0; nRound < 400; ++nRound) {
        std::vector<std::unique_ptr<QObject>> windows;
        // Even slots take buffers and odd slots record files, matching i % 2 below, so each
        // download goes to a window that handles its message.
        for (int i = 0; i < 4; ++i) {
            windows.push_back(std::make_unique<CBufferTaker>(m_uBufferMessage));
            windows.push_back(std::make_unique<CRecorder>(m_uFileMessage));
        }
        for (int i = 0; i < 8; ++i) {
            const std::string strUrl =
                m_server.Url("/icon.gif?" + std::to_string(nRound) + "-" + std::to_string(i));
            QObject* pWindow = windows[static_cast<size_t>(i)].get();
            if (i % 2 == 0)
                (new CMyDownload)->DownloadBuffer(strUrl.c_str(), pWindow, m_uBufferMessage, i, ListLimits());
            else
                (new CMyDownload)
                    ->DownloadFile(strUrl.c_str(), File(("f" + std::to_string(i)).c_str()), pWindow,
                                   m_uFileMessage, i, PictureLimits());
        }
        // The windows go one by one, at random moments, while the downloads finish.
        std::shuffle(windows.begin(), windows.end(), random);
        while (!windows.empty()) {
            // Pumps events for 0 to 1499 µs before the next window goes, so destruction lands at
            // varied points in the downloads.
            const auto uSpinUs = std::chrono::microseconds(random() % 1500);
            for (const auto start = std::chrono::steady_clock::now();
                 std::chrono::steady_clock::now() - start < uSpinUs;)
                QCoreApplication::processEvents();
            // The shuffled vector is destroyed from the back, one window at a time.
            windows.pop_back();
        }
    }
    ASSERT_TRUE(ProcessEventsUntil([] { return CDownloadPool::Instance().GetBusyCount() == 0; }));
}

// A download past its cap fails like any other, and its file goes with it:
// neither a body without end nor one announced far past the cap leaves
// anything on disk, and a good download beside them arrives whole.
TEST_F(MyDownloadTest, AFileDownloadPastItsCapLeavesNoFile)
{
    CEndlessBodies endless(m_server);
    // Two 64 MiB bodies, one sent without a stated length and one that states it up front.
    endless.Add("/endless.gif", false, 64 * 1024 * 1024);
    endless.Add("/announced.gif", true, 64 * 1024 * 1024);
    CRecorder window(m_uFileMessage);
    const char* const kPaths[] = {"/endless.gif", "/announced.gif", "/icon.gif"};
    for (intptr_t i = 0; i < 3; ++i) {
        // Skipping the leading slash turns "/endless.gif" into "endless.gif.part".
        const std::string strFile = std::string(kPaths[i] + 1) + ".part";
        (new CMyDownload)
            ->DownloadFile(m_server.Url(kPaths[i]).c_str(), File(strFile.c_str()), &window, m_uFileMessage, i,
                           PictureLimits());
    }
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.m_messages.size() == 3; }));

    std::map<intptr_t, uintptr_t> results;
    for (const auto& message : window.m_messages)
        results[message.lParam] = message.wParam;
    // Both oversized downloads fail (ids 0 and 1); the normal icon (id 2) succeeds.
    EXPECT_EQ(results, (std::map<intptr_t, uintptr_t>{{0, 0}, {1, 0}, {2, 1}}));
    EXPECT_FALSE(fs::exists(m_folder / "endless.gif.part"));
    EXPECT_FALSE(fs::exists(m_folder / "announced.gif.part"));
    EXPECT_EQ(ReadFile(m_folder / "icon.gif.part"), "GIF89a-data");
    // A count of 1 means the server saw the connection closed by the client, not run to the end.
    EXPECT_TRUE(ProcessEventsUntil([&] { return endless.Ended("/endless.gif") == 1; }, 5000))
        << "the client hung up";
}

// The file of a download still running when the process ends goes with the
// process, as when the user closes the window while icons arrive: nothing
// would ever complete it. The process is a child that runs this test again.
TEST_F(MyDownloadTest, AFileBeingWrittenWhenTheProcessEndsIsRemoved)
{
    // The threadsafe style runs the child as a fresh run of the test binary.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    m_server.Routes().Get("/trickle", [](const httplib::Request&, httplib::Response& response) {
        // Each 11-byte chunk waits 20 ms and the body ends only past 512000 bytes: about 46546
        // chunks, over 15 minutes, so the download is always still running when the child exits.
        response.set_chunked_content_provider("image/gif", [](size_t uOffset, httplib::DataSink& sink) {
            std::this_thread::sleep_for(20ms);
            return uOffset < 500 * 1024 && sink.write("GIF89a-slow", 11);
        });
    });
    // The file is named by the parent's pid, which the child reads with getppid, so both sides
    // look at the same path.
    const auto fileOf = [](pid_t nProcess) {
        return fs::temp_directory_path() / ("kestova-exit-" + std::to_string(nProcess) + ".gif.part");
    };
    // The child exits 0 only once the file exists, that is, once writing has begun; with no
    // window, no message is sent.
    EXPECT_EXIT(
        {
            const fs::path file = fileOf(::getppid());
            (new CMyDownload)
                ->DownloadFile(m_server.Url("/trickle").c_str(), file.c_str(), nullptr, m_uFileMessage, 1,
                               PictureLimits());
            const auto giveUp = std::chrono::steady_clock::now() + 10s;
            while (!fs::exists(file) && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(10ms);
            std::exit(fs::exists(file) ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // After the child has ended, its half-written file must be gone.
    EXPECT_FALSE(fs::exists(fileOf(::getpid())));
    // Cleans up, so a failed check leaves nothing in the temporary folder.
    fs::remove(fileOf(::getpid()));
}

} // namespace
