/*
 * Drives the player's live buffer and recording for the main window. Install hooks the player's
 * reports and pushes the stored buffer minutes and the one-file-per-song setting into it. Run
 * dispatches shortcuts and menu choices to the player, changing the stored settings together with
 * the player for the options. FillMenu builds the More menu from the same command ids, so the item
 * ShowMenu gets back goes straight to Run. OnStationStarted remembers the station that actually
 * started, and recordings and saves take its name.
 */
#include "window/FrameRecording.h"

#include "media/engine/MediaControl.h"
#include "platform/Logging.h"
#include "settings/Settings.h"
#include "skin/MenuXP.h"
#include "skin/MenuXPText.h"
#include "skin/MyOwnButton.h"
#include "util/CaptionPath.h"
#include "window/MainFrame.h"
#include "window/RavelinView.h"

#include <QTimer>

namespace {

// Where the round face of a player button starts below the button's top.
constexpr int kFaceTop = 18;

// Pairs a menu command with its minutes. FillMenu uses it to build the items, and Run uses it to
// map a choice back to minutes.
struct MinutesChoice
{
    CFrameRecording::Command command;
    int nMinutes;
};

constexpr MinutesChoice kMinutesChoices[] = {
    {CFrameRecording::kKeep10, 10},
    {CFrameRecording::kKeep30, 30},
    {CFrameRecording::kKeep60, 60},
};

// "Text", and the shortcut after a tab, where the menu shows it right-aligned.
CMyString WithKeys(const char* pText, CFrameRecording::Command command)
{
    // For example, this gives "Record\tCtrl+R". A command with no keys keeps its plain text.
    CMyString strText(pText);
    const QKeySequence keys = CFrameRecording::Keys(command);
    if (!keys.isEmpty()) {
        strText += "\t";
        strText += keys.toString(QKeySequence::NativeText).toUtf8().constData();
    }
    return strText;
}

} // namespace

CFrameRecording::CFrameRecording(CMainFrame& frame) : m_frame(frame) {}

// The player may outlive this (it goes with the widgets): it must not report here any more.
CFrameRecording::~CFrameRecording()
{
    if (CMediaControl* pPlayer = Player())
        pPlayer->SetReportHandler(nullptr);
}

QKeySequence CFrameRecording::Keys(Command command)
{
    // Every other command gets an empty sequence, which WithKeys reads as no keys to show.
    switch (command) {
    case kBack10:
        return QKeySequence(Qt::CTRL | Qt::Key_Left);
    case kBack30:
        return QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left);
    case kForward10:
        return QKeySequence(Qt::CTRL | Qt::Key_Right);
    case kLive:
        return QKeySequence(Qt::CTRL | Qt::Key_L);
    case kRecord:
        return QKeySequence(Qt::CTRL | Qt::Key_R);
    default:
        return {};
    }
}

void CFrameRecording::Install()
{
    CMediaControl* pPlayer = Player();
    // Without a player nothing is hooked and the record indicator is left as it is.
    if (pPlayer == nullptr)
        return;
    // The handler captures this object, which is why the destructor clears it.
    pPlayer->SetReportHandler([this](const CMyString& strText, bool bFault) { OnReport(strText, bFault); });
    pPlayer->SetBufferMinutes(Settings().GetBufferMinutes());
    pPlayer->SetOneFilePerSong(Settings().GetOneFilePerSong());
    // Makes the indicator match a player that is already recording.
    Refresh();
}

CMediaControl* CFrameRecording::Player() const
{
    const CRavelinView* pView = m_frame.GetView();
    return pView != nullptr ? pView->GetMediaPlayer() : nullptr;
}

