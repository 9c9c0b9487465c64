// CMainFrame: the program's only top-level window, frameless and skinned. It
// owns and places everything the user sees: the search bar along the top (also
// the window's caption), the splitter with the station tree and the player
// view, the five preset slots and the seven player controls along the bottom,
// and it paints its own border. It runs the first-run steps when constructed,
// shows the splash window until the catalogue has loaded, and after its first
// paint has the player load its engine in the background.
//
// The messages and commands the parts post to it go to its switchboard
// (CFrameCommands), which also keeps the volume and mute settings and puts the
// window on the desktop's media controls; the live buffer's commands belong to
// CFrameRecording. Right-clicks anywhere in it are
// swallowed (CFrameMenuBlocker); the keyboard's way through the window and its
// shortcuts belong to CFrameKeyboard. Widgets are not copyable.
#pragma once

#include "platform/MessageMap.h"
#include "search/MyDlgBar.h"
#include "window/FrameCommands.h"
#include "window/FrameControls.h"
#include "window/FrameDrop.h"
#include "window/FrameIds.h"
#include "window/FrameKeyboard.h"
#include "window/FrameMenuBlocker.h"
#include "window/FrameRecording.h"
#include "window/FrameStations.h"
#include "window/PlayerControls.h"

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class CFolderTreeView;
class CMyOwnButton;
class CRavelinDoc;
class CRavelinView;
class CSplashDlg;
class CStation;
class QSplitter;

class CMainFrame : public QWidget, public CFrameIds
{
public:
    // The command ids and control slots come from CFrameIds.
    static constexpr int kSplitterId = 59648;
    static constexpr int kSearchBarId = 59393;
    static constexpr unsigned kSearchBarStyle = 0x50002834;
    static constexpr int kTreeWidth = 220;
    using MessageBoxFunction = CFrameCommands::MessageBoxFunction;

    // Runs the first-run steps and shows the splash window, unless the steps
    // refuse the window (an updater was started: the program ends).
    explicit CMainFrame(CRavelinDoc* pDocument, const CPlayerControls& controls = CPlayerControls::Engines(),
                        QWidget* pParent = nullptr);
    ~CMainFrame() override;

    // Builds the bars, presets, controls and panes and places the window on
    // the screen's work area; false when the window is refused or a pane fails.
    bool Create();
    bool IsCreationRefused() const { return m_bCreationRefused; }

    // Shows the window in front of the others, restored when it was minimised.
    void BringToFront();
    // Adds a playlist file or address (a playlist, or a single station) to My
    // Stations on a worker and selects what it brought once it is in the tree.
    void OpenPlaylist(const CMyString& strFileOrAddress);
    // Maximises or restores the window; a minimised window is left as it is.
    void ToggleMaximize();
    void CloseSplash();
    // The cut-away window: the client area, one pixel shorter at the bottom.
    bool UpdateWindowRegion();
    void setVisible(bool bVisible) override;

    // What the switchboard does, as the parts ask for it.
    void OnCommand(int nId) { m_commands.OnCommand(nId); }
    bool IsMuted() const { return m_commands.IsMuted(); }
    void SetMessageBox(MessageBoxFunction function) { m_commands.SetMessageBox(std::move(function)); }
    // Null until the catalogue has loaded, and without a session bus.
    CDesktopControls* GetDesktopControls() const { return m_commands.GetDesktopControls(); }
    CFrameCommands& GetCommands() { return m_commands; }
    CFrameStations& GetStations() { return m_stations; }
    CFrameRecording& GetRecording() { return m_recording; }

    CFolderTreeView* GetTree() const;
    CRavelinView* GetView() const;
    CMyDlgBar& GetSearchBar() { return m_searchBar; }
    QSplitter* GetSplitter() const;
    CSplashDlg* GetSplash() const;
    const std::vector<std::unique_ptr<CStation>>& GetPresets() const { return m_presets; }
    CMyOwnButton* GetControl(Control control) const { return m_controls.Get(control); }
    CFrameControls& GetFrameControls() { return m_controls; }

protected:
    bool event(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void RunFirstRunSteps();
    void SetUpTooltips();
    void CreatePresets();
    bool OnCreateClient();
    void SetInitialPaneWidths();
    void PlaceControls(int cy);

    CRavelinDoc* m_pDocument;
    CPlayerControls m_playerControls;
    QPointer<CSplashDlg> m_pSplash;
    QPointer<QSplitter> m_pSplitter;
    QPointer<CFolderTreeView> m_pTree;
    QPointer<CRavelinView> m_pView;
    CMyDlgBar m_searchBar;
    bool m_bCreationRefused = false;
    bool m_bPaneWidthsSet = false;
    bool m_bPaintedOnce = false;
    std::vector<std::unique_ptr<CStation>> m_presets;
    CFrameControls m_controls;
    CMessageMap m_messageMap;
    CFrameMenuBlocker m_contextMenus;
    CFrameKeyboard m_keyboard;
    CFrameDrop m_drop;
    // Declared last so that it goes first: the desktop's controls leave the
    // bus while the panes they read are still there.
    CFrameCommands m_commands;
    CFrameStations m_stations;
    CFrameRecording m_recording;
};
