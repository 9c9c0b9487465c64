#include "update/UpdateDlg.h"

#include "net/DownloadLimits.h"
#include "net/MyDownload.h"
#include "platform/Logging.h"
#include "platform/Messages.h"
#include "platform/Process.h"
#include "platform/QtText.h"
#include "settings/FirstRun.h"
#include "settings/Settings.h"
#include "settings/WorkingFolder.h"
#include "skin/ColourConvert.h"
#include "skin/DialogUnits.h"
#include "skin/MyMessageBox.h"
#include "skin/SkinDraw.h"
#include "skin/SkinFont.h"
#include "skin/SkinInfo.h"
#include "util/ArrayString.h"
#include "util/FileHandler.h"
#include "util/MyXmlDom.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPainter>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr QSize kTemplateSize(264, 63);
constexpr QRect kStatusRect(7, 10, 249, 16);
constexpr QRect kProgressRect(7, 40, 185, 11);
constexpr QRect kCancelRect(207, 39, 50, 14);

constexpr unsigned kOk = 0;
constexpr unsigned kOkCancel = 1;
constexpr unsigned kYesNo = 4;
constexpr int kIdOk = 1;
constexpr int kIdYes = 6;

constexpr char kManifestFetchedMessage[] = "Kestova_MESSAGE_MANIFEST_FETCHED";
constexpr char kFirstRunCaption[] = "Getting Lists";
constexpr char kFirstRunStatus[] =
    "Please wait while getting the lists from DIAPLAY_TITLE Server for the first time...";
constexpr char kFailedText[] = "Update check failed\nCheck connection to the internet";
constexpr char kQuestionText[] = "Updates Are Available.\nWould You Like To Update Now?";
constexpr char kDownloadingText[] = "Please Wait While Downloading Updates...";
constexpr char kUpToDateText[] = "You Run The Most Updated Settings.";
constexpr char kSuccessText[] = "Update Success\nClick Ok To Restart The Application";

// A name from the manifest as a log line may show it: printable, and short.
std::string Printable(const CMyString& strName)
{
    std::string strText = strName.LeftUtf8(100).GetText();
    for (char& ch : strText) {
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f)
            ch = '?';
    }
    return strText;
}

bool StartAgain()
{
    CArrayString arguments;
    arguments.Add("reopen");
    return StartDetached(GetExecutablePath(), arguments);
}

} // namespace

CUpdateDlg::CUpdateDlg(QWidget* pParent)
    : QDialog(pParent), m_status(this), m_progress(this), m_btnCancel(this),
      m_fetch(this, kManifestFetchedMessage), m_messageBox(CMyMessageBox::Show), m_restart(StartAgain)
{
    const CSkinInfo& skin = GetSkinInfo();
    m_crGradientTop = skin.m_crDialogGradientTop;
    m_crGradientBottom = skin.m_crDialogGradientBottom;
    m_crText = skin.m_crDialogText;
    setWindowTitle(QStringLiteral("Check For Updates"));
    setModal(true);
    setFont(MakeSkinFont("MS Sans Serif", -11, 400));
    setFixedSize(CDialogUnits::ToPixels(kTemplateSize));

    SetUpStatusLine();
    SetUpProgressBar(skin);
    SetUpCancelButton(skin);
    m_checkingTimer.setSingleShot(true);
    connect(&m_checkingTimer, &QTimer::timeout, this, &CUpdateDlg::ShowChecking);
    m_messageMap.Add(m_fetch.GetMessage(), [this](uintptr_t, intptr_t) {
        OnManifestFetched();
        return 0;
    });
    m_messageMap.Add(
        RegisterWindowMessage(kBufferDownloadCompleteMessage),
        [this](uintptr_t wParam, intptr_t lParam) { return OnBufferDownloadComplete(wParam, lParam); });
}

// Transparent, in the skin's dialog text colour.
void CUpdateDlg::SetUpStatusLine()
{
    m_status.setObjectName(QString::number(kStatusId));
    m_status.setGeometry(CDialogUnits::ToPixels(kStatusRect));
    m_status.setText(QString::fromLatin1(kDownloadingText));
    QPalette palette = m_status.palette();
    palette.setColor(QPalette::WindowText, ToQColor(m_crText));
    m_status.setPalette(palette);
    m_status.setAutoFillBackground(false);
}

