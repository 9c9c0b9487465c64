/*
 * Implements the player pane. The constructor makes the media player through the supplied maker,
 * then both status labels, then joins the document. The web browser is made later, when
 * SetHomeServer learns a home page or when the first web station plays. Play chooses a side from
 * the current station: PrepareForWeb stops and hides the player and shows the placed browser, and
 * PrepareForMedia sends the browser home out of sight and shows the sized player. The shown
 * handler follows m_bWebStationShown and the two label texts, and is called only when one of them
 * changes. Resizes go through OnSize, which may instead snap the splitter back to the minimum pane
 * width.
 */
#include "window/RavelinView.h"

#include "media/engine/MediaControl.h"
#include "platform/Logging.h"
#include "platform/Messages.h"
#include "platform/QtText.h"
#include "settings/RavelinDoc.h"
#include "skin/ColourConvert.h"
#include "skin/SkinFont.h"
#include "skin/SkinInfo.h"
#include "skin/SkinMessages.h"
#include "web/WebControl.h"
#include "window/HomePage.h"
#include "window/PlayerLayout.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSplitter>

CRavelinView::CRavelinView(CRavelinDoc* pDocument, QWidget* pParent, const CPlayerControls& controls)
    : QWidget(pParent), m_pDocument(pDocument)
{
    setFocusPolicy(Qt::ClickFocus);
    // The splitter stops a drag here; should the pane end up narrower all the
    // same, OnSize takes the width back.
    setMinimumWidth(CPlayerLayout::kMinimumPaneWidth);
    // Only the browser maker is kept, because the browser may be made long after construction; the
    // media maker is used once, just below.
    m_createWebBrowser = controls.m_createWebBrowser;
    CreateMediaPlayer(controls);
    m_pStatusLabel = CreateLabel();
    m_pStationLabel = CreateLabel();
    // Runs after both labels exist, since RefreshStatusLines returns early while either is null.
    RefreshStatusLines();
    // Right-clicks reach the application before any control sees them.
    qApp->installEventFilter(this);
    // A null document is allowed: the view then neither registers nor forwards key presses.
    if (m_pDocument != nullptr)
        m_pDocument->AddView(this);
}

CRavelinView::~CRavelinView()
{
    // The player's change callback captures this, so it is cleared before the view's members go
    // away.
    if (m_pDocument != nullptr)
        m_pDocument->RemoveView(this);
    if (m_pMediaPlayer != nullptr)
        m_pMediaPlayer->SetChangeHandler(nullptr);
}

void CRavelinView::CreateWebBrowser()
{
    if (!MakeWebBrowser())
        return;
    // Starts with an empty geometry; the only caller, SetHomeServer, runs PlaceBrowser right
    // after.
    m_pWebBrowser->setGeometry(QRect());
    m_pWebBrowser->put_Visible(true);
    m_pWebBrowser->Navigate(m_strHomePage);
}

void CRavelinView::PreparePlayer()
{
    if (m_pMediaPlayer != nullptr)
        m_pMediaPlayer->Prepare();
}

// The home server is known once the catalogue has chosen it: the browser then
// shows the home page (and is made for it). A station played while the
// program was still starting keeps the pane: a web station's page stays, and a
// stream's player stays in front with no browser (and no web engine) behind it;
// Stop or the next web station brings the home page.
void CRavelinView::SetHomeServer(const CMyString& strServer)
{
    m_strHomePage = FindHomePage(strServer);
    // The home page is kept even on an early return, so later SendBrowserHome calls (from Stop or
    // a stream's play) still navigate to it.
    if (m_strHomePage.IsEmpty() || m_bWebStationShown || IsPlayerInFront())
        return;
    if (m_pWebBrowser == nullptr) {
        CreateWebBrowser();
        PlaceBrowser();
        return;
    }
    // A web station stopped before the home page was known left the browser out of sight.
    SendBrowserHome();
    m_pWebBrowser->put_Visible(true);
}

bool CRavelinView::IsPlayerInFront() const
{
    // isHidden follows the player's own hide and show calls (hidden at creation and by
    // PrepareForWeb, shown by PrepareForMedia), not whether the view is on screen.
    return m_pMediaPlayer != nullptr && !m_pMediaPlayer->isHidden();
}

