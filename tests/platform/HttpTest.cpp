/*
 * Tests CHttp::Get against a LocalHttpServer whose routes are set up again for each test: plain
 * bodies, a 404, redirects, a truncated body and a stalled one. Get streams the body through a
 * sink callback, which can end the transfer by returning false. An HttpLimits value carries a byte
 * cap, a low-speed timeout and an optional CByteBudget shared across calls. CEndlessBodies adds
 * routes that keep sending and counts what they sent and how often a sender ended. TearDown sets
 * m_bStop before stopping the server, so a stalled handler leaves its sleep loop.
 */
#include "platform/Http.h"

#include "platform/ByteBudget.h"
#include "support/EndlessBodies.h"
#include "support/LocalHttpServer.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// What a GET delivered: its result and the body the sink saw.
struct Reply
{
    bool bOk = false;
    std::string strBody;
};

// Whether the condition holds within a few seconds.
bool WaitFor(const std::function<bool()>& condition)
{
    // The deadline is fixed before the first check, so the wait cannot run past five seconds by
    // more than one poll.
    const auto giveUp = std::chrono::steady_clock::now() + 5s;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= giveUp)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// Every chunk the sink receives is kept, so a failed call still shows what had reached the sink
// before it ended, as the /broken case relies on.
Reply Get(const std::string& strUrl, bool bReload = false, const HttpLimits& limits = {})
{
    Reply reply;
    reply.bOk = CHttp::Get(
        strUrl.c_str(), bReload,
        [&](const char* pData, std::size_t uSize) {
            reply.strBody.append(pData, uSize);
            return true;
        },
        limits);
    return reply;
}

class HttpTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_server.Serve("/ok", "hello");
        m_server.Serve("/empty", "");
        m_server.Serve("/dir/file.txt", "in a folder");
        m_server.Routes().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("not here", "text/plain");
        });
        m_server.Routes().Get("/redirect", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/ok");
        });
        m_server.Routes().Get("/redirect-ftp", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("ftp://127.0.0.1/file");
        });
        m_server.Routes().Get("/loop", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/loop");
        });
        m_server.Routes().Get("/headers", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(request.get_header_value("User-Agent") + "|" +
                                     request.get_header_value("Accept") + "|" +
                                     request.get_header_value("Pragma"),
                                 "text/plain");
        });
        // Announces 100 bytes, sends 10 and hangs up.
        m_server.Routes().Get("/broken", [](const httplib::Request&, httplib::Response& response) {
            // The provider writes only at offset 0 and returns false on the next call, so the
            // response ends 90 bytes short of the 100 its length announced.
            response.set_content_provider(100, "text/plain",
                                          [](size_t uOffset, size_t, httplib::DataSink& sink) {
                                              if (uOffset == 0) {
                                                  sink.write("0123456789", 10);
                                                  return true;
                                              }
                                              return false;
                                          });
        });
        // Answers, then sends nothing until the client gives up.
        m_server.Routes().Get("/stall", [this](const httplib::Request&, httplib::Response& response) {
            // The loop checks m_bStop every 50 ms and gives up after 200 rounds, about ten
            // seconds, so the server thread is not held long after TearDown.
            response.set_content_provider(100, "text/plain", [this](size_t, size_t, httplib::DataSink&) {
                for (int i = 0; i < 200 && !m_bStop; ++i) {
                    std::this_thread::sleep_for(50ms);
                }
                return false;
            });
        });
        ASSERT_GT(m_server.Start(), 0);
    }

    void TearDown() override
    {
        m_bStop = true;
        m_server.Stop();
    }

    LocalHttpServer m_server;
    std::atomic<bool> m_bStop{false};
    // Declared after m_server, so it is built on a server that already exists and is destroyed
    // before it.
    CEndlessBodies m_endless{m_server};
};