// The bar in the skin's colours: the tree's background, filled with its selection colour.
void CUpdateDlg::SetUpProgressBar(const CSkinInfo& skin)
{
    m_progress.setObjectName(QString::number(kProgressId));
    m_progress.setGeometry(CDialogUnits::ToPixels(kProgressRect));
    m_progress.setTextVisible(false);
    m_progress.setStyleSheet(QString("QProgressBar { background: %1; border: 1px solid %2; }"
                                     "QProgressBar::chunk { background: %3; }")
                                 .arg(ToQColor(skin.m_crTreeBg).name(), ToQColor(m_crText).name(),
                                      ToQColor(skin.m_crTreeSelectedBg).name()));
    m_progress.setRange(0, 1);
    m_progress.setValue(0);
}

void CUpdateDlg::SetUpCancelButton(const CSkinInfo& skin)
{
    m_btnCancel.Create("Cancel", CDialogUnits::ToPixels(kCancelRect), this, kCancelId);
    m_btnCancel.SetType(2);
    m_btnCancel.SetGradient(true);
    m_btnCancel.SetGradientInversion(0);
    m_btnCancel.SetColors(skin.m_toolbarButtons);
    connect(&m_btnCancel, &QAbstractButton::clicked, this, &CUpdateDlg::reject);
}

CUpdateDlg::~CUpdateDlg() = default;

int CUpdateDlg::DoModal()
{
    // The update starts once the dialog is up (on the first run, so that the
    // user sees it wait) or once the unseen wait has begun.
    QTimer::singleShot(0, this, [this] { OnInitDialog(); });
    if (m_nFirstRun != 0)
        return exec();
    return RunUnseen();
}

// As exec, but without showing the dialog: it shows itself when the check
// takes long or the user has said Yes. Hiding it again (for the question)
// would end exec's loop; this one ends only when the dialog is done.
int CUpdateDlg::RunUnseen()
{
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
    return result();
}

void CUpdateDlg::OnInitDialog()
{
    if (m_nFirstRun != 0) {
        setWindowTitle(QString::fromLatin1(kFirstRunCaption));
        CMyString strStatus(kFirstRunStatus);
        strStatus.Replace("DIAPLAY_TITLE", "Kestova");
        m_status.setText(ToQString(strStatus));
    } else {
        m_checkingTimer.start(kCheckingDelayMs);
    }
    m_fetch.Start();
}

// The check takes long: the user sees that it runs and may cancel it.
void CUpdateDlg::ShowChecking()
{
    if (m_bEnded || m_bAsked)
        return;
    m_status.setText(QString::fromLatin1(kCheckingText));
    m_progress.setRange(0, 0);
    show();
}

// After Yes: the dialog shows how far the downloads are.
void CUpdateDlg::ShowDownloading()
{
    m_status.setText(QString::fromLatin1(kDownloadingText));
    m_progress.setRange(0, 1);
    m_progress.setValue(0);
    show();
}

void CUpdateDlg::OnManifestFetched()
{
    m_checkingTimer.stop();
    if (m_bEnded)
        return;
    CMyString strManifest;
    CMyString strServer;
    if (!m_fetch.GetResult(strManifest, strServer) || !StartListDownloads(strManifest, strServer))
        OnUpdateFailed();
}

// No manifest: a first run goes on with the copied lists, and does not try
// again at the next start; a user who asked is told.
void CUpdateDlg::OnUpdateFailed()
{
    if (m_nFirstRun != 0) {
        Settings().SetCopySettings(false);
        m_nFailed = 1;
    } else {
        m_messageBox(kFailedText, kOk);
    }
    EndDialog(0);
}

