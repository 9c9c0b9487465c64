// The page rules of the web host and the module (SafeWebPage.h), in this
// process on a virtual display: a local page that got in after all, past the
// address gates, still reads no local file, and a page's file input opens no
// file dialog. The engine's sandbox is off in this test's environment because
// CI runs as root.
#include "web/page/SafeWebPage.h"

#include "support/HostilePages.h"
#include "support/MediaTestSupport.h"
#include "support/TestHome.h"
#include "web/OpenGLSharing.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// The page with one rule lifted: it goes to local files too, as a page might
// if a gate in front of it had a hole.
class CLocalFilesPage final : public CSafeWebPage
{
public:
    using CSafeWebPage::CSafeWebPage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool bMainFrame) override
    {
        return url.isLocalFile() || CSafeWebPage::acceptNavigationRequest(url, type, bMainFrame);
    }
};

class SafeWebPageTest : public CQtTest
{
protected:
    SafeWebPageTest()
    {
        m_server.Serve("/choose.html", ChoosingPage(), "text/html");
        m_server.Serve("/frames.html", FramingPage(), "text/html");
        m_server.Start();
        EXPECT_TRUE(ShareOpenGLContexts());
    }

    // A page that is all file input, and asks for /chosen/<count> when files were picked.
    static std::string ChoosingPage()
    {
        return "<html><body style='margin:0'><input type='file' style='width:100%;height:100%' "
               "onchange=\"fetch('/chosen/' + this.files.length)\"></body></html>";
    }

    // Three frames: an inline document and a blob of the page's own, which
    // each ask for /framed/<kind>, and a local file, which would ask for /framed/file.
    std::string FramingPage() const
    {
        const std::string strLocal = (m_home.Root() / "framed.html").string();
        return "<html><body><iframe srcdoc=\"<script>fetch('/framed/srcdoc')</script>\"></iframe>"
               "<iframe id='blob'></iframe><iframe src='file://" +
               strLocal +
               "'></iframe><script>"
               "const text = '<script>fetch(location.origin + \"/framed/blob\")</' + 'script>';"
               "document.getElementById('blob').src = URL.createObjectURL("
               "new Blob([text], {type: 'text/html'}));</script></body></html>";
    }

    CTestHome m_home;
    LocalHttpServer m_server;
};

TEST_F(SafeWebPageTest, ALocalPageReadsNoLocalFile)
{
    const std::filesystem::path page = hostile::WriteReadingPage(m_home.Root(), m_server);
    QWebEngineView view;
    view.setPage(new CLocalFilesPage(&view));
    view.resize(400, 300);
    view.show();
    view.setUrl(QUrl::fromLocalFile(page.c_str()));
    // Both reads, the XHR and the fetch, fail: the page says so in its title.
    EXPECT_TRUE(ProcessEventsUntil([&] { return view.title() == "unread 2"; })) << view.title().toStdString();
    ProcessEventsUntil([] { return false; }, 500);
    EXPECT_EQ(m_server.RequestCount("/leak"), 0);
}

// Pages build frames of their own; a frame of a local file stays empty.
TEST_F(SafeWebPageTest, FramesThePageMadeItselfLoadAndLocalFramesDoNot)
{
    CTestHome::WriteFile(m_home.Root() / "framed.html",
                         "<script>fetch('" + m_server.Url("/framed/file") + "')</script>");
    QWebEngineView view;
    view.setPage(new CSafeWebPage(&view));
    view.resize(400, 300);
    view.show();
    view.setUrl(QUrl(QString::fromStdString(m_server.Url("/frames.html"))));
    EXPECT_TRUE(ProcessEventsUntil([&] {
        return m_server.RequestCount("/framed/srcdoc") == 1 && m_server.RequestCount("/framed/blob") == 1;
    }));
    ProcessEventsUntil([] { return false; }, 500);
    EXPECT_EQ(m_server.RequestCount("/framed/file"), 0);
}

// The engine would otherwise open a file dialog of its own for the page.
TEST_F(SafeWebPageTest, AFileInputOpensNoFileDialog)
{
    QWebEngineView view;
    view.setPage(new CSafeWebPage(&view));
    view.resize(400, 300);
    view.show();
    bool bLoaded = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool bOk) { bLoaded = bOk; });
    view.setUrl(QUrl(QString::fromStdString(m_server.Url("/choose.html"))));
    ASSERT_TRUE(ProcessEventsUntil([&] { return bLoaded; }));
    // The engine's own dialog would run a loop of its own: a watch closes any
    // that opens, and notes it.
    bool bDialog = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* pWindow : QApplication::topLevelWidgets()) {
            if (auto* pDialog = qobject_cast<QFileDialog*>(pWindow);
                pDialog != nullptr && pDialog->isVisible()) {
                bDialog = true;
                pDialog->reject();
            }
        }
    });
    watch.start(50);
    // A key as a user's: the input opens a chooser only for a user's gesture.
    view.page()->runJavaScript("document.querySelector('input').focus();");
    ProcessEventsUntil([] { return false; }, 300);
    QWidget* pTarget = view.focusProxy() != nullptr ? view.focusProxy() : &view;
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, Qt::Key_Space, Qt::NoModifier, " ");
        QApplication::sendEvent(pTarget, &key);
    }
    EXPECT_FALSE(ProcessEventsUntil([&] { return bDialog; }, 3000));
    EXPECT_EQ(m_server.RequestCount("/chosen/1"), 0);
}

} // namespace
