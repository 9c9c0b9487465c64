#include "window/MainFrame.h"

#include "catalogue/FolderTreeView.h"
#include "catalogue/Station.h"
#include "net/DownloadPool.h"
#include "platform/Logging.h"
#include "search/SearchMessages.h"
#include "settings/FirstRun.h"
#include "settings/Settings.h"
#include "skin/ColourConvert.h"
#include "skin/SkinInfo.h"
#include "skin/SplashDlg.h"
#include "update/UpdateDlg.h"
#include "window/FrameSkin.h"
#include "window/MainFrameLayout.h"
#include "window/RavelinView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QSplitter>
#include <QToolTip>
#include <algorithm>

CMainFrame::CMainFrame(CRavelinDoc* pDocument, const CPlayerControls& controls, QWidget* pParent)
    : QWidget(pParent, Qt::Window | Qt::FramelessWindowHint), m_pDocument(pDocument),
      m_playerControls(controls), m_contextMenus(*this), m_keyboard(*this), m_commands(*this),
      m_stations(*this), m_recording(*this)
{
    RunFirstRunSteps();
    if (m_bCreationRefused) {
        return;
    }
    m_pSplash = new CSplashDlg();
    m_pSplash->ShowPainted();
}

// The presets and the splash window are not children of anything that would
// delete them; the other controls go with the widget tree.
CMainFrame::~CMainFrame()
{
    m_presets.clear();
    delete m_pSplash.data();
}

// Before any download of the run, what earlier runs left half written goes,
// on a worker that the downloads wait for rather than the window. On a first
// run the shipped lists are copied and the update dialog fetches the current
// ones; once it has started the program again this run makes no window.
// When it could not fetch them, the run goes on with the copies.
void CMainFrame::RunFirstRunSteps()
{
    CDownloadPool::Instance().RunFirst([] { RemoveLeftoverDownloads(); });
    if (Settings().GetCopySettings()) {
        m_bCreationRefused = true;
        CopyShippedData();
        CUpdateDlg dialog;
        dialog.SetFirstRun(true);
        dialog.DoModal();
        m_bCreationRefused = !dialog.IsFailed();
    }
}

bool CMainFrame::Create()
{
    if (m_bCreationRefused) {
        return false;
    }
    if (g_strPath.IsEmpty()) {
        g_strPath = Settings().GetInstallPath();
        qCDebug(lcDebug, "g_strPath Was Empty %s", g_strPath.GetText());
    } else {
        qCDebug(lcDebug, "g_strPath Not Empty %s", g_strPath.GetText());
    }
    SetUpTooltips();
    m_searchBar.Create(this, CMyDlgBar::kTemplateId, kSearchBarStyle, kSearchBarId);
    m_searchBar.SetTitleText("Kestova");
    CreatePresets();
    m_controls.Create(this, [this](int nId) { m_commands.OnCommand(nId); });
    m_commands.Register(m_messageMap);
    if (!OnCreateClient()) {
        return false;
    }
    const QScreen* pScreen = screen() != nullptr ? screen() : QApplication::primaryScreen();
    if (pScreen != nullptr) {
        setGeometry(CMainFrameLayout::WindowGeometry(pScreen->availableGeometry()));
    }
    // No context menu anywhere in the window: right-clicks are caught before any child sees them.
    m_contextMenus.Install();
    m_keyboard.Install();
    m_stations.Install();
    m_recording.Install();
    m_drop.Install(*this, [this](const CMyString& strFileOrAddress) { OpenPlaylist(strFileOrAddress); });
    return true;
}

// The tooltips of every control share the skin's tooltip colours.
void CMainFrame::SetUpTooltips()
{
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, ToQColor(GetSkinInfo().m_crTooltipBg));
    palette.setColor(QPalette::ToolTipText, ToQColor(GetSkinInfo().m_crTooltipText));
    QToolTip::setPalette(palette);
}

// A slot whose buttons cannot be made is dropped; the others keep their index.
void CMainFrame::CreatePresets()
{
    for (int nIndex = 0; nIndex < CStation::kCount; ++nIndex) {
        auto pStation = std::make_unique<CStation>(this, nIndex);
        if (pStation->Create()) {
            m_presets.push_back(std::move(pStation));
        }
    }
}

