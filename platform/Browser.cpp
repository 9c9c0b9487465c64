/*
 * Picks the program that opens web pages and starts it. Detect reads $BROWSER and asks
 * xdg-settings only when that variable yields no command. Choose then selects Firefox when the
 * chosen name mentions it and the program can be run, and xdg-open otherwise. Open checks the
 * address before it calls the caller's chooser and starts the program detached.
 */
#include "platform/Browser.h"

#include "platform/Logging.h"
#include "platform/Process.h"
#include "platform/QtText.h"
#include "util/ArrayString.h"
#include "util/WebAddress.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr char kFallbackProgram[] = "xdg-open";
constexpr char kFirefoxProgram[] = "firefox";

// The command of the first entry of a $BROWSER list, without its arguments
// ("firefox %s:chromium" gives "firefox").
QString FirstCommand(const QString& strList)
{
    // Only the part before the first colon counts, and within it the first word, so a blank value
    // or ":" gives an empty command.
    const QString strEntry = strList.section(u':', 0, 0).trimmed();
    return strEntry.section(u' ', 0, 0, QString::SectionSkipEmpty);
}

bool NamesFirefox(const QString& strName)
{
    // Only the last path component is tested, without regard to case, so "/usr/bin/firefox-esr"
    // and "firefox.desktop" both match.
    return QFileInfo(strName).fileName().contains(QStringLiteral("firefox"), Qt::CaseInsensitive);
}

bool CanRun(const QString& strProgram)
{
    // A name with a slash is a path and is tested directly; a bare name is searched for in $PATH.
    if (strProgram.contains(u'/'))
        return QFileInfo(strProgram).isExecutable();
    return !QStandardPaths::findExecutable(strProgram).isEmpty();
}

} // namespace

CBrowser CBrowser::Detect(int nTimeoutMs)
{
    const CMyString strVariable = FromQString(qEnvironmentVariable("BROWSER"));
    // A $BROWSER that yields no command is treated as unset, so the desktop is asked instead.
    if (!FirstCommand(ToQString(strVariable)).isEmpty())
        return Choose(strVariable, CMyString());
    return Choose(CMyString(), QueryDesktopDefault(nTimeoutMs));
}

CBrowser CBrowser::Choose(const CMyString& strBrowserVariable, const CMyString& strDesktopDefault)
{
    const QString strCommand = FirstCommand(ToQString(strBrowserVariable));
    // $BROWSER names a command to run; the desktop names a desktop file.
    const bool bFromVariable = !strCommand.isEmpty();
    const QString strName = bFromVariable ? strCommand : ToQString(strDesktopDefault).trimmed();
    // The desktop supplies only a name, so the program run is firefox from $PATH; a $BROWSER
    // command is run as given.
    const QString strProgram = bFromVariable ? strCommand : QString::fromLatin1(kFirefoxProgram);
    if (NamesFirefox(strName) && CanRun(strProgram)) {
        qCDebug(lcBrowser) << "browser" << strProgram << "for" << strName;
        return CBrowser(FromQString(strProgram), true);
    }
    qCDebug(lcBrowser) << "fall-back browser for" << strName;
    return CBrowser(kFallbackProgram, false);
}

CMyString CBrowser::QueryDesktopDefault(int nTimeoutMs)
{
    QProcess process;
    process.setProgram(QStringLiteral("xdg-settings"));
    process.setArguments({QStringLiteral("get"), QStringLiteral("default-web-browser")});
    // Standard input is the null device, so the child never waits on input.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(nTimeoutMs))
        return {};
    if (!process.waitForFinished(nTimeoutMs)) {
        process.kill();
        // After the kill the process is waited for once more, so that it has ended before the
        // QProcess object is destroyed.
        process.waitForFinished(nTimeoutMs);
        qCDebug(lcBrowser) << "xdg-settings did not answer in time";
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    const QString strOutput = QString::fromUtf8(process.readAllStandardOutput());
    // Only the first line of the output is kept, trimmed, for example "firefox.desktop".
    return FromQString(strOutput.section(u'\n', 0, 0).trimmed());
}

// Neither xdg-open nor every browser takes "--" before the address (xdg-open
// refuses it), so the address's own form is what keeps it from being an option.
bool CBrowser::Open(const CMyString& strUrl, const std::function<CMyString()>& chooseProgram)
{
    if (!IsBrowserAddress(strUrl)) {
        qCWarning(lcBrowser, "not a web address, not opened: \"%s\"", strUrl.GetText());
        return false;
    }
    CArrayString arguments;
    arguments.Add(strUrl);
    // chooseProgram is called only after the address has passed the check.
    return StartDetached(chooseProgram(), arguments);
}
