/*
 * Gives the main window keyboard access. Install first links the search bar, tree, preset buttons
 * and player controls into one tab order, and filters the keys of each skinned button it meets. It
 * then creates application-wide shortcuts, each of which also writes its keys into its control's
 * accessible description. The filter turns Space and Return into deferred button presses, the menu
 * keys into arrow-part presses, and arrow and page keys on the volume slider into volume steps.
 * All other keys go on to the frame. Commands reach the frame through OnCommand ids, its commands
 * object or its recording part.
 */
#include "window/FrameKeyboard.h"

#include "catalogue/FolderTreeView.h"
#include "catalogue/Station.h"
#include "skin/MyOwnButton.h"
#include "skin/MySlider.h"
#include "window/MainFrame.h"
#include "window/RavelinView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QTimer>
#include <vector>

namespace {

// Volume units per step. For example, from 50 an Up key gives 55, and PageDown from 50 gives 30.
constexpr int kVolumeStep = 5;
constexpr int kVolumePageStep = 20;

bool IsPressKey(const QKeyEvent& key)
{
    // The keypad modifier is allowed so that keypad Enter counts. Any Shift, Ctrl or Alt rules a
    // press out.
    const bool bPlain = key.modifiers() == Qt::NoModifier || key.modifiers() == Qt::KeypadModifier;
    const int nKey = key.key();
    return bPlain && (nKey == Qt::Key_Space || nKey == Qt::Key_Return || nKey == Qt::Key_Enter);
}

bool IsMenuKey(const QKeyEvent& key)
{
    // F4 matches with any modifiers, but Down only with Alt alone.
    return key.key() == Qt::Key_F4 || (key.key() == Qt::Key_Down && key.modifiers() == Qt::AltModifier);
}

// How far a key moves the volume slider; 0 for a key that does not.
int SliderStep(const QKeyEvent& key)
{
    // Ctrl or Shift with an arrow is left for the frame, not the slider.
    if (key.modifiers() != Qt::NoModifier && key.modifiers() != Qt::KeypadModifier)
        return 0;
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        return kVolumeStep;
    case Qt::Key_Down:
    case Qt::Key_Left:
        return -kVolumeStep;
    case Qt::Key_PageUp:
        return kVolumePageStep;
    case Qt::Key_PageDown:
        return -kVolumePageStep;
    default:
        return 0;
    }
}

// A press may open a modal message box: it runs after the key's handling.
void PressLater(CMyOwnButton& button, bool bArrowPart)
{
    // The QPointer reads null if the button is destroyed before the timer fires. Because the
    // button is also the timer's context, the call is dropped in that case.
    QPointer<CMyOwnButton> pButton(&button);
    QTimer::singleShot(0, pButton, [pButton, bArrowPart] {
        // Checked at firing time, so a button disabled in the meantime is not pressed.
        if (pButton != nullptr && pButton->isEnabled())
            pButton->Press(bArrowPart);
    });
}

QString Described(const QKeySequence& keys)
{
    // NativeText spells the keys the way the platform shows them.
    return "Shortcut: " + keys.toString(QKeySequence::NativeText);
}

} // namespace

// The frame is the parent, so Qt deletes this object with the frame.
CFrameKeyboard::CFrameKeyboard(CMainFrame& frame) : QObject(&frame), m_frame(frame) {}

void CFrameKeyboard::Install()
{
    SetFocusOrder();
    AddShortcuts();
}

void CFrameKeyboard::SetFocusOrder()
{
    CMyDlgBar& bar = m_frame.GetSearchBar();
    // The list is in reading order. Entries that are null, such as a notice or control that does
    // not exist, are skipped below.
    std::vector<QWidget*> order{&bar.GetEditBox(), &bar.GetSearchButton(), &bar.GetListsNotice(),
                                &bar.GetVersionNotice(), m_frame.GetTree()};
    for (const auto& pStation : m_frame.GetPresets()) {
        order.push_back(pStation->GetStationButton());
        order.push_back(pStation->GetPresetButton());
    }
    // Slots are taken in enum order, 0 to kControlCount - 1.
    for (int nSlot = 0; nSlot < CFrameIds::kControlCount; ++nSlot)
        order.push_back(m_frame.GetControl(static_cast<CFrameIds::Control>(nSlot)));
    QWidget* pPrevious = nullptr;
    for (QWidget* pWidget : order) {
        if (pWidget == nullptr)
            continue;
        // Only the skinned buttons get TabFocus, so that clicks don't give them focus, and only
        // they are filtered. The edit box and the tree keep their own focus policy and keys.
        if (auto* pButton = dynamic_cast<CMyOwnButton*>(pWidget)) {
            pButton->setFocusPolicy(Qt::TabFocus);
            pButton->installEventFilter(this);
        }
        // The widgets are linked pairwise into one chain. A skipped null does not break it,
        // because pPrevious only moves on to widgets that exist.
        if (pPrevious != nullptr)
            QWidget::setTabOrder(pPrevious, pWidget);
        pPrevious = pWidget;
    }
}

