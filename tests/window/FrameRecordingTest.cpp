// The live buffer from the main window on the offscreen platform, with the
// stand-in media player: the buttons, shortcuts and menu commands reach the
// player with the right seconds and the playing station's name, the Record
// button follows the player, failures show in the message box and saved files
// in the status line, and the two settings are stored and handed to the player.
#include "window/FrameRecording.h"

#include "catalogue/FolderTreeView.h"
#include "media/MediaPlayerStandIn.h"
#include "search/MyEditBox.h"
#include "settings/RavelinDoc.h"
#include "settings/Settings.h"
#include "skin/MenuXP.h"
#include "skin/MenuXPWindow.h"
#include "skin/MyOwnButton.h"
#include "skin/SkinInfo.h"
#include "support/CatalogueFiles.h"
#include "support/CoreApp.h"
#include "support/SkinTestSupport.h"
#include "window/MainFrame.h"
#include "window/RavelinView.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class FrameRecordingTest : public CQtTest
{
protected:
    FrameRecordingTest()
    {
        g_strPath = PathText(SourceRoot());
        WriteSmallCatalogue();
    }
    ~FrameRecordingTest() override
    {
        // The frame goes before g_strPath is emptied, so it is torn down while the path it was
        // made with still stands.
        m_pFrame.reset();
        g_strPath.Empty();
    }

    CMainFrame& Open()
    {
        m_pFrame = std::make_unique<CMainFrame>(&m_document, CPlayerControls::StandIns());
        // Message boxes are replaced by a sink: each text is kept and answered with 1, and no
        // modal loop is run.
        m_pFrame->SetMessageBox([this](const CMyString& strText, unsigned) {
            m_messages.push_back(strText.GetText());
            return 1;
        });
        EXPECT_TRUE(m_pFrame->Create());
        m_pFrame->resize(1010, 640);
        m_pFrame->show();
        // The splash goes once the catalogue is loaded; selecting records before then would find
        // no tree items.
        EXPECT_TRUE(ProcessEventsUntil([this] { return m_pFrame->GetSplash() == nullptr; }));
        m_pFrame->activateWindow();
        // Keys are sent to the focus widget, and there is one only while the window is active.
        EXPECT_TRUE(ProcessEventsUntil([this] { return m_pFrame->isActiveWindow(); }));
        return *m_pFrame;
    }
    CMediaPlayerStandIn& Player() const
    {
        return static_cast<CMediaPlayerStandIn&>(*m_pFrame->GetView()->GetMediaPlayer());
    }
    // Selects the record in the tree; the view takes it as its current station.
    void Select(intptr_t nRecord)
    {
        CFolderTreeView& tree = *m_pFrame->GetTree();
        tree.SelectItem(tree.GetCatalogue().GetRecord(nRecord)->m_hTreeItem);
        // Lets the view take up the new selection as its station before the caller goes on.
        QCoreApplication::processEvents();
    }
    void PlaySelected()
    {
        // Plays whichever station the view holds at that moment; Select alone starts nothing.
        m_pFrame->OnCommand(CMainFrame::kPlayId);
        QCoreApplication::processEvents();
    }
    CMyOwnButton& Control(CMainFrame::Control control) const { return *m_pFrame->GetControl(control); }
    // A click in the middle of the button's round face.
    static void Click(CMyOwnButton& button)
    {
        // x is the middle of the button, while y is fixed at 31, where the face is, whatever the
        // button's height.
        const QPoint centre(button.width() / 2, 31);
        Press(button, centre);
        Release(button, centre);
        QCoreApplication::processEvents();
    }
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        // The key goes where a real key would, to whichever widget has focus, so the case also
        // tests that the frame's shortcuts work from there; the ASSERT returns from this helper
        // only.
        QWidget* pFocus = QApplication::focusWidget();
        ASSERT_NE(pFocus, nullptr);
        QTest::keyClick(pFocus, key, modifiers);
        QCoreApplication::processEvents();
    }
    std::string Calls() const { return Player().GetCallText().GetText(); }
    std::string Status() const { return m_pFrame->GetView()->GetStatusLabel()->text().toStdString(); }

    CTestHome m_home;
    CRavelinDoc m_document;
    std::unique_ptr<CMainFrame> m_pFrame;
    std::vector<std::string> m_messages;
};

