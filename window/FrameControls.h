// CFrameControls: the seven player controls along the bottom of the main
// window, in the slots of CFrameIds::Control: Stop, Play, Previous, Next,
// Full screen, the volume slider and Mute. It makes them with their pictures
// and tips, places them side by side and shows the mute state and the volume.
// A press of a button reaches the handler as the button's command id; the
// slider tells the frame itself of a move. The widgets belong to the frame.
#pragma once

#include "window/FrameIds.h"

#include <QPointer>
#include <array>
#include <functional>

class CMyOwnButton;
class QWidget;

class CFrameControls
{
public:
    // Makes the controls as children of pFrame, the window they notify.
    void Create(QWidget* pFrame, const std::function<void(int nId)>& onCommand);
    // Places them side by side from nLeft, their tops at nTop.
    void Place(int nLeft, int nTop);
    // Gives Mute the pictures and the tip of the state bOn.
    void ShowMute(bool bOn);
    // Moves the slider to nVolume (0 to 100).
    void ShowVolume(int nVolume);
    // Null before Create.
    CMyOwnButton* Get(CFrameIds::Control control) const;

private:
    std::array<QPointer<CMyOwnButton>, CFrameIds::kControlCount> m_controls;
};