bool CMainFrame::OnCreateClient()
{
    m_pSplitter = new QSplitter(Qt::Horizontal, this);
    m_pSplitter->setObjectName(QString::number(kSplitterId));
    m_pSplitter->setChildrenCollapsible(false);
    m_pTree = new CFolderTreeView(m_pSplitter);
    m_pTree->setAccessibleName("Stations");
    m_pTree->SetDocument(m_pDocument);
    m_pView = new CRavelinView(m_pDocument, m_pSplitter, m_playerControls);
    m_pSplitter->addWidget(m_pTree);
    m_pSplitter->addWidget(m_pView);
    // The tree keeps its width when the window grows; the view takes the rest.
    m_pSplitter->setStretchFactor(0, 0);
    m_pSplitter->setStretchFactor(1, 1);
    m_pView->SetFrame(this);
    m_pView->SetShownHandler([this] {
        m_commands.RefreshDesktopControls();
        m_recording.Refresh();
    });
    m_pView->SetSplitter(m_pSplitter);
    m_pTree->SetFrame(this);
    m_pTree->SetSplitter(m_pSplitter);
    m_pTree->setFocus();
    m_commands.RestoreSound();
    return true;
}

bool CMainFrame::event(QEvent* pEvent)
{
    return m_messageMap.Dispatch(pEvent) || QWidget::event(pEvent);
}

void CMainFrame::OpenPlaylist(const CMyString& strFileOrAddress)
{
    m_stations.Open(strFileOrAddress);
}

void CMainFrame::BringToFront()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

// A minimised window is left as it is.
void CMainFrame::ToggleMaximize()
{
    if (isMinimized()) {
        return;
    }
    if (isMaximized()) {
        m_searchBar.SetMaxRestoreImages(kShowNormal);
        showNormal();
    } else {
        m_searchBar.SetMaxRestoreImages(kShowMaximized);
        showMaximized();
    }
}

void CMainFrame::CloseSplash()
{
    if (m_pSplash != nullptr) {
        m_pSplash->close();
        delete m_pSplash.data();
    }
}

// The splash window stays above the main window until the catalogue has
// loaded, also where no window manager keeps it on top. It is raised in the
// same breath as the main window appears, before either paints again, so
// that the splash never shows anything but itself.
void CMainFrame::setVisible(bool bVisible)
{
    QWidget::setVisible(bVisible);
    if (bVisible && m_pSplash != nullptr) {
        m_pSplash->raise();
    }
}

void CMainFrame::resizeEvent(QResizeEvent* pEvent)
{
    QWidget::resizeEvent(pEvent);
    const int cx = width();
    const int cy = height();
    if (m_searchBar.parentWidget() == this) {
        m_searchBar.setGeometry(m_searchBar.x(), m_searchBar.y(), cx, m_searchBar.height());
    }
    if (m_pTree != nullptr && m_pView != nullptr) {
        m_pSplitter->setGeometry(CMainFrameLayout::SplitterRect(size()));
        SetInitialPaneWidths();
        PlaceControls(cy);
    }
    UpdateWindowRegion();
}

// Widths given before the splitter has a size of its own are scaled by it, so
// the tree's first width is set once the splitter has its place.
void CMainFrame::SetInitialPaneWidths()
{
    if (m_bPaneWidthsSet || m_pSplitter->width() <= kTreeWidth) {
        return;
    }
    m_bPaneWidthsSet = true;
    m_pSplitter->setSizes({kTreeWidth, m_pSplitter->width() - m_pSplitter->handleWidth() - kTreeWidth});
}

void CMainFrame::PlaceControls(int cy)
{
    int nPresetRight = -1;
    for (const auto& pStation : m_presets) {
        nPresetRight = std::max(
            nPresetRight, pStation->Place(CMainFrameLayout::kPresetLeft, CMainFrameLayout::PresetTop(cy)));
    }
    m_controls.Place(CMainFrameLayout::FirstControlLeft(nPresetRight), CMainFrameLayout::ControlTop(cy));
}

bool CMainFrame::UpdateWindowRegion()
{
    setMask(QRegion(0, 0, width(), height() - 1));
    return true;
}

void CMainFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CFrameSkin::Paint(painter, size());
    if (!m_bPaintedOnce) {
        m_bPaintedOnce = true;
        MarkTime("first paint");
        // What the first play needs loads while the user looks for a station.
        if (m_pView != nullptr)
            m_pView->PreparePlayer();
    }
}

// Arrow keys and Enter work on the station list wherever the focus was.
void CMainFrame::keyPressEvent(QKeyEvent* pEvent)
{
    if (m_pTree == nullptr) {
        QWidget::keyPressEvent(pEvent);
        return;
    }
    m_pTree->setFocus();
    m_pTree->OnKeyDown(*pEvent);
}

CFolderTreeView* CMainFrame::GetTree() const
{
    return m_pTree;
}

CRavelinView* CMainFrame::GetView() const
{
    return m_pView;
}

QSplitter* CMainFrame::GetSplitter() const
{
    return m_pSplitter;
}

CSplashDlg* CMainFrame::GetSplash() const
{
    return m_pSplash;
}
