// The update dialog against a server of the test's own on 127.0.0.1: which
// lists it downloads, where it writes them, what it asks and tells in each
// mode, and when it starts the program again. Message boxes and the restart
// are stand-ins that record what they were asked.
#include "update/UpdateDlg.h"

#include "settings/Settings.h"
#include "settings/WorkingFolder.h"
#include "skin/SkinInfo.h"
#include "support/CoreApp.h"
#include "support/EndlessBodies.h"
#include "support/ListFiles.h"
#include "support/LocalHttpServer.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string Entry(const std::string& strElement, const std::string& strVersion, const std::string& strName)
{
    return "<" + strElement + "><VERSION>" + strVersion + "</VERSION><NAME>" + strName + "</NAME></" +
           strElement + ">";
}

// A catalogue index naming the category files, scrambled as it is stored and served.
std::string Index(const std::vector<std::string>& files)
{
    std::string strMovies;
    for (const std::string& strFile : files)
        strMovies +=
            "<CATEGORY><NAME>" + strFile + "</NAME><FILE_NAME>" + strFile + "</FILE_NAME></CATEGORY>";
    return Scrambled("<MOVIES_SETTINGS><VERSION>2.0</VERSION><MOVIES>" + strMovies +
                     "</MOVIES></MOVIES_SETTINGS>");
}

// The names of the files in the folder.
std::set<std::string> FilesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Counts the times a widget was shown.
class CShowCount : public QObject
{
public:
    explicit CShowCount(QWidget& widget) { widget.installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* pEvent) override
    {
        m_nShown += pEvent->type() == QEvent::Show ? 1 : 0;
        return false;
    }
    int m_nShown = 0;
};

// The most memory this process has held so far, in bytes.
uint64_t PeakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<uint64_t>(usage.ru_maxrss) * 1024;
}

class UpdateDlgTest : public testing::Test
{
protected:
    UpdateDlgTest()
    {
        static int s_nArgc = 1;
        static char s_name[] = "update-test";
        static char* s_argv[] = {s_name, nullptr};
        if (QApplication::instance() == nullptr)
            new QApplication(s_nArgc, s_argv);
        g_strPath = KESTOVA_SOURCE_DIR;
        m_settings.SetMoviesSettings("1.0");
        m_settings.SetSearchSettings("1.0");
        m_settings.SetListVersion("Radio.txt", "1.0");
        m_settings.SetVersion("2.0.2.1");
        m_settings.SetCopySettings(true);
        CTestHome::WriteFile(Res() / "Radio.txt", "old radio");
        // The categories the installed index names, which the updater may write.
        CTestHome::WriteFile(Res() / "MoviesSettings.txt", Index({"Radio.txt", "Slow.txt", "Missing.txt"}));
    }
    ~UpdateDlgTest() override { g_strPath.Empty(); }

    static fs::path Res() { return CFileHandler::ToSystemPath(GetResFolder()); }
    // The server lists itself in the server list and publishes the manifest.
    void Publish(const std::string& strEntries)
    {
        m_server.Serve("/UpdateSettings.txt", "<UPDATE>" + strEntries + "</UPDATE>");
        ASSERT_GT(m_server.Start(), 0);
        WriteScrambledFile(Res() / "ServerSettings.txt",
                           "<SERVERS><URL>" + m_server.Url("/") + "</URL></SERVERS>");
    }
    // One newer list, which the server sends after nDelayMs.
    void PublishSlowList(int nDelayMs)
    {
        Publish(Entry("CATEGORY", "2.0", "Slow.txt"));
        m_server.Routes().Get("/Slow.txt", [nDelayMs](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(std::chrono::milliseconds(nDelayMs));
            response.set_content("slow", "text/plain");
        });
    }
    // Runs the dialog; the message boxes answer from the list, in order.
    void Run(bool bFirstRun, std::vector<int> answers = {})
    {
        m_pDialog = std::make_unique<CUpdateDlg>();
        m_pShows = std::make_unique<CShowCount>(*m_pDialog);
        m_pDialog->SetFirstRun(bFirstRun);
        m_pDialog->SetMessageBox([this, answers](const CMyString& strText, unsigned) {
            const size_t uAsked = m_messages.size();
            m_messages.push_back(strText.GetText());
            m_visibleAtMessage.push_back(m_pDialog->isVisible());
            return uAsked < answers.size() ? answers[uAsked] : 1;
        });
        m_pDialog->SetRestart([this] {
            ++m_nRestarts;
            return m_bRestartWorks;
        });
        m_pDialog->DoModal();
    }
    static std::string Read(const std::string& strName) { return CTestHome::ReadFile(Res() / strName); }

