/*
 * Implements each named setting as a read or write of one string value under kProgramKey, through
 * a fresh RegClass for every access. Private helpers do the store access. Each public pair
 * converts booleans, numbers and versions to and from text. GetInstallPath reconciles the stored
 * install folder with the data shipped beside the running program. The install, uninstall and icon
 * paths are built on that folder or on the working resource folder.
 */
#include "settings/Settings.h"

#include "platform/Process.h"
#include "settings/RegClass.h"
#include "settings/WorkingFolder.h"
#include "util/FileHandler.h"

namespace {

constexpr char kVersion[] = "Version";
constexpr char kSearchSettings[] = "Search Settings";
constexpr char kMoviesSettings[] = "Movies Settings";
constexpr char kServerSettings[] = "Server Settings";
constexpr char kCopySettings[] = "Copy Settings";
constexpr char kInstallNeeded[] = "Install Needed";
constexpr char kInstallPath[] = "Install Path";
constexpr char kVolume[] = "Volume";
constexpr char kMute[] = "Mute";
constexpr char kBufferMinutes[] = "Buffer Minutes";
constexpr char kOneFilePerSong[] = "One File Per Song";
constexpr char kKeepPlayingInTray[] = "Keep Playing In Tray";
constexpr char kSongNotifications[] = "Song Notifications";

// Booleans are written as these texts, and readers compare them exactly. So a stored "true" reads
// as false everywhere except GetCopySettings, which treats everything but "FALSE" as true.
constexpr char kTrue[] = "TRUE";
constexpr char kFalse[] = "FALSE";
// Returned only when the value is missing; any stored text goes through ToInt instead.
constexpr int kDefaultVolume = 50;

} // namespace

int Settings::SetVersion(const CMyString& strVersion)
{
    return Write(kVersion, strVersion);
}

CMyString Settings::GetVersion()
{
    return ReadOrEmpty(kVersion);
}

bool Settings::GetVersionNumber(CVersion& versionOut)
{
    CMyString strText;
    // Unlike ReadVersion, an empty stored text still counts here, and Set receives it.
    if (!Read(kVersion, strText))
        return false;
    versionOut.Set(strText);
    return true;
}

int Settings::SetSearchSettings(const CMyString& strVersion)
{
    return Write(kSearchSettings, strVersion);
}

CMyString Settings::GetSearchSettings()
{
    return ReadOrEmpty(kSearchSettings);
}

bool Settings::GetSearchSettingsVersion(CVersion& versionOut)
{
    return ReadVersion(kSearchSettings, versionOut);
}

int Settings::SetMoviesSettings(const CMyString& strVersion)
{
    return Write(kMoviesSettings, strVersion);
}

CMyString Settings::GetMoviesSettings()
{
    return ReadOrEmpty(kMoviesSettings);
}

bool Settings::GetMoviesSettingsVersion(CVersion& versionOut)
{
    return ReadVersion(kMoviesSettings, versionOut);
}

int Settings::SetServerSettings(const CMyString& strVersion)
{
    return Write(kServerSettings, strVersion);
}

CMyString Settings::GetServerSettings()
{
    return ReadOrEmpty(kServerSettings);
}

bool Settings::GetServerSettingsVersion(CVersion& versionOut)
{
    return ReadVersion(kServerSettings, versionOut);
}

int Settings::SetListVersion(const CMyString& strValueName, const CMyString& strVersion)
{
    // The list file's name is itself the value name, so two lists with the same file name share
    // one version.
    return Write(strValueName.GetText(), strVersion);
}

CMyString Settings::GetListVersion(const CMyString& strValueName)
{
    return ReadOrEmpty(strValueName.GetText());
}

bool Settings::GetListVersionNumber(const CMyString& strValueName, CVersion& versionOut)
{
    return ReadVersion(strValueName.GetText(), versionOut);
}

bool Settings::GetCopySettings()
{
    // A missing value, or any other text such as "false", reads as true.
    return !(ReadOrEmpty(kCopySettings) == kFalse);
}

int Settings::SetCopySettings(bool bCopy)
{
    return Write(kCopySettings, bCopy ? kTrue : kFalse);
}

bool Settings::IsInstallNeeded()
{
    return ReadOrEmpty(kInstallNeeded) == kTrue;
}

// The running program's own shipped data wins whenever it has some, beside it
// or in its installed tree: a stored folder of another copy must not hand this
// copy its skin and lists. A stored folder that is gone (the program moved) is
// computed afresh.
CMyString Settings::GetInstallPath()
{
    const CMyString strProgram = FolderOf(GetExecutablePath());
    const CMyString strShipped = FindShippedDataFolder(strProgram);
    CMyString strStored;
    // Example: the stored X exists and shipped data is found at Y. The two differ, so Y is
    // returned and written back. With no shipped data found, an existing stored path wins. If that
    // path is gone, the executable's folder is used and stored.
    if (Read(kInstallPath, strStored) && !strStored.IsEmpty() && CFileHandler::FileExists(strStored) &&
        (strShipped.IsEmpty() || strStored == strShipped))
        return strStored;
    const CMyString strOwn = strShipped.IsEmpty() ? strProgram : strShipped;
    // Nothing is stored when even the executable's folder is unknown, so an empty answer is never
    // saved.
    if (!strOwn.IsEmpty())
        SetInstallPath(strOwn);
    return strOwn;
}

