// The catalogue's start and end in the main window (offscreen, stand-in media
// player): a search typed while the catalogue is still on its way, a working
// station list that cannot be read, and closing the window while the
// catalogue's reader still waits on servers that never answer.
#include "catalogue/FolderTreeView.h"
#include "media/MediaPlayerStandIn.h"
#include "settings/RavelinDoc.h"
#include "settings/Settings.h"
#include "skin/MyMessageBox.h"
#include "skin/SkinInfo.h"
#include "support/CatalogueFiles.h"
#include "support/CoreApp.h"
#include "support/LocalHttpServer.h"
#include "support/SkinTestSupport.h"
#include "support/UnreachableServer.h"
#include "window/MainFrame.h"
#include "window/RavelinView.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// One web search engine, so that a search taken to the web would reach the player.
void WriteSearchEngine()
{
    WriteListFile("SearchSettings.txt",
                  "<SEARCH_SETTINGS><VERSION>1.0</VERSION><LIST_OF_SEARCH_ENGINES><SEARCH_ENGINE>"
                  "<CAPTION>A</CAPTION><PREFIX>http://127.0.0.1:1/?q=T</PREFIX>"
                  "<SEARCH_TERM_TO_REPLACE>T</SEARCH_TERM_TO_REPLACE></SEARCH_ENGINE>"
                  "</LIST_OF_SEARCH_ENGINES></SEARCH_SETTINGS>");
}

class CatalogueStartTest : public CQtTest
{
protected:
    CatalogueStartTest()
    {
        g_strPath = PathText(SourceRoot());
        // The shipped lists are the repository's own res/ folder.
        Settings().SetInstallPath(PathText(SourceRoot()));
        Settings().SetCopySettings(false);
        // Every message box that opens is read and answered with its first button.
        QObject::connect(&m_boxWatch, &QTimer::timeout, [this] {
            if (auto* pBox = dynamic_cast<CMyMessageBox*>(QApplication::activeModalWidget())) {
                m_boxes.push_back(pBox->GetMessageControl().text().toStdString());
                pBox->done(1);
            }
        });
        m_boxWatch.start(10);
    }
    ~CatalogueStartTest() override
    {
        m_pFrame.reset();
        g_strPath.Empty();
    }

    // Makes and shows the frame; the catalogue then loads on its own.
    CMainFrame& Show()
    {
        m_pFrame = std::make_unique<CMainFrame>(&m_document, CPlayerControls::StandIns());
        EXPECT_TRUE(m_pFrame->Create());
        m_pFrame->resize(1010, 640);
        m_pFrame->show();
        return *m_pFrame;
    }
    bool WaitForCatalogue() const
    {
        return ProcessEventsUntil([this] { return m_pFrame->GetSplash() == nullptr; }, 15000);
    }
    // Types the text into the search box and presses Return, as a user does.
    void TypeSearch(const QString& strText)
    {
        CMyEditBox& edit = m_pFrame->GetSearchBar().GetEditBox();
        for (const QChar c : strText) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&edit, &key);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&edit, &enter);
    }
    std::string PlayerCalls() const
    {
        auto* pPlayer = dynamic_cast<CMediaPlayerStandIn*>(m_pFrame->GetView()->GetMediaPlayer());
        return pPlayer == nullptr ? std::string() : pPlayer->GetCallText().GetText();
    }
    std::vector<std::string> TopCaptions() const
    {
        const CFolderTreeView& tree = *m_pFrame->GetTree();
        std::vector<std::string> captions;
        for (const auto hItem : tree.GetModel().GetChildItems(CStationTreeModel::kRoot))
            captions.push_back(tree.GetModel().GetItemText(hItem).GetText());
        return captions;
    }
    bool HasStation(const char* pCaption) const
    {
        const CCatalogue& catalogue = m_pFrame->GetTree()->GetCatalogue();
        for (uint32_t i = 0; i < catalogue.GetRecordCount(); ++i) {
            if (catalogue.GetRecord(i)->m_strCaption == CMyString(pCaption))
                return true;
        }
        return false;
    }

    CTestHome m_home;
    CRavelinDoc m_document;
    std::unique_ptr<CMainFrame> m_pFrame;
    QTimer m_boxWatch;
    std::vector<std::string> m_boxes;
};

