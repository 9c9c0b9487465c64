#include "desktop/MprisService.h"

#include "desktop/MprisObject.h"
#include "desktop/MprisProperties.h"
#include "platform/Logging.h"
#include "platform/QtText.h"
#include "util/WebAddress.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>
#include <functional>

namespace {

constexpr char kBusService[] = "org.freedesktop.DBus";
constexpr char kBusPath[] = "/org/freedesktop/DBus";
constexpr char kRunningCopyConnectionName[] = "kestova-running-copy";
// Calls to the bus and to another copy: a hung peer must not hang the program.
constexpr int kCallTimeoutMs = 2000;
// How often a second start looks whether the first copy has taken its name.
constexpr int kNameLookMs = 100;
// RequestName: fail rather than wait in the queue behind another owner.
constexpr unsigned kDoNotQueue = 4;
constexpr unsigned kPrimaryOwner = 1;

QDBusMessage BusCall(const char* pMethod)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(kBusService), QString::fromLatin1(kBusPath),
                                       QString::fromLatin1(kBusService), QString::fromLatin1(pMethod));
    call << QString::fromLatin1(CMprisService::kBusName);
    return call;
}

QDBusMessage RunningCopyCall(const char* pInterface, const char* pMethod)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(CMprisService::kBusName), QString::fromLatin1(CMprisService::kObjectPath),
        QString::fromLatin1(pInterface), QString::fromLatin1(pMethod));
    call.setAutoStartService(false);
    return call;
}

// A private connection of its own, so that calls go out over the bus even from
// a process that serves the name itself, closed again afterwards. False
// without a session bus, else what use returns.
bool WithPrivateConnection(const std::function<bool(const QDBusConnection&)>& use)
{
    const QString strConnection = QString::fromLatin1(kRunningCopyConnectionName);
    bool bResult = false;
    {
        const QDBusConnection connection =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, strConnection);
        if (connection.isConnected())
            bResult = use(connection);
    }
    QDBusConnection::disconnectFromBus(strConnection);
    return bResult;
}

int HexDigitValue(char chDigit)
{
    if (chDigit >= '0' && chDigit <= '9')
        return chDigit - '0';
    if (chDigit >= 'a' && chDigit <= 'f')
        return chDigit - 'a' + 10;
    if (chDigit >= 'A' && chDigit <= 'F')
        return chDigit - 'A' + 10;
    return -1;
}

// Each "%XY" becomes its byte; false for a "%" without two hex digits after
// it, and for an escaped control byte, which no path may hold (CMyString
// would not even keep a NUL, and the path would name another file).
bool PercentDecode(const CMyString& strText, CMyString& strDecoded)
{
    for (uint32_t i = 0; i < strText.GetLength(); ++i) {
        const char chByte = strText.GetAt(i);
        if (chByte != '%') {
            strDecoded.AppendChar(chByte);
            continue;
        }
        const int nHigh = i + 1 < strText.GetLength() ? HexDigitValue(strText.GetAt(i + 1)) : -1;
        const int nLow = i + 2 < strText.GetLength() ? HexDigitValue(strText.GetAt(i + 2)) : -1;
        const int nByte = nHigh * 16 + nLow;
        if (nHigh < 0 || nLow < 0 || nByte < 0x20 || nByte == 0x7f)
            return false;
        strDecoded.AppendChar(static_cast<char>(nByte));
        i += 2;
    }
    return true;
}

bool IsAnnouncedScheme(const CMyString& strScheme)
{
    const QStringList schemes =
        MprisRootProperties().value(QStringLiteral("SupportedUriSchemes")).toStringList();
    return schemes.contains(ToQString(strScheme));
}

// The index of the first of the bytes at or after nStart, or the text's length.
int FindFirstOf(const CMyString& strText, const char* pBytes, int nStart)
{
    int nFirst = static_cast<int>(strText.GetLength());
    for (const char* pByte = pBytes; *pByte != '\0'; ++pByte) {
        const int nAt = strText.Find(*pByte, nStart);
        if (nAt >= 0 && nAt < nFirst)
            nFirst = nAt;
    }
    return nFirst;
}

// "file://", a host of this machine (none, or localhost), then the absolute
// path up to any query or fragment, percent-decoded. Empty for another host or
// an escape PercentDecode refuses.
CMyString LocalFilePath(const CMyString& strUri)
{
    constexpr int kHost = 7; // after "file://"
    if (strUri.Find("://") != 4)
        return {};
    const int nPath = strUri.Find('/', kHost);
    if (nPath < 0)
        return {};
    const CMyString strHost = strUri.Mid(kHost, nPath - kHost);
    if (!strHost.IsEmpty() && !strHost.EqualsNoCase("localhost"))
        return {};
    const int nEnd = FindFirstOf(strUri, "?#", nPath);
    CMyString strPath;
    if (!PercentDecode(strUri.Mid(nPath, nEnd - nPath), strPath))
        return {};
    return strPath;
}

