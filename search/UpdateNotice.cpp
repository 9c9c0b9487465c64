/*
 * Drives the two notice buttons through timers kept in m_timers. OnBarCreated arms the startup
 * timer, and its tick starts m_updateCheck. The check's registered message arrives in event, goes
 * through m_messageMap to OnCheckDone and so to Show. Show reveals the flagged buttons and arms
 * the blink timer, whose ticks flip their gradient inversion until kBlinkTicks have passed. Clicks
 * are ignored while the Enter key is reported down.
 */
#include "search/UpdateNotice.h"

#include "platform/Messages.h"
#include "skin/ButtonColours.h"
#include "skin/DialogUnits.h"
#include "update/UpdateDlg.h"
#include "util/WebAddress.h"

#include <QTimerEvent>
#include <utility>

namespace {

constexpr int kGradientInverted = 2;

} // namespace

CUpdateNotice::CUpdateNotice(QWidget& bar, const CEnterKeyWatch& enterKey, CBarCalls calls)
    : m_enterKey(enterKey), m_calls(std::move(calls)), m_listsNotice(&bar), m_versionNotice(&bar),
      m_updateCheck(this)
{
    // The message number is looked up by its registered name, so it matches wherever the same name
    // is registered.
    m_messageMap.Add(RegisterWindowMessage(kUpdateCheckDoneMessage), [this](uintptr_t, intptr_t) {
        OnCheckDone();
        return 0;
    });
}

CUpdateNotice::~CUpdateNotice() = default;

void CUpdateNotice::CreateButtons(const CButtonColours& colours)
{
    // Both buttons were constructed with the bar as parent, so this is the bar.
    QWidget* pBar = m_listsNotice.parentWidget();
    m_listsNotice.Create("Updated Lists Available", CDialogUnits::ToPixels(QRect(286, 3, 106, 12)), pBar,
                         kListsNoticeId);
    m_listsNotice.SetType(2);
    m_listsNotice.SetGradient(true);
    m_listsNotice.SetGradientInversion(0);
    m_listsNotice.SetColors(colours);
    // Both stay hidden until Show names them in its flags.
    m_listsNotice.hide();

    m_versionNotice.Create("Newer Version Available", CDialogUnits::ToPixels(QRect(394, 3, 106, 12)), pBar,
                           kVersionNoticeId);
    m_versionNotice.SetColors(colours);
    m_versionNotice.hide();

    QObject::connect(&m_listsNotice, &QAbstractButton::clicked, this, [this] { OnListsNotice(); });
    QObject::connect(&m_versionNotice, &QAbstractButton::clicked, this, [this] { OnVersionNotice(); });
}

void CUpdateNotice::OnBarCreated()
{
    // Only the first call arms the timer; a later re-creation of the bar starts no second check.
    if (!m_bFirstCreation)
        return;
    m_bFirstCreation = false;
    SetTimer(kStartupTimer, kStartupDelayMs);
}

void CUpdateNotice::Show(unsigned uFlags, const CMyString& strText)
{
    m_uFlags = uFlags;
    m_strText = strText;
    // The version notice's gradient is set here, not when it is made.
    if (uFlags & kNoticeVersion) {
        m_versionNotice.SetGradient(true);
        m_versionNotice.SetGradientInversion(kGradientInverted);
        m_versionNotice.setAttribute(Qt::WA_ShowWithoutActivating);
        m_versionNotice.show();
    }
    if (uFlags & kNoticeLists) {
        m_listsNotice.setAttribute(Qt::WA_ShowWithoutActivating);
        m_listsNotice.show();
    }
    // The bar places the buttons before blinking starts. The counter restarts so every Show gets a
    // full run, and SetTimer drops any blink timer still running.
    m_calls.noticesShown();
    m_bBlinkOn = true;
    m_nBlinkCount = 0;
    SetTimer(kBlinkTimer, kBlinkPeriodMs);
}

void CUpdateNotice::OnListsNotice()
{
    if (m_enterKey.IsEnterDown())
        return;
    // A runner set through SetUpdateDialogRunner replaces the modal dialog entirely.
    if (m_updateDialogRunner) {
        m_updateDialogRunner();
        return;
    }
    CUpdateDlg dialog;
    dialog.SetFirstRun(false);
    dialog.DoModal();
}

void CUpdateNotice::OnVersionNotice()
{
    if (m_enterKey.IsEnterDown())
        return;
    // The text comes from the server: only a web address is opened.
    if (IsBrowserAddress(m_strText))
        m_calls.openAddress(m_strText);
}

void CUpdateNotice::OnCheckDone()
{
    int nFlags = 0;
    CMyString strName;
    // Nothing is shown unless the check reports a result.
    if (m_updateCheck.GetResult(nFlags, strName))
        Show(static_cast<unsigned>(nFlags), strName);
}

void CUpdateNotice::OnBlinkTick()
{
    const std::pair<unsigned, CMyOwnButton*> notices[] = {{kNoticeLists, &m_listsNotice},
                                                          {kNoticeVersion, &m_versionNotice}};
    // Only flagged buttons blink. The first tick inverts, since Show set m_bBlinkOn. With 20 ticks
    // of 300 ms, the blinking lasts six seconds: ten inverted phases and ten plain ones.
    for (const auto& [uFlag, pButton] : notices) {
        if (m_uFlags & uFlag) {
            pButton->SetGradientInversion(m_bBlinkOn ? kGradientInverted : 0);
            pButton->update();
        }
    }
    m_bBlinkOn = !m_bBlinkOn;
    if (++m_nBlinkCount < kBlinkTicks)
        return;
    KillTimer(kBlinkTimer);
    m_nBlinkCount = 0;
    // Both buttons are reset, so they end plain whichever phase the last tick left.
    m_listsNotice.SetGradientInversion(0);
    m_versionNotice.SetGradientInversion(0);
    m_calls.repaint();
}

void CUpdateNotice::OnTimer(int nTimerId)
{
    if (nTimerId == kStartupTimer) {
        // Qt timers repeat, so the startup timer is killed on its first tick to act once.
        KillTimer(kStartupTimer);
        m_updateCheck.Start();
    } else if (nTimerId == kBlinkTimer) {
        OnBlinkTick();
    }
}

bool CUpdateNotice::event(QEvent* pEvent)
{
    // Messages in the map are taken first; any other event goes to QObject.
    return m_messageMap.Dispatch(pEvent) || QObject::event(pEvent);
}

void CUpdateNotice::timerEvent(QTimerEvent* pEvent)
{
    // Maps Qt's timer id back to the notice's own id; an unknown id goes to QObject.
    for (const auto& [nTimerId, nQtId] : m_timers) {
        if (nQtId == pEvent->timerId()) {
            OnTimer(nTimerId);
            return;
        }
    }
    QObject::timerEvent(pEvent);
}

void CUpdateNotice::SetTimer(int nTimerId, int nPeriodMs)
{
    // Killing first keeps one Qt timer per id when a timer is re-armed.
    KillTimer(nTimerId);
    const int nQtId = startTimer(nPeriodMs);
    // startTimer gives 0 on failure; then nothing is recorded and IsTimerRunning reports false.
    if (nQtId != 0)
        m_timers[nTimerId] = nQtId;
}

void CUpdateNotice::KillTimer(int nTimerId)
{
    const auto it = m_timers.find(nTimerId);
    // Killing a timer that is not running does nothing.
    if (it == m_timers.end())
        return;
    killTimer(it->second);
    m_timers.erase(it);
}
