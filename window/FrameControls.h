// CFrameControls: the player controls along the bottom of the main window, in
// the slots of CFrameIds::Control: Stop, Play, Previous, Next, Full screen, the
// volume slider and Mute, then, after a small gap, the live buffer's Back 10
// seconds, Forward 10 seconds, Live, Record and More (its menu). It makes them
// with their pictures and tips, places them side by side and shows the mute
// and recording states and the volume.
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
    static constexpr int kGroupGap = 8;

    // Makes the controls as children of pFrame, the window they notify.
    void Create(QWidget* pFrame, const std::function<void(int nId)>& onCommand);
    // Places them side by side from nLeft, their tops at nTop, the live
    // buffer's kGroupGap pixels right of Mute.
    void Place(int nLeft, int nTop);
    // Gives Mute the pictures and the tip of the state bOn.
    void ShowMute(bool bOn);
    // Gives Record the pictures, the tip and the checked state of bOn (recording).
    void ShowRecording(bool bOn);
    // Moves the slider to nVolume (0 to 100).
    void ShowVolume(int nVolume);
    // Null before Create.
    CMyOwnButton* Get(CFrameIds::Control control) const;

private:
    std::array<QPointer<CMyOwnButton>, CFrameIds::kControlCount> m_controls;
    bool m_bRecordingShown = false;
};
