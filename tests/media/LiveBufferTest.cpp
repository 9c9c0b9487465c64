// The buffer of a live stream on the real engine, from a local server: going
// back and to live inside it, recording what arrives, and saving the last
// song, with the files checked by the system's own media probe. Sound and
// video go nowhere (KESTOVA_MPV_OPTIONS=ao=null,vo=null).
#include "media/MediaPlayer.h"
#include "support/ClockFiles.h"
#include "support/ClockStation.h"
#include "support/MediaServer.h"
#include "support/MediaTestSupport.h"
#include "support/TestHome.h"

#include <QDateTime>
#include <cstdio>
#include <cstdlib>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The probe's word on a file: "format duration", e.g. "mp3 4.104000".
std::string Probe(const fs::path& file, const char* pEntries = "format=format_name,duration")
{
    // The file name is quoted for the shell, and the probe's errors are merged into its output, so
    // a file the probe cannot read yields an error text in place of the format and duration. With
    // noprint_wrappers and nokey, each value arrives on a line of its own, without its key.
    const std::string strCommand = std::string("ffprobe -v error -show_entries ") + pEntries +
                                   " -of default=noprint_wrappers=1:nokey=1 '" + file.string() + "' 2>&1";
    std::string strOut;
    // If the pipe cannot be opened, the result is empty: prefix checks against it then fail, and
    // ProbedSeconds reads 0.
    if (FILE* pPipe = ::popen(strCommand.c_str(), "r")) {
        char buffer[256];
        // A line longer than the buffer simply arrives in several pieces, appended in order.
        while (std::fgets(buffer, sizeof buffer, pPipe) != nullptr)
            strOut += buffer;
        ::pclose(pPipe);
    }
    // Line breaks become spaces: "mp3\n4.104000\n" becomes "mp3 4.104000 ", trailing space
    // included, which exact comparisons such as the tag check "Two B " depend on.
    for (char& c : strOut)
        c = c == '\n' ? ' ' : c;
    return strOut;
}

// The engine closes a file in the background once told to stop writing.
bool WaitUntilProbed(const fs::path& file, const char* pFormat)
{
    // Keeps Qt events flowing for up to 5000 ms and probes again on each check. The space after
    // the format keeps a longer format name that only begins with pFormat from matching.
    return ProcessEventsUntil([&] { return Probe(file).starts_with(std::string(pFormat) + " "); }, 5000);
}

// Reads the duration after the format: for "mp3 4.104000 " atof gives 4.104.
double ProbedSeconds(const fs::path& file)
{
    const std::string strProbe = Probe(file);
    // Without a space, find gives npos and npos + 1 wraps to 0, so the whole output is parsed, and
    // text starting with a letter reads as 0.
    return std::atof(strProbe.substr(strProbe.find(' ') + 1).c_str());
}

// Lists the folder's entries in sorted order, so files[0] and the order of a loop over them do not
// depend on the file system.
std::vector<fs::path> FilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    // The error_code overload turns a missing or unreadable folder into an empty list rather than
    // an exception, so the size assertions report it.
    for (const auto& entry : fs::directory_iterator(folder, error))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Each test gets its own home, a media server over the media folder and a player, built in
// declaration order. Reports from the player are kept as text for exact comparison.
class LiveBufferTest : public CQtTest
{
protected:
    // Recordings() looks under Root()/Tunes, which matches this music folder setting; it is
    // written before any recording starts.
    void SetUp() override
    {
        // The user keeps music in a folder of their own choice.
        CTestHome::WriteFile(m_home.Config() / "user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Tunes\"\n");
        ASSERT_TRUE(m_server.IsRunning());
        ASSERT_TRUE(m_player.IsEngineReady());
        // A fault is kept with a "fault: " prefix, so m_reports.empty() shows that nothing at all
        // was reported, and m_reports[0] can be compared with a save message exactly.
        m_player.SetReportHandler([this](const CMyString& strText, bool bFault) {
            m_reports.push_back((bFault ? "fault: " : "") + std::string(strText.GetText()));
        });
    }

    // Setting the address alone is expected to start playing; when kPlaying is not reached, the
    // failure shows the status.
    void Play(const std::string& strUrl)
    {
        m_player.put_URL(strUrl.c_str());
        ASSERT_TRUE(WaitForState(m_player, CMediaControl::kPlaying)) << StatusOf(m_player);
    }
    // The engine's position in seconds; atof reads an empty property as 0.
    double Position() const { return std::atof(m_player.ReadEngineProperty("time-pos").GetText()); }
    // A condition that never holds makes ProcessEventsUntil run events for the whole nMs, so
    // engine reports go on arriving, unlike a plain sleep.
    static void Wait(int nMs)
    {
        ProcessEventsUntil([] { return false; }, nMs);
    }
    fs::path Recordings() const { return m_home.Root() / "Tunes" / "Kestova"; }

