// The probe of a station's address against servers of the test's own on
// 127.0.0.1: what each kind of answer is taken for, what the user is told
// when nothing usable answers, and that the probe ends within its time-outs
// however the server behaves, reading only the start of an endless body.
#include "net/AddressProbe.h"

#include "support/EndlessBodies.h"
#include "support/LocalHttpServer.h"
#include "support/SilentServer.h"
#include "support/UnreachableServer.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Kind = CAddressProbe::Kind;
using Clock = std::chrono::steady_clock;

// Caps every endless body at 64 MiB: ServeEndless's provider returns false once the offset reaches
// it, and /announced is given the same cap, so a probe that never stopped reading would still end
// rather than hang the test.
constexpr uint64_t kSafetyBytes = 64 * 1024 * 1024;

// Short time-outs, so that the silent servers cost the test seconds, not minutes.
CAddressProbe::Limits TestLimits()
{
    // One second to connect and two in all; the 256 KiB playlist cap is the number the
    // /endless.m3u case expects to see in its reason text.
    CAddressProbe::Limits limits;
    limits.nConnectMs = 1000;
    limits.nTotalSeconds = 2;
    limits.uPlaylistBytes = 256 * 1024;
    return limits;
}

// A body that never ends: the head, then the line over and over, until the
// client hangs up (or a safety limit, should the probe never stop reading).
void ServeEndless(LocalHttpServer& server, const std::string& strPath, const std::string& strType,
                  const std::string& strHead, const std::string& strLine)
{
    // Returning false from the content provider ends the chunked reply. That happens either when
    // the sink write fails because the client hung up, or when the offset passes kSafetyBytes.
    server.Routes().Get(strPath, [=](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider(strType, [=](size_t uOffset, httplib::DataSink& sink) {
            // uOffset counts the bytes already sent, so only the first call sends the head. For
            // /live.mp3 that is 4096 bytes of 0xff, then 4096 'x' bytes on every later call.
            const std::string strPiece = uOffset == 0 ? strHead : strLine;
            return uOffset < kSafetyBytes && sink.write(strPiece.data(), strPiece.size());
        });
    });
}

