// CUpdateNotice: the update notices of the search bar. Two seconds after the
// bar is first created it starts the silent update check (CUpdateNoticeCheck,
// whose message it receives itself); when the check finds newer lists or a
// newer program it shows the matching notice button and makes the shown ones
// blink for kBlinkTicks ticks. A click on the lists notice opens the update
// dialog; one on the program notice asks the bar to open the address the
// server gave, and only when that is a web address. The bar lays the buttons
// out. Not copyable.
#pragma once

#include "platform/MessageMap.h"
#include "search/EnterKeyWatch.h"
#include "search/UpdateNoticeCheck.h"
#include "skin/MyOwnButton.h"
#include "util/MyString.h"

#include <QObject>
#include <functional>
#include <map>

struct CButtonColours;

class CUpdateNotice : public QObject
{
public:
    static constexpr int kListsNoticeId = 1004;
    static constexpr int kVersionNoticeId = 1005;
    // Notice flags of the update check.
    static constexpr unsigned kNoticeLists = 1;
    static constexpr unsigned kNoticeVersion = 2;
    // Timers.
    static constexpr int kStartupTimer = 100;
    static constexpr int kBlinkTimer = 101;
    static constexpr int kStartupDelayMs = 2000;
    static constexpr int kBlinkPeriodMs = 300;
    static constexpr int kBlinkTicks = 20;

    // Runs the update dialog in its interactive mode.
    using UpdateDialogRunner = std::function<void()>;

    // What the notice asks of the bar that holds it.
    struct CBarCalls
    {
        // Notices were shown: the bar places them and repaints.
        std::function<void()> noticesShown;
        // The blinking ended: the bar repaints.
        std::function<void()> repaint;
        // Opens a web address in the main frame.
        std::function<void(const CMyString&)> openAddress;
    };

    // The buttons become controls of bar.
    CUpdateNotice(QWidget& bar, const CEnterKeyWatch& enterKey, CBarCalls calls);
    ~CUpdateNotice() override;

    // Makes the two buttons, hidden, at their places in the bar's template.
    void CreateButtons(const CButtonColours& colours);
    // The bar was created: the first time, the silent check is due after
    // kStartupDelayMs.
    void OnBarCreated();
    // Shows the notices of the flags (kNoticeLists: newer lists, whose click
    // opens the update dialog; kNoticeVersion: a newer program, whose address
    // is strText) and makes them blink for kBlinkTicks ticks.
    void Show(unsigned uFlags, const CMyString& strText);
    // The work of a timer, by its id.
    void OnTimer(int nTimerId);

    // Replaces the update dialog of the lists notice.
    void SetUpdateDialogRunner(UpdateDialogRunner runner) { m_updateDialogRunner = std::move(runner); }

    CMyOwnButton& GetListsNotice() { return m_listsNotice; }
    CMyOwnButton& GetVersionNotice() { return m_versionNotice; }
    unsigned GetFlags() const { return m_uFlags; }
    const CMyString& GetText() const { return m_strText; }
    bool IsTimerRunning(int nTimerId) const { return m_timers.count(nTimerId) != 0; }

protected:
    bool event(QEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;

private:
    void OnListsNotice();
    void OnVersionNotice();
    void OnCheckDone();
    void OnBlinkTick();
    void SetTimer(int nTimerId, int nPeriodMs);
    void KillTimer(int nTimerId);

    const CEnterKeyWatch& m_enterKey;
    CBarCalls m_calls;
    CMyOwnButton m_listsNotice;
    CMyOwnButton m_versionNotice;
    unsigned m_uFlags = 0;
    CMyString m_strText;
    bool m_bFirstCreation = true;
    bool m_bBlinkOn = false;
    int m_nBlinkCount = 0;
    UpdateDialogRunner m_updateDialogRunner;
    CMessageMap m_messageMap;
    std::map<int, int> m_timers; // the notice's timer id -> Qt's timer id
    CUpdateNoticeCheck m_updateCheck;
};
