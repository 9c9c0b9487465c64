/*
 * Decodes the frame's registered messages and control command ids and calls the one object that
 * has to act. Volume and mute changes are passed to the view, the slider, the mute button and the
 * tray, and the user's own changes are also written to the settings.
 */
#include "window/FrameCommands.h"

#include "catalogue/FolderTreeView.h"
#include "catalogue/Station.h"
#include "platform/Logging.h"
#include "platform/MessageMap.h"
#include "platform/Messages.h"
#include "platform/Registry.h"
#include "search/SearchMessages.h"
#include "settings/Settings.h"
#include "skin/MyMessageBox.h"
#include "skin/MyOwnButton.h"
#include "skin/SkinMessages.h"
#include "window/FrameIds.h"
#include "window/MainFrame.h"
#include "window/RavelinView.h"

#include <algorithm>
#include <memory>

namespace {

// DAMAGED_COPY is a placeholder that TellOfDamagedSettings replaces with the path of the kept
// file.
constexpr char kDamagedSettingsText[] =
    "Some settings could not be read.\nThe damaged settings file was kept as\n"
    "DAMAGED_COPY\nThe other settings are kept.";
constexpr char kNoSelectionText[] = "No Station Is Selected.\nTo Pre-Set A Station,Please Select A Station\n"
                                    "From The List And Then\nClick The Pre-Set Button Again";
constexpr char kReplaceText[] =
    "This Button Already Contains a Pre-Set Station.\n Would You Like To Replace It?";
constexpr char kStoredText[] = "The Station Was Pre-Set Successfully";
constexpr char kNotPresetText[] = "This Button Is Not Pre-Set Yet.\nSelect A Station From The List\n"
                                  "And Then Click The Upper Button.";
constexpr int kYes = 6;

} // namespace

// Members are built in declaration order, so m_desktop exists before m_tray and m_sleep receive
// it, and m_tray and m_sleep exist before m_options; reordering the fields in the header would
// hand them objects not yet built.
CFrameCommands::CFrameCommands(CMainFrame& frame)
    : m_frame(frame), m_messageBox(CMyMessageBox::Show), m_desktop(frame, *this),
      m_tray(frame, *this, m_desktop), m_songs(frame, m_desktop), m_sleep(frame, *this, m_desktop),
      m_options(m_tray, m_sleep)
{
}

void CFrameCommands::Register(CMessageMap& messageMap)
{
    // Each registered message name maps to one handler. The lambdas capture this, so this object
    // must outlive the map.
    messageMap.Add(RegisterWindowMessage(kMessageFromDlg),
                   [this](uintptr_t wParam, intptr_t lParam) { return OnMessageFromDlg(wParam, lParam); });
    messageMap.Add(RegisterWindowMessage(kButtonTwoStateClickedMessage),
                   [this](uintptr_t wParam, intptr_t) { return OnButtonClicked(wParam); });
    messageMap.Add(RegisterWindowMessage(kMainFrameMessage),
                   [this](uintptr_t wParam, intptr_t lParam) { return OnMainFrameMessage(wParam, lParam); });
    m_frame.GetSearchBar().SetMenuAddition(&m_options);
}

void CFrameCommands::RefreshDesktopControls()
{
    m_desktop.Refresh();
    m_tray.Refresh();
    m_songs.Refresh();
    m_sleep.Refresh();
}

void CFrameCommands::RestoreSound()
{
    // Both settings are read and none is written back; ApplyMute then shows the mute state and
    // refreshes the tray.
    m_bMuted = Settings().GetMute();
    m_nVolume = Settings().GetVolume();
    if (CRavelinView* pView = m_frame.GetView()) {
        pView->SetVolume(m_nVolume);
    }
    m_frame.GetFrameControls().ShowVolume(m_nVolume);
    ApplyMute(m_bMuted);
}