// Each way in reaches the player with its own call; the tips say the shortcut
// that the description gives screen readers.
TEST_F(FrameRecordingTest, ButtonsShortcutsAndMenuCommandsReachThePlayer)
{
    CMainFrame& frame = Open();
    Select(1);
    PlaySelected();
    frame.GetTree()->setFocus();
    const QModelIndex current = frame.GetTree()->currentIndex();

    struct Case
    {
        const char* pWay;
        std::function<void()> act;
        const char* pCall;
    };
    // The control is copied into the inner action, which runs after click has returned.
    const auto click = [&](CMainFrame::Control control) { return [&, control] { Click(Control(control)); }; };
    const auto key = [](Qt::Key nKey, Qt::KeyboardModifiers modifiers) {
        return [nKey, modifiers] { Key(nKey, modifiers); };
    };
    const auto run = [&](CFrameRecording::Command command) {
        return [&, command] { frame.GetRecording().Run(command); };
    };
    const Case cases[] = {
        {"Back button", click(CMainFrame::BackControl), "shift -10"},
        {"Forward button", click(CMainFrame::ForwardControl), "shift 10"},
        {"Live button", click(CMainFrame::LiveControl), "live"},
        {"Ctrl+Left", key(Qt::Key_Left, Qt::ControlModifier), "shift -10"},
        {"Ctrl+Shift+Left", key(Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier), "shift -30"},
        {"Ctrl+Right", key(Qt::Key_Right, Qt::ControlModifier), "shift 10"},
        {"Ctrl+L", key(Qt::Key_L, Qt::ControlModifier), "live"},
        {"menu: back 30", run(CFrameRecording::kBack30), "shift -30"},
        {"menu: save the last song", run(CFrameRecording::kSaveSong), "saveRecent song Jazz FM"},
        {"menu: save the last minutes", run(CFrameRecording::kSaveMinutes), "saveRecent minutes Jazz FM"},
    };
    // Calls are cleared before each case, so the text compared is that one action's alone.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.pWay);
        Player().ClearCalls();
        test.act();
        EXPECT_EQ(Calls(), test.pCall);
    }
    // The arrow keys with Ctrl went to the frame's shortcuts and not to the tree, which had focus.
    EXPECT_EQ(frame.GetTree()->currentIndex(), current) << "the tree took none of the keys";
    EXPECT_TRUE(m_messages.empty());

    // The search box keeps Ctrl+Left for moving through its words.
    CMyEditBox& edit = frame.GetSearchBar().GetEditBox();
    edit.setFocus();
    edit.setText("smooth jazz");
    Player().ClearCalls();
    Key(Qt::Key_Left, Qt::ControlModifier);
    // The cursor starts at the end (11) of "smooth jazz"; Ctrl+Left moves it to the start of
    // "jazz" at 7, and the player hears nothing.
    EXPECT_EQ(edit.cursorPosition(), 7);
    EXPECT_EQ(Calls(), "");

    for (const auto control : {CMainFrame::BackControl, CMainFrame::ForwardControl, CMainFrame::LiveControl,
                               CMainFrame::RecordControl, CMainFrame::MoreControl}) {
        const QString strDescription = Control(control).accessibleDescription();
        ASSERT_TRUE(strDescription.startsWith("Shortcut: ")) << control;
        // "Shortcut: " is 10 characters; the rest, up to the first comma, is the first shortcut,
        // so a description of "Shortcut: Ctrl+R" asks for "(Ctrl+R)" in the tip.
        const QString strKeys = strDescription.mid(10).section(',', 0, 0);
        EXPECT_TRUE(Control(control).toolTip().contains("(" + strKeys + ")"))
            << Control(control).toolTip().toStdString() << " / " << strKeys.toStdString();
    }
}