// Without a home page the browser is made when the first web station plays.
bool CRavelinView::EnsureWebBrowser()
{
    // A browser made here starts hidden; PrepareForWeb places it and then shows it.
    if (m_pWebBrowser == nullptr && MakeWebBrowser())
        m_pWebBrowser->hide();
    return m_pWebBrowser != nullptr;
}

// The browser shows its notice, should the web engine fail, in the status line's colours.
bool CRavelinView::MakeWebBrowser()
{
    // An empty maker counts as a failure, just like a maker that returns null.
    m_pWebBrowser = m_createWebBrowser ? m_createWebBrowser(this) : nullptr;
    if (m_pWebBrowser == nullptr)
        return false;
    // Made after the others, it still lies below the player and the status line.
    if (QWidget* pAbove = m_pMediaPlayer != nullptr ? static_cast<QWidget*>(m_pMediaPlayer) : m_pStatusLabel)
        m_pWebBrowser->stackUnder(pAbove);
    QPalette palette = m_pWebBrowser->palette();
    palette.setColor(QPalette::Window, ToQColor(GetSkinInfo().m_crStatusBg));
    palette.setColor(QPalette::WindowText, ToQColor(GetSkinInfo().m_crStatusText));
    m_pWebBrowser->setPalette(palette);
    return true;
}

// Where the browser rests between web stations: the home page, or, without
// one, out of sight on an empty page (so that a page's sound stops too).
void CRavelinView::SendBrowserHome()
{
    if (m_pWebBrowser == nullptr)
        return;
    // Without a home page the browser navigates to kEmptyPage and is hidden; with one it navigates
    // there and keeps its current visibility.
    m_pWebBrowser->Navigate(m_strHomePage.IsEmpty() ? CMyString(kEmptyPage) : m_strHomePage);
    if (m_strHomePage.IsEmpty())
        m_pWebBrowser->put_Visible(false);
}

void CRavelinView::CreateMediaPlayer(const CPlayerControls& controls)
{
    m_pMediaPlayer = controls.m_createMediaPlayer ? controls.m_createMediaPlayer(this) : nullptr;
    if (m_pMediaPlayer == nullptr)
        return;
    // Hidden until a stream plays, so that at startup IsPlayerInFront is false and SetHomeServer
    // can show the home page.
    m_pMediaPlayer->hide();
    m_pMediaPlayer->setGeometry(QRect());
    // Records that the maker succeeded; nothing in the view clears it again.
    m_bPlayerPresent = true;
    m_pMediaPlayer->put_enableContextMenu(false);
    m_pMediaPlayer->put_autoStart(true);
    m_pMediaPlayer->put_enableErrorDialogs(false);
    m_pMediaPlayer->put_stretchToFit(true);
    // Each state change the player reports rewrites the labels; the destructor removes this
    // handler.
    m_pMediaPlayer->SetChangeHandler([this] { RefreshStatusLines(); });
}

QLabel* CRavelinView::CreateLabel()
{
    const CSkinInfo& skin = GetSkinInfo();
    auto* pLabel = new QLabel(this);
    pLabel->setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Station names and titles come from lists and streams: never markup.
    pLabel->setTextFormat(Qt::PlainText);
    pLabel->setFont(MakeSkinFont("Tahoma", -13, 400));
    // Without auto-fill the label would not paint its palette's Window colour behind the text.
    pLabel->setAutoFillBackground(true);
    QPalette palette = pLabel->palette();
    palette.setColor(QPalette::Window, ToQColor(skin.m_crStatusBg));
    palette.setColor(QPalette::WindowText, ToQColor(skin.m_crStatusText));
    pLabel->setPalette(palette);
    pLabel->show();
    return pLabel;
}

void CRavelinView::SetSplitter(QSplitter* pSplitter)
{
    m_pSplitter = pSplitter;
}

void CRavelinView::AssignStation(const CCatalogItem* pItem)
{
    m_station.Assign(pItem);
    RefreshStatusLines();
}

void CRavelinView::SetStation(const CMyString& strAddress, const CMyString& strName, bool bWeb)
{
    m_station.Set(strAddress, strName, bWeb);
    RefreshStatusLines();
}