// Polls every 10 ms for up to five seconds. The condition is tested before the deadline, so one
// that turns true just as time runs out still counts as met.
bool WaitFor(const std::function<bool()>& condition)
{
    const auto giveUp = Clock::now() + 5s;
    while (!condition()) {
        if (Clock::now() >= giveUp)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// A probe to make and what it must come to. strReason is empty when the probe finds something
// usable.
struct Case
{
    std::string strAddress;
    bool bWebPage;
    Kind kind;
    std::string strReason;
};

class AddressProbeTest : public testing::Test
{
protected:
    // Every route is registered before Start. The assertion ends the test at once if Start does
    // not return a value above zero, so no case runs against a server that is not up.
    void SetUp() override
    {
        ServeEndless(m_server, "/live.mp3", "audio/mpeg", std::string(4096, '\xff'), std::string(4096, 'x'));
        m_endless.Add("/announced", true, kSafetyBytes);
        ServeEndless(m_server, "/endless.m3u", "audio/x-mpegurl", "#EXTM3U\n", "http://127.0.0.1/a.mp3\n");
        // The entries are relative, "/live.mp3" and "other.aac".
        // PlaylistEntriesResolveAgainstTheAddressThatAnswered expects them to become full
        // addresses on this server.
        m_server.Serve("/station.m3u", "#EXTM3U\n#EXTINF:-1,Live\n/live.mp3\n#EXTINF:-1,Other\nother.aac\n",
                       "audio/x-mpegurl");
        m_server.Serve("/station.pls", "[playlist]\nNumberOfEntries=1\nFile1=http://127.0.0.1/one.mp3\n",
                       "text/plain");
        // Served with no content type given: bare lines of addresses are still expected to be read
        // as a playlist.
        m_server.Serve("/plain.bin", "http://127.0.0.1/a.mp3\nhttp://127.0.0.1/b.mp3\n");
        m_server.Serve("/long.m3u", LongPlaylist(400), "audio/x-mpegurl");
        m_server.Serve("/live.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\nseg1.ts\n",
                       "application/vnd.apple.mpegurl");
        m_server.Serve("/page.html", "<!DOCTYPE html><html><body>Radio</body></html>",
                       "text/html; charset=utf-8");
        m_server.Serve("/notes.txt", "just some notes", "text/plain");
        m_server.Serve("/empty.mp3", "", "audio/mpeg");
        // 64 bytes of 0x01 under a playlist type; the probe must report the reader's
        // not-a-playlist text rather than a stream.
        m_server.Serve("/unreadable", std::string(64, '\x01'), "audio/x-mpegurl");
        m_server.Serve("/refused.m3u", "#EXTM3U\n#EXTINF:-1,Local\nfile:///etc/passwd\n", "audio/x-mpegurl");
        // Redirects to /new/station.m3u. Its relative entry near.mp3 must resolve against the new
        // address to /new/near.mp3, not to /old/near.mp3.
        m_server.Routes().Get("/old/list", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/new/station.m3u");
        });
        m_server.Serve("/new/station.m3u", "#EXTM3U\nnear.mp3\n", "audio/x-mpegurl");
        ASSERT_GT(m_server.Start(), 0);
    }

    // Each entry is about 45 bytes, so 400 come to roughly 18 KB. That is far more than a first
    // read, yet well under the 256 KiB cap.
    static std::string LongPlaylist(int nEntries)
    {
        std::string strText = "#EXTM3U\n";
        for (int i = 0; i < nEntries; ++i)
            strText += "#EXTINF:-1,Station " + std::to_string(i) + "\nhttp://127.0.0.1/s" +
                       std::to_string(i) + ".mp3\n";
        return strText;
    }

    // Probes and checks that the probe kept within its time-out.
    static CAddressProbe::Result Probe(const std::string& strAddress, bool bWebPage = false,
                                       const std::atomic<bool>* pStop = nullptr)
    {
        // Times the probe against its own limit. The two-second total plus 1.5 s of slack allows
        // 3.5 s before the case fails.
        const auto start = Clock::now();
        CAddressProbe::Result result =
            CAddressProbe::Probe(strAddress.c_str(), bWebPage, pStop, TestLimits());
        EXPECT_LT(Clock::now() - start, std::chrono::seconds(TestLimits().nTotalSeconds) + 1500ms)
            << strAddress;
        return result;
    }

    // Flattens the entries to plain strings so a whole playlist can be compared with one
    // EXPECT_EQ.
    static std::vector<std::string> Addresses(const CAddressProbe::Result& result)
    {
        std::vector<std::string> addresses;
        for (const CPlaylistEntry& entry : result.playlist.entries)
            addresses.push_back(entry.strAddress.GetText());
        return addresses;
    }

    LocalHttpServer m_server;
    // Built from m_server, so it must stay declared after it: members are constructed in
    // declaration order.
    CEndlessBodies m_endless{m_server};
};

TEST_F(AddressProbeTest, EachKindOfAnswer)
{
    const std::string strCannotShow = CAddressProbe::kCannotShowText;
    // rtsp and srt are network schemes the probe does not fetch, so they come back Untried. Asked
    // for as a web page, the same rtsp address is refused.
    const std::vector<Case> cases = {
        {m_server.Url("/live.mp3"), false, Kind::Stream, ""},
        {m_server.Url("/announced"), false, Kind::Stream, ""},
        {m_server.Url("/live.m3u8"), false, Kind::Stream, ""},
        {m_server.Url("/station.m3u"), false, Kind::Playlist, ""},
        {m_server.Url("/station.pls"), false, Kind::Playlist, ""},
        {m_server.Url("/plain.bin"), false, Kind::Playlist, ""},
        {m_server.Url("/page.html"), true, Kind::WebPage, ""},
        {m_server.Url("/page.html"), false, Kind::Dead, CAddressProbe::kWebPageText},
        {m_server.Url("/notes.txt"), false, Kind::Dead, CAddressProbe::kNotUsableText},
        {m_server.Url("/empty.mp3"), false, Kind::Dead, CAddressProbe::kEmptyReplyText},
        {m_server.Url("/unreadable"), false, Kind::Dead, CPlaylistReader::kNotAPlaylistText},
        {m_server.Url("/refused.m3u"), false, Kind::Dead, CAddressProbe::kEmptyPlaylistText},
        {m_server.Url("/missing"), false, Kind::Dead, "The server answered 404 Not Found"},
        {m_server.Url("/endless.m3u"), false, Kind::Dead, "The playlist is larger than 256 KiB"},
        {"http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/", false, Kind::Dead,
         CAddressProbe::kUnreachableText},
        {"rtsp://127.0.0.1/live", false, Kind::Untried, ""},
        {"srt://127.0.0.1:9000", false, Kind::Untried, ""},
        {"file:///etc/passwd", false, Kind::Dead, CAddressProbe::kCannotPlayText},
        {"/etc/passwd", false, Kind::Dead, CAddressProbe::kCannotPlayText},
        {"ftp://127.0.0.1/a.mp3", false, Kind::Dead, CAddressProbe::kCannotPlayText},
        {"javascript:alert(1)", true, Kind::Dead, strCannotShow},
        {"rtsp://127.0.0.1/live", true, Kind::Dead, strCannotShow},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.strAddress + (item.bWebPage ? " as a web page" : ""));
        const CAddressProbe::Result result = Probe(item.strAddress, item.bWebPage);
        EXPECT_EQ(result.kind, item.kind);
        EXPECT_EQ(result.strReason.GetText(), item.strReason);
    }
    // After all cases, /announced must report an ended connection within five seconds. This shows
    // the probe hung up instead of reading toward the 64 MiB cap.
    EXPECT_TRUE(WaitFor([this] { return m_endless.Ended("/announced") > 0; }))
        << "the probe hangs up on an endless stream";
}

