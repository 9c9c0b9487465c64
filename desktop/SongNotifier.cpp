/*
 * Shows desktop notifications through the Notify method on the session bus, calling it
 * asynchronously. At most one call is in flight: Show keeps only the newest notice while waiting,
 * and the reply's id is passed as the replaces id of the next call, so each notice takes the
 * previous one's place. The watchers are children of m_pReceiver, which is also the lambda's
 * context, so they go away together with the notifier.
 */
#include "desktop/SongNotifier.h"

#include "platform/Logging.h"
#include "platform/QtText.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

namespace {

constexpr char kInterface[] = "org.freedesktop.Notifications";
constexpr char kAppName[] = "Kestova";
// The program's icon by its name in the desktop's icon theme, and its desktop entry.
constexpr char kAppIcon[] = "kestova";
// -1: the server's own time for a notification to stay.
constexpr int kServerTimeout = -1;

} // namespace

CSongNotifier::CSongNotifier() : m_pReceiver(std::make_unique<QObject>()) {}

CSongNotifier::~CSongNotifier() = default;

CMyString CSongNotifier::EscapeBody(const CMyString& strText)
{
    // The & is escaped first; otherwise the later escapes would be escaped again, turning "a<b"
    // into "a&amp;lt;b" instead of "a&lt;b".
    CMyString strBody(strText);
    strBody.Replace("&", "&amp;");
    strBody.Replace("<", "&lt;");
    strBody.Replace(">", "&gt;");
    return strBody;
}

void CSongNotifier::Show(const CMyString& strTitle, const CMyString& strStation, const CMyString& strIconFile)
{
    CPending notice{strTitle, strStation, strIconFile};
    // The last id is not known yet: the newest title goes once it is.
    if (m_bWaiting) {
        // This replaces any notice that was already waiting, so only the newest title is sent once
        // the reply arrives.
        m_pNext = std::make_unique<CPending>(std::move(notice));
        return;
    }
    Send(notice);
}

void CSongNotifier::Send(const CPending& notice)
{
    QDBusConnection connection = QDBusConnection::sessionBus();
    // Without a bus nothing is sent and m_bWaiting stays false, so later calls try again.
    if (!connection.isConnected())
        return;
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QString::fromLatin1(kAppIcon));
    const QFileInfo icon(ToQString(notice.strIconFile));
    // The image hint is added only for an existing file.
    if (!notice.strIconFile.IsEmpty() && icon.isFile())
        hints.insert(QStringLiteral("image-path"), QUrl::fromLocalFile(icon.absoluteFilePath()).toString());
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    // The arguments follow Notify's order: app name, replaces id, icon, summary, body, actions,
    // hints, timeout.
    call << QString::fromLatin1(kAppName) << m_uLastId << QString::fromLatin1(kAppIcon)
         << ToQString(notice.strTitle) << ToQString(EscapeBody(notice.strStation)) << QStringList() << hints
         << kServerTimeout;
    // This is set before the call, so any Show that arrives before the reply is queued.
    m_bWaiting = true;
    auto* pWatcher =
        new QDBusPendingCallWatcher(connection.asyncCall(call, kCallTimeoutMs), m_pReceiver.get());
    QObject::connect(pWatcher, &QDBusPendingCallWatcher::finished, m_pReceiver.get(),
                     [this](QDBusPendingCallWatcher* pCall) {
                         const QDBusPendingReply<uint> reply = *pCall;
                         // deleteLater is used because the watcher is still emitting the signal
                         // being handled.
                         pCall->deleteLater();
                         if (reply.isError())
                             qCDebug(lcDesktop, "notification not shown: %s",
                                     qUtf8Printable(reply.error().message()));
                         // On error the id is passed as 0, but bAnswered is false, so the stored
                         // id is kept.
                         OnReply(reply.isError() ? 0 : reply.value(), !reply.isError());
                     });
}

// A server that did not answer keeps the last id: the next one still replaces it.
void CSongNotifier::OnReply(uint32_t uId, bool bAnswered)
{
    m_bWaiting = false;
    if (bAnswered)
        m_uLastId = uId;
    if (m_pNext != nullptr) {
        // The pending notice is moved out first so the slot is empty for any Show that arrives
        // while the next call is in flight, and the notice stays alive through Send.
        const std::unique_ptr<CPending> pNext = std::move(m_pNext);
        Send(*pNext);
    }
}