    CTestHome m_home;
    Settings m_settings;
    LocalHttpServer m_server;
    std::unique_ptr<CUpdateDlg> m_pDialog;
    std::unique_ptr<CShowCount> m_pShows;
    std::vector<std::string> m_messages;
    std::vector<bool> m_visibleAtMessage; // whether the dialog was up behind each message
    int m_nRestarts = 0;
    bool m_bRestartWorks = true;
};

// Downloaded lists are written as they arrive, with the file's closing zero byte.
std::string Written(const std::string& strBody)
{
    return strBody + std::string(1, '\0');
}

TEST_F(UpdateDlgTest, FirstRunFetchesEveryNewerListAndRestarts)
{
    const std::string strIndex = Index({"Radio.txt", "News.txt"});
    m_server.Serve("/MoviesSettings.txt", strIndex);
    m_server.Serve("/Radio.txt", "new radio");
    m_server.Serve("/News.txt", "news");
    Publish(Entry("MOVIES_SETTINGS", "1.1", "MoviesSettings.txt") +
            Entry("SEARCH_SETTINGS", "1.0", "SearchSettings.txt") + Entry("CATEGORY", "1.1", "Radio.txt") +
            Entry("CATEGORY", "1.0", "News.txt") + Entry("EXE_UPDATE", "9.0", "Kestova.exe"));
    Run(true);

    EXPECT_TRUE(m_messages.empty()) << "the first run asks nothing";
    EXPECT_EQ(m_nRestarts, 1);
    EXPECT_TRUE(m_pDialog->HasRestarted());
    EXPECT_FALSE(m_pDialog->IsFailed());
    EXPECT_FALSE(m_settings.GetCopySettings());
    EXPECT_EQ(Read("MoviesSettings.txt"), Written(strIndex));
    EXPECT_EQ(Read("Radio.txt"), Written("new radio"));
    EXPECT_EQ(Read("News.txt"), Written("news")) << "a category that only the new index names";
    EXPECT_EQ(m_pDialog->GetDownloadCount(), 3);
    EXPECT_EQ(m_pDialog->GetProgress().value(), 3);
    EXPECT_EQ(m_server.RequestCount("/SearchSettings.txt"), 0) << "current lists stay";
    EXPECT_EQ(m_server.RequestCount("/Kestova.exe"), 0) << "the program is never downloaded";
    EXPECT_FALSE(fs::exists(Res() / "Radio.txt.part"));
}

