/*
 * Builds the D-Bus property maps of the two MPRIS interfaces from a CMprisState. The root
 * interface's values are fixed, while the player's are derived from the state on every call.
 * MprisProperties chooses the map by interface name. MprisChangedProperties builds the player map
 * for two states and keeps only the entries whose values differ, which is what a PropertiesChanged
 * signal carries.
 */
#include "desktop/MprisProperties.h"

#include "platform/QtText.h"

#include <QDBusObjectPath>
#include <QStringList>
#include <QUrl>

namespace {

constexpr char kNoTrack[] = "/org/mpris/MediaPlayer2/TrackList/NoTrack";
constexpr char kStationTrackPrefix[] = "/org/mpris/MediaPlayer2/kestova/station/";

QVariant TrackId(const QString& strPath)
{
    return QVariant::fromValue(QDBusObjectPath(strPath));
}

// An object path allows only [A-Za-z0-9_] in its elements, so the number goes in
// without a sign: a path that does not parse would fail the whole message.
QVariant StationTrackId(int nTrack)
{
    // The cast turns a negative number into digits only: for example, -1 becomes 4294967295.
    return TrackId(QString::fromLatin1(kStationTrackPrefix) + QString::number(static_cast<unsigned>(nTrack)));
}

QVariantMap Metadata(const CMprisState& state)
{
    // With no station, the title and art are ignored and the controls get only the NoTrack id.
    if (state.m_strStation.IsEmpty())
        return {{QStringLiteral("mpris:trackid"), TrackId(QString::fromLatin1(kNoTrack))}};
    const QString strStation = ToQString(state.m_strStation);
    // An empty title falls back to the station caption, which also fills album and artist.
    const QString strTitle = state.m_strTitle.IsEmpty() ? strStation : ToQString(state.m_strTitle);
    QVariantMap metadata{
        {QStringLiteral("mpris:trackid"), StationTrackId(state.m_nTrack)},
        {QStringLiteral("xesam:title"), strTitle},
        {QStringLiteral("xesam:album"), strStation},
        {QStringLiteral("xesam:artist"), QStringList{strStation}},
    };
    if (!state.m_strArtFile.IsEmpty()) {
        const QUrl art = QUrl::fromLocalFile(ToQString(state.m_strArtFile));
        metadata.insert(QStringLiteral("mpris:artUrl"), art.toString(QUrl::FullyEncoded));
    }
    return metadata;
}

// Playlist files of this machine, and the network schemes the player's stream
// gate lets through (media/engine/StreamAddress.cpp): a station's address or a
// playlist on a server.
QStringList UriSchemes()
{
    return {QStringLiteral("file"),  QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mms"),
            QStringLiteral("mmsh"),  QStringLiteral("rtsp"), QStringLiteral("rtsps"), QStringLiteral("rtmp"),
            QStringLiteral("rtmps"), QStringLiteral("rtp"),  QStringLiteral("udp"),   QStringLiteral("srt")};
}

// The playlist formats My Stations imports: M3U (and HLS's M3U8), PLS and XSPF.
QStringList MimeTypes()
{
    return {QStringLiteral("audio/x-mpegurl"),
            QStringLiteral("audio/mpegurl"),
            QStringLiteral("application/vnd.apple.mpegurl"),
            QStringLiteral("application/x-mpegurl"),
            QStringLiteral("audio/x-scpls"),
            QStringLiteral("application/xspf+xml")};
}

} // namespace

QVariantMap MprisRootProperties()
{
    return {
        {QStringLiteral("Identity"), QStringLiteral("Kestova")},
        {QStringLiteral("DesktopEntry"), QStringLiteral("kestova")},
        {QStringLiteral("CanRaise"), true},
        {QStringLiteral("CanQuit"), true},
        {QStringLiteral("HasTrackList"), false},
        {QStringLiteral("CanSetFullscreen"), false},
        {QStringLiteral("Fullscreen"), false},
        {QStringLiteral("SupportedUriSchemes"), UriSchemes()},
        {QStringLiteral("SupportedMimeTypes"), MimeTypes()},
    };
}

QVariantMap MprisPlayerProperties(const CMprisState& state)
{
    // Playing takes precedence over paused; with both false the status is Stopped.
    return {
        {QStringLiteral("PlaybackStatus"), state.m_bPlaying  ? QStringLiteral("Playing")
                                           : state.m_bPaused ? QStringLiteral("Paused")
                                                             : QStringLiteral("Stopped")},
        {QStringLiteral("Metadata"), Metadata(state)},
        {QStringLiteral("Volume"), state.m_dVolume},
        {QStringLiteral("Rate"), 1.0},
        {QStringLiteral("MinimumRate"), 1.0},
        {QStringLiteral("MaximumRate"), 1.0},
        {QStringLiteral("Position"), QVariant::fromValue<qint64>(0)},
        {QStringLiteral("CanGoNext"), state.m_bCanGoNext},
        {QStringLiteral("CanGoPrevious"), state.m_bCanGoPrevious},
        {QStringLiteral("CanPlay"), state.m_bCanPlay},
        {QStringLiteral("CanPause"), state.m_bCanPause},
        {QStringLiteral("CanSeek"), state.m_bCanSeek},
        {QStringLiteral("CanControl"), true},
    };
}

std::optional<QVariantMap> MprisProperties(const QString& strInterface, const CMprisState& state)
{
    if (strInterface == QLatin1String(kMprisRootInterface))
        return MprisRootProperties();
    if (strInterface == QLatin1String(kMprisPlayerInterface))
        return MprisPlayerProperties(state);
    return std::nullopt;
}

QVariantMap MprisChangedProperties(const CMprisState& before, const CMprisState& after)
{
    const QVariantMap oldValues = MprisPlayerProperties(before);
    QVariantMap changed = MprisPlayerProperties(after);
    // Every player map has the same keys, so each entry is compared with its counterpart; Metadata
    // is compared as a whole nested map. If only the volume moves from 0.5 to 0.7, just Volume
    // remains. erase returns the following iterator, which is why the loop advances only when
    // nothing was erased.
    for (auto it = changed.begin(); it != changed.end();) {
        if (oldValues.value(it.key()) == it.value())
            it = changed.erase(it);
        else
            ++it;
    }
    return changed;
}
