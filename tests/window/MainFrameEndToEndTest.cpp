// The whole window as a user drives it, on a virtual display with the real
// media engine: click a station in the tree, press Play, store the station in a
// preset, start the window again and play the station from the preset.
#include "catalogue/FolderTreeView.h"
#include "catalogue/Station.h"
#include "settings/RavelinDoc.h"
#include "skin/MyMessageBox.h"
#include "skin/MyOwnButton.h"
#include "skin/SkinInfo.h"
#include "support/CatalogueFiles.h"
#include "support/MediaServer.h"
#include "support/MediaTestSupport.h"
#include "window/MainFrame.h"
#include "window/RavelinView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The constructor body runs after m_server exists, so the category file can name the server's live
// stream.
class MainFrameEndToEndTest : public CQtTest
{
protected:
    MainFrameEndToEndTest()
    {
        g_strPath = CMyString(KESTOVA_SOURCE_DIR);
        WriteListFile("MoviesSettings.txt", IndexFile("1.0", Category("Radio", "r.txt")));
        WriteListFile("r.txt",
                      CategoryFile("1.0", "Radio", Station("Evening Radio", m_server.Url("/live.mp3"))));
    }
    ~MainFrameEndToEndTest() override { g_strPath.Empty(); }

    // A fresh window, as at a start of the program.
    CMainFrame& Start()
    {
        // Uses the default player controls, so the real media engine plays. EXPECT rather than
        // ASSERT lets Start still return the frame.
        m_pFrame = std::make_unique<CMainFrame>(&m_document);
        EXPECT_TRUE(m_pFrame->Create());
        m_pFrame->show();
        EXPECT_TRUE(ProcessEventsUntil([this] { return m_pFrame->GetSplash() == nullptr; }));
        return *m_pFrame;
    }
    static void Click(QWidget& widget, QPoint point)
    {
        // Sends a press with the left button held, then a release with none, straight to the
        // widget and without the event loop.
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent event(type, QPointF(point), QPointF(widget.mapToGlobal(point)), Qt::LeftButton,
                              buttons, Qt::NoModifier);
            QApplication::sendEvent(&widget, &event);
        }
    }
    static void Click(QWidget& widget) { Click(widget, widget.rect().center()); }
    bool WaitForPlaying() const
    {
        // Waits for the status label to begin with two spaces and "Playing".
        return ProcessEventsUntil(
            [this] { return m_pFrame->GetView()->GetStatusLabel()->text().startsWith("  Playing"); });
    }
    // Presses OK on each message box that opens, and remembers its text.
    void AnswerMessageBoxes()
    {
        // The timer is parented to the frame, so it goes away with it. Every 50 ms it looks for an
        // active modal message box, records its text and clicks button 1.
        auto* pTimer = new QTimer(m_pFrame.get());
        QObject::connect(pTimer, &QTimer::timeout, [this] {
            if (auto* pBox = dynamic_cast<CMyMessageBox*>(QApplication::activeModalWidget())) {
                m_messages.push_back(pBox->GetMessageControl().text().toStdString());
                Click(*pBox->GetButton(1));
            }
        });
        pTimer->start(50);
    }

    CTestHome m_home;
    // Members are destroyed in reverse order, so the frame goes before the document and the
    // server.
    MediaServer m_server{MediaFolder()};
    CRavelinDoc m_document;
    std::unique_ptr<CMainFrame> m_pFrame;
    std::vector<std::string> m_messages;
};

TEST_F(MainFrameEndToEndTest, PickPlayPresetRestartAndPlayFromThePreset)
{
    ASSERT_TRUE(m_server.IsRunning());
    CMainFrame& frame = Start();
    CFolderTreeView& tree = *frame.GetTree();
    const CCatalogItem* pRecord = tree.GetCatalogue().GetRecord(1);
    ASSERT_NE(pRecord, nullptr);
    // visualRect is in viewport coordinates, so the click goes to the viewport at the station's
    // row.
    Click(*tree.viewport(), tree.visualRect(tree.GetModel().IndexOf(pRecord->m_hTreeItem)).center());
    // Lets the selection reach the view before Play is pressed.
    QCoreApplication::processEvents();
    Click(*frame.GetControl(CMainFrame::PlayControl));
    ASSERT_TRUE(WaitForPlaying()) << frame.GetView()->GetStatusLabel()->text().toStdString();

    AnswerMessageBoxes();
    Click(*frame.GetPresets()[2]->GetPresetButton());
    EXPECT_EQ(m_messages, std::vector<std::string>{"The Station Was Pre-Set Successfully"});
    Click(*frame.GetControl(CMainFrame::StopControl));
    // Destroying the frame means the preset below can come only from what was stored.
    m_pFrame.reset();

    CMainFrame& again = Start();
    ASSERT_TRUE(again.GetPresets()[2]->IsOn());
    Click(*again.GetPresets()[2]->GetStationButton());
    ASSERT_TRUE(WaitForPlaying()) << again.GetView()->GetStatusLabel()->text().toStdString();
    // The station played from the preset is the one stored: the server's live stream.
    EXPECT_EQ(again.GetView()->GetStation().m_strAddress, CMyString(m_server.Url("/live.mp3").c_str()));
}

} // namespace