TEST_F(UpdateDlgTest, FirstRunWithoutManifestGoesOnWithTheCopiedLists)
{
    Run(true);
    EXPECT_TRUE(m_pDialog->IsFailed());
    EXPECT_EQ(m_nRestarts, 0);
    EXPECT_FALSE(m_settings.GetCopySettings());
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(UpdateDlgTest, FirstRunWithNothingNewerStillRestarts)
{
    Publish(Entry("MOVIES_SETTINGS", "1.0", "MoviesSettings.txt"));
    Run(true);
    EXPECT_EQ(m_nRestarts, 1);
    EXPECT_FALSE(m_pDialog->IsFailed());
    EXPECT_FALSE(m_settings.GetCopySettings());
}

TEST_F(UpdateDlgTest, InteractiveOutcomes)
{
    struct Case
    {
        const char* pWhat;
        bool bServer;
        std::vector<int> answers;
        std::vector<std::string> messages;
        int nRestarts;
        std::string strRadio; // the list's content afterwards
        bool bRestartWorks = true;
    };
    const std::string strOld = "old radio";
    const Case cases[] = {
        {"no server", false, {}, {"Update check failed\nCheck connection to the internet"}, 0, strOld},
        {"No to the question",
         true,
         {7},
         {"Updates Are Available.\nWould You Like To Update Now?"},
         0,
         strOld},
        {"Yes, then OK",
         true,
         {6, 1},
         {"Updates Are Available.\nWould You Like To Update Now?",
          "Update Success\nClick Ok To Restart The Application"},
         1,
         Written("new radio")},
        {"Yes, then OK, but the program cannot be started again",
         true,
         {6, 1},
         {"Updates Are Available.\nWould You Like To Update Now?",
          "Update Success\nClick Ok To Restart The Application", CUpdateDlg::kRestartFailedText},
         1,
         Written("new radio"),
         false},
        {"Yes, then Cancel",
         true,
         {6, 2},
         {"Updates Are Available.\nWould You Like To Update Now?",
          "Update Success\nClick Ok To Restart The Application"},
         0,
         Written("new radio")},
    };
    for (const Case& c : cases) {
        CTestHome home;
        Settings().SetListVersion("Radio.txt", "1.0");
        CTestHome::WriteFile(Res() / "Radio.txt", strOld);
        CTestHome::WriteFile(Res() / "MoviesSettings.txt", Index({"Radio.txt"}));
        LocalHttpServer server;
        if (c.bServer) {
            server.Serve("/UpdateSettings.txt",
                         "<UPDATE>" + Entry("CATEGORY", "2.0", "Radio.txt") + "</UPDATE>");
            server.Serve("/Radio.txt", "new radio");
            ASSERT_GT(server.Start(), 0);
            WriteScrambledFile(Res() / "ServerSettings.txt", "<S><URL>" + server.Url("/") + "</URL></S>");
        }
        m_messages.clear();
        m_nRestarts = 0;
        m_bRestartWorks = c.bRestartWorks;
        Run(false, c.answers);
        EXPECT_EQ(m_messages, c.messages) << c.pWhat;
        EXPECT_EQ(m_nRestarts, c.nRestarts) << c.pWhat;
        EXPECT_EQ(Read("Radio.txt"), c.strRadio) << c.pWhat;
        EXPECT_TRUE(Settings().GetCopySettings()) << c.pWhat << ": only the first run marks the copy done";
    }
}

// The question comes with no dialog behind it. After Yes the dialog shows its
// progress behind the lists that download; after No nothing was shown and
// nothing downloaded. A quick check shows nothing while it runs.
TEST_F(UpdateDlgTest, TheQuestionComesBeforeTheDialogShows)
{
    const std::string strQuestion = "Updates Are Available.\nWould You Like To Update Now?";
    const std::string strSuccess = "Update Success\nClick Ok To Restart The Application";
    struct Case
    {
        const char* pWhat;
        std::vector<int> answers;
        std::vector<std::string> messages;
        std::vector<bool> visible; // the dialog behind each message
        bool bShown;
        int nListRequests;
    };
    const Case cases[] = {
        {"Yes", {6, 2}, {strQuestion, strSuccess}, {false, true}, true, 1},
        {"No", {7}, {strQuestion}, {false}, false, 0},
    };
    Publish(Entry("CATEGORY", "2.0", "Radio.txt"));
    m_server.Serve("/Radio.txt", "new radio");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pWhat);
        m_messages.clear();
        m_visibleAtMessage.clear();
        const int nBefore = m_server.RequestCount("/Radio.txt");
        Run(false, c.answers);
        EXPECT_EQ(m_messages, c.messages);
        EXPECT_EQ(m_visibleAtMessage, c.visible);
        EXPECT_EQ(m_pShows->m_nShown > 0, c.bShown);
        EXPECT_EQ(m_server.RequestCount("/Radio.txt") - nBefore, c.nListRequests);
        EXPECT_EQ(m_pDialog->GetStatusControl().text().toStdString(),
                  "Please Wait While Downloading Updates...");
    }
    EXPECT_EQ(Read("Radio.txt"), Written("new radio"));
}