// The keys users of media players look for, none of them one the search
// box or the tree already uses.
void CFrameKeyboard::AddShortcuts()
{
    // Each shortcut gets its own closure over an id. control may give null, in which case
    // AddShortcut writes no description.
    const auto command = [this](int nId) { return [this, nId] { m_frame.OnCommand(nId); }; };
    const auto control = [this](CFrameIds::Control slot) { return m_frame.GetControl(slot); };
    AddShortcut(Qt::CTRL | Qt::Key_P, command(CFrameIds::kPlayId), control(CFrameIds::PlayControl));
    AddShortcut(Qt::CTRL | Qt::Key_S, command(CFrameIds::kStopId), control(CFrameIds::StopControl));
    AddShortcut(Qt::ALT | Qt::Key_Left, command(CFrameIds::kPreviousId), control(CFrameIds::PreviousControl));
    AddShortcut(Qt::ALT | Qt::Key_Right, command(CFrameIds::kNextId), control(CFrameIds::NextControl));
    AddShortcut(Qt::CTRL | Qt::Key_M, command(CFrameIds::kMuteId), control(CFrameIds::MuteControl));
    // The keyboard's Pause key and the media keys, where the desktop leaves them to the window.
    AddShortcut(
        Qt::Key_Pause, [this] { TogglePause(); }, nullptr);
    // The Pause key and the play/pause media key share TogglePause, while the Pause media key only
    // ever pauses and never starts playback.
    AddShortcut(
        Qt::Key_MediaTogglePlayPause, [this] { TogglePause(); }, nullptr);
    AddShortcut(
        Qt::Key_MediaPause,
        [this] {
            if (CRavelinView* pView = m_frame.GetView())
                pView->Pause();
        },
        nullptr);
    AddShortcut(Qt::Key_MediaPlay, command(CFrameIds::kPlayId), nullptr);
    AddShortcut(Qt::Key_MediaStop, command(CFrameIds::kStopId), nullptr);
    AddShortcut(
        Qt::Key_F11,
        [this] {
            if (CRavelinView* pView = m_frame.GetView())
                pView->ToggleFullScreen();
        },
        control(CFrameIds::FullScreenControl));
    // The volume shortcuts pass no control, so the slider's description is written by hand just
    // below to name both keys.
    AddShortcut(
        Qt::CTRL | Qt::Key_Up, [this] { StepVolume(kVolumeStep); }, nullptr);
    AddShortcut(
        Qt::CTRL | Qt::Key_Down, [this] { StepVolume(-kVolumeStep); }, nullptr);
    if (QWidget* pVolume = control(CFrameIds::VolumeControl))
        pVolume->setAccessibleDescription("Shortcuts: Ctrl+Up, Ctrl+Down");
    // Ctrl+F's description goes on the edit box it focuses.
    AddShortcut(
        Qt::CTRL | Qt::Key_F, [this] { FocusSearchBox(); }, &m_frame.GetSearchBar().GetEditBox());
    AddLiveBufferShortcuts();
    for (const auto& pStation : m_frame.GetPresets()) {
        CStation* pSlot = pStation.get();
        // Index 0 maps to Key_1. A preset with index 2 is played by Ctrl+3 and stored by Alt+3.
        const auto digit = static_cast<Qt::Key>(Qt::Key_1 + pSlot->GetIndex());
        AddShortcut(
            Qt::CTRL | digit, [this, pSlot] { m_frame.GetCommands().PlayPreset(*pSlot); },
            pSlot->GetStationButton());
        AddShortcut(
            Qt::ALT | digit, [this, pSlot] { m_frame.GetCommands().AssignPreset(*pSlot); },
            pSlot->GetPresetButton());
    }
}