void CFrameRecording::Run(int nCommand)
{
    CMediaControl* pPlayer = Player();
    if (pPlayer == nullptr)
        return;
    // Run takes an int because the menu's result comes straight in. A value that matches no
    // command falls to the default branch, matches no minutes choice and changes nothing.
    switch (nCommand) {
    case kBack10:
        // The menu labels kShortSeconds and kLongSeconds as 10 and 30 seconds.
        pPlayer->Shift(-kShortSeconds);
        break;
    case kBack30:
        pPlayer->Shift(-kLongSeconds);
        break;
    case kForward10:
        pPlayer->Shift(kShortSeconds);
        break;
    case kLive:
        pPlayer->GoLive();
        break;
    case kRecord:
        ToggleRecording();
        break;
    case kSaveSong:
    case kSaveMinutes:
        SaveRecent(nCommand == kSaveSong);
        break;
    case kOneFilePerSong: {
        // The stored setting is flipped first, and the player gets the same value, so the two
        // agree.
        const bool bOn = !Settings().GetOneFilePerSong();
        Settings().SetOneFilePerSong(bOn);
        pPlayer->SetOneFilePerSong(bOn);
        break;
    }
    default:
        // For example, kKeep30 leads to SetBufferMinutes(30).
        for (const MinutesChoice& choice : kMinutesChoices) {
            if (choice.command == nCommand)
                SetBufferMinutes(choice.nMinutes);
        }
        break;
    }
}

void CFrameRecording::FillMenu(CMenuXP& menu) const
{
    const CMediaControl* pPlayer = Player();
    // The Record item's label reflects the state when the menu opens.
    const bool bRecording = pPlayer != nullptr && pPlayer->IsRecording();
    const auto add = [&menu](Command command, const CMyString& strText, bool bChecked = false) {
        menu.AppendItem(bChecked ? CMenuXP::kChecked : 0, new CMenuXPText(command, strText));
    };
    add(kRecord, WithKeys(bRecording ? "Stop recording" : "Record", kRecord));
    add(kSaveSong, "Save the last song");
    add(kSaveMinutes, "Save the last 5 minutes");
    menu.AppendSeparator();
    add(kBack30, WithKeys("Back 30 seconds", kBack30));
    add(kBack10, WithKeys("Back 10 seconds", kBack10));
    add(kForward10, WithKeys("Forward 10 seconds", kForward10));
    add(kLive, WithKeys("Back to live", kLive));
    menu.AppendSeparator();
    add(kOneFilePerSong, "One file per song", Settings().GetOneFilePerSong());
    // Only the choice equal to the stored minutes is checked. A stored value other than 10, 30 or
    // 60 leaves no item checked.
    const int nMinutes = Settings().GetBufferMinutes();
    for (const MinutesChoice& choice : kMinutesChoices) {
        CMyString strText("Keep the last ");
        strText.AppendInt(choice.nMinutes);
        strText += " minutes";
        add(choice.command, strText, choice.nMinutes == nMinutes);
    }
}

void CFrameRecording::ShowMenu(const QPoint& globalBottomLeft)
{
    CMenuXP menu;
    menu.CreatePopupMenu();
    menu.SetMenuStyle(1);
    FillMenu(menu);
    // The menu is arranged first to learn its height, so that it opens upward with its bottom at
    // the given point. For example, y = 700 and a height of 200 put its top at y = 500.
    const int nHeight = menu.Arrange().GetSize().height();
    // The chosen command runs after TrackPopupMenu returns and before the menu is destroyed.
    Run(menu.TrackPopupMenu(globalBottomLeft - QPoint(0, nHeight),
                            m_frame.GetControl(CFrameIds::MoreControl)));
    menu.DestroyMenu();
}

void CFrameRecording::ShowMoreMenu()
{
    const CMyOwnButton* pMore = m_frame.GetControl(CFrameIds::MoreControl);
    // Without the More button, the menu's bottom goes to the frame's top-left corner.
    ShowMenu(pMore != nullptr ? pMore->mapToGlobal(QPoint(0, kFaceTop)) : m_frame.mapToGlobal(QPoint(0, 0)));
}