void CFrameCommands::OnCommand(int nId)
{
    CRavelinView* pView = m_frame.GetView();
    CFolderTreeView* pTree = m_frame.GetTree();
    switch (nId) {
    case CFrameIds::kPlayId:
        if (pView != nullptr) {
            pView->Play();
        }
        break;
    case CFrameIds::kStopId:
        if (pView != nullptr) {
            pView->Stop();
        }
        // Play here leaves the sleep timer alone; Stop cancels it directly, and a started station
        // cancels it through kStationStartedCode.
        m_sleep.Cancel();
        break;
    case CFrameIds::kNextId:
        // This only moves the tree's selection; PlayAdjacentStation is the path that also assigns
        // the station and plays it.
        if (pTree != nullptr) {
            pTree->SelectNextStation();
        }
        break;
    case CFrameIds::kPreviousId:
        if (pTree != nullptr) {
            pTree->SelectPreviousStation();
        }
        break;
    case CFrameIds::kFullScreenId:
        if (pView != nullptr) {
            pView->SetFullScreen();
        }
        break;
    case CFrameIds::kMuteId:
        ToggleMute();
        break;
    case CFrameIds::kBackId:
        m_frame.GetRecording().Run(CFrameRecording::kBack10);
        break;
    case CFrameIds::kForwardId:
        m_frame.GetRecording().Run(CFrameRecording::kForward10);
        break;
    case CFrameIds::kLiveId:
        m_frame.GetRecording().Run(CFrameRecording::kLive);
        break;
    case CFrameIds::kRecordId:
        m_frame.GetRecording().Run(CFrameRecording::kRecord);
        break;
    case CFrameIds::kMoreId:
        m_frame.GetRecording().ShowMoreMenu();
        break;
    case CFrameIds::kCloseId:
    case CFrameIds::kMinimizeId:
    case CFrameIds::kMaximizeId:
        // The window buttons go through the dialog handler with their command id as the code and a
        // zero lParam, so no text pointer is taken over.
        OnMessageFromDlg(static_cast<uintptr_t>(nId), 0);
        break;
    default:
        break;
    }
}

intptr_t CFrameCommands::OnMainFrameMessage(uintptr_t uCode, intptr_t lParam)
{
    CRavelinView* pView = m_frame.GetView();
    CFolderTreeView* pTree = m_frame.GetTree();
    // The tree, the view and the volume codes share one registered message; an unknown code is
    // ignored, and every code returns 0.
    if (uCode == CFolderTreeView::kCatalogueLoadedCode) {
        OnCatalogueLoaded();
    } else if (uCode == CFolderTreeView::kSearchWebCode) {
        const CMyString strQuery = m_frame.GetSearchBar().GetQueryForFirstEngine();
        if (!strQuery.IsEmpty() && pView != nullptr) {
            pView->LaunchURL(strQuery);
        }
    } else if (uCode == CFolderTreeView::kSelectionChangedCode) {
        if (pTree != nullptr && pView != nullptr) {
            pView->AssignStation(pTree->GetSelectedItem());
        }
    } else if (uCode == CRavelinView::kStationStartedCode) {
        m_frame.GetRecording().OnStationStarted();
        m_sleep.Cancel();
    } else if (uCode == kVolumeChangedCode) {
        // lParam carries the new volume. It is taken as it comes, handed to the view and spread to
        // the desktop controls, without writing the settings or moving the slider.
        m_nVolume = static_cast<int>(lParam);
        if (pView != nullptr) {
            pView->SetVolume(m_nVolume);
        }
        RefreshDesktopControls();
    }
    return 0;
}

void CFrameCommands::OnCatalogueLoaded()
{
    CRavelinView* pView = m_frame.GetView();
    CFolderTreeView* pTree = m_frame.GetTree();
    if (pTree != nullptr && pView != nullptr) {
        pView->SetHomeServer(pTree->GetCatalogue().GetServerBase());
    }
    m_frame.CloseSplash();
    qCDebug(lcUser, "catalogue loaded");
    TellOfDamagedSettings();
    // The desktop controls start before the tray, which was built holding m_desktop.
    m_desktop.Start();
    m_tray.Start();
    m_frame.GetStations().OnCatalogueLoaded();
}

// The texts of codes 1034 and 1035 are the frame's to delete, whatever happens to them.
intptr_t CFrameCommands::OnMessageFromDlg(uintptr_t uCode, intptr_t lParam)
{
    // Ownership of the text is taken before any check, so the string is deleted on every path,
    // including when the view or tree is missing.
    const bool bOwnsText = uCode == kOpenAddressCode || uCode == kStationSearchCode;
    std::unique_ptr<CMyString> pText(bOwnsText ? reinterpret_cast<CMyString*>(lParam) : nullptr);
    CRavelinView* pView = m_frame.GetView();
    CFolderTreeView* pTree = m_frame.GetTree();
    if (uCode == kOpenAddressCode && pText != nullptr && pView != nullptr) {
        pView->LaunchURL(*pText);
    } else if (uCode == kStationSearchCode && pText != nullptr && pTree != nullptr) {
        pTree->FindNext(pText.get());
    } else if (uCode == kCloseCode) {
        // The tray may hide the window instead; only when it does not is the frame closed.
        if (!m_tray.HideInsteadOfClosing())
            m_frame.close();
    } else if (uCode == kMinimizeCode) {
        m_frame.showMinimized();
    } else if (uCode == kMaximizeRestoreCode) {
        m_frame.ToggleMaximize();
    }
    return 0;
}