// The scheme, then "://" and a host, as the player's stream gate reads an
// address.
bool HasHost(const CMyString& strUri, const CMyString& strScheme)
{
    const int nSlashes = static_cast<int>(strScheme.GetLength());
    if (strUri.Find("://") != nSlashes)
        return false;
    const uint32_t uHost = static_cast<uint32_t>(nSlashes) + 3;
    if (uHost >= strUri.GetLength())
        return false;
    const char chFirst = strUri.GetAt(uHost);
    return chFirst != '/' && chFirst != '?' && chFirst != '#';
}

} // namespace

CMprisService::CMprisService(CMprisHost& host) : m_pObject(std::make_unique<CMprisObject>(host, m_state)) {}

CMprisService::~CMprisService()
{
    Unregister();
}

bool CMprisService::Register()
{
    if (m_bRegistered)
        return true;
    QDBusConnection connection = QDBusConnection::sessionBus();
    if (!connection.isConnected()) {
        qCInfo(lcDesktop, "No session bus (%s): the desktop's media controls will not show Kestova",
               qPrintable(connection.lastError().message()));
        return false;
    }
    // The object first: a client that sees the name appear may ask at once.
    if (!connection.registerVirtualObject(QString::fromLatin1(kObjectPath), m_pObject.get())) {
        qCWarning(lcDesktop, "The object %s is taken: the desktop's media controls will not show Kestova",
                  kObjectPath);
        return false;
    }
    if (!RequestBusName()) {
        connection.unregisterObject(QString::fromLatin1(kObjectPath));
        qCWarning(lcDesktop, "The bus name %s is taken: the desktop's media controls will not show Kestova",
                  kBusName);
        return false;
    }
    m_bRegistered = true;
    return true;
}

// Asked of the bus directly rather than through QDBusConnection::registerService,
// whose call has no time-out of its own.
bool CMprisService::RequestBusName()
{
    QDBusMessage call = BusCall("RequestName");
    call << kDoNotQueue;
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, kCallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toUInt() == kPrimaryOwner;
}

// Lets go of the name without waiting for the bus's answer.
void CMprisService::Unregister()
{
    if (!m_bRegistered)
        return;
    QDBusConnection connection = QDBusConnection::sessionBus();
    connection.send(BusCall("ReleaseName"));
    connection.unregisterObject(QString::fromLatin1(kObjectPath));
    m_bRegistered = false;
}

void CMprisService::Update(const CMprisState& state)
{
    if (state == m_state)
        return;
    const CMprisState before = m_state;
    m_state = state;
    if (!m_bRegistered)
        return;
    // A change the controls cannot see (a title without a station) goes unannounced.
    const QVariantMap changed = MprisChangedProperties(before, m_state);
    if (changed.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kObjectPath),
                                                     QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << QString::fromLatin1(kMprisPlayerInterface) << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

bool CMprisService::RaiseRunningCopy()
{
    const QDBusMessage call = RunningCopyCall(kMprisRootInterface, "Raise");
    return WithPrivateConnection([&call](const QDBusConnection& connection) {
        return connection.call(call, QDBus::Block, kCallTimeoutMs).type() == QDBusMessage::ReplyMessage;
    });
}

// The first copy takes the name once its stations have loaded; until then the
// bus has nobody to deliver to, so this asks the bus rather than the copy.
bool CMprisService::WaitForRunningCopy(int nWaitMs)
{
    const QDeadlineTimer giveUp(nWaitMs);
    return WithPrivateConnection([&giveUp](const QDBusConnection& connection) {
        for (;;) {
            const QDBusMessage reply = connection.call(BusCall("NameHasOwner"), QDBus::Block, kCallTimeoutMs);
            if (reply.type() != QDBusMessage::ReplyMessage)
                return false;
            if (reply.arguments().value(0).toBool())
                return true;
            if (giveUp.hasExpired())
                return false;
            QThread::msleep(kNameLookMs);
        }
    });
}

bool CMprisService::OpenInRunningCopy(const CMyString& strUri, CMyString& strWhy)
{
    QDBusMessage call = RunningCopyCall(kMprisPlayerInterface, "OpenUri");
    call << ToQString(strUri);
    QDBusMessage reply;
    const bool bConnected = WithPrivateConnection([&](const QDBusConnection& connection) {
        reply = connection.call(call, QDBus::Block, kCallTimeoutMs);
        return true;
    });
    if (!bConnected) {
        strWhy = "there is no session bus";
        return false;
    }
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    strWhy = FromQString(reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage());
    return false;
}

CMyString CMprisService::FileOrAddressOf(const CMyString& strUri)
{
    if (strUri.IsEmpty() || strUri.GetLength() > kMaxUriBytes || HasControlByte(strUri))
        return {};
    const CMyString strScheme = GetAddressScheme(strUri);
    if (strScheme.IsEmpty() || !IsAnnouncedScheme(strScheme))
        return {};
    if (strScheme == "file")
        return LocalFilePath(strUri);
    return HasHost(strUri, strScheme) ? strUri : CMyString();
}
