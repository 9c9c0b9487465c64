// The program itself against hostile download servers and what earlier runs
// left behind: it runs on Qt's offscreen platform with a working folder of the
// test's own, and is judged by the files in that folder, what the servers on
// 127.0.0.1 sent, the memory the program held and the lines it logged.
#include "platform/Registry.h"
#include "settings/Settings.h"
#include "settings/WorkingFolder.h"
#include "support/EndlessBodies.h"
#include "support/ListFiles.h"
#include "support/LocalHttpServer.h"
#include "support/TestHome.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kPictureCap = 256 * 1024;

// Whether the condition holds within nMs.
bool WaitFor(const std::function<bool()>& condition, int nMs = 20000)
{
    const QDeadlineTimer giveUp(nMs);
    while (!condition()) {
        if (giveUp.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// The most memory the process has held (VmHWM), in bytes; 0 when unknown.
uint64_t PeakResidentOf(qint64 nProcess)
{
    std::ifstream status("/proc/" + std::to_string(nProcess) + "/status");
    std::string strLine;
    while (std::getline(status, strLine)) {
        if (strLine.rfind("VmHWM:", 0) == 0)
            return std::stoull(strLine.substr(6)) * 1024;
    }
    return 0;
}

// The files below the folder whose names end in ".part".
std::vector<fs::path> PartialFiles(const fs::path& folder)
{
    std::vector<fs::path> partial;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".part")
            partial.push_back(it->path());
    }
    return partial;
}

// The largest file below the folder, in bytes.
uint64_t LargestFile(const fs::path& folder)
{
    uint64_t uLargest = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error))
            uLargest = std::max<uint64_t>(uLargest, it->file_size(error));
    }
    return uLargest;
}

class ProgramDownloadsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Not a first run, which would fetch the lists and start the program again.
        ASSERT_EQ(Settings().SetCopySettings(false), 0);
        m_res = CFileHandler::ToSystemPath(GetResFolder());
    }
    void TearDown() override
    {
        if (m_program.state() != QProcess::NotRunning) {
            m_program.kill();
            m_program.waitForFinished();
        }
    }

    // Starts the program and waits until its catalogue has loaded.
    bool Start()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* pName : {"DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(pName);
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QT_LOGGING_RULES", "kestova.user.debug=true");
        m_program.setProcessEnvironment(environment);
        m_program.setProcessChannelMode(QProcess::MergedChannels);
        m_program.start(KESTOVA_PROGRAM, QStringList());
        const auto loaded = [this] {
            return Log().find("kestova.user: catalogue loaded") != std::string::npos;
        };
        return m_program.waitForStarted() &&
               WaitFor([&] { return loaded() || m_program.state() == QProcess::NotRunning; }) && loaded();
    }
    // What the program has logged so far. Without an event loop in this
    // process its output is read only while waiting for it.
    const std::string& Log()
    {
        if (m_program.state() == QProcess::Running)
            m_program.waitForReadyRead(10);
        m_strLog += m_program.readAll().toStdString();
        return m_strLog;
    }

    CTestHome m_home;
    fs::path m_res;
    QProcess m_program;
    std::string m_strLog;
};

