/*
 * Serves the MPRIS object on the session bus by hand. handleMessage takes each method call, and
 * Answer dispatches it to introspection, one of the three property methods or a player control;
 * the reply goes out before any effect runs. Answer itself never acts on the host: it only fills a
 * Request closure, which Schedule posts to the event loop, so the host acts after the caller has
 * its reply. Property values come from MprisProperties over m_state, with Position read fresh from
 * the host. Arguments must match fixed signatures exactly, and anything that does not fit gets a
 * standard D-Bus error name.
 */
#include "desktop/MprisObject.h"

#include "desktop/MprisProperties.h"
#include "desktop/MprisService.h"
#include "platform/QtText.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QThread>
#include <algorithm>
#include <cmath>

namespace {

constexpr char kIntrospectableInterface[] = "org.freedesktop.DBus.Introspectable";
constexpr char kPropertiesInterface[] = "org.freedesktop.DBus.Properties";
// Standard D-Bus error names, sent back in error replies so that callers can tell the kinds of
// failure apart.
constexpr char kErrorUnknownMethod[] = "org.freedesktop.DBus.Error.UnknownMethod";
constexpr char kErrorUnknownInterface[] = "org.freedesktop.DBus.Error.UnknownInterface";
constexpr char kErrorUnknownProperty[] = "org.freedesktop.DBus.Error.UnknownProperty";
constexpr char kErrorInvalidArgs[] = "org.freedesktop.DBus.Error.InvalidArgs";
constexpr char kErrorReadOnly[] = "org.freedesktop.DBus.Error.PropertyReadOnly";

// Introspection data for the four interfaces, without the surrounding node element, which Answer
// adds. Volume is the only readwrite property here, which matches what AnswerSet accepts.
constexpr char kInterfacesXml[] = R"(  <interface name="org.freedesktop.DBus.Introspectable">
    <method name="Introspect"><arg name="xml_data" type="s" direction="out"/></method>
  </interface>
  <interface name="org.freedesktop.DBus.Properties">
    <method name="Get">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="property_name" type="s" direction="in"/>
      <arg name="value" type="v" direction="out"/>
    </method>
    <method name="GetAll">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="properties" type="a{sv}" direction="out"/>
    </method>
    <method name="Set">
      <arg name="interface_name" type="s" direction="in"/>
      <arg name="property_name" type="s" direction="in"/>
      <arg name="value" type="v" direction="in"/>
    </method>
    <signal name="PropertiesChanged">
      <arg name="interface_name" type="s"/>
      <arg name="changed_properties" type="a{sv}"/>
      <arg name="invalidated_properties" type="as"/>
    </signal>
  </interface>
  <interface name="org.mpris.MediaPlayer2">
    <method name="Raise"/>
    <method name="Quit"/>
    <property name="CanQuit" type="b" access="read"/>
    <property name="Fullscreen" type="b" access="read"/>
    <property name="CanSetFullscreen" type="b" access="read"/>
    <property name="CanRaise" type="b" access="read"/>
    <property name="HasTrackList" type="b" access="read"/>
    <property name="Identity" type="s" access="read"/>
    <property name="DesktopEntry" type="s" access="read"/>
    <property name="SupportedUriSchemes" type="as" access="read"/>
    <property name="SupportedMimeTypes" type="as" access="read"/>
  </interface>
  <interface name="org.mpris.MediaPlayer2.Player">
    <method name="Next"/>
    <method name="Previous"/>
    <method name="Pause"/>
    <method name="PlayPause"/>
    <method name="Stop"/>
    <method name="Play"/>
    <method name="Seek"><arg name="Offset" type="x" direction="in"/></method>
    <method name="SetPosition">
      <arg name="TrackId" type="o" direction="in"/>
      <arg name="Position" type="x" direction="in"/>
    </method>
    <method name="OpenUri"><arg name="Uri" type="s" direction="in"/></method>
    <signal name="Seeked"><arg name="Position" type="x"/></signal>
    <property name="PlaybackStatus" type="s" access="read"/>
    <property name="Rate" type="d" access="read"/>
    <property name="Metadata" type="a{sv}" access="read"/>
    <property name="Volume" type="d" access="readwrite"/>
    <property name="Position" type="x" access="read"/>
    <property name="MinimumRate" type="d" access="read"/>
    <property name="MaximumRate" type="d" access="read"/>
    <property name="CanGoNext" type="b" access="read"/>
    <property name="CanGoPrevious" type="b" access="read"/>
    <property name="CanPlay" type="b" access="read"/>
    <property name="CanPause" type="b" access="read"/>
    <property name="CanSeek" type="b" access="read"/>
    <property name="CanControl" type="b" access="read"/>
  </interface>
)";