TEST_F(AddressProbeTest, PlaylistEntriesResolveAgainstTheAddressThatAnswered)
{
    const CAddressProbe::Result result = Probe(m_server.Url("/station.m3u"));
    ASSERT_EQ(result.kind, Kind::Playlist);
    EXPECT_EQ(Addresses(result),
              (std::vector<std::string>{m_server.Url("/live.mp3"), m_server.Url("/other.aac")}));
    EXPECT_STREQ(result.playlist.entries[0].strTitle.GetText(), "Live");
    EXPECT_STREQ(result.strContentType.GetText(), "audio/x-mpegurl");

    const CAddressProbe::Result moved = Probe(m_server.Url("/old/list"));
    ASSERT_EQ(moved.kind, Kind::Playlist);
    EXPECT_EQ(Addresses(moved), (std::vector<std::string>{m_server.Url("/new/near.mp3")}));
}

TEST_F(AddressProbeTest, APlaylistIsReadPastTheFirstBytes)
{
    const CAddressProbe::Result result = Probe(m_server.Url("/long.m3u"));
    ASSERT_EQ(result.kind, Kind::Playlist);
    ASSERT_EQ(result.playlist.entries.size(), 400u);
    EXPECT_STREQ(result.playlist.entries.back().strAddress.GetText(), "http://127.0.0.1/s399.mp3");
}

TEST_F(AddressProbeTest, ServersThatNeverAnswerTimeOut)
{
    CUnreachableServer unreachable;
    CSilentServer silent;
    ASSERT_TRUE(unreachable.IsListening());
    ASSERT_TRUE(silent.IsListening());
    // One server accepts nothing and the other accepts but never replies. Both must end Dead with
    // a reason that starts like TimeOutText's.
    for (const std::string& strAddress : {unreachable.Url("/live"), silent.Url("/live")}) {
        SCOPED_TRACE(strAddress);
        const CAddressProbe::Result result = Probe(strAddress);
        EXPECT_EQ(result.kind, Kind::Dead);
        EXPECT_TRUE(std::string(result.strReason.GetText()).starts_with("Nothing answered within "))
            << result.strReason.GetText();
    }
}

TEST_F(AddressProbeTest, ARaisedStopFlagEndsTheProbeAtOnce)
{
    CSilentServer silent;
    ASSERT_TRUE(silent.IsListening());
    CAddressProbe::Limits limits = TestLimits();
    // The total is raised to 30 s, so only the stop flag can bring the probe back within 3 s. The
    // stopper raises it after 200 ms and is joined before the checks.
    limits.nTotalSeconds = 30;
    std::atomic<bool> bStop{false};
    std::thread stopper([&bStop] {
        std::this_thread::sleep_for(200ms);
        bStop = true;
    });
    const auto start = Clock::now();
    const CAddressProbe::Result result =
        CAddressProbe::Probe(silent.Url("/live").c_str(), false, &bStop, limits);
    stopper.join();
    EXPECT_LT(Clock::now() - start, 3s);
    EXPECT_EQ(result.kind, Kind::Dead);
    EXPECT_STREQ(result.strReason.GetText(), CAddressProbe::kStoppedText);
}

TEST(AddressProbeTexts, SayWhyInWords)
{
    EXPECT_STREQ(CAddressProbe::StatusText(503).GetText(), "The server answered 503 Service Unavailable");
    // A code with no known phrase shows just its number. TimeOutText uses the singular for 1 and
    // the plural for 10.
    EXPECT_STREQ(CAddressProbe::StatusText(599).GetText(), "The server answered 599");
    EXPECT_STREQ(CAddressProbe::TimeOutText(10).GetText(), "Nothing answered within 10 seconds");
    EXPECT_STREQ(CAddressProbe::TimeOutText(1).GetText(), "Nothing answered within 1 second");
    EXPECT_STREQ(CAddressProbe::TooLongText(64 * 1024 * 1024).GetText(),
                 "The playlist is larger than 64 MiB");
}

} // namespace