// A station list whose station icons and default icon point at servers that
// never stop sending (one of them announcing a terabyte): each download ends
// at the picture cap and leaves nothing, the program's memory stays what it
// is, and the list's ordinary icons still arrive.
TEST_F(ProgramDownloadsTest, EndlessIconsFillNeitherTheDiskNorTheMemory)
{
    LocalHttpServer server;
    server.Serve("/UpdateSettings.txt", "<UPDATE></UPDATE>");
    server.Serve("/one.gif", "GIF89a-one");
    server.Serve("/two.gif", "GIF89a-two");
    CEndlessBodies endless(server);
    // Slow enough that a download without a cap is still writing when the test looks.
    constexpr uint64_t kSafety = 512 * 1024 * 1024;
    constexpr uint64_t kRate = 4 * 1024 * 1024;
    endless.Add("/endless.gif", false, kSafety, kRate);
    endless.Add("/default.gif", false, kSafety, kRate);
    endless.Add("/huge.gif", true, kSafety, kRate);
    ASSERT_GT(server.Start(), 0);
    WriteScrambledFile(m_res / "ServerSettings.txt", "<SERVERS><URL>" + server.Url("/") + "</URL></SERVERS>");
    WriteScrambledFile(
        m_res / "MoviesSettings.txt",
        "<MOVIES_SETTINGS><VERSION>1.0</VERSION><MOVIES><ICON>default.gif</ICON><CATEGORY>"
        "<NAME>Radio</NAME><FILE_NAME>Radio.txt</FILE_NAME></CATEGORY></MOVIES></MOVIES_SETTINGS>");
    std::string strStations;
    for (const char* pIcon : {"/endless.gif", "/huge.gif", "/one.gif", "/two.gif"})
        strStations += "<MENU_ITEM><CAPTION>Station " + std::string(pIcon + 1) + "</CAPTION><URL>" +
                       server.Url("/live") + "</URL><ICON_URL>" + server.Url(pIcon) +
                       "</ICON_URL></MENU_ITEM>";
    WriteScrambledFile(m_res / "Radio.txt",
                       "<CATEGORY_LIST><VERSION>1.0</VERSION><MENU><CAPTION>Radio</CAPTION>" + strStations +
                           "</MENU></CATEGORY_LIST>");

    ASSERT_TRUE(Start()) << Log();
    const fs::path icons = m_res / "CacheIcons";
    const auto iconArrived = [&](const char* pUrl, const std::string& strBody) {
        return CTestHome::ReadFile(CFileHandler::ToSystemPath(
                   Settings().GetCachedIconFilePath(server.Url(pUrl).c_str()))) == strBody;
    };
    EXPECT_TRUE(WaitFor(
        [&] { return iconArrived("/one.gif", "GIF89a-one") && iconArrived("/two.gif", "GIF89a-two"); }));
    // Each hostile body ends because the program hung up, well before its safety limit.
    EXPECT_TRUE(WaitFor(
        [&] {
            return endless.Ended("/endless.gif") == 1 && endless.Ended("/default.gif") == 1 &&
                   endless.Ended("/huge.gif") == 1;
        },
        5000))
        << "still sending: " << endless.Sent("/endless.gif") << " " << endless.Sent("/default.gif") << " "
        << endless.Sent("/huge.gif");
    EXPECT_EQ(PartialFiles(m_res), std::vector<fs::path>{});
    EXPECT_LE(LargestFile(m_res), kPictureCap);
    for (const char* pPath : {"/endless.gif", "/default.gif", "/huge.gif"})
        EXPECT_LT(endless.Sent(pPath), 16 * kPictureCap) << pPath;
    const uint64_t uPeak = PeakResidentOf(m_program.processId());
    RecordProperty("ProgramPeakResidentBytes", std::to_string(uPeak));
    EXPECT_LT(uPeak, 300u * 1024 * 1024);
    EXPECT_TRUE(WaitFor([&] {
        size_t uLines = 0;
        for (size_t i = Log().find("refused, the body is longer than 262144 bytes"); i != std::string::npos;
             i = Log().find("refused, the body is longer than 262144 bytes", i + 1))
            ++uLines;
        return uLines == 3;
    })) << Log();
}