    CTestHome m_home;
    MediaServer m_server{MediaFolder()};
    CMediaPlayer m_player;
    std::vector<std::string> m_reports;
};

TEST_F(LiveBufferTest, PausedTheSoundFallsBehindLiveAndCatchesUpInsideTheBuffer)
{
    Play(m_server.Url("/live.mp3"));
    Wait(2000);
    EXPECT_TRUE(m_player.CanShift());
    m_player.pause();
    ASSERT_TRUE(WaitForState(m_player, CMediaControl::kPaused));
    // Worked case: paused at 2.0 s, then 3.2 s of waiting, shows as 0:03 behind live.
    const double dPausedAt = Position();
    Wait(3200);
    EXPECT_EQ(StatusOf(m_player), "Paused \xc2\xb7 0:03 behind live");

    // Back 30 s reaches the oldest moment held, not before the stream began.
    m_player.Shift(-30);
    ASSERT_TRUE(ProcessEventsUntil([&] { return Position() < 1.0; })) << Position();
    // With the position back near 0, the distance to live is the time spent paused plus the
    // position at the pause, e.g. 3.2 + 2.0 = 5.2 s.
    EXPECT_NEAR(m_player.GetSecondsBehindLive(), 3.2 + dPausedAt, 0.6);
    m_player.play();
    ASSERT_TRUE(WaitForState(m_player, CMediaControl::kPlaying));

    // Live is where the sound would be had it never paused.
    m_player.GoLive();
    // Where playback would stand had it never paused, measured from the stream's start.
    const double dLive = dPausedAt + 3.2;
    ASSERT_TRUE(ProcessEventsUntil([&] { return Position() > dLive - 0.5; })) << Position();
    EXPECT_LT(Position(), dLive + 1.0);
    EXPECT_LT(m_player.GetSecondsBehindLive(), 0.5);
    EXPECT_EQ(StatusOf(m_player), "Playing: Evening Tones");
    // Forward never passes live.
    m_player.Shift(30);
    Wait(300);
    EXPECT_LT(Position(), dLive + 1.5);
    // The shifts are served from the buffer, so the address is requested only once.
    EXPECT_EQ(m_server.RequestCount("/live.mp3"), 1) << "one connection throughout";
}

TEST_F(LiveBufferTest, RecordsWhatArrivesUnderTheStationsNameOnOneConnection)
{
    Play(m_server.Url("/live.mp3"));
    CMyString strError;
    const QDateTime started = QDateTime::currentDateTime();
    // The slash, colon and control character are left out of the file name, which must begin
    // "Evening FM tones ".
    ASSERT_TRUE(m_player.StartRecording("Evening / FM: \x01tones", strError)) << strError.GetText();
    EXPECT_TRUE(m_player.IsRecording());
    Wait(4000);
    // " · Recording 0:0" matches any elapsed time from 0:00 to 0:09.
    EXPECT_NE(StatusOf(m_player).find(" \xc2\xb7 Recording 0:0"), std::string::npos) << StatusOf(m_player);
    m_player.StopRecording();
    EXPECT_FALSE(m_player.IsRecording());
    EXPECT_EQ(StatusOf(m_player), "Playing: Evening Tones");

    const std::vector<fs::path> files = FilesIn(Recordings());
    ASSERT_EQ(files.size(), 1u);
    const std::string strName = files[0].filename().string();
    // The second alternative, the prefix alone, also covers a minute that turns between started
    // and the file's creation.
    EXPECT_TRUE(strName ==
                    "Evening FM tones " + started.toString("yyyy-MM-dd hh-mm").toStdString() + ".mp3" ||
                strName.starts_with("Evening FM tones "))
        << strName;
    EXPECT_TRUE(WaitUntilProbed(files[0], "mp3")) << Probe(files[0]);
    EXPECT_GT(ProbedSeconds(files[0]), 3.0);
    EXPECT_EQ(m_server.RequestCount("/live.mp3"), 1);
    EXPECT_TRUE(m_reports.empty());
}

