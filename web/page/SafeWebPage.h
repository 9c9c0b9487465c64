// CSafeWebPage: the one web engine page that both the web host and the web
// engine's module show, and the rules it keeps whatever a page or a list asks:
// it goes only to web addresses (http, https, the empty page; WebAddress.h)
// and to frames the page made itself (an inline document, its own blobs),
// starts no handler of the desktop for another scheme, opens no window, reads
// no local file from a local page, downloads nothing, picks no file and grants
// no permission (position, camera, microphone, screen, notifications, mouse
// lock, the file system, protocol handlers). Its profile is the engine's
// default, which keeps nothing on disk. Not copyable.
#pragma once

#include <QWebEnginePage>

class CSafeWebPage : public QWebEnginePage
{
public:
    explicit CSafeWebPage(QObject* pParent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool bMainFrame) override;
    static bool IsPagesOwnFrame(const QUrl& url);
    QWebEnginePage* createWindow(WebWindowType type) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
                            const QStringList& acceptedMimeTypes) override;

private:
    void ApplySettings();
    void RefuseRequests();
};