// A check that takes long shows the dialog, saying so, with Cancel; the
// dialog goes out of sight for the question, and Cancel ends the check
// without asking anything.
TEST_F(UpdateDlgTest, ASlowCheckShowsItselfAndCanBeCancelled)
{
    m_server.Routes().Get("/UpdateSettings.txt", [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(CUpdateDlg::kCheckingDelayMs + 700));
        response.set_content("<UPDATE>" + Entry("CATEGORY", "2.0", "Radio.txt") + "</UPDATE>", "text/plain");
    });
    m_server.Serve("/Radio.txt", "new radio");
    ASSERT_GT(m_server.Start(), 0);
    WriteScrambledFile(Res() / "ServerSettings.txt", "<S><URL>" + m_server.Url("/") + "</URL></S>");
    for (const bool bCancel : {false, true}) {
        SCOPED_TRACE(bCancel ? "Cancel" : "wait for the question");
        m_messages.clear();
        m_visibleAtMessage.clear();
        bool bVisible = false;
        std::string strStatus;
        QTimer::singleShot(CUpdateDlg::kCheckingDelayMs + 300, [&] {
            bVisible = m_pDialog->isVisible();
            strStatus = m_pDialog->GetStatusControl().text().toStdString();
            if (bCancel)
                m_pDialog->GetCancelButton().click();
        });
        Run(false, {7});
        EXPECT_TRUE(bVisible);
        EXPECT_EQ(strStatus, CUpdateDlg::kCheckingText);
        EXPECT_EQ(m_visibleAtMessage, std::vector<bool>(bCancel ? 0 : 1, false));
    }
    EXPECT_EQ(m_server.RequestCount("/Radio.txt"), 0);
    EXPECT_EQ(Read("Radio.txt"), "old radio");
}

TEST_F(UpdateDlgTest, InteractiveWithOnlyANewerProgramHasNothingToDo)
{
    Publish(Entry("EXE_UPDATE", "9.0", "Kestova.exe") + Entry("CATEGORY", "1.0", "Radio.txt"));
    Run(false);
    EXPECT_EQ(m_messages, std::vector<std::string>{"You Run The Most Updated Settings."});
    EXPECT_EQ(m_pDialog->GetDownloadCount(), 0);
}

// The same list twice is fetched twice; a list the server does not have is a
// failure; a NAME that is a path is refused without being fetched and is a
// failure too. The lists that arrived are written; the user is told that the
// update failed, and nothing restarts.
TEST_F(UpdateDlgTest, FailedDownloadsAndUnsafeNames)
{
    std::string strManifest;
    m_server.Routes().Get("/UpdateSettings.txt", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(strManifest, "text/plain");
    });
    m_server.Serve("/Radio.txt", "new radio");
    m_server.Serve("/Escaped.txt", "escaped");
    Publish("");
    for (const std::string strFailing :
         {"Missing.txt", "../Escaped.txt", "/Escaped.txt", "a\\..\\..\\Escaped.txt"}) {
        strManifest = "<UPDATE>" + Entry("CATEGORY", "2.0", "Radio.txt") +
                      Entry("CATEGORY", "2.0", "Radio.txt") + Entry("CATEGORY", "2.0", strFailing) +
                      "</UPDATE>";
        for (const bool bFirstRun : {false, true}) {
            SCOPED_TRACE(strFailing + (bFirstRun ? " first run" : " asked"));
            m_messages.clear();
            fs::remove(Res() / "Radio.txt");
            Run(bFirstRun, {6, 1});
            EXPECT_EQ(Read("Radio.txt"), Written("new radio"));
            EXPECT_EQ(m_nRestarts, 0);
            if (bFirstRun) {
                EXPECT_TRUE(m_pDialog->IsFailed());
            } else {
                EXPECT_EQ(m_messages.back(), "Update check failed\nCheck connection to the internet");
            }
        }
    }
    EXPECT_EQ(m_server.RequestCount("/Escaped.txt"), 0);
    EXPECT_FALSE(fs::exists(m_home.Data() / "Kestova" / "Escaped.txt"));
}

