/*
 * Manages one preset slot: its two picture buttons on the frame, and its name, address and web
 * flag in the settings store under a sub-key named by the slot index. Create makes the buttons,
 * loads the slot, then sets the pictures, the accessible names and the tips. Assign replaces the
 * slot's contents, saves them and refreshes the same three things. Place lays the slots out side
 * by side, each 3 pixels apart.
 */
#include "catalogue/Station.h"

#include "platform/QtText.h"
#include "settings/RegClass.h"
#include "skin/MyOwnButton.h"

#include <QWidget>
#include <string>

namespace {

constexpr int kPictureStyle = 12;
constexpr int kButtonWidth = 29;
constexpr int kStationHeight = 34;
constexpr int kPresetHeight = 30;

// The sub-key is the slot index in decimal; slot 0 is stored under "0".
std::string SubKey(int nIndex)
{
    return std::to_string(nIndex);
}

} // namespace

CStation::CStation(QWidget* pFrame, int nIndex, bool bTooltips)
    : m_nIndex(nIndex), m_pFrame(pFrame), m_bTooltips(bTooltips)
{
}

CStation::~CStation()
{
    // The buttons are children of the frame. If the frame has already destroyed them, the
    // QPointers are null, and deleting null does nothing.
    delete m_pStationButton.data();
    delete m_pPresetButton.data();
}

bool CStation::Create()
{
    if (m_pFrame == nullptr || m_nIndex < 0) {
        return false;
    }
    // Each button's id is its base plus the slot index: slot 2 gets 1046 for the station button
    // and 1056 for the preset button.
    m_pStationButton = MakeButton(kStationButtonId + m_nIndex, kButtonWidth, kStationHeight);
    m_pStationButton->SetImages("res\\Skin\\Station.Gif", "res\\Skin\\StationHover.Gif",
                                "res\\Skin\\StationPressed.Gif");
    m_pPresetButton = MakeButton(kPresetButtonId + m_nIndex, kButtonWidth, kPresetHeight);
    Load();
    // A slot counts as on only when both a name and an address were loaded. A half-stored slot is
    // cleared in memory only; the store keeps its values until the next Save.
    const bool bOn = !m_strName.IsEmpty() && !m_strAddress.IsEmpty();
    if (!bOn) {
        m_strName.Empty();
        m_strAddress.Empty();
    }
    SetPresetImages(bOn);
    UpdateAccessibleNames();
    if (m_bTooltips) {
        // The preset tip is fixed, so it is set once here; the station tip follows the slot's
        // state through UpdateTooltip.
        m_pPresetButton->setToolTip(kPresetTip);
        UpdateTooltip();
    }
    return true;
}

CMyOwnButton* CStation::MakeButton(int nId, int nWidth, int nHeight)
{
    auto* pButton = new CMyOwnButton(m_pFrame);
    pButton->Create("", QRect(0, 0, nWidth, nHeight), m_pFrame, nId);
    pButton->SetType(kPictureStyle);
    pButton->SetNotify(true);
    pButton->SetNotifyWindow(m_pFrame);
    pButton->SetBitmapBackground(true);
    return pButton;
}

void CStation::SetPresetImages(bool bOn)
{
    m_bOn = bOn;
    if (m_pPresetButton == nullptr) {
        return;
    }
    if (bOn) {
        m_pPresetButton->SetImages("res\\Skin\\PresetOn.Gif", "res\\Skin\\PresetOnHover.Gif",
                                   "res\\Skin\\PresetOnPressed.Gif");
    } else {
        m_pPresetButton->SetImages("res\\Skin\\PresetOff.Gif", "res\\Skin\\PresetOffHover.Gif",
                                   "res\\Skin\\PresetOffPressed.Gif");
    }
    // Repaints at once so the new pictures show without waiting for another event.
    m_pPresetButton->update();
}

void CStation::UpdateTooltip()
{
    if (!m_bTooltips || m_pStationButton == nullptr) {
        return;
    }
    const bool bNamed = m_bOn && !m_strName.IsEmpty();
    m_pStationButton->setToolTip(bNamed ? ToQString(m_strName) : QString(kEmptySlotTip));
}

// Screen readers read the station button by what it plays, the station's own
// caption without its folders; slots are counted from 1 as the user sees them.
void CStation::UpdateAccessibleNames()
{
    if (m_pStationButton == nullptr || m_pPresetButton == nullptr) {
        return;
    }
    const QString strSlot = QString::number(m_nIndex + 1);
    // Keeps the text after the last backslash: "Music\Jazz\Radio" gives "Radio", and a name
    // without one stays whole.
    const QString strCaption = ToQString(m_strName).section('\\', -1);
    m_pStationButton->setAccessibleName(m_bOn && !strCaption.isEmpty()
                                            ? QString("Play preset %1: %2").arg(strSlot, strCaption)
                                            : QString("Preset %1 (empty)").arg(strSlot));
    m_pPresetButton->setAccessibleName(QString("Store the selected station in preset %1").arg(strSlot));
}

int CStation::Place(int nX, int nY)
{
    if (m_pStationButton == nullptr || m_pPresetButton == nullptr) {
        return nX;
    }
    const QSize preset = m_pPresetButton->size();
    const QSize station = m_pStationButton->size();
    // Each slot is offset by index times (width + 3). With 29-pixel buttons, slot 2 starts at nX +
    // 64, and the station button sits directly below the preset button.
    m_pPresetButton->setGeometry(nX + (preset.width() + 3) * m_nIndex, nY, preset.width(), preset.height());
    m_pStationButton->setGeometry(nX + (station.width() + 3) * m_nIndex, nY + preset.height(),
                                  station.width(), station.height());
    // geometry().right() is x + width - 1, so adding 1 gives the first free column. For slot 4 at
    // nX 0 that is 128 + 28 + 1 = 157.
    return m_pStationButton->geometry().right() + 1;
}

void CStation::Assign(const CMyString& strAddress, const CMyString& strName, int nWeb)
{
    m_strAddress = strAddress;
    m_strName = strName;
    // Any web value other than 1 is stored as 0.
    m_nWeb = nWeb == 1 ? 1 : 0;
    // Saving comes first, then the slot is always shown as on, even when the texts passed in are
    // empty.
    Save();
    SetPresetImages(true);
    UpdateAccessibleNames();
    UpdateTooltip();
}

void CStation::Load()
{
    RegClass registry(kStationsKey);
    const std::string strSubKey = SubKey(m_nIndex);
    registry.GetString(strSubKey.c_str(), "Name", m_strName);
    registry.GetString(strSubKey.c_str(), "Url", m_strAddress);
    uint32_t uWeb = 0;
    registry.GetDword(strSubKey.c_str(), kWebValue, uWeb);
    // A stored web value other than 1 reads as 0, matching Assign.
    m_nWeb = uWeb == 1 ? 1 : 0;
}

// "Name" first, then "Url", then the web flag, each a value of its own.
void CStation::Save()
{
    RegClass registry(kStationsKey);
    const std::string strSubKey = SubKey(m_nIndex);
    registry.SetString(strSubKey.c_str(), "Name", m_strName.GetText());
    registry.SetString(strSubKey.c_str(), "Url", m_strAddress.GetText());
    registry.SetDword(strSubKey.c_str(), kWebValue, static_cast<uint32_t>(m_nWeb));
}
