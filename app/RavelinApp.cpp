#include "app/RavelinApp.h"

#include "desktop/MprisService.h"
#include "platform/Http.h"
#include "platform/Logging.h"
#include "settings/BrowserChoice.h"
#include "settings/RavelinDoc.h"
#include "settings/ServerList.h"
#include "settings/Settings.h"
#include "settings/WorkingFolder.h"
#include "util/ArrayString.h"
#include "window/FrameAccessibleFactory.h"
#include "window/MainFrame.h"

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <filesystem>

namespace {

bool IsCommandWord(const CMyString& strWord)
{
    return strWord.EqualsNoCase("install") || strWord.EqualsNoCase("uninstall") ||
           strWord.EqualsNoCase("reopen");
}

bool IsUnreservedUriByte(char chByte)
{
    return (chByte >= 'a' && chByte <= 'z') || (chByte >= 'A' && chByte <= 'Z') ||
           (chByte >= '0' && chByte <= '9') || chByte == '-' || chByte == '.' || chByte == '_' ||
           chByte == '~' || chByte == '/';
}

// Every byte but the unreserved ones and "/" escaped, so that any file name,
// whatever its bytes, comes back whole from the other side's decoding.
CMyString FileUri(const std::string& strAbsolutePath)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    CMyString strUri("file://");
    for (const char chByte : strAbsolutePath) {
        if (IsUnreservedUriByte(chByte)) {
            strUri.AppendChar(chByte);
            continue;
        }
        const auto uByte = static_cast<unsigned char>(chByte);
        strUri.AppendChar('%');
        strUri.AppendChar(kHex[uByte >> 4]);
        strUri.AppendChar(kHex[uByte & 0x0f]);
    }
    return strUri;
}

} // namespace

CRavelinApp::CRavelinApp(int& argc, char** argv) : m_argc(argc), m_argv(argv) {}

// The main window goes before the application object, and the lock last.
CRavelinApp::~CRavelinApp()
{
    m_pMainWindow.reset();
    m_pDocument.reset();
    m_pApplication.reset();
    m_instanceLock.Release();
}

int CRavelinApp::Run()
{
    if (!InitInstance()) {
        return m_nExitCode;
    }
    return m_pApplication->exec();
}

bool CRavelinApp::InitInstance()
{
    const CMyString strWord = GetCommandWord(m_argc, m_argv);
    if (strWord.EqualsNoCase("uninstall") || strWord.EqualsNoCase("install")) {
        OpenPage(strWord.EqualsNoCase("install") ? Page::Install : Page::Uninstall);
        return false;
    }
    // Read before QApplication takes its own options out of the arguments, and
    // made absolute in this process's current folder.
    const std::vector<CMyString> uris = GetUrisToOpen();
    if (IsAnotherInstanceRunning() && !strWord.EqualsNoCase("reopen")) {
        m_nExitCode = HandOverToRunningCopy(uris) ? 0 : 1;
        return false; // the running copy opens them and comes to the front
    }
    Settings().SetVersion(kVersion);
    if (!CreateMainWindow()) {
        return false;
    }
    OpenInWindow(uris);
    return true;
}

bool CRavelinApp::CreateMainWindow()
{
    // The web page's container is a native window, and so must its ancestors
    // be; their siblings need not, and each native one costs a map and an
    // expose and shows in window lists.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    m_pApplication = std::make_unique<QApplication>(m_argc, m_argv);
    // Before the first widget, so that screen readers meet every control described.
    CFrameAccessibleFactory::Install();
    // The window's class (WM_CLASS on X11, the app id on Wayland) names the
    // desktop file, so that the panel shows the window under the program's
    // entry and icon whatever name the program was started by.
    QGuiApplication::setApplicationName(kDesktopFileName);
    QGuiApplication::setDesktopFileName(kDesktopFileName);
    // The media engine reads numbers in the C locale; QApplication has just set the user's.
    std::setlocale(LC_NUMERIC, "C");
    m_pDocument = std::make_unique<CRavelinDoc>();
    auto pFrame = std::make_unique<CMainFrame>(m_pDocument.get(), CPlayerControls::Engines());
    if (!pFrame->Create()) {
        // A refused window hands over to another program: this run ends normally.
        m_nExitCode = pFrame->IsCreationRefused() ? 0 : 1;
        return false;
    }
    m_pMainWindow = std::move(pFrame);
    const CMyString strTitle = GetWindowTitle();
    m_pMainWindow->setWindowTitle(QString::fromUtf8(strTitle.GetText()));
    m_pMainWindow->show();
    qCDebug(lcDebug, "main window: %s", strTitle.GetText());
    return true;
}