// Only the preset buttons notify the frame; the first slot holding the button acts.
intptr_t CFrameCommands::OnButtonClicked(uintptr_t wParam)
{
    // wParam is only compared as an address against each preset's two buttons and is never
    // dereferenced; a button that belongs to no preset does nothing.
    const auto* pButton = reinterpret_cast<const CMyOwnButton*>(wParam);
    for (const auto& pStation : m_frame.GetPresets()) {
        if (pButton == pStation->GetStationButton()) {
            PlayPreset(*pStation);
            break;
        }
        if (pButton == pStation->GetPresetButton()) {
            AssignPreset(*pStation);
            break;
        }
    }
    return 0;
}

void CFrameCommands::SetVolume(int nVolume)
{
    // Values out of range are clamped before the slider, the settings and the view see them: 130
    // becomes 100 and -5 becomes 0.
    m_nVolume = std::clamp(nVolume, 0, 100);
    m_frame.GetFrameControls().ShowVolume(m_nVolume);
    Settings().SetVolume(m_nVolume);
    if (CRavelinView* pView = m_frame.GetView()) {
        pView->SetVolume(m_nVolume);
    }
    RefreshDesktopControls();
}

void CFrameCommands::ToggleMute()
{
    m_bMuted = !m_bMuted;
    ApplyMute(m_bMuted);
    // ApplyMute does not write the settings; this toggle is the path that stores the state.
    Settings().SetMute(m_bMuted);
}

void CFrameCommands::ApplyMute(bool bOn)
{
    m_frame.GetFrameControls().ShowMute(bOn);
    if (CRavelinView* pView = m_frame.GetView()) {
        pView->SetMute(bOn);
    }
    m_tray.Refresh();
}

void CFrameCommands::PlayAdjacentStation(bool bNext)
{
    CRavelinView* pView = m_frame.GetView();
    CFolderTreeView* pTree = m_frame.GetTree();
    if (pTree == nullptr || pView == nullptr)
        return;
    // When the tree has no next or previous station, nothing is assigned or played.
    if (!(bNext ? pTree->SelectNextStation() : pTree->SelectPreviousStation()))
        return;
    pView->AssignStation(pTree->GetSelectedItem());
    pView->Play();
}

void CFrameCommands::AssignPreset(CStation& station)
{
    const CFolderTreeView* pTree = m_frame.GetTree();
    if (pTree == nullptr) {
        return;
    }
    const CCatalogItem* pItem = pTree->GetSelectedItem();
    // A missing item, an empty address, or an address equal to "Folder" in any letter case counts
    // as no station.
    if (pItem == nullptr || pItem->m_strAddress.IsEmpty() || pItem->m_strAddress.EqualsNoCase("Folder")) {
        m_messageBox(kNoSelectionText, 0);
        return;
    }
    // Only a slot that already holds an address asks first; it is replaced on Yes, and any other
    // answer leaves it unchanged.
    if (!station.GetAddress().IsEmpty() && m_messageBox(kReplaceText, 4) != kYes) {
        return;
    }
    station.Assign(pItem->m_strAddress, pItem->GetCaptionPath(), pItem->m_nWeb);
    m_tray.Refresh();
    m_messageBox(kStoredText, 0);
}

void CFrameCommands::PlayPreset(CStation& station)
{
    // A slot needs both a name and an address; otherwise the user is told to set it first.
    if (station.GetName().IsEmpty() || station.GetAddress().IsEmpty()) {
        m_messageBox(kNotPresetText, 0);
        return;
    }
    if (CRavelinView* pView = m_frame.GetView()) {
        // Only a web flag of exactly 1 marks a page; any other value plays as a stream.
        pView->SetStation(station.GetAddress(), station.GetName(), station.GetWeb() == 1);
        pView->Play();
    }
}

// A damaged settings file lost only what could not be read; the user is told
// once where the damaged file was kept.
void CFrameCommands::TellOfDamagedSettings()
{
    // An empty path means no damaged file was kept, and nothing is shown.
    const CMyString strCopy = CRegistry::TakeDamagedCopy();
    if (strCopy.IsEmpty()) {
        return;
    }
    CMyString strText(kDamagedSettingsText);
    strText.Replace("DAMAGED_COPY", strCopy.GetText());
    m_messageBox(strText, 0);
}