TEST_F(HttpTest, OnlyA200ReplySucceeds)
{
    struct Case
    {
        const char* pPath;
        bool bOk;
        const char* pBody;
    };
    // A redirect to a non-HTTP scheme and a redirect to itself both fail. The truncated /broken
    // body fails, but its ten bytes still reached the sink.
    const Case cases[] = {
        {"/ok", true, "hello"},       {"/empty", true, ""},
        {"/missing", false, ""}, // the error page is never handed on
        {"/redirect", true, "hello"}, {"/redirect-ftp", false, ""},
        {"/loop", false, ""},         {"/broken", false, "0123456789"},
    };
    for (const Case& c : cases) {
        const Reply reply = Get(m_server.Url(c.pPath));
        EXPECT_EQ(reply.bOk, c.bOk) << c.pPath;
        EXPECT_EQ(reply.strBody, c.pBody) << c.pPath;
    }
}

TEST_F(HttpTest, SendsTheProgramsHeaders)
{
    EXPECT_EQ(Get(m_server.Url("/headers")).strBody, "Kestova|*/*|");
    EXPECT_EQ(Get(m_server.Url("/headers"), true).strBody, "Kestova|*/*|no-cache");
}

TEST_F(HttpTest, BackslashesInThePathAreSlashes)
{
    EXPECT_EQ(Get(m_server.Url("\\dir\\file.txt")).strBody, "in a folder");
    // Only the path is rewritten: backslashes after the ? are kept, the scheme's case is left as
    // it was, and file URLs are not changed.
    EXPECT_STREQ(CHttp::NormaliseUrl("HTTPS://h\\a\\b?q=\\x").GetText(), "HTTPS://h/a/b?q=\\x");
    EXPECT_STREQ(CHttp::NormaliseUrl("file:///a\\b").GetText(), "file:///a\\b");
}

TEST_F(HttpTest, SinkCanStopTheTransfer)
{
    // The sink refuses its first chunk, so Get reports failure even though the server answered
    // 200.
    const bool bOk =
        CHttp::Get(m_server.Url("/ok").c_str(), false, [](const char*, std::size_t) { return false; });
    EXPECT_FALSE(bOk);
}

TEST_F(HttpTest, AStalledTransferEnds)
{
    HttpLimits limits;
    // One second of too little data is allowed. The four-second bound leaves room for that and for
    // connecting, and stays far below the handler's ten-second loop.
    limits.nLowSpeedSeconds = 1;
    const auto start = std::chrono::steady_clock::now();
    const Reply reply = Get(m_server.Url("/stall"), false, limits);
    EXPECT_FALSE(reply.bOk);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 4s) << "the low-speed limit ends a stalled transfer";
}

TEST_F(HttpTest, RefusedAndUnknownAddressesFail)
{
    // ClosedPort supplies a port for a connection that is refused. The empty URL and the ftp
    // scheme fail as well.
    const std::string strClosed = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/x";
    EXPECT_FALSE(Get(strClosed).bOk);
    EXPECT_FALSE(Get("").bOk);
    EXPECT_FALSE(Get("ftp://127.0.0.1/x").bOk);
}

TEST_F(HttpTest, CheckConnectionConnectsWithoutRequesting)
{
    EXPECT_TRUE(CHttp::CheckConnection(m_server.Url("/UpdateSettings.txt").c_str()));
    // The server saw no request for the path, so CheckConnection only connects and sends nothing.
    EXPECT_EQ(m_server.RequestCount("/UpdateSettings.txt"), 0);
    const std::string strClosed = "http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/";
    EXPECT_FALSE(CHttp::CheckConnection(strClosed.c_str()));
    EXPECT_FALSE(CHttp::CheckConnection(""));
}

