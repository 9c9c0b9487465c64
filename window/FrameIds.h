// CFrameIds: the command ids of the main window's buttons and the slots of its
// player controls, the names the frame, its controls and its switchboard
// share. CMainFrame inherits them, so that callers write CMainFrame::kPlayId.
#pragma once

struct CFrameIds
{
    // Command ids of the player controls and the caption buttons.
    static constexpr int kPlayId = 1026;
    static constexpr int kStopId = 1027;
    static constexpr int kNextId = 1030;
    static constexpr int kPreviousId = 1031;
    static constexpr int kCloseId = 1036;
    static constexpr int kMinimizeId = 1037;
    static constexpr int kMaximizeId = 1038;
    static constexpr int kFullScreenId = 1065;
    static constexpr int kMuteId = 1066;
    static constexpr int kVolumeId = 1067;
    // The live buffer's buttons, right of Mute.
    static constexpr int kBackId = 1070;
    static constexpr int kForwardId = 1071;
    static constexpr int kLiveId = 1072;
    static constexpr int kRecordId = 1073;
    static constexpr int kMoreId = 1074;

    static constexpr int kControlCount = 12;
    // Slots of the player controls, left to right.
    enum Control
    {
        StopControl,
        PlayControl,
        PreviousControl,
        NextControl,
        FullScreenControl,
        VolumeControl,
        MuteControl,
        BackControl,
        ForwardControl,
        LiveControl,
        RecordControl,
        MoreControl
    };
};