// The methods of the two MPRIS interfaces. Those without a host call are accepted
// and do nothing: a stream has no position to move to yet. OpenUri,
// whose argument is vetted first, has an answer of its own (AnswerOpenUri).
struct CControl
{
    const char* pInterface;
    const char* pName;
    // The D-Bus signature the call's arguments must match exactly; empty for a method without
    // arguments.
    const char* pSignature;
    // The host method to call without arguments; null for the methods whose arguments
    // AnswerControl handles by name.
    void (CMprisHost::*pCall)();
};

// FindControl scans this table in order. The method names are unique, so a call that names no
// interface still finds exactly one entry.
constexpr CControl kControls[] = {
    {kMprisRootInterface, "Raise", "", &CMprisHost::Raise},
    {kMprisRootInterface, "Quit", "", &CMprisHost::Quit},
    {kMprisPlayerInterface, "Play", "", &CMprisHost::Play},
    {kMprisPlayerInterface, "Stop", "", &CMprisHost::Stop},
    {kMprisPlayerInterface, "PlayPause", "", &CMprisHost::PlayPause},
    {kMprisPlayerInterface, "Next", "", &CMprisHost::Next},
    {kMprisPlayerInterface, "Previous", "", &CMprisHost::Previous},
    {kMprisPlayerInterface, "Pause", "", &CMprisHost::Pause},
    {kMprisPlayerInterface, "Seek", "x", nullptr},
    {kMprisPlayerInterface, "SetPosition", "ox", nullptr},
    {kMprisPlayerInterface, "OpenUri", "s", nullptr},
};

// A call may leave out the interface when the method name alone is unambiguous.
bool Addresses(const QDBusMessage& message, const char* pInterface, const char* pName)
{
    // A call without an interface field matches by name alone: a bare Get is taken as the
    // Properties Get, and a bare Play as the Player's Play.
    return message.member() == QLatin1String(pName) &&
           (message.interface().isEmpty() || message.interface() == QLatin1String(pInterface));
}

const CControl* FindControl(const QDBusMessage& message)
{
    for (const CControl& control : kControls) {
        if (Addresses(message, control.pInterface, control.pName))
            return &control;
    }
    return nullptr;
}

QDBusMessage Error(const QDBusMessage& message, const char* pName, const QString& strText)
{
    return message.createErrorReply(QString::fromLatin1(pName), strText);
}

QDBusMessage WrongArguments(const QDBusMessage& message)
{
    // For example, a Seek sent with a string argument is answered with "Wrong arguments (s) for
    // Seek".
    return Error(message, kErrorInvalidArgs,
                 QStringLiteral("Wrong arguments (%1) for %2").arg(message.signature(), message.member()));
}

QDBusMessage UnknownInterface(const QDBusMessage& message, const QString& strInterface)
{
    return Error(message, kErrorUnknownInterface, QStringLiteral("No interface %1").arg(strInterface));
}

QDBusMessage UnknownProperty(const QDBusMessage& message, const QString& strName)
{
    return Error(message, kErrorUnknownProperty, QStringLiteral("No property %1").arg(strName));
}

// Only what the program can open reaches the host: the caller hears of
// anything else at once, and the window never does.
QDBusMessage AnswerOpenUri(const QDBusMessage& message, CMprisHost& host, std::function<void()>& request)
{
    // AnswerControl has already checked the signature "s", so argument 0 exists and is a string.
    const CMyString strUri = FromQString(message.arguments().at(0).toString());
    // An empty result from FileOrAddressOf means the URI names nothing the program opens, so the
    // caller gets an InvalidArgs error and no request is made.
    if (CMprisService::FileOrAddressOf(strUri).IsEmpty()) {
        return Error(
            message, kErrorInvalidArgs,
            QStringLiteral("Kestova opens playlist files of this machine and network addresses only"));
    }
    // The URI is captured by value, so the queued call does not depend on the message, which is
    // gone by the time it runs.
    request = [&host, strUri] { host.OpenUri(strUri); };
    return message.createReply();
}

} // namespace

CMprisObject::CMprisObject(CMprisHost& host, const CMprisState& state) : m_host(host), m_state(state) {}