// The frame holds what comes before its catalogue has loaded.
void CRavelinApp::OpenInWindow(const std::vector<CMyString>& uris)
{
    for (const CMyString& strUri : uris) {
        const CMyString strFileOrAddress = CMprisService::FileOrAddressOf(strUri);
        if (strFileOrAddress.IsEmpty()) {
            std::fprintf(stderr, "kestova: %s is neither a playlist file nor a network address\n",
                         strUri.GetText());
            continue;
        }
        m_pMainWindow->OpenPlaylist(strFileOrAddress);
    }
}

// Through the session bus, as the desktop's controls would. A copy started a
// moment ago takes its name on the bus only once its stations have loaded, so
// the first hand-over waits for it. True when the running copy took every URI.
bool CRavelinApp::HandOverToRunningCopy(const std::vector<CMyString>& uris)
{
    const QCoreApplication application(m_argc, m_argv);
    if (!uris.empty() && !CMprisService::WaitForRunningCopy()) {
        std::fprintf(stderr,
                     "kestova: the running copy does not answer on the session bus; nothing was opened\n");
        return false;
    }
    bool bAllTaken = true;
    for (const CMyString& strUri : uris) {
        CMyString strWhy;
        if (!CMprisService::OpenInRunningCopy(strUri, strWhy)) {
            std::fprintf(stderr, "kestova: the running copy did not open %s: %s\n", strUri.GetText(),
                         strWhy.GetText());
            bAllTaken = false;
        }
    }
    RaiseRunningCopy();
    return bAllTaken;
}

// Through the session bus, when there is one; the copy that runs shows its
// window in front, as users expect of a program that runs once.
void CRavelinApp::RaiseRunningCopy()
{
    if (CMprisService::RaiseRunningCopy())
        qCDebug(lcUser, "the copy that runs was brought to the front");
}

bool CRavelinApp::IsAnotherInstanceRunning()
{
    // A lock that cannot be made at all does not stop the program: it runs
    // without one, and says so.
    const CFileLock::Result result = m_instanceLock.TryLock();
    if (result == CFileLock::Result::Failed) {
        qCWarning(lcDebug, "the single-instance lock cannot be made (no private folder): running without it");
    }
    return result == CFileLock::Result::Busy;
}

void CRavelinApp::OpenInstallPage()
{
    OpenPage(Page::Install);
}

void CRavelinApp::OpenUninstallPage()
{
    OpenPage(Page::Uninstall);
}

void CRavelinApp::OpenPage(Page page)
{
    CMyString strUrl = page == Page::Install ? Settings().GetInstallUrl() : Settings().GetUninstallUrl();
    if (strUrl.IsEmpty()) {
        strUrl = FindReachablePage(page);
    }
    if (!strUrl.IsEmpty()) {
        OpenInBrowser(strUrl);
    }
}

CMyString CRavelinApp::FindReachablePage(Page page)
{
    CArrayString servers;
    Settings().LoadServerList(servers);
    CMyString strFirst;
    for (uint32_t i = 0; i < servers.GetCount(); ++i) {
        CMyString strCandidate = servers.GetAt(i);
        strCandidate += page == Page::Install ? kInstallPage : kUninstallPage;
        if (strFirst.IsEmpty()) {
            strFirst = strCandidate;
        }
        if (CHttp::CheckConnection(strCandidate)) {
            return strCandidate;
        }
    }
    return strFirst;
}

CMyString CRavelinApp::GetWindowTitle()
{
    CMyString strTitle("Kestova");
    const CMyString strVersion(kVersion);
    if (!strVersion.IsEmpty()) {
        strTitle += " - ";
        strTitle += strVersion;
    }
    return strTitle;
}

CMyString CRavelinApp::GetCommandWord(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (argv[i] != nullptr && argv[i][0] != '/' && argv[i][0] != '-' && GetUriToOpen(argv[i]).IsEmpty()) {
            return CMyString(argv[i]);
        }
    }
    return CMyString();
}

// A word alone could be a file name or a command word misspelt: only a file
// that is there counts, and the command words never do.
CMyString CRavelinApp::GetUriToOpen(const char* pArgument)
{
    if (pArgument == nullptr || pArgument[0] == '\0' || pArgument[0] == '-') {
        return CMyString();
    }
    const CMyString strArgument(pArgument);
    if (IsCommandWord(strArgument)) {
        return CMyString();
    }
    if (strArgument.Find("://") >= 0) {
        return strArgument;
    }
    std::error_code error;
    const std::filesystem::path path(pArgument);
    if (!std::filesystem::is_regular_file(path, error)) {
        return CMyString();
    }
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? CMyString() : FileUri(absolute.lexically_normal().string());
}

std::vector<CMyString> CRavelinApp::GetUrisToOpen() const
{
    std::vector<CMyString> uris;
    for (int i = 1; i < m_argc; ++i) {
        const CMyString strUri = GetUriToOpen(m_argv[i]);
        if (!strUri.IsEmpty()) {
            uris.push_back(strUri);
        }
    }
    return uris;
}