TEST_F(LiveBufferTest, ARecordingGoesOnInANewPartAfterADrop)
{
    // Held in a unique_ptr so that reset takes the server down mid-stream; the new one takes the
    // same port, so the player's address reaches it again.
    auto pServer = std::make_unique<MediaServer>(MediaFolder());
    const int nPort = pServer->Port();
    Play(pServer->Url("/steady.mp3"));
    CMyString strError;
    ASSERT_TRUE(m_player.StartRecording("Steady", strError)) << strError.GetText();
    Wait(2500);
    pServer.reset();
    ASSERT_TRUE(ProcessEventsUntil([&] { return StatusOf(m_player).starts_with("Reconnecting ("); }, 20000));
    pServer = std::make_unique<MediaServer>(MediaFolder(), nPort);
    ASSERT_TRUE(WaitForState(m_player, CMediaControl::kPlaying, nullptr, 20000)) << StatusOf(m_player);
    Wait(2500);
    EXPECT_TRUE(m_player.IsRecording());
    m_player.stop();
    EXPECT_FALSE(m_player.IsRecording()) << "Stop ends the recording";

    const std::vector<fs::path> files = FilesIn(Recordings());
    // One file before the drop and one after the reconnection, each longer than a second.
    ASSERT_EQ(files.size(), 2u);
    for (const fs::path& file : files) {
        EXPECT_TRUE(WaitUntilProbed(file, "mp3")) << file << ": " << Probe(file);
        EXPECT_GT(ProbedSeconds(file), 1.0) << file;
    }
}

TEST_F(LiveBufferTest, AFolderThatCannotBeWrittenStopsNothingButTheRecording)
{
    // Even root cannot make a folder where a file stands.
    CTestHome::WriteFile(Recordings(), "not a folder");
    Play(m_server.Url("/live.mp3"));
    CMyString strError;
    EXPECT_FALSE(m_player.StartRecording("Station", strError));
    EXPECT_NE(std::string(strError.GetText()).find("Cannot make the folder"), std::string::npos)
        << strError.GetText();
    EXPECT_FALSE(m_player.IsRecording());
    Wait(500);
    // The failed start leaves playback running.
    EXPECT_EQ(m_player.get_playState(), CMediaControl::kPlaying);
}

TEST_F(LiveBufferTest, SavesTheSongThatEndedFromTheBuffer)
{
    CMyString strError;
    // titles.mp3 sends Morning Tones, then Evening Tones; once Evening Tones shows, Morning Tones
    // is the song that ended.
    Play(m_server.Url("/titles.mp3"));
    ASSERT_TRUE(ProcessEventsUntil([&] { return StatusOf(m_player) == "Playing: Evening Tones"; }, 20000))
        << StatusOf(m_player);
    ASSERT_TRUE(m_player.SaveRecent(CMediaControl::Recent::kLastSong, "Station", strError))
        << strError.GetText();
    // Saving is reported later through the report handler, not by the call's result.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !m_reports.empty(); }));
    EXPECT_EQ(m_reports[0], "Saved \"Morning Tones.mp3\"");
    const fs::path song = Recordings() / "Morning Tones.mp3";
    EXPECT_TRUE(WaitUntilProbed(song, "mp3")) << Probe(song);
    EXPECT_GT(ProbedSeconds(song), 0.5);

    ASSERT_TRUE(m_player.SaveRecent(CMediaControl::Recent::kLastMinutes, "Station", strError))
        << strError.GetText();
    ASSERT_TRUE(ProcessEventsUntil([&] { return m_reports.size() == 2; }));
    // A span of minutes has no single title, so its file takes the station name as a prefix.
    EXPECT_TRUE(m_reports[1].starts_with("Saved \"Station ")) << m_reports[1];
}

// The clock station (support/ClockTone.h) with short songs: what the files
// hold is read back as the clock's seconds.
class LiveClockTest : public LiveBufferTest
{
protected:
    void SetUp() override
    {
        LiveBufferTest::SetUp();
        // Start returns the port, which is 0 or less when the server cannot listen.
        ASSERT_GT(m_clockServer.Start(), 0);
    }

    // Titles change every six seconds of the clock, so song B holds seconds 6 to 11.
    static CClockStation::COptions ShortSongs()
    {
        CClockStation::COptions options;
        options.songs = {{0, "A - One"}, {6, "B - Two"}, {12, "C - Three"}, {18, "D - Four"}};
        return options;
    }

    LocalHttpServer m_clockServer;
    // Declared after its server, so it is built on a server that already exists.
    CClockStation m_clock{m_clockServer, ShortSongs()};
};