TEST_F(UpdateDlgTest, FirstRunShowsItsOwnCaptionAndStatus)
{
    PublishSlowList(300);
    CUpdateDlg dialog;
    dialog.SetFirstRun(true);
    dialog.SetRestart([] { return true; });
    std::string strCaption, strStatus;
    QTimer::singleShot(100, [&] {
        strCaption = dialog.windowTitle().toStdString();
        strStatus = dialog.GetStatusControl().text().toStdString();
    });
    dialog.DoModal();
    EXPECT_EQ(strCaption, "Getting Lists");
    EXPECT_EQ(strStatus, "Please wait while getting the lists from Kestova Server for the first time...");
}

TEST_F(UpdateDlgTest, CancelOnTheFirstRunGoesOnWithTheCopiedLists)
{
    PublishSlowList(500);
    CUpdateDlg dialog;
    dialog.SetFirstRun(true);
    int nRestarts = 0;
    dialog.SetRestart([&] { return ++nRestarts > 0; });
    QTimer::singleShot(100, [&] { dialog.GetCancelButton().click(); });
    dialog.DoModal();
    EXPECT_TRUE(dialog.IsFailed());
    EXPECT_EQ(nRestarts, 0);
    EXPECT_TRUE(m_settings.GetCopySettings()) << "the next start tries again";
    ProcessEventsUntil([] { return false; }, 700);
    EXPECT_FALSE(fs::exists(Res() / "Slow.txt")) << "lists arriving after Cancel are dropped";
}

// The manifest is fetched off the window's thread: a server that keeps
// silent leaves the dialog responsive, and Cancel ends it at once.
TEST_F(UpdateDlgTest, CancelWorksWhileTheServerIsSilent)
{
    // Shared with the route, which answers after this test has ended.
    const auto answered = std::make_shared<std::atomic<bool>>(false);
    m_server.Routes().Get("/UpdateSettings.txt",
                          [answered](const httplib::Request&, httplib::Response& response) {
                              std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                              response.set_content("<UPDATE/>", "text/plain");
                              *answered = true;
                          });
    ASSERT_GT(m_server.Start(), 0);
    WriteScrambledFile(Res() / "ServerSettings.txt", "<S><URL>" + m_server.Url("/") + "</URL></S>");
    CUpdateDlg dialog;
    dialog.SetFirstRun(true);
    QTimer::singleShot(200, [&] { dialog.GetCancelButton().click(); });
    dialog.DoModal();
    EXPECT_FALSE(*answered) << "the dialog waited for the server";
    EXPECT_TRUE(dialog.IsFailed());
}