bool CUpdateDlg::StartListDownloads(const CMyString& strManifest, const CMyString& strServer)
{
    CMyXmlDom dom;
    if (!dom.Load(strManifest) || dom.GetRoot() == nullptr)
        return false;
    m_strServer = strServer;
    CMyString strIndex = GetResFolder();
    strIndex += CListNameGate::kIndexFile;
    m_gate.AddIndex(strIndex);
    const std::vector<const CXmlNode*> lists = NewerLists(*dom.GetRoot());
    if (!lists.empty() && !ConfirmUpdate())
        return true;
    const bool bIndexComing = std::any_of(lists.begin(), lists.end(), [this](const CXmlNode* pEntry) {
        return m_gate.Admit(pEntry->GetName(), pEntry->GetChildText("NAME")) == CListNameGate::kIndexFile;
    });
    for (const CXmlNode* pEntry : lists)
        AdmitEntry(*pEntry, bIndexComing);
    if (m_nDownloadCount == 0 && m_nFailedLists > 0) {
        OnUpdateFailed();
    } else if (m_nDownloadCount > 0) {
        ShowProgress();
    } else if (m_nFirstRun == 0) {
        m_messageBox(kUpToDateText, kOk);
        EndDialog(0);
    } else {
        Settings().SetCopySettings(false);
        Restart(true);
    }
    return true;
}

std::vector<const CXmlNode*> CUpdateDlg::NewerLists(const CXmlNode& root) const
{
    std::vector<const CXmlNode*> lists;
    for (int i = 0; i < root.GetChildCount(); ++i) {
        const CXmlNode& entry = *root.GetChild(i);
        // Lists only: a newer program is the silent check's news, never downloaded here.
        bool bIsProgram = false;
        if (IsEntryNewer(entry, bIsProgram) && !bIsProgram && entry.FindChild("NAME") != nullptr)
            lists.push_back(&entry);
    }
    return lists;
}

// The question comes once, before the first download, and only in
// interactive mode, with no dialog behind it: the dialog shows after Yes.
// Anything but Yes closes the dialog.
bool CUpdateDlg::ConfirmUpdate()
{
    if (m_nFirstRun != 0 || m_bAsked)
        return true;
    m_bAsked = true;
    m_checkingTimer.stop();
    hide();
    if (m_messageBox(kQuestionText, kYesNo) == kIdYes) {
        ShowDownloading();
        return true;
    }
    EndDialog(0);
    return false;
}

// A category that only the new index names waits for it; whatever the gate
// refuses is never fetched.
void CUpdateDlg::AdmitEntry(const CXmlNode& entry, bool bIndexComing)
{
    const CMyString strName = entry.GetChildText("NAME");
    const CMyString strFile = m_gate.Admit(entry.GetName(), strName);
    if (!strFile.IsEmpty())
        StartDownload(strName, strFile);
    else if (bIndexComing && entry.GetName().EqualsNoCase("CATEGORY") &&
             CListNameGate::MayBeCategory(strName))
        m_heldNames.push_back(strName);
    else
        RefuseList(strName);
}

void CUpdateDlg::StartDownload(const CMyString& strName, const CMyString& strFile)
{
    CMyString strUrl(m_strServer);
    strUrl += strName;
    const bool bIndex = strFile == CListNameGate::kIndexFile;
    m_requests.push_back({strName, strFile, bIndex});
    ++m_nDownloadCount;
    ++m_nPending;
    m_nIndexPending += bIndex ? 1 : 0;
    // The download deletes itself; the request's index comes back as the cookie.
    auto* pDownload = new CMyDownload();
    pDownload->DownloadBuffer(strUrl, this, RegisterWindowMessage(kBufferDownloadCompleteMessage),
                              static_cast<intptr_t>(m_requests.size() - 1), ListLimits());
}

void CUpdateDlg::RefuseList(const CMyString& strName)
{
    qCWarning(lcNetwork, "update: the list name \"%s\" is refused", Printable(strName).c_str());
    ++m_nFailedLists;
}

// The new index is in place (or failed): the categories that waited for it
// are fetched when an index names them, and refused otherwise.
void CUpdateDlg::ReleaseHeldCategories()
{
    CMyString strIndex = GetResFolder();
    strIndex += CListNameGate::kIndexFile;
    m_gate.AddIndex(strIndex);
    const std::vector<CMyString> held = std::exchange(m_heldNames, {});
    for (const CMyString& strName : held) {
        const CMyString strFile = m_gate.Admit("CATEGORY", strName);
        if (strFile.IsEmpty())
            RefuseList(strName);
        else
            StartDownload(strName, strFile);
    }
}