// A search typed while the first server is still being tried (its connection
// waits 1.5 s) is held, and selects its station the moment the catalogue has
// been built: no "No results found" for a catalogue that has not arrived, and
// no web search for a station that exists.
TEST_F(CatalogueStartTest, ASearchTypedBeforeTheCatalogueSelectsItsStationWhenItArrives)
{
    CUnreachableServer unreachable;
    ASSERT_TRUE(unreachable.IsListening());
    WriteServerList({unreachable.Url("/")});
    WriteSmallCatalogue();
    WriteSearchEngine();
    CMainFrame& frame = Show();
    CFolderTreeView& tree = *frame.GetTree();
    QElapsedTimer clock;
    clock.start();
    qint64 nArrived = -1;
    qint64 nSelected = -1;
    QObject::connect(&tree.GetModel(), &QAbstractItemModel::modelReset,
                     [&] { nArrived = clock.nsecsElapsed(); });
    QObject::connect(tree.selectionModel(), &QItemSelectionModel::currentChanged,
                     [&] { nSelected = clock.nsecsElapsed(); });
    ProcessEventsUntil([] { return false; }, 300);
    ASSERT_EQ(tree.GetCatalogue().GetRecordCount(), 0u) << "the catalogue came before the search";

    TypeSearch("TALK");
    ASSERT_TRUE(WaitForCatalogue());
    ProcessEventsUntil([&] { return tree.GetSelectedItem() != nullptr; }, 3000);

    EXPECT_EQ(m_boxes, std::vector<std::string>{});
    EXPECT_EQ(PlayerCalls().find("launchURL"), std::string::npos) << PlayerCalls();
    ASSERT_NE(tree.GetSelectedItem(), nullptr);
    EXPECT_EQ(tree.GetSelectedItem()->m_strAddress, CMyString("http://talk/"));
    ASSERT_GE(nArrived, 0);
    ASSERT_GE(nSelected, nArrived);
    const double dMs = static_cast<double>(nSelected - nArrived) / 1e6;
    RecordProperty("selected_after_arrival_us", static_cast<int>(dMs * 1000));
    std::printf("search selected its station %.3f ms after the catalogue arrived\n", dMs);
    EXPECT_LT(dMs, 100.0);
}

// A working station list that cannot be read gives way to the shipped one,
// and the user is told once, with the damaged file's name; the category files
// it names are still taken from the working folder first.
TEST_F(CatalogueStartTest, AnUnreadableWorkingIndexLoadsTheShippedOneAndSaysSo)
{
    WriteServerList({"http://127.0.0.1:" + std::to_string(LocalHttpServer::ClosedPort()) + "/"});
    const fs::path index = ResFolder() / "MoviesSettings.txt";
    struct Case
    {
        const char* pName;
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"missing", [&] { fs::remove(index); }},
        {"not scrambled",
         [&] { CTestHome::WriteFile(index, "<MOVIES_SETTINGS><MOVIES/></MOVIES_SETTINGS>"); }},
        {"not parseable", [] { WriteListFile("MoviesSettings.txt", "<MOVIES_SETTINGS><MOVIES>"); }},
        {"no MOVIES",
         [] { WriteListFile("MoviesSettings.txt", Element("MOVIES_SETTINGS", Element("VERSION", "1"))); }},
    };
    // A category file of the working folder goes before the shipped one of that name.
    WriteListFile("TvNews.txt", CategoryFile("9.0", "TV", Station("Working Copy News", "http://news/")));
    for (const Case& check : cases) {
        SCOPED_TRACE(check.pName);
        check.damage();
        m_boxes.clear();
        Show();
        ASSERT_TRUE(WaitForCatalogue());
        ProcessEventsUntil([this] { return !m_boxes.empty(); }, 2000);
        ProcessEventsUntil([] { return false; }, 100);

        // The shipped lists' three categories, then My Stations.
        EXPECT_EQ(TopCaptions().size(), 4u);
        EXPECT_TRUE(HasStation("Working Copy News"));
        EXPECT_GE(m_pFrame->GetTree()->GetCatalogue().GetRecordCount(), 30u);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_NE(m_boxes[0].find("could not be read"), std::string::npos) << m_boxes[0];
        EXPECT_NE(m_boxes[0].find(index.string()), std::string::npos) << m_boxes[0];
        m_pFrame.reset();
    }
}

// Closing the window while the catalogue's reader still waits on servers that
// never answer (1.5 s each) ends at once: the reader is told to stop and is
// not waited for, and it never touches the window it no longer has.
TEST_F(CatalogueStartTest, ClosingWhileTheReaderWaitsOnServersIsImmediate)
{
    CUnreachableServer first;
    CUnreachableServer second;
    ASSERT_TRUE(first.IsListening() && second.IsListening());
    WriteServerList({first.Url("/"), second.Url("/")});
    WriteSmallCatalogue();
    Show();
    ProcessEventsUntil([] { return false; }, 300);
    ASSERT_NE(m_pFrame->GetSplash(), nullptr) << "the catalogue came before the close";

    QElapsedTimer clock;
    clock.start();
    m_pFrame->close();
    m_pFrame.reset();
    const qint64 nCloseMs = clock.elapsed();
    RecordProperty("close_ms", static_cast<int>(nCloseMs));
    std::printf("the window closed in %lld ms\n", static_cast<long long>(nCloseMs));
    EXPECT_LT(nCloseMs, 500);
    // The reader ends in its own time, and nothing of it reaches the gone window.
    ProcessEventsUntil([] { return false; }, 3500);
    EXPECT_EQ(m_boxes, std::vector<std::string>{});
}

} // namespace
