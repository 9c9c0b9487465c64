// CFrameKeyboard: the main window without a mouse. Tab walks the window in
// reading order: the search box, the engine button (and an update notice
// while one shows), the station tree, each preset slot's play and store
// buttons, then the player controls left to right, the volume slider among
// them, the live buffer's buttons last. Space or Return presses a focused button; Alt+Down or F4 opens the
// engine menu; the arrow and page keys move a focused volume slider. Other
// keys on a focused button go on to the frame, which hands them to the
// station tree as it does with every key nobody else took. Clicks still give
// no skinned button the focus.
//
// It also owns the window's shortcuts (AddShortcuts in the source), which work
// in full screen too and are blocked while a message box waits for an
// answer; each control's accessible description names its shortcut. Not
// copyable.
#pragma once

#include <QObject>
#include <functional>

class CMainFrame;
class CMyOwnButton;
class QKeyEvent;
class QKeySequence;
class QWidget;

class CFrameKeyboard : public QObject
{
public:
    explicit CFrameKeyboard(CMainFrame& frame);

    // Once the frame's parts exist: sets the focus order, watches the
    // skinned buttons' keys and adds the shortcuts.
    void Install();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void SetFocusOrder();
    void AddShortcuts();
    void AddLiveBufferShortcuts();
    void AddShortcut(const QKeySequence& keys, std::function<void()> action, QWidget* pControl);
    bool OnButtonKey(CMyOwnButton& button, const QKeyEvent& key);
    void StepVolume(int nStep);
    void TogglePause();
    void FocusSearchBox();

    CMainFrame& m_frame;
};