// The search box keeps its own Ctrl+Left, Ctrl+Right and Ctrl+Shift+Left,
// which move through its words: there these never reach the player.
void CFrameKeyboard::AddLiveBufferShortcuts()
{
    // The player is looked up by Run when the key is pressed, not when the shortcut is made.
    const auto run = [this](CFrameRecording::Command command) {
        return [this, command] { m_frame.GetRecording().Run(command); };
    };
    const auto add = [&](CFrameRecording::Command command, QWidget* pControl) {
        AddShortcut(CFrameRecording::Keys(command), run(command), pControl);
    };
    // Back 30 has no button of its own, and its keys are added to Back's description below.
    add(CFrameRecording::kBack10, m_frame.GetControl(CFrameIds::BackControl));
    add(CFrameRecording::kBack30, nullptr);
    add(CFrameRecording::kForward10, m_frame.GetControl(CFrameIds::ForwardControl));
    add(CFrameRecording::kLive, m_frame.GetControl(CFrameIds::LiveControl));
    add(CFrameRecording::kRecord, m_frame.GetControl(CFrameIds::RecordControl));
    AddShortcut(
        CFrameRecording::MenuKeys(), [this] { m_frame.GetRecording().ShowMoreMenu(); },
        m_frame.GetControl(CFrameIds::MoreControl));
    if (QWidget* pBack = m_frame.GetControl(CFrameIds::BackControl)) {
        // Replaces the description that the kBack10 call above wrote, giving for example
        // "Shortcut: Ctrl+Left, Ctrl+Shift+Left for 30 seconds".
        pBack->setAccessibleDescription(
            Described(CFrameRecording::Keys(CFrameRecording::kBack10)) + ", " +
            CFrameRecording::Keys(CFrameRecording::kBack30).toString(QKeySequence::NativeText) +
            " for 30 seconds");
    }
}

// A stream that plays pauses; anything else plays, which lets a paused one go on.
void CFrameKeyboard::TogglePause()
{
    CRavelinView* pView = m_frame.GetView();
    // Whether the view can pause decides. With no view, this falls to Play.
    if (pView != nullptr && pView->CanPause())
        pView->Pause();
    else
        m_frame.OnCommand(CFrameIds::kPlayId);
}

void CFrameKeyboard::AddShortcut(const QKeySequence& keys, std::function<void()> action, QWidget* pControl)
{
    // The frame parents the shortcut and deletes it, so no pointer to it is kept.
    auto* pShortcut = new QShortcut(keys, &m_frame);
    // Also in the full-screen picture, a window of its own; a message box
    // that waits for an answer blocks them all the same.
    pShortcut->setContext(Qt::ApplicationShortcut);
    // This object is the connection's context, so the connection ends when this object is
    // destroyed.
    QObject::connect(pShortcut, &QShortcut::activated, this, std::move(action));
    if (pControl != nullptr)
        pControl->setAccessibleDescription(Described(keys));
}

bool CFrameKeyboard::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() != QEvent::KeyPress)
        return QObject::eventFilter(pWatched, pEvent);
    auto* pKey = static_cast<QKeyEvent*>(pEvent);
    // Returning false lets Tab and Backtab reach Qt's focus handling, so the order set above
    // applies.
    if (pKey->key() == Qt::Key_Tab || pKey->key() == Qt::Key_Backtab)
        return false;
    // Only the skinned buttons are watched.
    if (OnButtonKey(*static_cast<CMyOwnButton*>(pWatched), *pKey))
        return true;
    // Keys no button handler took are sent to the frame and then consumed here, so the button
    // itself never sees them.
    QCoreApplication::sendEvent(&m_frame, pEvent);
    return true;
}

bool CFrameKeyboard::OnButtonKey(CMyOwnButton& button, const QKeyEvent& key)
{
    // The slider is tested first, so a focused slider never takes Space or Return. A key with no
    // step returns false and goes to the frame.
    if (dynamic_cast<CMySlider*>(&button) != nullptr) {
        const int nStep = SliderStep(key);
        if (nStep != 0)
            StepVolume(nStep);
        return nStep != 0;
    }
    if (IsPressKey(key)) {
        // The auto-repeats of a held key are swallowed without pressing again, so a hold gives one
        // press.
        if (!key.isAutoRepeat())
            PressLater(button, false);
        return true;
    }
    // The menu keys act only on split buttons, pressing their arrow part. On other buttons they go
    // on to the frame.
    if (IsMenuKey(key) && button.Style().IsSplit()) {
        PressLater(button, true);
        return true;
    }
    return false;
}

void CFrameKeyboard::StepVolume(int nStep)
{
    // Reads the volume, then sets it. For example, 50 with Ctrl+Down sets 45.
    m_frame.GetCommands().SetVolume(m_frame.GetCommands().GetVolume() + nStep);
}

void CFrameKeyboard::FocusSearchBox()
{
    CMyEditBox& edit = m_frame.GetSearchBar().GetEditBox();
    // The window is activated first so that the focus takes even when the shortcut fires while
    // another window, such as the full-screen picture, is active.
    m_frame.activateWindow();
    edit.setFocus(Qt::ShortcutFocusReason);
    // Selects the text so that typing replaces the previous search.
    edit.selectAll();
}
