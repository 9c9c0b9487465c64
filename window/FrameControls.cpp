/*
 * Builds the bottom controls from a table indexed by slot, lays them out from left to right, and
 * later repaints Mute, Record and the slider as the player's state changes. m_controls holds
 * QPointers, so a control the frame has deleted reads as null, and every method skips it.
 */
#include "window/FrameControls.h"

#include "skin/MyOwnButton.h"
#include "skin/MySlider.h"

namespace {

constexpr int kPictureStyle = 12;
// Every control is made this tall; only the widths differ from slot to slot.
constexpr int kControlHeight = 63;
constexpr char kRecordTip[] = "Record (Ctrl+R)";
constexpr char kStopRecordingTip[] = "Stop recording (Ctrl+R)";

struct ControlDescription
{
    int nId;
    int nWidth;
    const char* pNormal;
    const char* pHover;
    const char* pPressed;
    const char* pTip;
    // What a screen reader reads for the control.
    const char* pName;
};

// In slot order; the volume slider and Mute get their pictures elsewhere. The
// tips of the live buffer's buttons name their shortcuts (CFrameKeyboard).
const ControlDescription kControlDescriptions[CFrameIds::kControlCount] = {
    {CFrameIds::kStopId, 55, "res\\Skin\\Stop.Gif", "res\\Skin\\StopHover.Gif", "res\\Skin\\StopPressed.Gif",
     "Stop", "Stop"},
    {CFrameIds::kPlayId, 52, "res\\Skin\\Play.Gif", "res\\Skin\\PlayHover.Gif", "res\\Skin\\PlayPressed.Gif",
     "Play", "Play"},
    {CFrameIds::kPreviousId, 52, "res\\Skin\\Prev.Gif", "res\\Skin\\PrevHover.Gif",
     "res\\Skin\\PrevPressed.Gif", "Previous", "Previous station"},
    {CFrameIds::kNextId, 52, "res\\Skin\\Next.Gif", "res\\Skin\\NextHover.Gif", "res\\Skin\\NextPressed.Gif",
     "Next", "Next station"},
    {CFrameIds::kFullScreenId, 55, "res\\Skin\\FullScreen.Gif", "res\\Skin\\FullScreenHover.Gif",
     "res\\Skin\\FullScreenPressed.Gif", "FullScreen", "Full screen"},
    {CFrameIds::kVolumeId, 19, "res\\Skin\\SliderBG.gif", "res\\Skin\\SliderButton.Gif", "", "Volume",
     "Volume"},
    {CFrameIds::kMuteId, 32, "", "", "", "Mute", "Mute"},
    {CFrameIds::kBackId, 32, "res\\Skin\\Back.Gif", "res\\Skin\\BackHover.Gif", "res\\Skin\\BackPressed.Gif",
     "Back 10 seconds (Ctrl+Left)", "Back 10 seconds"},
    {CFrameIds::kForwardId, 32, "res\\Skin\\Forward.Gif", "res\\Skin\\ForwardHover.Gif",
     "res\\Skin\\ForwardPressed.Gif", "Forward 10 seconds (Ctrl+Right)", "Forward 10 seconds"},
    {CFrameIds::kLiveId, 32, "res\\Skin\\Live.Gif", "res\\Skin\\LiveHover.Gif", "res\\Skin\\LivePressed.Gif",
     "Back to live (Ctrl+L)", "Back to live"},
    {CFrameIds::kRecordId, 32, "res\\Skin\\Record.Gif", "res\\Skin\\RecordHover.Gif",
     "res\\Skin\\RecordPressed.Gif", kRecordTip, "Record"},
    {CFrameIds::kMoreId, 32, "res\\Skin\\More.Gif", "res\\Skin\\MoreHover.Gif", "res\\Skin\\MorePressed.Gif",
     "More: recording and the live buffer (F10)", "More"},
};

} // namespace