// Qt delivers a call on the thread the object lives on, the user-interface
// thread, so the state needs no lock. Should a call ever come on another thread,
// it is posted to that thread rather than read the state under the program's feet.
bool CMprisObject::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    // Only method calls are handled; returning false leaves signals, replies and errors to Qt.
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    if (QThread::currentThread() != thread()) {
        // The message and connection are copied into the queued call, which enters handleMessage
        // again on the object's own thread.
        QMetaObject::invokeMethod(
            this, [this, message, connection] { handleMessage(message, connection); }, Qt::QueuedConnection);
        // True tells Qt the call is taken, although its answer comes later.
        return true;
    }
    Request request;
    // Every error path returns before it sets request, so a refused call never schedules anything.
    const QDBusMessage reply = Answer(message, request);
    // A call flagged as needing no reply still has its effect; only the reply is dropped.
    if (message.isReplyRequired())
        connection.send(reply);
    if (request)
        Schedule(std::move(request));
    return true;
}

// The path is ignored: the one object answers the same way at whatever path it is registered.
QString CMprisObject::introspect(const QString&) const
{
    return QString::fromLatin1(kInterfacesXml);
}

QDBusMessage CMprisObject::Answer(const QDBusMessage& message, Request& request) const
{
    if (Addresses(message, kIntrospectableInterface, "Introspect")) {
        // Wraps kInterfacesXml in the standard doctype and node element, which introspect leaves
        // out.
        return message.createReply(
            QStringLiteral("<!DOCTYPE node PUBLIC "
                           "\"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\" "
                           "\"http://www.freedesktop.org/standards/dbus/1.0/"
                           "introspect.dtd\">\n<node>\n") +
            introspect(message.path()) + QStringLiteral("</node>\n"));
    }
    // The property methods are matched before the controls, so a bare Get, GetAll or Set is always
    // treated as a property call.
    if (Addresses(message, kPropertiesInterface, "Get"))
        return AnswerGet(message);
    if (Addresses(message, kPropertiesInterface, "GetAll"))
        return AnswerGetAll(message);
    if (Addresses(message, kPropertiesInterface, "Set"))
        return AnswerSet(message, request);
    // Everything else, including calls to unknown interfaces, is looked up among the controls and
    // answered with UnknownMethod when none matches.
    return AnswerControl(message, request);
}

QDBusMessage CMprisObject::AnswerGet(const QDBusMessage& message) const
{
    // The exact signature check comes first, so argument 0 and argument 1 exist and are strings
    // when they are read.
    if (message.signature() != QLatin1String("ss"))
        return WrongArguments(message);
    const QString strInterface = message.arguments().at(0).toString();
    const QString strName = message.arguments().at(1).toString();
    const std::optional<QVariantMap> properties = PropertiesNow(strInterface);
    // An empty optional means the interface is none that MprisProperties knows.
    if (!properties)
        return UnknownInterface(message, strInterface);
    if (!properties->contains(strName))
        return UnknownProperty(message, strName);
    // The value is wrapped in QDBusVariant so that it goes out as the variant the Get reply's
    // signature requires.
    return message.createReply(QVariant::fromValue(QDBusVariant(properties->value(strName))));
}

QDBusMessage CMprisObject::AnswerGetAll(const QDBusMessage& message) const
{
    if (message.signature() != QLatin1String("s"))
        return WrongArguments(message);
    const QString strInterface = message.arguments().at(0).toString();
    const std::optional<QVariantMap> properties = PropertiesNow(strInterface);
    if (!properties)
        return UnknownInterface(message, strInterface);
    // The map goes out as a dictionary of strings to variants, as GetAll requires.
    return message.createReply(*properties);
}