void CRavelinView::Play()
{
    // Without a playable station nothing happens: no preparing, and no message to the frame.
    if (!m_station.CanPlay())
        return;
    // Preparing comes before the address is sent, so the browser exists and is placed, or the
    // player is shown and sized, by the time it loads.
    if (m_station.IsWeb())
        PrepareForWeb();
    else
        PrepareForMedia();
    const CMyString strAddress = m_station.GetPlayAddress();
    qCDebug(lcUser, "play %s", strAddress.GetText());
    MarkTime("play");
    if (m_station.IsWeb()) {
        if (m_pWebBrowser != nullptr)
            m_pWebBrowser->Navigate(strAddress);
        // Counts as shown only when a browser exists; if the web maker failed, the handler hears
        // nothing.
        SetWebStationShown(m_pWebBrowser != nullptr);
    } else if (m_pMediaPlayer != nullptr) {
        // A paused station goes on from where it paused.
        const bool bPaused = m_pMediaPlayer->get_playState() == CMediaControl::kPaused &&
                             m_pMediaPlayer->get_URL() == strAddress;
        // Example: paused on address A and Play for A, play() resumes without reloading. Paused on
        // A but Play for B, or stopped on A, put_URL loads the address first.
        if (!bPaused)
            m_pMediaPlayer->put_URL(strAddress);
        m_pMediaPlayer->play();
    }
    // The frame is told after every play that passed CanPlay, even when neither control could be
    // made.
    if (IsWindow(m_pFrame))
        PostMessage(m_pFrame, RegisterWindowMessage(kMainFrameMessage), kStationStartedCode, 0);
}

void CRavelinView::Pause()
{
    if (CanPause())
        m_pMediaPlayer->pause();
}

bool CRavelinView::CanPause() const
{
    // False while a web station's page shows, even if the player still holds a paused stream from
    // before.
    if (m_pMediaPlayer == nullptr || IsShowingWebStation())
        return false;
    const int nState = m_pMediaPlayer->get_playState();
    return nState == CMediaControl::kPlaying || nState == CMediaControl::kBuffering;
}

bool CRavelinView::IsPaused() const
{
    return m_pMediaPlayer != nullptr && !IsShowingWebStation() &&
           m_pMediaPlayer->get_playState() == CMediaControl::kPaused;
}

void CRavelinView::PrepareForWeb()
{
    // Stop and close end the stream; hide makes IsPlayerInFront false, so the browser's page is
    // what shows.
    if (m_pMediaPlayer != nullptr) {
        m_pMediaPlayer->stop();
        m_pMediaPlayer->close();
        m_pMediaPlayer->hide();
    }
    if (EnsureWebBrowser()) {
        PlaceBrowser();
        m_pWebBrowser->put_Visible(true);
    }
}

void CRavelinView::PrepareForMedia()
{
    // Cleared first, so the shown handler learns that the page has gone before the player appears.
    SetWebStationShown(false);
    // The page would cover the player: it goes home, out of sight.
    if (m_pWebBrowser != nullptr) {
        SendBrowserHome();
        // SendBrowserHome hides the browser only when there is no home page; here it is hidden in
        // every case so that the player is in front.
        m_pWebBrowser->put_Visible(false);
    }
    if (m_pMediaPlayer != nullptr) {
        // Sized from the widget's current size, since the player may still carry the empty
        // geometry it was created with.
        m_pMediaPlayer->setGeometry(
            CPlayerLayout(width(), height(), m_pStatusLabel != nullptr).GetMediaPlayer());
        m_pMediaPlayer->show();
    }
}

void CRavelinView::Stop()
{
    // Stop neither hides the player nor shows the browser. After a stream the player stays in
    // front; after a web station the visible browser goes home, or out of sight without a home
    // page.
    if (m_pMediaPlayer != nullptr) {
        m_pMediaPlayer->stop();
        m_pMediaPlayer->close();
    }
    SendBrowserHome();
    SetWebStationShown(false);
}

void CRavelinView::SetWebStationShown(bool bShown)
{
    // Repeating the current value does not call the handler.
    if (bShown == m_bWebStationShown)
        return;
    m_bWebStationShown = bShown;
    if (m_shown)
        m_shown();
}