int Settings::SetInstallPath(const CMyString& strPath)
{
    return Write(kInstallPath, strPath);
}

int Settings::GetVolume()
{
    CMyString strText;
    return Read(kVolume, strText) ? strText.ToInt() : kDefaultVolume;
}

int Settings::SetVolume(int nVolume)
{
    CMyString strText;
    strText.AppendInt(nVolume);
    return Write(kVolume, strText);
}

bool Settings::GetMute()
{
    return ReadOrEmpty(kMute) == kTrue;
}

int Settings::SetMute(bool bMute)
{
    return Write(kMute, bMute ? kTrue : kFalse);
}

int Settings::GetBufferMinutes()
{
    CMyString strText;
    if (!Read(kBufferMinutes, strText))
        return kDefaultBufferMinutes;
    const int nMinutes = strText.ToInt();
    // Example: "0" or "121" gives 30, while "45" gives 45.
    return nMinutes >= 1 && nMinutes <= kMaxBufferMinutes ? nMinutes : kDefaultBufferMinutes;
}

int Settings::SetBufferMinutes(int nMinutes)
{
    CMyString strText;
    strText.AppendInt(nMinutes);
    // Out-of-range values are stored as given; only GetBufferMinutes falls back to the default
    // when reading.
    return Write(kBufferMinutes, strText);
}

bool Settings::GetOneFilePerSong()
{
    return ReadOrEmpty(kOneFilePerSong) == kTrue;
}

int Settings::SetOneFilePerSong(bool bOn)
{
    return Write(kOneFilePerSong, bOn ? kTrue : kFalse);
}

bool Settings::GetKeepPlayingInTray()
{
    return ReadOrEmpty(kKeepPlayingInTray) == kTrue;
}

int Settings::SetKeepPlayingInTray(bool bKeep)
{
    return Write(kKeepPlayingInTray, bKeep ? kTrue : kFalse);
}

bool Settings::GetSongNotifications()
{
    return ReadOrEmpty(kSongNotifications) == kTrue;
}

int Settings::SetSongNotifications(bool bShow)
{
    return Write(kSongNotifications, bShow ? kTrue : kFalse);
}

CMyString Settings::GetInstallUrl()
{
    // The shipped file lies below the program folder; the folder the program
    // was started in is only the last resort.
    CMyString strInstallPath = GetInstallPath();
    // A shipped file without INSTALL_URL also falls through, to "res\" + kInstallSettingsFile
    // relative to the current folder.
    if (!strInstallPath.IsEmpty()) {
        strInstallPath.AppendPath("res\\");
        strInstallPath += kInstallSettingsFile;
        const CMyString strUrl = ReadInstallSettingsUrl(strInstallPath, "INSTALL_URL");
        if (!strUrl.IsEmpty())
            return strUrl;
    }
    CMyString strRelative("res\\");
    strRelative += kInstallSettingsFile;
    return ReadInstallSettingsUrl(strRelative, "INSTALL_URL");
}

CMyString Settings::GetUninstallUrl()
{
    CMyString strFile = GetInstallPath();
    // With no install path, the file name stays bare, relative to the current folder, and there is
    // no second try as in GetInstallUrl.
    if (!strFile.IsEmpty())
        strFile.AppendPath("res\\");
    strFile += kInstallSettingsFile;
    return ReadInstallSettingsUrl(strFile, "UNINSTALL_URL");
}

CMyString Settings::GetIconFilePath(const CMyString& strAddress)
{
    CMyString strPath = GetResFolder();
    strPath += GetIconFileName(strAddress);
    strPath += ".gif";
    return strPath;
}

CMyString Settings::GetCachedIconFilePath(const CMyString& strAddress)
{
    CMyString strPath = GetResFolder();
    strPath += "CacheIcons";
    strPath += "\\";
    // The folder is created on every call so the caller can write the file at once;
    // GetIconFilePath creates nothing.
    CFileHandler::CreateDirectories(strPath);
    strPath += GetIconFileName(strAddress);
    strPath += ".gif";
    return strPath;
}

int Settings::Write(const char* pValueName, const CMyString& strText)
{
    // Each call builds a temporary RegClass and writes to the key itself (empty subkey), so
    // nothing is kept between calls.
    return RegClass(kProgramKey).SetString("", pValueName, strText.GetText());
}

bool Settings::Read(const char* pValueName, CMyString& strOut)
{
    // Any non-zero code reads as absent, including a number value stored under that name.
    return RegClass(kProgramKey).GetString("", pValueName, strOut) == RegClass::kSuccess;
}

CMyString Settings::ReadOrEmpty(const char* pValueName)
{
    CMyString strText;
    // A failed read leaves strText untouched, so a missing value reads as a default-constructed
    // CMyString.
    Read(pValueName, strText);
    return strText;
}

bool Settings::ReadVersion(const char* pValueName, CVersion& versionOut)
{
    CMyString strText;
    // Empty text also counts as missing here, so Set never receives it.
    if (!Read(pValueName, strText) || strText.IsEmpty())
        return false;
    versionOut.Set(strText);
    return true;
}
