#include "web/page/SafeWebPage.h"

#include "util/WebAddress.h"

#include <QLoggingCategory>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineProfile>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>

namespace {

// The web view's category (platform/Logging.h), of which the host and the module
// have no copy: silent below warnings unless enabled.
Q_LOGGING_CATEGORY(lcPage, "kestova.web", QtWarningMsg)

} // namespace

CSafeWebPage::CSafeWebPage(QObject* pParent) : QWebEnginePage(pParent)
{
    ApplySettings();
    RefuseRequests();
}

void CSafeWebPage::ApplySettings()
{
    QWebEngineSettings* pSettings = settings();
    // A local page could otherwise read the user's files and send them anywhere.
    pSettings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    pSettings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    pSettings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    pSettings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    pSettings->setAttribute(QWebEngineSettings::JavascriptCanPaste, false);
    pSettings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    pSettings->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
    pSettings->setAttribute(QWebEngineSettings::AllowGeolocationOnInsecureOrigins, false);
    pSettings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    // The engine would otherwise hand a clicked link of another scheme (smb:,
    // mailto:) to the desktop, which starts whatever program handles it.
    pSettings->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
}

void CSafeWebPage::RefuseRequests()
{
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, QWebEnginePage::Feature feature) {
                qCInfo(lcPage) << "permission refused:" << feature << origin.toString();
                setFeaturePermission(origin, feature, QWebEnginePage::PermissionDeniedByUser);
            });
    connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
            [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    // Several pages may share the profile; a download cancelled twice stays cancelled.
    connect(profile(), &QWebEngineProfile::downloadRequested, this, [](QWebEngineDownloadRequest* pDownload) {
        qCInfo(lcPage) << "download refused:" << pDownload->url().toString();
        pDownload->cancel();
    });
}

bool CSafeWebPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool bMainFrame)
{
    if (IsWebPageAddress(url.toEncoded().constData()) || (!bMainFrame && IsPagesOwnFrame(url)))
        return true;
    qCInfo(lcPage) << "not a web page's address, not shown:" << url.scheme();
    return false;
}

// A frame whose content the page made itself: an inline document, or a blob
// of a web page's own origin. Neither can reach anything the page could not.
bool CSafeWebPage::IsPagesOwnFrame(const QUrl& url)
{
    if (url.scheme() == QLatin1String("about"))
        return url.path() == QLatin1String("srcdoc");
    if (url.scheme() != QLatin1String("blob"))
        return false;
    const QString strOrigin = url.path().section(u'/', 0, 2);
    return IsWebPageAddress(strOrigin.toUtf8().constData()) && strOrigin.startsWith(u'h');
}

// A page's new window (a link with a target, a script's window.open) opens nothing.
QWebEnginePage* CSafeWebPage::createWindow(WebWindowType)
{
    return nullptr;
}

QStringList CSafeWebPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&)
{
    return {};
}
