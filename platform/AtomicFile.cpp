/*
 * Replaces a file by writing the bytes to a uniquely named temporary file in the same folder,
 * syncing it, renaming it over the target and then syncing the folder. The temporary name carries
 * the process id and a per-process counter. RemoveLeftovers relies on that form to find the
 * temporary files of a target and to delete those whose process no longer exists.
 */
#include "platform/AtomicFile.h"

#include "util/FileHandler.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

bool WriteAll(int nDescriptor, std::string_view bytes)
{
    size_t nDone = 0;
    // write may store fewer bytes than asked, so the loop resumes where it stopped; a call
    // interrupted by a signal is retried, and a zero or failing write ends with false.
    while (nDone < bytes.size()) {
        const ssize_t nWritten = ::write(nDescriptor, bytes.data() + nDone, bytes.size() - nDone);
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
            return false;
        nDone += static_cast<size_t>(nWritten);
    }
    return true;
}

// Makes the rename itself durable.
void SyncFolder(const std::filesystem::path& folder)
{
    const int nDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (nDescriptor >= 0) {
        ::fsync(nDescriptor);
        ::close(nDescriptor);
    }
}

// A name of its own for every write, so that two writers never share a
// temporary file.
std::filesystem::path TemporaryBeside(const std::filesystem::path& file)
{
    // The counter is atomic so that threads of one process never draw the same number. For a.txt
    // written by process 1234, the names run a.txt.1234-0.tmp, then a.txt.1234-1.tmp.
    static std::atomic<unsigned> s_uNext{0};
    std::filesystem::path temporary = file;
    temporary += "." + std::to_string(::getpid()) + "-" + std::to_string(s_uNext++) + ".tmp";
    return temporary;
}

} // namespace

bool CAtomicFile::Write(const CMyString& strPath, std::string_view bytes)
{
    const std::filesystem::path file = CFileHandler::ToSystemPath(strPath);
    if (file.empty() || !file.has_filename())
        return false;
    std::error_code error;
    // A failure here is ignored; the open below then fails and reports it.
    std::filesystem::create_directories(file.parent_path(), error);
    const std::filesystem::path temporary = TemporaryBeside(file);
    // O_EXCL refuses an existing file, so a temporary file of the same name makes the write fail
    // rather than be written into.
    const int nDescriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (nDescriptor < 0)
        return false;
    const bool bWritten = WriteAll(nDescriptor, bytes) && ::fsync(nDescriptor) == 0;
    const bool bClosed = ::close(nDescriptor) == 0;
    // The rename happens only after the data is synced and the descriptor closed. On any failure
    // the temporary file is removed and the target is left as it was.
    if (!bWritten || !bClosed || ::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(file.parent_path());
    return true;
}

void CAtomicFile::RemoveLeftovers(const CMyString& strPath)
{
    const std::filesystem::path file = CFileHandler::ToSystemPath(strPath);
    const std::string strPrefix = file.filename().string() + ".";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), error)) {
        const std::string strName = entry.path().filename().string();
        // A name must be longer than the prefix plus ".tmp" and must start and end with them, so
        // the target itself and unrelated files are skipped.
        if (strName.size() <= strPrefix.size() + 4 || strName.compare(0, strPrefix.size(), strPrefix) != 0 ||
            strName.compare(strName.size() - 4, 4, ".tmp") != 0) {
            continue;
        }
        // "<file>.<pid>-<n>.tmp": a process that has gone left it.
        const long nPid = std::strtol(strName.c_str() + strPrefix.size(), nullptr, 10);
        // Signal 0 only tests whether the process exists: ESRCH means no process has that id,
        // while a refused check keeps the file. A pid that strtol cannot read gives 0, which also
        // keeps it.
        if (nPid > 0 && ::kill(static_cast<pid_t>(nPid), 0) != 0 && errno == ESRCH) {
            std::filesystem::remove(entry.path(), error);
        }
    }
}
