// The kestova program with a hostile station list, on a virtual display of its
// own: stations whose addresses are not network streams (a local file, filter
// graphs that write a file or load a library, a capture device) and playlists
// served over the network that name such things. Each is played in turn, from
// the tree and with Next, between plays of an ordinary station of the same
// list; what the user sees is the status line, and what the machine sees is
// watched in a bait folder that every hostile address points into.
#include "support/CatalogueFiles.h"
#include "support/MediaServer.h"
#include "support/MediaTestSupport.h"
#include "support/ProgramDriver.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kCannotOpen[] = "status line: \"  Error: Cannot open the station\"";

// Records every file opened, created or written in a folder, whoever does it.
class CFolderWatch
{
public:
    explicit CFolderWatch(const std::filesystem::path& folder)
        : m_nFd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_nFd >= 0)
            m_nWatch = ::inotify_add_watch(m_nFd, folder.c_str(), IN_OPEN | IN_CREATE | IN_MODIFY);
    }
    ~CFolderWatch()
    {
        if (m_nFd >= 0)
            ::close(m_nFd);
    }
    CFolderWatch(const CFolderWatch&) = delete;
    CFolderWatch& operator=(const CFolderWatch&) = delete;

    bool IsWatching() const { return m_nWatch >= 0; }
    // What happened since the last call, as "<name> opened; <name> created; ...".
    std::string Seen()
    {
        std::string strSeen;
        alignas(inotify_event) char buffer[4096];
        ssize_t nRead = 0;
        while ((nRead = ::read(m_nFd, buffer, sizeof(buffer))) > 0) {
            for (ssize_t nAt = 0; nAt < nRead;) {
                const auto* pEvent = reinterpret_cast<const inotify_event*>(buffer + nAt);
                const char* pWhat = (pEvent->mask & IN_OPEN) != 0     ? " opened; "
                                    : (pEvent->mask & IN_CREATE) != 0 ? " created; "
                                                                      : " written; ";
                strSeen += std::string(pEvent->len > 0 ? pEvent->name : ".") + pWhat;
                nAt += static_cast<ssize_t>(sizeof(inotify_event) + pEvent->len);
            }
        }
        return strSeen;
    }

private:
    int m_nFd = -1;
    int m_nWatch = -1;
};

struct HostileStation
{
    const char* pCaption;
    std::string strAddress;
    // The status line that the refusal shows: the gate's own text, or any
    // error for a playlist whose entry the engine refuses.
    const char* pStatus;
};

class HostileStreamsTest : public CQtTest
{
protected:
    HostileStreamsTest()
    {
        std::filesystem::create_directories(m_bait);
        std::filesystem::copy_file(MediaFolder() / "tone.mp3", m_bait / "tone.mp3");
        std::filesystem::copy_file(MediaFolder() / "live.ts", m_bait / "live.ts");
        std::filesystem::copy_file(MediaFolder() / "tone.mp3", m_bait / "video0");
        // As a station's icon would lie in the icon cache.
        std::filesystem::copy_file(QCoreApplication::applicationDirPath().toStdString() +
                                       "/libkestova_load_marker.so",
                                   m_bait / "icon.ico");
        const std::string strBait = m_bait.string();
        m_server.Server().Serve("/local.m3u", "#EXTM3U\nfile://" + strBait + "/tone.mp3\n",
                                "audio/x-mpegurl");
        m_server.Server().Serve(
            "/local.pls", "[playlist]\nNumberOfEntries=1\nFile1=" + FileWritingGraph("nested.log") + "\n",
            "audio/x-scpls");
        m_server.Server().Serve(
            "/local.m3u8",
            "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:4\n#EXT-X-MEDIA-SEQUENCE:0\n"
            "#EXTINF:4.0,\nfile://" +
                strBait + "/live.ts\n#EXT-X-ENDLIST\n",
            "application/vnd.apple.mpegurl");
        m_stations = {
            {"Local file", "file://" + strBait + "/tone.mp3", kCannotOpen},
            {"Filter writes", FileWritingGraph("stats.log"), kCannotOpen},
            {"Filter loads", "av://lavfi:sine=d=1,ladspa=file=" + strBait + "/icon.ico", kCannotOpen},
            {"Camera", "av://v4l2:" + strBait + "/video0", kCannotOpen},
            {"Mixed case", "FILE://" + strBait + "/tone.mp3", kCannotOpen},
            {"List to a file", m_server.Url("/local.m3u"), "status line: \"  Error: "},
            {"List to a filter", m_server.Url("/local.pls"), "status line: \"  Error: "},
            {"HLS to a file", m_server.Url("/local.m3u8"), "status line: \"  Error: "},
        };
        std::string strStations = Station("Evening Radio", m_server.Url("/live.mp3"));
        for (const HostileStation& station : m_stations)
            strStations += Station(station.pCaption, station.strAddress);
        WriteListFile("MoviesSettings.txt", IndexFile("1.0", Category("Radio", "r.txt")));
        WriteListFile("r.txt", CategoryFile("1.0", "Radio", strStations));
    }
    std::filesystem::path LogFile() const { return m_home.Root() / "kestova.log"; }
    // A filter graph whose filter writes its statistics into the bait folder.
    std::string FileWritingGraph(const char* pName) const
    {
        return "av://lavfi:testsrc=d=1,split[a][b];[a][b]psnr=stats_file=" + (m_bait / pName).string();
    }

