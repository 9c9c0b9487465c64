// CFrameRecording: what the user does with the live buffer from the main
// window. It moves the sound back and forward inside the buffer and back to
// live, starts and stops recording under the playing station's name, saves
// the last song or the last five minutes, and builds the More button's menu of
// these with the two settings that shape them, one file per song and how many
// minutes the buffer keeps, which it stores and hands to the player at start
// and when they change. What becomes of a file comes back from the player: a
// saved file shows in the status line for a while, a failure in a message
// box; the Record button follows whether the player records. Not copyable.
#pragma once

#include "util/MyString.h"

#include <QKeySequence>
#include <QPoint>

class CMainFrame;
class CMediaControl;
class CMenuXP;

class CFrameRecording
{
public:
    // The commands, of the buttons, the shortcuts and the menu.
    enum Command
    {
        kBack10 = 1,
        kBack30,
        kForward10,
        kLive,
        kRecord, // starts recording, or stops it
        kSaveSong,
        kSaveMinutes,
        kOneFilePerSong, // turns the setting over
        kKeep10,
        kKeep30,
        kKeep60
    };

    static constexpr int kNoticeMs = 10000;
    static constexpr int kShortSeconds = 10;
    static constexpr int kLongSeconds = 30;

    // The shortcut of a command (CFrameKeyboard binds them, the menu shows
    // them), and of the menu itself; empty for a command without one.
    static QKeySequence Keys(Command command);
    static QKeySequence MenuKeys() { return QKeySequence(Qt::Key_F10); }

    explicit CFrameRecording(CMainFrame& frame);
    ~CFrameRecording();
    CFrameRecording(const CFrameRecording&) = delete;
    CFrameRecording& operator=(const CFrameRecording&) = delete;

    // Once the panes exist: listens to the player's reports and hands it the settings.
    void Install();
    void Run(int nCommand);
    // Fills an empty popup menu with the commands, in the states of now.
    void FillMenu(CMenuXP& menu) const;
    // Shows the menu above the point and runs what the user chooses.
    void ShowMenu(const QPoint& globalBottomLeft);
    // Shows the More menu above the More button.
    void ShowMoreMenu();
    // Brings the Record button up to date with the player.
    void Refresh();
    // A station started playing: its name is the one a recording of it takes,
    // even when another is selected later.
    void OnStationStarted();

private:
    CMediaControl* Player() const;
    CMyString PlayingStation() const;
    void ToggleRecording();
    void SaveRecent(bool bSong);
    void SetBufferMinutes(int nMinutes);
    void OnReport(const CMyString& strText, bool bFault);
    void ShowNotice(const CMyString& strText);

    CMainFrame& m_frame;
    // The station that started last, with the address it plays.
    CMyString m_strStartedName;
    CMyString m_strStartedAddress;
    // Counts notices, so that an old one's timer leaves a newer one alone.
    unsigned m_uNotice = 0;
};