void CRavelinView::SetFullScreen()
{
    // Only a stream that is actually playing goes full screen; a buffering or paused one does not.
    if (m_pMediaPlayer != nullptr && !m_station.IsWeb() &&
        m_pMediaPlayer->get_playState() == CMediaControl::kPlaying) {
        m_pMediaPlayer->put_fullScreen(true);
    }
}

void CRavelinView::ToggleFullScreen()
{
    // Full screen goes off when it is on; otherwise it goes on only under SetFullScreen's
    // conditions.
    if (m_pMediaPlayer != nullptr && m_pMediaPlayer->get_fullScreen())
        m_pMediaPlayer->put_fullScreen(false);
    else
        SetFullScreen();
}

void CRavelinView::SetVolume(int nVolume)
{
    if (m_pMediaPlayer != nullptr)
        m_pMediaPlayer->put_volume(nVolume);
}

void CRavelinView::SetMute(bool bMute)
{
    if (m_pMediaPlayer != nullptr)
        m_pMediaPlayer->put_mute(bMute);
}

void CRavelinView::LaunchURL(const CMyString& strUrl)
{
    if (m_pMediaPlayer != nullptr)
        m_pMediaPlayer->launchURL(strUrl);
}

void CRavelinView::OnUpdate(CDocumentView*, intptr_t lHint, void*)
{
    // Every other hint is ignored, including the key hint this view sends to the tree.
    if (lHint == CRavelinDoc::kHintPlaySelected)
        Play();
}

void CRavelinView::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    OnSize(width(), height());
}

void CRavelinView::OnSize(int cx, int cy)
{
    // A zero dimension leaves every child where it was. After a snap this call also returns,
    // because the splitter resizes the view again.
    if (cx == 0 || cy == 0 || SnapSplitter(cx))
        return;
    const CPlayerLayout layout(cx, cy, m_pStatusLabel != nullptr);
    if (m_pStatusLabel != nullptr) {
        m_pStatusLabel->setGeometry(layout.GetStatusLabel());
        m_pStationLabel->setGeometry(layout.GetStationLabel());
    }
    // Changed only here, so GetPlayerArea keeps its last value through zero-size and snapped
    // resizes.
    m_playerArea = layout.GetPlayerArea();
    if (m_pMediaPlayer != nullptr)
        m_pMediaPlayer->setGeometry(layout.GetMediaPlayer());
    PlaceBrowser();
}

bool CRavelinView::SnapSplitter(int cx)
{
    // The splitter then lays the panes out again and resizes the view.
    if (m_pSplitter == nullptr || !CPlayerLayout::IsTooNarrow(cx))
        return false;
    // Example: for cx 150, a 600-pixel splitter and a 5-pixel handle, SnapColumns gets 595 and
    // sets the tree to 415 and the view to 180.
    int nTreeWidth = 0;
    int nViewWidth = 0;
    CPlayerLayout::SnapColumns(m_pSplitter->width() - m_pSplitter->handleWidth(), nTreeWidth, nViewWidth);
    m_pSplitter->setSizes({nTreeWidth, nViewWidth});
    return true;
}

void CRavelinView::PlaceBrowser()
{
    if (m_pWebBrowser == nullptr)
        return;
    const CPlayerLayout layout(width(), height(), m_pStatusLabel != nullptr);
    // The mask uses the browser's own coordinates. For a 401x275 player area the mask is 401x281
    // inside a 421x281 browser, so the right 20 pixels are cut off.
    m_pWebBrowser->setMask(layout.GetBrowserRegion());
    m_pWebBrowser->setGeometry(layout.GetBrowser());
}

void CRavelinView::RefreshStatusLines()
{
    if (m_pStatusLabel == nullptr || m_pStationLabel == nullptr)
        return;
    CMyString strText;
    bool bChanged = false;
    // The label's own text is the state compared against, so a repeated station name writes
    // nothing.
    if (CStatusLine::NextStationText(FromQString(m_pStationLabel->text()), m_station.m_nHasStation != 0,
                                     m_station.m_strName, strText)) {
        m_pStationLabel->setText(ToQString(strText));
        qCDebug(lcUser, "station line: \"%s\"", strText.GetText());
        bChanged = true;
    }
    const CMyString strStatus = CStatusLine::WithNote(
        m_pMediaPlayer != nullptr ? m_pMediaPlayer->get_status() : CMyString(), m_strStatusNote);
    // While a notice shows, the status is neither written nor passed to m_statusLine. ClearNotice
    // then resets m_statusLine so that the next refresh writes it.
    if (!m_bNotice && m_statusLine.NextStatusText(strStatus, strText)) {
        m_pStatusLabel->setText(ToQString(strText));
        qCDebug(lcUser, "status line: \"%s\"", strText.GetText());
        bChanged = true;
    }
    // The handler is called at most once per refresh, even when both labels changed.
    if (bChanged && m_shown)
        m_shown();
}