// Volume is the one writable property. The host gets the clamped value; what the
// controls read stays the program's own volume until the program hands it back.
QDBusMessage CMprisObject::AnswerSet(const QDBusMessage& message, Request& request) const
{
    if (message.signature() != QLatin1String("ssv"))
        return WrongArguments(message);
    const QString strInterface = message.arguments().at(0).toString();
    const QString strName = message.arguments().at(1).toString();
    // The third argument arrives as a QDBusVariant; the value that was set is the variant inside
    // it.
    const QVariant value = qvariant_cast<QDBusVariant>(message.arguments().at(2)).variant();
    const std::optional<QVariantMap> properties = MprisProperties(strInterface, m_state);
    if (!properties)
        return UnknownInterface(message, strInterface);
    if (!properties->contains(strName))
        return UnknownProperty(message, strName);
    // Any known property other than the Player's Volume is read-only, including every property of
    // the root interface.
    if (strInterface != QLatin1String(kMprisPlayerInterface) || strName != QLatin1String("Volume"))
        return Error(message, kErrorReadOnly, QStringLiteral("Property %1 is read-only").arg(strName));
    // Only a double is accepted, so an integer 1 is refused, and so are NaN and the infinities.
    if (value.typeId() != QMetaType::Double || !std::isfinite(value.toDouble()))
        return Error(message, kErrorInvalidArgs, QStringLiteral("Volume takes a finite double"));
    // Out-of-range values are clamped rather than refused: 1.5 becomes 1.0 and -0.2 becomes 0.0.
    const double dVolume = std::clamp(value.toDouble(), 0.0, 1.0);
    request = [&host = m_host, dVolume] { host.SetVolume(dVolume); };
    return message.createReply();
}

QDBusMessage CMprisObject::AnswerControl(const QDBusMessage& message, Request& request) const
{
    const CControl* pControl = FindControl(message);
    if (pControl == nullptr) {
        return Error(message, kErrorUnknownMethod,
                     QStringLiteral("No method %1.%2").arg(message.interface(), message.member()));
    }
    // The match is exact: Seek needs "x", SetPosition needs "ox", and every other control takes no
    // arguments at all.
    if (message.signature() != QLatin1String(pControl->pSignature))
        return WrongArguments(message);
    if (message.member() == QLatin1String("OpenUri"))
        return AnswerOpenUri(message, m_host, request);
    if (message.member() == QLatin1String("Seek")) {
        // The offset is in microseconds and goes to the host unchanged; what a seek may do is for
        // the host to decide.
        const qint64 nOffset = message.arguments().at(0).toLongLong();
        request = [&host = m_host, nOffset] { host.Seek(nOffset); };
    }
    if (message.member() == QLatin1String("SetPosition"))
        AnswerSetPosition(message, request);
    // Seek and SetPosition have no pCall, so this never overwrites the requests they set.
    if (pControl->pCall != nullptr)
        request = [&host = m_host, pCall = pControl->pCall] { (host.*pCall)(); };
    return message.createReply();
}

// A position for a track that no longer plays is stale, and one before the
// stream's start is not a position: both are ignored, as the interface says.
void CMprisObject::AnswerSetPosition(const QDBusMessage& message, Request& request) const
{
    // The signature "ox" was checked, so both arguments exist and have those types.
    const QString strTrack = qvariant_cast<QDBusObjectPath>(message.arguments().at(0)).path();
    const qint64 nPosition = message.arguments().at(1).toLongLong();
    // The current track id comes from the state's Metadata. When the state holds no track id, the
    // cast gives an empty path, which no object path a caller can send will equal, so the call is
    // ignored.
    const QVariant current = MprisPlayerProperties(m_state)
                                 .value(QStringLiteral("Metadata"))
                                 .toMap()
                                 .value(QStringLiteral("mpris:trackid"));
    // For example, a position of -1, or the track id of a station shown earlier, sets no request,
    // but the reply is still a success.
    if (nPosition < 0 || strTrack != qvariant_cast<QDBusObjectPath>(current).path())
        return;
    request = [&host = m_host, nPosition] { host.SetPosition(nPosition); };
}

// Position is read when asked: it moves all the time, so it is never signalled.
std::optional<QVariantMap> CMprisObject::PropertiesNow(const QString& strInterface) const
{
    std::optional<QVariantMap> properties = MprisProperties(strInterface, m_state);
    // Only the Player interface gets Position; the root interface's map is returned unchanged.
    if (properties && strInterface == QLatin1String(kMprisPlayerInterface))
        properties->insert(QStringLiteral("Position"), QVariant::fromValue<qint64>(m_host.GetPositionUs()));
    return properties;
}

// The host hears of a request after the caller has its answer, from the event
// loop rather than from inside Qt's delivery of the call, so that it may end the
// program or destroy the service (Quit) without pulling the object from under Qt.
void CMprisObject::Schedule(Request request)
{
    // The functor is queued with this object as its context, so it runs from the event loop on the
    // object's thread, and Qt drops it if the object has been destroyed by then.
    QMetaObject::invokeMethod(this, std::move(request), Qt::QueuedConnection);
}
