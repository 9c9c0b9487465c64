// The desktop's media controls as a program test meets them: real clients of
// the session bus (playerctl, gdbus) that read what the kestova program plays
// and drive it over MPRIS, as a panel's sound menu or the media keys would.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <string>

// Runs a client of the bus; what it printed, trimmed, or "<failed>".
inline std::string MprisClient(const QString& strProgram, const QStringList& arguments)
{
    QProcess client;
    client.start(strProgram, arguments);
    if (!client.waitForFinished(10000) || client.exitCode() != 0)
        return "<failed>";
    return client.readAllStandardOutput().trimmed().toStdString();
}

inline std::string Playerctl(const QStringList& arguments)
{
    return MprisClient("playerctl", QStringList{"--player=kestova"} + arguments);
}

// Calls a method of the program's MPRIS object ("org.mpris.MediaPlayer2.Quit").
inline std::string CallMpris(const QString& strMethod, const QStringList& arguments = {})
{
    return MprisClient("gdbus",
                       QStringList{"call", "--session", "--dest", "org.mpris.MediaPlayer2.kestova",
                                   "--object-path", "/org/mpris/MediaPlayer2", "--method", strMethod} +
                           arguments);
}

inline std::string GetProperty(const QString& strInterface, const QString& strName)
{
    return CallMpris("org.freedesktop.DBus.Properties.Get", {strInterface, strName});
}