void CRavelinView::SetNotice(const CMyString& strNotice, int nPerMille)
{
    if (m_pStatusLabel == nullptr)
        return;
    m_bNotice = true;
    CMyString strText = CStatusLine::kStatusPrefix;
    strText += strNotice;
    // Written only on a change, so repeated progress calls with the same words only move the bar.
    if (FromQString(m_pStatusLabel->text()) != strText) {
        m_pStatusLabel->setText(ToQString(strText));
        qCDebug(lcUser, "status line: \"%s\"", strText.GetText());
    }
    // Made on the first notice and kept; later notices reuse it and place it again.
    if (m_pNoticeBar == nullptr) {
        m_pNoticeBar = new QProgressBar(this);
        m_pNoticeBar->setTextVisible(false);
        m_pNoticeBar->setRange(0, 1000);
        m_pNoticeBar->setAccessibleName(QStringLiteral("Import progress"));
        QPalette colours = m_pNoticeBar->palette();
        colours.setColor(QPalette::Highlight, ToQColor(GetSkinInfo().m_crStatusText));
        m_pNoticeBar->setPalette(colours);
    }
    const QRect label = m_pStatusLabel->geometry();
    // Example: with a status label at x -3, 300 wide, top 278 and 25 high, the bar is 110x8 at x
    // 176, y 286.
    m_pNoticeBar->setGeometry(label.right() - 120, label.top() + (label.height() - 8) / 2, 110, 8);
    // A value of -1 sets the bar to 0 and hides it; 0 to 1000 shows it.
    m_pNoticeBar->setValue(std::max(0, nPerMille));
    m_pNoticeBar->setVisible(nPerMille >= 0);
}

void CRavelinView::ClearNotice()
{
    // Without a notice nothing is reset, so the status line is not rewritten for nothing.
    if (!m_bNotice)
        return;
    m_bNotice = false;
    if (m_pNoticeBar != nullptr)
        m_pNoticeBar->hide();
    // The player's status is written again, even when it has not changed.
    m_statusLine = CStatusLine();
    RefreshStatusLines();
}

void CRavelinView::SetStatusNote(const CMyString& strNote)
{
    m_strStatusNote = strNote;
    RefreshStatusLines();
}

void CRavelinView::keyPressEvent(QKeyEvent* pEvent)
{
    // The station tree takes the copy and deletes it.
    if (m_pDocument != nullptr)
        m_pDocument->UpdateAllViews(this, CRavelinDoc::kHintKeyToTree, pEvent->clone());
    // Every key press is accepted, so none reaches the parent; without a document the key is
    // simply dropped.
    pEvent->accept();
}

bool CRavelinView::IsRightClick(QEvent* pEvent)
{
    const QEvent::Type type = pEvent->type();
    // A ContextMenu event counts as a right-click whatever its source, mouse or keyboard.
    if (type == QEvent::ContextMenu)
        return true;
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
        return false;
    // The cast holds because only the two mouse event types get this far.
    return static_cast<QMouseEvent*>(pEvent)->button() == Qt::RightButton;
}

bool CRavelinView::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    // The filter sees events for every object in the application; right-clicks on widgets outside
    // this view pass on unchanged.
    if (pWatched->isWidgetType() && IsRightClick(pEvent)) {
        auto* pWidget = static_cast<QWidget*>(pWatched);
        // Returning true swallows the event, so no control in the pane sees a right-button press,
        // double-click or context menu.
        if (pWidget == this || isAncestorOf(pWidget))
            return true;
    }
    return QWidget::eventFilter(pWatched, pEvent);
}