void CUpdateDlg::ShowProgress()
{
    m_progress.setRange(1, std::max(1, m_nDownloadCount));
    m_progress.setValue(std::max(1, m_nDownloadCount - m_nPending));
}

intptr_t CUpdateDlg::OnBufferDownloadComplete(uintptr_t wParam, intptr_t lParam)
{
    std::unique_ptr<CMyBuffer> pBuffer(reinterpret_cast<CMyBuffer*>(wParam));
    // After Cancel the lists that still arrive are dropped.
    if (lParam < 0 || static_cast<uint64_t>(lParam) >= m_requests.size() || m_bEnded)
        return 0;
    const CListRequest request = m_requests[static_cast<size_t>(lParam)];
    if (pBuffer == nullptr || !StoreList(request.strFile, *pBuffer))
        ++m_nFailedLists;
    --m_nPending;
    if (request.bIndex && --m_nIndexPending == 0)
        ReleaseHeldCategories();
    ShowProgress();
    if (m_nPending == 0)
        FinishUpdate();
    return 0;
}

// Written beside the list and renamed over it, so that a broken write never
// leaves half a list in place of the old one.
bool CUpdateDlg::StoreList(const CMyString& strFile, const CMyBuffer& buffer)
{
    if (!IsPlainFileName(strFile))
        return false;
    CMyString strTarget = GetResFolder();
    strTarget += strFile;
    CMyString strPartial(strTarget);
    strPartial += kPartialSuffix;
    std::error_code error;
    if (CFileHandler::WriteFile(strPartial, buffer)) {
        std::filesystem::rename(CFileHandler::ToSystemPath(strPartial), CFileHandler::ToSystemPath(strTarget),
                                error);
        if (!error)
            return true;
    }
    std::filesystem::remove(CFileHandler::ToSystemPath(strPartial), error);
    return false;
}

// A list that could not be fetched or written makes the update a failure:
// the lists that did arrive are in place and take effect at the next start.
void CUpdateDlg::FinishUpdate()
{
    if (m_nFailedLists > 0) {
        OnUpdateFailed();
        return;
    }
    if (m_nFirstRun != 0) {
        Settings().SetCopySettings(false);
        Restart(true);
        return;
    }
    if (m_messageBox(kSuccessText, kOkCancel) == kIdOk)
        Restart(false);
    EndDialog(0);
}

// Starting again hands the new lists to a fresh instance. In first-run mode
// this one then ends without a window (the caller sees HasRestarted); from a
// running program it quits once the dialog has closed.
void CUpdateDlg::Restart(bool bExitNow)
{
    m_bRestarted = m_restart();
    if (bExitNow) {
        // When the program cannot be started again, this instance goes on with
        // what it has rather than ending with nothing on the screen.
        if (!m_bRestarted)
            m_nFailed = 1;
        EndDialog(0);
    } else if (m_bRestarted) {
        QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit,
                                  Qt::QueuedConnection);
    } else {
        // The program goes on as it is; the user must know that the new lists wait.
        m_messageBox(kRestartFailedText, kOk);
    }
}

// The user closed the dialog. A first run then goes on with the copied lists
// instead of ending without a window; "Copy Settings" stays as it was, so
// the next start tries again.
void CUpdateDlg::reject()
{
    if (m_nFirstRun != 0 && !m_bRestarted)
        m_nFailed = 1;
    m_bEnded = true;
    QDialog::reject();
}

void CUpdateDlg::EndDialog(int nResult)
{
    m_bEnded = true;
    done(nResult);
}

bool CUpdateDlg::event(QEvent* pEvent)
{
    return m_messageMap.Dispatch(pEvent) || QDialog::event(pEvent);
}

void CUpdateDlg::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    FillGradient(painter, rect(), m_crGradientTop, m_crGradientBottom);
}