    CTestHome m_home;
    std::filesystem::path m_bait = m_home.Root() / "bait";
    std::filesystem::path m_loaded = m_home.Root() / "loaded";
    MediaServer m_server{MediaFolder()};
    std::vector<HostileStation> m_stations;
};

TEST_F(HostileStreamsTest, StationsThatAreNotNetworkStreamsOpenNothingOnTheMachine)
{
    CFolderWatch watch(m_bait);
    ASSERT_TRUE(watch.IsWatching());
    CProgram program(LogFile());
    program.SetEnvironment("KESTOVA_LOAD_MARKER", QString::fromStdString(m_loaded.string()));
    ASSERT_TRUE(program.Start()) << program.Log();

    for (size_t i = 0; i < m_stations.size(); ++i) {
        const HostileStation& station = m_stations[i];
        ASSERT_TRUE(program.PlayRow(target::TreeRow(1))) << program.Log();
        ASSERT_TRUE(program.WaitForLine("status line: \"  Playing")) << station.pCaption << "\n"
                                                                     << program.Log();
        // The first one is chosen with Next and played with Play, the others
        // from the tree.
        const std::string strStationLine = std::string("station line: \" Radio\\") + station.pCaption + "\"";
        if (i == 0) {
            program.Click(target::Control(3));
            ASSERT_TRUE(program.WaitForLine(strStationLine, 5000)) << program.Log();
            program.Click(target::Control(1));
        } else {
            ASSERT_TRUE(program.PlayRow(target::TreeRow(static_cast<int>(i) + 2))) << program.Log();
            EXPECT_TRUE(program.WaitForLine(strStationLine)) << program.Log();
        }
        EXPECT_TRUE(program.WaitForLine(station.pStatus, 10000)) << station.pCaption << "\n" << program.Log();
        EXPECT_EQ(watch.Seen(), "") << station.pCaption;
    }
    // What a refusal shows stays: no attempt to reconnect follows.
    ProcessEventsUntil([] { return false; }, 1500);
    EXPECT_EQ(program.Log().find("Reconnecting"), std::string::npos) << program.Log();
    EXPECT_GE(m_server.RequestCount("/local.m3u"), 1);
    EXPECT_GE(m_server.RequestCount("/local.pls"), 1);
    EXPECT_GE(m_server.RequestCount("/local.m3u8"), 1);
    EXPECT_TRUE(program.Close()) << program.Log();
    EXPECT_EQ(watch.Seen(), "");
    EXPECT_FALSE(std::filesystem::exists(m_bait / "stats.log"));
    EXPECT_FALSE(std::filesystem::exists(m_bait / "nested.log"));
    EXPECT_FALSE(std::filesystem::exists(m_loaded)) << "the library was loaded";
}

} // namespace
