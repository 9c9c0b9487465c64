#include "platform/XdgFolders.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The variable's value when it is an absolute path, without trailing "/".
std::string AbsoluteFromEnvironment(const char* pVariable)
{
    const char* pValue = std::getenv(pVariable);
    if (pValue == nullptr || pValue[0] != '/')
        return {};
    std::string strPath(pValue);
    while (strPath.size() > 1 && strPath.back() == '/')
        strPath.pop_back();
    return strPath;
}

CMyString FromEnvironmentOrHome(const char* pVariable, const char* pBelowHome)
{
    std::string strPath = AbsoluteFromEnvironment(pVariable);
    if (strPath.empty()) {
        const std::string strHome = AbsoluteFromEnvironment("HOME");
        if (strHome.empty())
            return {};
        strPath = (strHome == "/" ? "" : strHome) + pBelowHome;
    }
    return CMyString(strPath.c_str());
}

// A real directory (lstat: a symbolic link is not one) of this user that
// group and others cannot write.
bool IsPrivateFolder(const std::string& strPath)
{
    struct stat info = {};
    return ::lstat(strPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// A folder in which nobody else can replace a folder of this user: this
// user's or root's, and not writable by others unless sticky (as /tmp is).
bool IsSafeParent(const std::string& strPath)
{
    struct stat info = {};
    if (::stat(strPath.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    if (info.st_uid != ::getuid() && info.st_uid != 0)
        return false;
    return (info.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (info.st_mode & S_ISVTX) != 0;
}

// strParent/strName, made 0700 when missing; empty when it is not private,
// whoever made it.
std::string EnsurePrivateFolder(const std::string& strParent, const std::string& strName)
{
    if (strParent.empty() || !IsSafeParent(strParent))
        return {};
    const std::string strPath = (strParent == "/" ? "" : strParent) + "/" + strName;
    if (::mkdir(strPath.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    return IsPrivateFolder(strPath) ? strPath : std::string();
}

} // namespace

CMyString GetConfigHome()
{
    return FromEnvironmentOrHome("XDG_CONFIG_HOME", "/.config");
}

CMyString GetDataHome()
{
    return FromEnvironmentOrHome("XDG_DATA_HOME", "/.local/share");
}

CMyString GetCacheHome()
{
    return FromEnvironmentOrHome("XDG_CACHE_HOME", "/.cache");
}

CMyString GetPrivateRuntimeFolder()
{
    const std::string strRuntime = AbsoluteFromEnvironment("XDG_RUNTIME_DIR");
    if (!strRuntime.empty() && IsPrivateFolder(strRuntime))
        return CMyString(strRuntime.c_str());
    std::string strTemp = AbsoluteFromEnvironment("TMPDIR");
    if (strTemp.empty())
        strTemp = "/tmp";
    std::string strFolder = EnsurePrivateFolder(strTemp, "kestova-" + std::to_string(::getuid()));
    if (strFolder.empty()) {
        // The cache folder is made as the convention asks, 0700, when missing.
        const CMyString strCache = GetCacheHome();
        if (!strCache.IsEmpty()) {
            ::mkdir(strCache.GetText(), 0700);
            strFolder = EnsurePrivateFolder(strCache.GetText(), "kestova");
        }
    }
    return CMyString(strFolder.c_str());
}

namespace {

// The value of "XDG_<kind>_DIR=" in the user-dirs file, as the file writes
// it: "$HOME/Music" or "/abs/path", in double quotes; empty when missing.
std::string UserDirsEntry(const std::string& strFile, const std::string& strKey)
{
    std::ifstream file(strFile);
    std::string strLine;
    while (std::getline(file, strLine)) {
        if (strLine.rfind(strKey + "=", 0) != 0)
            continue;
        std::string strValue = strLine.substr(strKey.size() + 1);
        if (strValue.size() >= 2 && strValue.front() == '"' && strValue.back() == '"')
            strValue = strValue.substr(1, strValue.size() - 2);
        return strValue;
    }
    return {};
}

} // namespace

CMyString GetUserFolder(const char* pKind, const char* pDefault)
{
    const std::string strHome = AbsoluteFromEnvironment("HOME");
    const CMyString strConfig = GetConfigHome();
    std::string strValue;
    if (!strConfig.IsEmpty())
        strValue = UserDirsEntry(std::string(strConfig.GetText()) + "/user-dirs.dirs",
                                 std::string("XDG_") + pKind + "_DIR");
    if (strValue.rfind("$HOME/", 0) == 0 && !strHome.empty())
        strValue = strHome + strValue.substr(5);
    // A path with a ".." or a "$" of another variable is not taken as it stands.
    if (strValue.empty() || strValue[0] != '/' || strValue.find("/..") != std::string::npos ||
        strValue.find('$') != std::string::npos) {
        if (strHome.empty())
            return {};
        strValue = strHome + "/" + pDefault;
    }
    while (strValue.size() > 1 && strValue.back() == '/')
        strValue.pop_back();
    return CMyString(strValue.c_str());
}