TEST_F(LiveClockTest, ARecordingHoldsTheStationsBytesAsTheyCame)
{
    Play(m_clock.Url());
    Wait(1000);
    CMyString strError;
    ASSERT_TRUE(m_player.StartRecording("Clock", strError)) << strError.GetText();
    Wait(8000);
    m_player.StopRecording();
    const std::vector<fs::path> files = FilesIn(Recordings());
    ASSERT_EQ(files.size(), 1u);
    ASSERT_TRUE(WaitUntilProbed(files[0], "mp3"));
    const std::vector<int> seconds = ClockSecondsOfFile(files[0]);
    // Eight seconds of recording should hold at least seven clock seconds.
    ASSERT_GE(seconds.size(), 7u) << clock_tone::SpanText(seconds);
    EXPECT_EQ(clock_tone::SpanText(seconds),
              std::to_string(seconds.front()) + "-" + std::to_string(seconds.back()))
        << "one run, without a gap";

    // The frames are the station's own: after the file's tag and its
    // information frame, its bytes are a run of the station's bytes.
    const std::string strRecorded = CTestHome::ReadFile(files[0]);
    const std::string strSent = CTestHome::ReadFile(MediaFolder() / "clock.mp3");
    ASSERT_TRUE(strRecorded.starts_with("ID3"));
    // An ID3v2 header is 10 bytes, and bytes 6 to 9 give the tag size, seven bits per byte: 00 00
    // 02 01 is 2·128 + 1 = 257, so the tag ends at byte 267.
    const size_t uTag = 10 + ((strRecorded[6] & 0x7f) << 21 | (strRecorded[7] & 0x7f) << 14 |
                              (strRecorded[8] & 0x7f) << 7 | (strRecorded[9] & 0x7f));
    // The information frame is coded at a rate of its own; the station's frames follow it.
    const size_t uFirst = strRecorded.find(strSent.substr(0, 4), uTag + 4);
    ASSERT_NE(uFirst, std::string::npos);
    const std::string strFrames = strRecorded.substr(uFirst);
    EXPECT_GT(strFrames.size(), 7u * clock_tone::kBytesPerSecond);
    // Everything from that frame on must be a contiguous run of the sent file, byte for byte.
    EXPECT_NE(strSent.find(strFrames), std::string::npos) << "the frames were changed";
    EXPECT_EQ(m_clock.Connections(), 1);
}

TEST_F(LiveClockTest, TheLastSongSavedIsTheSongThatJustEnded)
{
    // When C - Three shows, B - Two (seconds 6 to 11) has just ended.
    Play(m_clock.Url());
    ASSERT_TRUE(ProcessEventsUntil([&] { return StatusOf(m_player) == "Playing: C - Three"; }, 20000))
        << StatusOf(m_player);
    CMyString strError;
    ASSERT_TRUE(m_player.SaveRecent(CMediaControl::Recent::kLastSong, "Clock", strError))
        << strError.GetText();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !m_reports.empty(); }));
    EXPECT_EQ(m_reports[0], "Saved \"B - Two.mp3\"");
    // Titles take effect as the engine reads ahead of the sound, a little
    // early: the song may begin with a moment of the one before.
    EXPECT_THAT(clock_tone::SpanText(ClockSecondsOfFile(Recordings() / "B - Two.mp3")),
                testing::AnyOf("6-11", "5-11"));
}

TEST_F(LiveClockTest, OneFilePerSongNamesAndTagsEachSongAndMarksThePartialOnes)
{
    // Set before playing, so the recording is split where the titles change.
    m_player.SetOneFilePerSong(true);
    Play(m_clock.Url());
    ASSERT_TRUE(ProcessEventsUntil([&] { return StatusOf(m_player) == "Playing: A - One"; }));
    Wait(2000);
    CMyString strError;
    ASSERT_TRUE(m_player.StartRecording("Clock", strError)) << strError.GetText();
    ASSERT_TRUE(
        ProcessEventsUntil([&] { return StatusOf(m_player).starts_with("Playing: C - Three"); }, 20000))
        << StatusOf(m_player);
    EXPECT_NE(StatusOf(m_player).find("Recording songs"), std::string::npos) << StatusOf(m_player);
    Wait(2000);
    m_player.StopRecording();
    // One report each for A (partial), B and C (partial).
    ASSERT_TRUE(ProcessEventsUntil([&] { return m_reports.size() == 3; })) << m_reports.size();

    const fs::path whole = Recordings() / "B - Two.mp3";
    EXPECT_THAT(clock_tone::SpanText(ClockSecondsOfFile(whole)), testing::AnyOf("6-11", "5-11"));
    const std::string strTags = Probe(whole, "format_tags=artist,title");
    // "B - Two" is split into artist B and title Two; the probe prints both values on one line.
    EXPECT_EQ(strTags, "Two B ") << "title and artist";
    for (const char* pPartial : {"A - One (partial).mp3", "C - Three (partial).mp3"})
        EXPECT_TRUE(WaitUntilProbed(Recordings() / pPartial, "mp3")) << pPartial;
    // No other file is made, whole or partial.
    EXPECT_EQ(FilesIn(Recordings()).size(), 3u);
}

} // namespace