void CFrameControls::Create(QWidget* pFrame, const std::function<void(int nId)>& onCommand)
{
    for (int nSlot = 0; nSlot < CFrameIds::kControlCount; ++nSlot) {
        const ControlDescription& control = kControlDescriptions[nSlot];
        // The volume slot gets a CMySlider, which is a CMyOwnButton, so all slots share one array
        // and the same setup.
        const bool bSlider = nSlot == CFrameIds::VolumeControl;
        CMyOwnButton* pButton = bSlider ? new CMySlider(pFrame) : new CMyOwnButton(pFrame);
        pButton->Create("", QRect(0, 0, control.nWidth, kControlHeight), pFrame, control.nId);
        pButton->SetType(kPictureStyle);
        pButton->SetBitmapBackground(true);
        pButton->SetNotifyWindow(pFrame);
        // The slider gets no clicked handler; it reports moves through its notify window.
        if (!bSlider) {
            // The id is copied and onCommand is captured by value, because the lambda may run
            // after Create returns, when the caller's reference may be gone.
            const int nId = control.nId;
            QObject::connect(pButton, &QAbstractButton::clicked, pFrame,
                             [onCommand, nId] { onCommand(nId); });
        }
        // Mute's table entries are empty; its pictures come only from ShowMute.
        if (nSlot != CFrameIds::MuteControl) {
            pButton->SetImages(control.pNormal, control.pHover, control.pPressed);
        }
        // Checked while muted or recording, so that assistive tools read them as toggles with their state.
        if (nSlot == CFrameIds::MuteControl || nSlot == CFrameIds::RecordControl) {
            pButton->setCheckable(true);
        }
        // Tips and accessible names come from separate columns, so a tip can name a shortcut that
        // the spoken name leaves out.
        pButton->setToolTip(control.pTip);
        pButton->setAccessibleName(control.pName);
        m_controls[nSlot] = pButton;
    }
}

void CFrameControls::Place(int nLeft, int nTop)
{
    for (int nSlot = 0; nSlot < CFrameIds::kControlCount; ++nSlot) {
        // The gap is added once, before Back, the first control of the live buffer group.
        if (nSlot == CFrameIds::BackControl) {
            nLeft += kGroupGap;
        }
        // A null slot adds no width. With nLeft at 10 and the table's widths, Stop through Mute
        // span 55+52+52+52+55+19+32 = 317 pixels, so Back lands at 10+317+8 = 335.
        if (const auto& pControl = m_controls[nSlot]; pControl != nullptr) {
            pControl->move(nLeft, nTop);
            nLeft += pControl->width();
        }
    }
}

void CFrameControls::ShowMute(bool bOn)
{
    CMyOwnButton* pMute = m_controls[CFrameIds::MuteControl];
    if (pMute == nullptr) {
        return;
    }
    // While muted, the MuteOff pictures are shown, and otherwise the MuteOn ones; the tip and the
    // checked state also follow bOn.
    if (bOn) {
        pMute->SetImages("res\\Skin\\MuteOff.Gif", "res\\Skin\\MuteOffHover.Gif",
                         "res\\Skin\\MuteOffPressed.Gif");
    } else {
        pMute->SetImages("res\\Skin\\MuteOn.Gif", "res\\Skin\\MuteOnHover.Gif",
                         "res\\Skin\\MuteOnPressed.Gif");
    }
    pMute->setToolTip(bOn ? "Cancel Mute" : "Mute");
    pMute->setChecked(bOn);
    pMute->update();
}

void CFrameControls::ShowRecording(bool bOn)
{
    CMyOwnButton* pRecord = m_controls[CFrameIds::RecordControl];
    if (pRecord == nullptr) {
        return;
    }
    // A click has already toggled the button; its state follows the player's.
    pRecord->setChecked(bOn);
    // The view refreshes often; the pictures are loaded only when the state changes.
    if (bOn == m_bRecordingShown) {
        return;
    }
    // m_bRecordingShown starts false, matching the Record pictures that Create gave, so a first
    // call with false loads nothing.
    m_bRecordingShown = bOn;
    if (bOn) {
        pRecord->SetImages("res\\Skin\\RecordOn.Gif", "res\\Skin\\RecordOnHover.Gif",
                           "res\\Skin\\RecordOnPressed.Gif");
    } else {
        pRecord->SetImages("res\\Skin\\Record.Gif", "res\\Skin\\RecordHover.Gif",
                           "res\\Skin\\RecordPressed.Gif");
    }
    pRecord->setToolTip(bOn ? kStopRecordingTip : kRecordTip);
    pRecord->update();
}

void CFrameControls::ShowVolume(int nVolume)
{
    // The cast is valid because Create puts a CMySlider in this slot; a null QPointer yields null,
    // and the call is skipped.
    if (auto* pSlider = static_cast<CMySlider*>(m_controls[CFrameIds::VolumeControl].data())) {
        pSlider->SetValue(nVolume);
        pSlider->update();
    }
}

CMyOwnButton* CFrameControls::Get(CFrameIds::Control control) const
{
    // Returns the slot's QPointer as a raw pointer: null before Create, or once the frame has
    // deleted the widget.
    return m_controls[control];
}