// A server that never stops sending, with or without announcing a length far
// past the cap: the call fails as soon as the cap is reached (or at once, for
// the announced length), and no more than the cap ever reaches the sink, so
// that no caller can be made to hold or write more.
TEST_F(HttpTest, ABodyPastItsCapFailsPromptly)
{
    // kSafety, 512 MiB, bounds what the endless routes will send, so a client that never hangs up
    // cannot keep the test running forever. The 64 MiB check below tells a hang-up apart from
    // reaching that bound.
    constexpr uint64_t kCap = 256 * 1024;
    constexpr uint64_t kSafety = 512 * 1024 * 1024;
    struct Case
    {
        const char* pPath;
        bool bAnnounce;
        uint64_t uMaxHandedOn;
    };
    // With an announced length past the cap nothing may reach the sink, hence 0. Without one, up
    // to the cap may arrive before the call fails.
    for (const Case& c : {Case{"/endless", false, kCap}, Case{"/announced", true, 0}}) {
        m_endless.Add(c.pPath, c.bAnnounce, kSafety);
        HttpLimits limits;
        limits.uMaxBytes = kCap;
        uint64_t uHandedOn = 0;
        const auto start = std::chrono::steady_clock::now();
        const bool bOk = CHttp::Get(
            m_server.Url(c.pPath).c_str(), false,
            [&](const char*, std::size_t uSize) {
                uHandedOn += uSize;
                return true;
            },
            limits);
        EXPECT_FALSE(bOk) << c.pPath;
        EXPECT_LE(uHandedOn, c.uMaxHandedOn) << c.pPath;
        EXPECT_LT(std::chrono::steady_clock::now() - start, 3s) << c.pPath;
        // The sender must have ended exactly once. With kSafety so far off, that means the client
        // closed the connection.
        EXPECT_TRUE(WaitFor([&] { return m_endless.Ended(c.pPath) == 1; })) << c.pPath << ": still sending";
        EXPECT_LT(m_endless.Sent(c.pPath), 64u * 1024 * 1024) << c.pPath << ": the client hung up";
    }
    // A body of exactly the cap is whole.
    m_server.Serve("/exact", std::string(kCap, 'e'));
    HttpLimits limits;
    limits.uMaxBytes = kCap;
    const Reply reply = Get(m_server.Url("/exact"), false, limits);
    EXPECT_TRUE(reply.bOk);
    EXPECT_EQ(reply.strBody.size(), kCap);
}

// Without limits of its own a call still has a cap: no caller can forget it.
TEST_F(HttpTest, EveryCallHasACap)
{
    m_endless.Add("/endless", false, 512 * 1024 * 1024);
    uint64_t uHandedOn = 0;
    EXPECT_FALSE(CHttp::Get(m_server.Url("/endless").c_str(), false, [&](const char*, std::size_t uSize) {
        uHandedOn += uSize;
        return true;
    }));
    // kDefaultMaxBytes is the cap when the limits are left at their defaults. The lower bound
    // shows that data did flow before the cap ended the call.
    EXPECT_LE(uHandedOn, HttpLimits::kDefaultMaxBytes);
    EXPECT_GT(uHandedOn, 0u);
}

// Downloads that share a budget stop getting bodies once it is spent, each
// within its own cap.
TEST_F(HttpTest, DownloadsOfAKindShareTheirBudget)
{
    m_server.Serve("/40k", std::string(40000, 'b'));
    // 100000 bytes cover two 40000-byte bodies with 20000 to spare. The third body draws on that
    // remainder and then fails, which leaves fewer than 20000.
    CByteBudget budget(100000);
    HttpLimits limits;
    limits.pBudget = &budget;
    std::vector<bool> results;
    for (int i = 0; i < 3; ++i)
        results.push_back(Get(m_server.Url("/40k"), false, limits).bOk);
    EXPECT_EQ(results, (std::vector<bool>{true, true, false}));
    EXPECT_LT(budget.GetLeft(), 20000u) << "the refused body took what it got";
    // A call without pBudget is not charged against the spent budget.
    EXPECT_TRUE(Get(m_server.Url("/40k")).bOk) << "downloads of other kinds go on";
}

} // namespace