// The updater writes lists and nothing else: a fixed list only under its own
// entry kind, a category only when an index names it (here only the new index
// does, so it waits for it), never the program's own files. Refused names are
// never fetched, count as failed lists, and leave nothing in the folder.
TEST_F(UpdateDlgTest, OnlyTheListsAnIndexNamesAreWritten)
{
    fs::remove(Res() / "MoviesSettings.txt");
    fs::remove(Res() / "Radio.txt");
    const std::string strIndex = Index({"Radio.txt", "UpdateSettings.txt", "Update.exe"});
    m_server.Serve("/MoviesSettings.txt", strIndex);
    m_server.Serve("/Radio.txt", "new radio");
    const char* const kRefused[] = {"/evil.html", "/Update.exe", "/x.txt",
                                    "/../x.txt",  "/Foo.txt",    "/Evil.txt"};
    for (const char* pPath : kRefused)
        m_server.Serve(pPath, "planted");
    Publish(Entry("CATEGORY", "2.0", "evil.html") + Entry("CATEGORY", "2.0", "Update.exe") +
            Entry("CATEGORY", "2.0", "../x.txt") + Entry("CATEGORY", "2.0", "Foo.txt") +
            Entry("CATEGORY", "2.0", "Radio.txt") + Entry("CATEGORY", "2.0", "UpdateSettings.txt") +
            Entry("SEARCH_SETTINGS", "2.0", "Evil.txt") +
            Entry("MOVIES_SETTINGS", "2.0", "MoviesSettings.txt"));
    Run(true);

    EXPECT_EQ(FilesIn(Res()),
              (std::set<std::string>{"MoviesSettings.txt", "Radio.txt", "ServerSettings.txt"}));
    EXPECT_EQ(Read("MoviesSettings.txt"), Written(strIndex));
    EXPECT_EQ(Read("Radio.txt"), Written("new radio"));
    EXPECT_FALSE(fs::exists(m_home.Data() / "Kestova" / "x.txt"));
    for (const char* pPath : kRefused)
        EXPECT_EQ(m_server.RequestCount(pPath), 0) << pPath;
    EXPECT_EQ(m_server.RequestCount("/UpdateSettings.txt"), 1) << "the manifest only";
    EXPECT_EQ(m_pDialog->GetDownloadCount(), 2);
    EXPECT_TRUE(m_pDialog->IsFailed()) << "refused lists count as failed";
    EXPECT_EQ(m_nRestarts, 0);
}

// A category that only the new index would name is not fetched when the new
// index does not arrive.
TEST_F(UpdateDlgTest, ACategoryWaitingForAnIndexThatFailsIsNotFetched)
{
    m_server.Serve("/News.txt", "news");
    Publish(Entry("CATEGORY", "2.0", "News.txt") + Entry("MOVIES_SETTINGS", "2.0", "MoviesSettings.txt"));
    Run(true);
    EXPECT_EQ(m_server.RequestCount("/MoviesSettings.txt"), 1);
    EXPECT_EQ(m_server.RequestCount("/News.txt"), 0);
    EXPECT_FALSE(fs::exists(Res() / "News.txt"));
    EXPECT_TRUE(m_pDialog->IsFailed());
}

// A list that never ends, or that announces a length far past the cap, fails
// at the cap: the first run ends with it counted as failed, the old list in
// place, nothing half written, and the memory held for it bounded by the cap.
TEST_F(UpdateDlgTest, AnEndlessListIsAFailedListWithBoundedMemory)
{
    constexpr uint64_t kCap = 16 * 1024 * 1024;
    CEndlessBodies endless(m_server);
    endless.Add("/Radio.txt", false, 4 * kCap);
    endless.Add("/Slow.txt", true, 4 * kCap);
    Publish(Entry("CATEGORY", "2.0", "Radio.txt") + Entry("CATEGORY", "2.0", "Slow.txt"));
    const uint64_t uPeakBefore = PeakResidentBytes();
    const auto start = std::chrono::steady_clock::now();
    Run(true);

    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_TRUE(m_pDialog->IsFailed());
    EXPECT_EQ(m_nRestarts, 0);
    EXPECT_EQ(Read("Radio.txt"), "old radio");
    EXPECT_EQ(FilesIn(Res()),
              (std::set<std::string>{"MoviesSettings.txt", "Radio.txt", "ServerSettings.txt"}));
    const uint64_t uGrowth = PeakResidentBytes() - uPeakBefore;
    RecordProperty("PeakGrowthBytes", std::to_string(uGrowth));
#ifndef __SANITIZE_ADDRESS__
    // The address sanitizer keeps freed blocks in quarantine, so only the plain
    // build can tell how much memory the download held.
    EXPECT_LT(uGrowth, 3 * kCap);
#endif
    EXPECT_TRUE(ProcessEventsUntil([&] { return endless.Ended("/Radio.txt") == 1; }, 5000))
        << "the client hung up";
    EXPECT_LT(endless.Sent("/Radio.txt"), 2 * kCap);
}

} // namespace
