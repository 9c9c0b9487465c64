/*
 * Implements CRecordingFiles with POSIX calls. PrepareFolder creates the path and proves it
 * writable with a probe file, and FreePath picks the first unused numbered name. FileSize,
 * FreeBytes and Exists read stat, statvfs and lstat. Failures become -1, or an error text built
 * from strerror.
 */
#include "platform/RecordingFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// FreePath tries numbers 1 to this, and returns empty once every one is taken.
constexpr int kMostNumbered = 999;

CMyString SystemError(const char* pWhat, const std::string& strPath, int nError)
{
    CMyString strError(pWhat);
    strError += " ";
    strError += strPath.c_str();
    strError += ": ";
    strError += std::strerror(nError);
    return strError;
}

// mkdir -p: each missing folder from the top down.
bool MakeFolders(const std::string& strFolder, int& nError)
{
    // The search starts at index 1 so the leading slash does not give an empty part. For "/a/b" it
    // makes "/a", then "/a/b": find gives npos, and substr takes the whole string.
    for (size_t uSlash = strFolder.find('/', 1);; uSlash = strFolder.find('/', uSlash + 1)) {
        const std::string strPart = strFolder.substr(0, uSlash);
        // EEXIST is accepted at every level, even for a file of that name; the stat after
        // MakeFolders catches that case.
        if (::mkdir(strPart.c_str(), 0755) != 0 && errno != EEXIST) {
            nError = errno;
            return false;
        }
        if (uSlash == std::string::npos)
            return true;
    }
}

} // namespace

bool CRecordingFiles::PrepareFolder(const CMyString& strFolder, CMyString& strError)
{
    const std::string strPath(strFolder.GetText());
    int nError = 0;
    // A relative or empty path is refused before anything is created.
    if (strPath.empty() || strPath[0] != '/') {
        strError = "There is no folder to record to";
        return false;
    }
    struct stat info = {};
    if (!MakeFolders(strPath, nError) || ::stat(strPath.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        // nError stays zero when the folders were made but stat failed or found no folder, so
        // ENOTDIR is reported then.
        strError = SystemError("Cannot make the folder", strPath, nError != 0 ? nError : ENOTDIR);
        return false;
    }
    // Root passes every permission check: only a real write tells.
    const std::string strProbe = strPath + "/.kestova-probe";
    const int nFile = ::open(strProbe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (nFile < 0 || ::write(nFile, "x", 1) != 1) {
        strError = SystemError("Cannot write to", strPath, errno);
        if (nFile >= 0)
            ::close(nFile);
        ::unlink(strProbe.c_str());
        return false;
    }
    ::close(nFile);
    ::unlink(strProbe.c_str());
    return true;
}

CMyString CRecordingFiles::FreePath(const CMyString& strFolder, const CMyString& strBase,
                                    const char* pExtension)
{
    for (int nNumber = 1; nNumber <= kMostNumbered; ++nNumber) {
        CMyString strPath(strFolder);
        strPath += "/";
        strPath += strBase;
        // The first try has no number: "take.ogg", then "take (2).ogg", "take (3).ogg".
        if (nNumber > 1) {
            strPath += " (";
            strPath.AppendInt(nNumber);
            strPath += ")";
        }
        strPath += ".";
        strPath += pExtension;
        if (!Exists(strPath))
            return strPath;
    }
    return {};
}

int64_t CRecordingFiles::FileSize(const CMyString& strPath)
{
    struct stat info = {};
    if (::stat(strPath.GetText(), &info) != 0)
        return -1;
    return static_cast<int64_t>(info.st_size);
}

int64_t CRecordingFiles::FreeBytes(const CMyString& strFolder)
{
    struct statvfs info = {};
    if (::statvfs(strFolder.GetText(), &info) != 0)
        return -1;
    // f_bavail counts the blocks free to unprivileged users, in units of f_frsize.
    return static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize);
}

bool CRecordingFiles::Exists(const CMyString& strPath)
{
    struct stat info = {};
    // This uses lstat, so a dangling symlink still counts as taken.
    return ::lstat(strPath.GetText(), &info) == 0;
}
