/*
 * Gives the frame's preset slots their behaviour. OnButtonClicked takes a clicked button's pointer
 * and finds the slot that owns it. A station button plays the slot's stored station through the
 * player view, and a preset button stores the tree's current selection in the slot. Both actions
 * report to the user through m_messageBox.
 */
#include "catalogue/FolderTreeView.h"
#include "window/MainFrame.h"
#include "skin/MyOwnButton.h"
#include "window/RavelinView.h"
#include "catalogue/Station.h"

#include <memory>

// The preset slots of the main frame: making them, and the two actions their
// buttons ask for.

namespace {

constexpr char kNoSelectionText[] = "No Station Is Selected.\nTo Pre-Set A Station,Please Select A Station\n"
                                    "From The List And Then\nClick The Pre-Set Button Again";
constexpr char kReplaceText[] =
    "This Button Already Contains a Pre-Set Station.\n Would You Like To Replace It?";
constexpr char kStoredText[] = "The Station Was Pre-Set Successfully";
constexpr char kNotPresetText[] = "This Button Is Not Pre-Set Yet.\nSelect A Station From The List\n"
                                  "And Then Click The Upper Button.";
constexpr int kYes = 6;

} // namespace

// A slot whose buttons cannot be made is dropped; the others keep their index.
void CMainFrame::CreatePresets()
{
    for (int nIndex = 0; nIndex < CStation::kCount; ++nIndex) {
        auto pStation = std::make_unique<CStation>(this, nIndex);
        if (pStation->Create()) {
            m_presets.push_back(std::move(pStation));
        }
    }
}

// Only the preset buttons notify the frame; the first slot holding the button acts.
intptr_t CMainFrame::OnButtonClicked(uintptr_t wParam)
{
    // The message carries the button's address as an integer; here it is only compared with each
    // slot's buttons, never dereferenced.
    const auto* pButton = reinterpret_cast<const CMyOwnButton*>(wParam);
    for (const auto& pStation : m_presets) {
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

void CMainFrame::AssignPreset(CStation& station)
{
    if (m_pTree == nullptr) {
        return;
    }
    const CCatalogItem* pItem = m_pTree->GetSelectedItem();
    // A selection with no address, or whose address is the text "Folder" in any letter case, is no
    // station and cannot be stored.
    if (pItem == nullptr || pItem->m_strAddress.IsEmpty() || pItem->m_strAddress.EqualsNoCase("Folder")) {
        m_messageBox(kNoSelectionText, 0);
        return;
    }
    // A slot that already holds an address is overwritten only when the question returns kYes; an
    // empty slot is filled without asking.
    if (!station.GetAddress().IsEmpty() && m_messageBox(kReplaceText, 4) != kYes) {
        return;
    }
    station.Assign(pItem->m_strAddress, pItem->GetCaptionPath(), pItem->m_nWeb);
    m_messageBox(kStoredText, 0);
}

void CMainFrame::PlayPreset(CStation& station)
{
    if (station.GetName().IsEmpty() || station.GetAddress().IsEmpty()) {
        m_messageBox(kNotPresetText, 0);
        return;
    }
    if (m_pView != nullptr) {
        // The view treats the slot as a web station only when its web flag equals 1.
        m_pView->SetStation(station.GetAddress(), station.GetName(), station.GetWeb() == 1);
        m_pView->Play();
    }
}