void CFrameRecording::Refresh()
{
    const CMediaControl* pPlayer = Player();
    m_frame.GetFrameControls().ShowRecording(pPlayer != nullptr && pPlayer->IsRecording());
}

void CFrameRecording::OnStationStarted()
{
    const CRavelinView* pView = m_frame.GetView();
    // A web station leaves the previously remembered station in place.
    if (pView == nullptr || pView->GetStation().IsWeb())
        return;
    m_strStartedName = CCaptionPath::LastLevel(pView->GetStation().m_strName);
    m_strStartedAddress = pView->GetStation().GetPlayAddress();
}

// Selecting a station in the tree makes it the view's current one without
// playing it; a recording takes the name of the one that plays.
CMyString CFrameRecording::PlayingStation() const
{
    const CMediaControl* pPlayer = Player();
    // If the player's URL still equals the remembered address, the remembered name is used.
    // Otherwise the view's current station is used, and the result is empty without a view.
    if (pPlayer != nullptr && !m_strStartedAddress.IsEmpty() && pPlayer->get_URL() == m_strStartedAddress)
        return m_strStartedName;
    const CRavelinView* pView = m_frame.GetView();
    return pView != nullptr ? CCaptionPath::LastLevel(pView->GetStation().m_strName) : CMyString();
}

void CFrameRecording::ToggleRecording()
{
    CMediaControl* pPlayer = Player();
    // Reached only from Run, which has already returned when there is no player. The same holds
    // for SaveRecent and SetBufferMinutes.
    if (pPlayer->IsRecording()) {
        pPlayer->StopRecording();
    } else {
        CMyString strError;
        if (!pPlayer->StartRecording(PlayingStation(), strError))
            m_frame.GetCommands().ShowMessage(strError, 0);
    }
    // Runs after either branch, so the indicator follows the player's new state.
    Refresh();
}

void CFrameRecording::SaveRecent(bool bSong)
{
    CMyString strError;
    const auto what = bSong ? CMediaControl::Recent::kLastSong : CMediaControl::Recent::kLastMinutes;
    if (!Player()->SaveRecent(what, PlayingStation(), strError))
        m_frame.GetCommands().ShowMessage(strError, 0);
}

void CFrameRecording::SetBufferMinutes(int nMinutes)
{
    // The setting is stored first, then handed to the player.
    Settings().SetBufferMinutes(nMinutes);
    Player()->SetBufferMinutes(nMinutes);
}

// The player reports from inside its own work; a message box waits for the
// user, so it shows once that work has returned.
void CFrameRecording::OnReport(const CMyString& strText, bool bFault)
{
    // Both successes and failures are logged.
    qCInfo(lcUser, "%s: %s", bFault ? "recording failed" : "file saved", strText.GetText());
    if (!bFault) {
        // A success only sets the view's notice text, so it is shown at once.
        ShowNotice(strText);
        return;
    }
    // strText is copied into the closure because the reference need not outlive the report. With
    // the frame as context, the call is dropped if the frame goes first.
    QTimer::singleShot(0, &m_frame, [this, strText] {
        Refresh();
        m_frame.GetCommands().ShowMessage(strText, 0);
    });
}

void CFrameRecording::ShowNotice(const CMyString& strText)
{
    CRavelinView* pView = m_frame.GetView();
    if (pView == nullptr)
        return;
    pView->SetNotice(strText);
    // Each notice takes a new number, and a timer clears only its own notice. For example, if
    // notice 3 is followed by notice 4 before 3's timer fires, that timer finds 4 and leaves the
    // text alone.
    const unsigned uNotice = ++m_uNotice;
    // An import that started since shows its progress in the same place.
    QTimer::singleShot(kNoticeMs, pView, [this, pView, uNotice] {
        if (uNotice == m_uNotice && !m_frame.GetStations().IsImporting())
            pView->ClearNotice();
    });
}
