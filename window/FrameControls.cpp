#include "window/FrameControls.h"

#include "skin/MyOwnButton.h"
#include "skin/MySlider.h"

namespace {

constexpr int kPictureStyle = 12;
constexpr int kControlHeight = 63;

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

// In slot order; the volume slider and Mute get their pictures elsewhere.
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
};

} // namespace

void CFrameControls::Create(QWidget* pFrame, const std::function<void(int nId)>& onCommand)
{
    for (int nSlot = 0; nSlot < CFrameIds::kControlCount; ++nSlot) {
        const ControlDescription& control = kControlDescriptions[nSlot];
        const bool bSlider = nSlot == CFrameIds::VolumeControl;
        CMyOwnButton* pButton = bSlider ? new CMySlider(pFrame) : new CMyOwnButton(pFrame);
        pButton->Create("", QRect(0, 0, control.nWidth, kControlHeight), pFrame, control.nId);
        pButton->SetType(kPictureStyle);
        pButton->SetBitmapBackground(true);
        pButton->SetNotifyWindow(pFrame);
        if (!bSlider) {
            const int nId = control.nId;
            QObject::connect(pButton, &QAbstractButton::clicked, pFrame,
                             [onCommand, nId] { onCommand(nId); });
        }
        if (nSlot != CFrameIds::MuteControl) {
            pButton->SetImages(control.pNormal, control.pHover, control.pPressed);
        } else {
            // Checked while muted, so that assistive tools read Mute as a toggle with its state.
            pButton->setCheckable(true);
        }
        pButton->setToolTip(control.pTip);
        pButton->setAccessibleName(control.pName);
        m_controls[nSlot] = pButton;
    }
}

void CFrameControls::Place(int nLeft, int nTop)
{
    for (const auto& pControl : m_controls) {
        if (pControl != nullptr) {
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

void CFrameControls::ShowVolume(int nVolume)
{
    if (auto* pSlider = static_cast<CMySlider*>(m_controls[CFrameIds::VolumeControl].data())) {
        pSlider->SetValue(nVolume);
        pSlider->update();
    }
}

CMyOwnButton* CFrameControls::Get(CFrameIds::Control control) const
{
    return m_controls[control];
}