// However many icon addresses a catalogue names, all its icons together take
// no more than the run's picture budget (64 MiB) of disk: here 300 icons just
// under the cap each, 75 MiB in all. The refusal is logged once.
TEST_F(ProgramDownloadsTest, ManyLargeIconsStopAtTheRunsBudget)
{
    constexpr int kIcons = 300;
    constexpr uint64_t kBudget = 64 * 1024 * 1024;
    LocalHttpServer server;
    server.Serve("/UpdateSettings.txt", "<UPDATE></UPDATE>");
    // The body is held by the route, which the server's threads may still run
    // after the test's own variables have gone.
    const std::string strIcon(kPictureCap, 'i');
    server.Routes().Get(R"(/big/(\d+)\.gif)",
                        [strIcon](const httplib::Request&, httplib::Response& response) {
                            response.set_content(strIcon, "image/gif");
                        });
    ASSERT_GT(server.Start(), 0);
    WriteScrambledFile(m_res / "ServerSettings.txt", "<SERVERS><URL>" + server.Url("/") + "</URL></SERVERS>");
    WriteScrambledFile(m_res / "MoviesSettings.txt",
                       "<MOVIES_SETTINGS><VERSION>1.0</VERSION><MOVIES><CATEGORY><NAME>Radio</NAME>"
                       "<FILE_NAME>Radio.txt</FILE_NAME></CATEGORY></MOVIES></MOVIES_SETTINGS>");
    std::string strStations;
    for (int i = 0; i < kIcons; ++i)
        strStations += "<MENU_ITEM><CAPTION>Station " + std::to_string(i) + "</CAPTION><URL>" +
                       server.Url("/live") + "</URL><ICON_URL>" +
                       server.Url("/big/" + std::to_string(i) + ".gif") + "</ICON_URL></MENU_ITEM>";
    WriteScrambledFile(m_res / "Radio.txt",
                       "<CATEGORY_LIST><VERSION>1.0</VERSION><MENU><CAPTION>Radio</CAPTION>" + strStations +
                           "</MENU></CATEGORY_LIST>");

    ASSERT_TRUE(Start()) << Log();
    const std::string strSpent = "this kind of download has used up its bytes for this run";
    EXPECT_TRUE(WaitFor([&] { return Log().find(strSpent) != std::string::npos; })) << Log();
    // Every icon has been asked for and has ended, written or refused.
    EXPECT_TRUE(WaitFor([&] {
        int nFiles = 0;
        for (const auto& entry : fs::directory_iterator(m_res / "CacheIcons"))
            nFiles += entry.path().extension() == ".gif" ? 1 : 0;
        return nFiles >= static_cast<int>(kBudget / kPictureCap) - 1 && PartialFiles(m_res).empty();
    }));
    uint64_t uIconBytes = 0;
    for (const auto& entry : fs::directory_iterator(m_res / "CacheIcons"))
        uIconBytes += entry.file_size();
    RecordProperty("IconBytesOnDisk", std::to_string(uIconBytes));
    EXPECT_LE(uIconBytes, kBudget);
    EXPECT_GE(uIconBytes, kBudget - 2 * kPictureCap) << "icons arrive until the budget is spent";
    EXPECT_EQ(Log().find(strSpent), Log().rfind(strSpent)) << "one line";
}

// What downloads of an earlier run left half written (the run was killed, or
// the machine went down) goes when the program starts; nothing else does.
TEST_F(ProgramDownloadsTest, DownloadsLeftHalfWrittenGoAtStart)
{
    const char* const kLeft[] = {"MoviesSettings.txt.part", "https___h_x_gif.gif.part",
                                 "CacheIcons/http___h_icon_gif.gif.part"};
    const char* const kKept[] = {"CacheIcons/http___h_kept_gif.gif", "notes.txt", "Skin/picture.part"};
    for (const char* pName : kLeft)
        CTestHome::WriteFile(m_res / pName, std::string(1000, 'p'));
    for (const char* pName : kKept)
        CTestHome::WriteFile(m_res / pName, "kept");

    ASSERT_TRUE(Start()) << Log();
    EXPECT_TRUE(WaitFor([&] { return !fs::exists(m_res / kLeft[2]); }, 5000));
    for (const char* pName : kLeft)
        EXPECT_FALSE(fs::exists(m_res / pName)) << pName;
    for (const char* pName : kKept)
        EXPECT_EQ(CTestHome::ReadFile(m_res / pName), "kept") << pName;
}

// A program planted in the working folder is never started, whatever the
// settings say: the package manager installs and updates the program.
TEST_F(ProgramDownloadsTest, AnUpdaterInTheWorkingFolderIsNeverStarted)
{
    const fs::path marker = m_home.Root() / "updater-ran";
    CTestHome::WriteScript(m_res / "Update.exe", "touch '" + marker.string() + "'\n");
    ASSERT_EQ(CRegistry().SetString(Settings::kProgramKey, "Install Needed", "TRUE"), 0);

    EXPECT_TRUE(Start()) << "the program starts as usual\n" << Log();
    EXPECT_FALSE(WaitFor([&] { return fs::exists(marker); }, 1000));
    EXPECT_TRUE(Settings().IsInstallNeeded()) << "the value is left as it is";
}

} // namespace