// A recording is named after the station that plays, not the one selected
// since, by its own name without its folders; the button shows the player's
// state both ways.
TEST_F(FrameRecordingTest, RecordTakesThePlayingStationsNameAndTheButtonFollows)
{
    CMainFrame& frame = Open();
    CMyOwnButton& record = Control(CMainFrame::RecordControl);
    ASSERT_TRUE(record.isCheckable());
    // The idle picture's name, kept to show that the button changes while it records and goes back
    // afterwards.
    const CMyString strIdle = record.GetImages().GetNormal();
    Select(1);
    PlaySelected();
    // Record 4 is selected after record 1 is played; the address check shows the view now holds
    // Talk while Jazz FM still plays.
    Select(4);
    ASSERT_EQ(frame.GetView()->GetStation().m_strAddress, CMyString("http://talk/"));

    Player().ClearCalls();
    Click(record);
    EXPECT_EQ(Calls(), "record Jazz FM");
    EXPECT_TRUE(record.isChecked());
    EXPECT_EQ(record.toolTip(), "Stop recording (Ctrl+R)");
    EXPECT_NE(record.GetImages().GetNormal(), strIdle);

    Player().ClearCalls();
    frame.GetSearchBar().GetEditBox().setFocus();
    // Ctrl+R reaches the recording from the search box, unlike Ctrl+Left, which that box keeps.
    Key(Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(Calls(), "stopRecording");
    EXPECT_FALSE(record.isChecked());
    EXPECT_EQ(record.toolTip(), "Record (Ctrl+R)");
    EXPECT_EQ(record.GetImages().GetNormal(), strIdle);

    // A station played now is the one recorded.
    PlaySelected();
    Player().ClearCalls();
    frame.GetRecording().Run(CFrameRecording::kRecord);
    EXPECT_EQ(Calls(), "record Talk");
    // A recording that stops on its own leaves the player's status, which the view shows anew.
    Player().SetStatus("Playing \u00b7 Recording 0:05 (80 KB)");
    // The recording ends in the player with no click; the button must uncheck from the player's
    // state alone.
    Player().EndRecording();
    Player().SetStatus("Playing");
    EXPECT_FALSE(record.isChecked());
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(FrameRecordingTest, FailuresShowInTheMessageBoxAndASavedFileInTheStatusLine)
{
    CMainFrame& frame = Open();
    CMyOwnButton& record = Control(CMainFrame::RecordControl);
    Select(1);
    PlaySelected();

    // Until it is cleared, calls to the player fail with this text; the record click and the save
    // each give one message, hence two identical texts.
    Player().SetFailure("The recordings folder cannot be written");
    Click(record);
    EXPECT_FALSE(record.isChecked()) << "the click's own toggle is undone";
    frame.GetRecording().Run(CFrameRecording::kSaveSong);
    EXPECT_EQ(m_messages, (std::vector<std::string>{"The recordings folder cannot be written",
                                                    "The recordings folder cannot be written"}));

    m_messages.clear();
    Player().SetFailure("");
    Click(record);
    ASSERT_TRUE(record.isChecked());
    Player().EndRecording();
    // A report marked true goes to the message box, and only after events run, so it is waited
    // for; one marked false goes to the status line with two leading spaces and adds no message.
    Player().SendReport("The recording stopped: the disk is full", true);
    EXPECT_TRUE(ProcessEventsUntil([this] { return !m_messages.empty(); }));
    EXPECT_EQ(m_messages, std::vector<std::string>{"The recording stopped: the disk is full"});
    EXPECT_FALSE(record.isChecked());

    Player().SendReport("Saved \"Jazz FM 2024-05-01 10-00.mp3\"", false);
    EXPECT_EQ(Status(), "  Saved \"Jazz FM 2024-05-01 10-00.mp3\"");
    EXPECT_EQ(m_messages.size(), 1u);
}

// The menu's items in the states of now, as the user finds them.
std::vector<std::string> MenuItems(const CFrameRecording& recording)
{
    // A new menu is filled on each call, so the marks and texts are those of the moment;
    // separators and entries without an item read as "-", and checked entries start with "[x] ".
    CMenuXP menu;
    menu.CreatePopupMenu();
    recording.FillMenu(menu);
    std::vector<std::string> items;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const CMenuXP::CEntry& entry = menu.GetEntry(i);
        if ((entry.uFlags & CMenuXP::kSeparator) != 0 || entry.pItem == nullptr) {
            items.emplace_back("-");
            continue;
        }
        const std::string strText = entry.pItem->m_strText.GetText();
        items.push_back(((entry.uFlags & CMenuXP::kChecked) != 0 ? "[x] " : "") + strText);
    }
    return items;
}

TEST_F(FrameRecordingTest, SettingsAreStoredAndHandedToThePlayerAtStartAndWhenChanged)
{
    // The settings are set before Open, so the calls made at start carry them.
    Settings().SetBufferMinutes(60);
    Settings().SetOneFilePerSong(true);
    CMainFrame& frame = Open();
    const std::string strStart = Calls();
    EXPECT_NE(strStart.find("bufferMinutes 60"), std::string::npos) << strStart;
    EXPECT_NE(strStart.find("oneFilePerSong 1"), std::string::npos) << strStart;
    CFrameRecording& recording = frame.GetRecording();
    EXPECT_EQ(MenuItems(recording), (std::vector<std::string>{
                                        "Record\tCtrl+R",
                                        "Save the last song",
                                        "Save the last 5 minutes",
                                        "-",
                                        "Back 30 seconds\tCtrl+Shift+Left",
                                        "Back 10 seconds\tCtrl+Left",
                                        "Forward 10 seconds\tCtrl+Right",
                                        "Back to live\tCtrl+L",
                                        "-",
                                        "[x] One file per song",
                                        "Keep the last 10 minutes",
                                        "Keep the last 30 minutes",
                                        "[x] Keep the last 60 minutes",
                                    }));

    Player().ClearCalls();
    // Keep 10 sets 10 minutes; the song setting flips from true to false; each gives one call,
    // joined by "; ".
    recording.Run(CFrameRecording::kKeep10);
    recording.Run(CFrameRecording::kOneFilePerSong);
    EXPECT_EQ(Calls(), "bufferMinutes 10; oneFilePerSong 0");
    EXPECT_EQ(Settings().GetBufferMinutes(), 10);
    EXPECT_FALSE(Settings().GetOneFilePerSong());
    Select(1);
    PlaySelected();
    recording.Run(CFrameRecording::kRecord);
    const std::vector<std::string> items = MenuItems(recording);
    // While recording, the first entry reads Stop recording; item 9 is the song setting and item
    // 10 the 10-minute keep, past the two separators at 3 and 8.
    EXPECT_EQ(items.front(), "Stop recording\tCtrl+R");
    EXPECT_EQ(items[9], "One file per song");
    EXPECT_EQ(items[10], "[x] Keep the last 10 minutes");
}

// The menu opens from its button and its key, above the button, and closes
// on Escape without a command (the menu runs a loop of its own, so Escape
// comes from a timer).
TEST_F(FrameRecordingTest, TheMoreMenuOpensAboveItsButton)
{
    CMainFrame& frame = Open();
    CMyOwnButton& more = Control(CMainFrame::MoreControl);
    // The open menu is any visible menu window among all widgets; null once it has closed.
    const auto openMenu = []() -> QWidget* {
        for (QWidget* pWidget : QApplication::allWidgets())
            if (dynamic_cast<CMenuXPWindow*>(pWidget) != nullptr && pWidget->isVisible())
                return pWidget;
        return nullptr;
    };
    QRect shownAt;
    QTimer escape;
    // The timer fires inside the menu's own loop every 10 ms; it notes where the menu stood and
    // then closes it with Escape.
    QObject::connect(&escape, &QTimer::timeout, [&] {
        if (QWidget* pMenu = openMenu()) {
            shownAt = pMenu->geometry();
            QTest::keyClick(pMenu, Qt::Key_Escape);
        }
    });
    escape.start(10);
    for (const bool bKey : {false, true}) {
        SCOPED_TRACE(bKey ? "F10" : "click");
        shownAt = QRect();
        Player().ClearCalls();
        if (bKey) {
            // The window a closed menu leaves need not be active again by itself.
            frame.activateWindow();
            ASSERT_TRUE(ProcessEventsUntil([&] { return frame.isActiveWindow(); }));
            QTest::keyClick(frame.GetTree(), Qt::Key_F10);
        } else {
            Click(more);
        }
        // Waits until the menu has been seen and has gone again.
        EXPECT_TRUE(ProcessEventsUntil([&] { return shownAt.isValid() && openMenu() == nullptr; }));
        // The menu's bottom may not go below the button's face at y 31, in screen coordinates.
        EXPECT_LE(shownAt.bottom(), more.mapToGlobal(QPoint(0, 31)).y());
        // Escape closes the menu without running any of its commands.
        EXPECT_EQ(Calls(), "");
    }
    escape.stop();
}

} // namespace
