// The clock that the tests of pausing and recording live streams listen to:
// the file holds its seconds in order where they belong, the station sends
// them with each song's title just before the song, and a player fed by the
// station into the sound sink is heard counting. A fault here would show as
// a fault of the player everywhere else.
#include "support/ClockFiles.h"
#include "support/ClockStation.h"
#include "support/SoundSink.h"
#include "support/TestHome.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using clock_tone::SpanText;

const std::filesystem::path kClockFile =
    std::filesystem::path(KESTOVA_SOURCE_DIR) / "tests" / "support" / "media" / "clock.mp3";

TEST(ClockSupportTest, TheFileAndAnyRunOfItsBytesHoldTheirSecondsInOrder)
{
    EXPECT_EQ(MediaFormatOf(kClockFile), "mp3");
    const std::vector<clock_tone::CClockRun> runs = ClockRunsOfFile(kClockFile);
    EXPECT_EQ(SpanText(clock_tone::SecondsOf(runs)), "0-143");
    for (const clock_tone::CClockRun& run : runs)
        EXPECT_NEAR(run.dStart, run.nSecond, 0.15) << run.nSecond;

    // Bytes cut out as a recorder cuts a song (byte b plays at b / 2000 s).
    CTestHome home;
    const std::string strBytes = CTestHome::ReadFile(kClockFile);
    const std::filesystem::path song = home.Data() / "song.mp3";
    CTestHome::WriteFile(song,
                         strBytes.substr(40 * clock_tone::kBytesPerSecond, 40 * clock_tone::kBytesPerSecond));
    EXPECT_EQ(SpanText(ClockSecondsOfFile(song)), "40-79");
    // Two pieces with a gap between them, which a recording must not have
    // (cut where frames begin: every 18 s).
    CTestHome::WriteFile(
        song, strBytes.substr(0, 18 * clock_tone::kBytesPerSecond) +
                  strBytes.substr(36 * clock_tone::kBytesPerSecond, 4 * clock_tone::kBytesPerSecond));
    EXPECT_EQ(SpanText(ClockSecondsOfFile(song)), "0-17, 36-39");
    EXPECT_TRUE(ClockSecondsOfFile(home.Data() / "missing.mp3").empty());
}

TEST(ClockSupportTest, TheStationSendsTheClockWithEachTitleJustBeforeItsSong)
{
    LocalHttpServer server;
    CClockStation station(server,
                          {.songs = {{0, "Artist A - One"}, {2, "Artist B - Two"}}, .dHeadStartSeconds = 4});
    ASSERT_GT(server.Start(), 0);
    const std::string strClock = CTestHome::ReadFile(kClockFile);

    // The head start, four seconds of sound, comes at once: as much as it
    // holds is read, then the client hangs up.
    std::string strBody, strInterval;
    httplib::Client client(server.Url(""));
    client.Get(
        "/clock.mp3", {{"Icy-MetaData", "1"}},
        [&](const httplib::Response& response) {
            strInterval = response.get_header_value("icy-metaint");
            return true;
        },
        [&](const char* pData, size_t uLength) {
            strBody.append(pData, uLength);
            return strBody.size() < 4 * (clock_tone::kBytesPerSecond + 1) + 32;
        });
    EXPECT_EQ(strInterval, "2000");
    // After each second of sound, a block: the title of the next second when it changes.
    std::string strSound;
    std::vector<std::string> titles;
    size_t uAt = 0;
    while (uAt + clock_tone::kBytesPerSecond < strBody.size()) {
        strSound += strBody.substr(uAt, clock_tone::kBytesPerSecond);
        uAt += clock_tone::kBytesPerSecond;
        const size_t uLength = 16 * static_cast<unsigned char>(strBody[uAt]);
        titles.push_back(strBody.substr(uAt + 1, uLength).c_str());
        uAt += 1 + uLength;
    }
    EXPECT_EQ(strSound.size(), 4u * clock_tone::kBytesPerSecond);
    EXPECT_TRUE(strSound == strClock.substr(0, strSound.size()));
    EXPECT_EQ(titles, (std::vector<std::string>{"StreamTitle='Artist A - One';",
                                                "StreamTitle='Artist B - Two';", "", ""}));
    EXPECT_NEAR(station.SentSeconds(), 4, 0.2);
    EXPECT_EQ(station.SentSecond(), station.SentSeconds() > 4 ? 4 : 3);
    EXPECT_EQ(station.TitleAt(clock_tone::kSeconds + 5), "Artist B - Two");

    // Without asking for titles, the sound alone, from second 0 again.
    strBody.clear();
    client.Get("/clock.mp3", [&](const char* pData, size_t uLength) {
        strBody.append(pData, uLength);
        return strBody.size() < 3000;
    });
    EXPECT_TRUE(strBody.size() >= 3000 && strBody.substr(0, 3000) == strClock.substr(0, 3000));
    EXPECT_EQ(station.Connections(), 2);
}

TEST(ClockSupportTest, TheSinkHearsAPlayerOfTheStationCountTheSecondsUntilItStops)
{
    CSoundSink sink;
    ASSERT_TRUE(sink.IsReady()) << sink.Log();
    EXPECT_TRUE(sink.IsSilent());
    LocalHttpServer server;
    CClockStation station(server);
    ASSERT_GT(server.Start(), 0);

    const size_t uStart = sink.Position();
    CChildProcess player(
        {"mpv", "--no-config", "--ao=pulse", "--vo=null", "--no-video", "--really-quiet", station.Url()},
        {.environment = {sink.Environment()}});
    int nHeard = clock_tone::kSilence;
    ASSERT_TRUE(sink.WaitForHeard([](int nSecond) { return nSecond >= 0; }, 20s, &nHeard)) << sink.Log();
    EXPECT_EQ(nHeard, 0);
    // Read as often as a test would: the clock never steps back or skips.
    std::vector<int> readings;
    EXPECT_TRUE(sink.WaitForHeard(
        [&](int nSecond) {
            if (readings.empty() || readings.back() != nSecond)
                readings.push_back(nSecond);
            return nSecond >= 4;
        },
        8s));
    EXPECT_EQ(SpanText(readings), "0-4");
    // The station keeps its head start of 2 s over what is heard (more by as
    // long as the player took to begin), no more, and was asked once.
    EXPECT_GT(station.SentSeconds(), 4 + 2 - 0.2);
    EXPECT_LT(station.SentSeconds(), 4 + 2 + 2);
    EXPECT_EQ(station.Connections(), 1);
    EXPECT_EQ(station.OpenConnections(), 1);

    player.Stop();
    EXPECT_TRUE(CSoundSink::WaitUntil([&] { return sink.IsSilent(); }, 2s));
    EXPECT_TRUE(CSoundSink::WaitUntil([&] { return station.OpenConnections() == 0; }, 2s));
    std::this_thread::sleep_for(500ms);
    EXPECT_THAT(SpanText(sink.HeardSince(uStart)), testing::MatchesRegex("(silence, )?0-[45], silence"));
}

} // namespace
