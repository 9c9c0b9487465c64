/*
 * Implements CRegistry over one text file parsed by CRegistryData. Reads go through Load, which
 * reads without the lock. Each change goes through Modify: it takes an exclusive lock on the
 * ".lock" file, rereads with LoadLocked, runs the change, and writes with WriteLocked only when
 * the change reports something changed. A file that does not parse whole is linked aside by
 * MoveDamagedAside, and what could be read is written back. DamageNotice holds the aside name
 * until TakeDamagedCopy, and ReportUnmovable prints once per process.
 */
#include "platform/Registry.h"

#include "platform/FileLock.h"
#include "platform/Logging.h"
#include "platform/QtText.h"
#include "platform/RegistryData.h"
#include "platform/XdgFolders.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A settings file this large is not one the program wrote.
constexpr qsizetype kMaxFileSize = 16 * 1024 * 1024;

// This is written before the formatted keys on every write. Parse skips these lines as comments,
// so comments added by hand are not carried over.
constexpr char kFileHeader[] =
    "; Kestova settings. Each [key] line starts a key; below it \"name\"=\"text\" is a\n"
    "; string value and \"name\"=dword:0000002a a 32-bit number (hexadecimal).\n"
    "; Change it with kestova-settings while the program runs.\n\n";

// Where the last damaged file of this process was set aside, until asked.
struct Notice
{
    // Guards strAside, which MoveDamagedAside sets and TakeDamagedCopy reads and empties, from any
    // thread.
    std::mutex mutex;
    CMyString strAside;
};

Notice& DamageNotice()
{
    // A function-local static, built on first use.
    static Notice s_notice;
    return s_notice;
}

// Missing (ENOENT) is kept apart from Failed, so a file that is not there reads as an empty store
// and is never treated as damaged.
enum class ReadResult
{
    Read,
    Missing,
    Failed,
    TooLarge
};

ReadResult ReadWholeFile(const char* pPath, QByteArray& bytesOut)
{
    bytesOut.clear();
    const int nDescriptor = ::open(pPath, O_RDONLY | O_CLOEXEC);
    if (nDescriptor < 0)
        return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    // Reads in 64 KiB chunks until end of file, and retries a read cut short by EINTR.
    char buffer[65536];
    ReadResult result = ReadResult::Read;
    for (;;) {
        const ssize_t nRead = ::read(nDescriptor, buffer, sizeof buffer);
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead < 0)
            result = ReadResult::Failed;
        if (nRead <= 0)
            break;
        bytesOut.append(buffer, nRead);
        // The check runs after each append, so the limit can be passed by up to one chunk before
        // reading stops; bytesOut then holds part of the file.
        if (bytesOut.size() > kMaxFileSize) {
            result = ReadResult::TooLarge;
            break;
        }
    }
    ::close(nDescriptor);
    return result;
}

bool WriteAll(int nDescriptor, const QByteArray& bytes)
{
    qsizetype nDone = 0;
    while (nDone < bytes.size()) {
        // write may take fewer bytes than asked, and the loop resumes at nDone. A zero return
        // counts as a failure, so the loop cannot spin.
        const ssize_t nWritten = ::write(nDescriptor, bytes.constData() + nDone, bytes.size() - nDone);
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
            return false;
        nDone += nWritten;
    }
    return true;
}

// Makes the rename itself durable.
void SyncFolder(const std::filesystem::path& folder)
{
    // If the folder cannot be opened, this is ignored: the rename has already happened, and only
    // its durability after a crash is at stake.
    const int nDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (nDescriptor < 0)
        return;
    ::fsync(nDescriptor);
    ::close(nDescriptor);
}

bool EnsureFolder(const std::filesystem::path& folder)
{
    std::error_code error;
    if (std::filesystem::is_directory(folder, error))
        return true;
    // An error making the parents is ignored here; the mkdir below then fails and reports it.
    std::filesystem::create_directories(folder.parent_path(), error);
    // The folder holds the user's settings: no one else needs to read it.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

QString Path(const CMyString& strKey)
{
    // Key paths are normalised on every use, so "\A\\B\" and "A\B" name the same key.
    return CRegistryData::NormalisePath(ToQString(strKey));
}

// A key path the file can hold: a "[path]" line ends at a line break.
bool IsWritablePath(const CMyString& strKey)
{
    const QString strPath = Path(strKey);
    // An empty result is refused too, so no value can be written at the root itself.
    return !strPath.isEmpty() && !strPath.contains(u'\n') && !strPath.contains(u'\r');
}

CRegistry::Value ToValue(const CRegistryData::Value& value)
{
    CRegistry::Value result;
    result.strName = FromQString(value.strName);
    result.bNumber = value.bNumber;
    result.strText = FromQString(value.strText);
    result.uNumber = value.uNumber;
    return result;
}

} // namespace

// When no config folder is known, m_strFile is empty. Reads then see an empty store, and Modify
// returns kCannotWrite.
CRegistry::CRegistry() : m_strFile(GetDefaultFilePath()) {}

CRegistry::CRegistry(const CMyString& strFilePath) : m_strFile(strFilePath) {}

CMyString CRegistry::GetDefaultFilePath()
{
    CMyString strFolder = GetConfigHome();
    if (strFolder.IsEmpty())
        return {};
    strFolder += "/Kestova/registry.conf";
    return strFolder;
}

int CRegistry::SetString(const CMyString& strKey, const CMyString& strName, const CMyString& strText)
{
    CRegistryData::Value value;
    value.strName = ToQString(strName);
    value.strText = ToQString(strText);
    // The path check runs inside the change, so a bad path returns kBadPath only after the folder
    // is made and the lock is taken.
    return Modify([&](CRegistryData& data, bool& bChanged) {
        if (!IsWritablePath(strKey))
            return kBadPath;
        data.SetValue(Path(strKey), value);
        bChanged = true;
        return kSuccess;
    });
}

int CRegistry::SetStrings(const CMyString& strKey, const std::vector<std::pair<CMyString, CMyString>>& values)
{
    // An empty list returns at once, with no lock and no write.
    if (values.empty())
        return kSuccess;
    return Modify([&](CRegistryData& data, bool& bChanged) {
        if (!IsWritablePath(strKey))
            return kBadPath;
        for (const auto& [strName, strText] : values) {
            CRegistryData::Value value;
            value.strName = ToQString(strName);
            value.strText = ToQString(strText);
            // A later pair whose name matches an earlier one in any case replaces it in place.
            data.SetValue(Path(strKey), value);
        }
        bChanged = true;
        return kSuccess;
    });
}

int CRegistry::SetDword(const CMyString& strKey, const CMyString& strName, uint32_t uNumber)
{
    CRegistryData::Value value;
    value.strName = ToQString(strName);
    value.bNumber = true;
    value.uNumber = uNumber;
    return Modify([&](CRegistryData& data, bool& bChanged) {
        if (!IsWritablePath(strKey))
            return kBadPath;
        data.SetValue(Path(strKey), value);
        bChanged = true;
        return kSuccess;
    });
}

int CRegistry::CreateKey(const CMyString& strKey)
{
    if (!IsWritablePath(strKey))
        return kBadPath;
    // A key that already exists returns before any lock is taken. If another process creates it in
    // between, data.CreateKey returns false, and nothing is written.
    if (KeyExists(strKey))
        return kSuccess;
    return Modify([&](CRegistryData& data, bool& bChanged) {
        // bChanged is false when every level already exists, and Modify then skips the write.
        bChanged = data.CreateKey(Path(strKey));
        return kSuccess;
    });
}

int CRegistry::DeleteValue(const CMyString& strKey, const CMyString& strName)
{
    return Modify([&](CRegistryData& data, bool& bChanged) {
        bChanged = data.DeleteValue(Path(strKey), ToQString(strName));
        // A missing key or value gives kNotFound and no write.
        return bChanged ? kSuccess : kNotFound;
    });
}

int CRegistry::DeleteKey(const CMyString& strKey)
{
    // An empty path would match every key in IsAtOrBelow, so it is refused before the lock.
    if (Path(strKey).isEmpty())
        return kBadPath;
    return Modify([&](CRegistryData& data, bool& bChanged) {
        bChanged = data.DeleteKey(Path(strKey));
        return bChanged ? kSuccess : kNotFound;
    });
}

bool CRegistry::KeyExists(const CMyString& strKey) const
{
    CRegistryData data;
    Load(data);
    // Every query reads and parses the whole file; nothing is kept between calls.
    return data.FindKey(Path(strKey)) != nullptr;
}

int CRegistry::GetValue(const CMyString& strKey, const CMyString& strName, Value& valueOut) const
{
    CRegistryData data;
    Load(data);
    const CRegistryData::Value* pValue = data.FindValue(Path(strKey), ToQString(strName));
    if (pValue == nullptr)
        return kNotFound;
    valueOut = ToValue(*pValue);
    return kSuccess;
}

bool CRegistry::GetValues(const CMyString& strKey, std::vector<Value>& valuesOut) const
{
    CRegistryData data;
    Load(data);
    const CRegistryData::Key* pKey = data.FindKey(Path(strKey));
    if (pKey == nullptr)
        return false;
    // valuesOut is cleared only when the key exists; on false it is left as it was.
    valuesOut.clear();
    for (const CRegistryData::Value& value : pKey->values)
        valuesOut.push_back(ToValue(value));
    return true;
}

bool CRegistry::GetSubKeys(const CMyString& strKey, CArrayString& pathsOut) const
{
    CRegistryData data;
    Load(data);
    // The empty path names the root, which always exists; its subkeys are the top-level keys.
    if (!Path(strKey).isEmpty() && data.FindKey(Path(strKey)) == nullptr)
        return false;
    // pathsOut is appended to, not cleared.
    for (const QString& strPath : data.SubKeys(Path(strKey)))
        pathsOut.Add(FromQString(strPath));
    return true;
}

CMyString CRegistry::Export(const CMyString& strKey) const
{
    CRegistryData data;
    Load(data);
    // With the empty path, the whole store is formatted.
    if (!Path(strKey).isEmpty() && data.FindKey(Path(strKey)) == nullptr)
        return {};
    return FromQByteArray(data.Format(Path(strKey)));
}

int CRegistry::Modify(const Change& change) const
{
    // The folder is made before locking because the lock file lives in it, beside the settings
    // file.
    if (m_strFile.IsEmpty() || !EnsureFolder(std::filesystem::path(m_strFile.GetText()).parent_path()))
        return kCannotWrite;
    CFileLock lock;
    // Any lock result other than Locked counts as a failure to write.
    if (lock.Lock(LockPath().GetText(), CFileLock::Mode::Exclusive, true) != CFileLock::Result::Locked)
        return kCannotWrite;
    CRegistryData data;
    // Rereading under the lock picks up what another process wrote since, so its values are not
    // lost.
    if (!LoadLocked(data))
        return kCannotWrite;
    bool bChanged = false;
    const int nResult = change(data, bChanged);
    // A change that failed, or that changed nothing, leaves the file untouched.
    if (nResult != kSuccess || !bChanged)
        return nResult;
    return WriteLocked(data) ? kSuccess : kCannotWrite;
}

void CRegistry::Load(CRegistryData& data) const
{
    // Writers replace the file by a rename, so a read without the lock still
    // sees one whole file. Only a damaged file needs the lock, to move it aside.
    QByteArray bytes;
    const ReadResult result = ReadWholeFile(m_strFile.GetText(), bytes);
    // The common case: a file that parses whole needs no lock.
    if (result == ReadResult::Read && data.Parse(bytes))
        return;
    // A too-large or unreadable file leaves data as an empty store. A damaged file that was read
    // keeps whatever Parse could read.
    if (result != ReadResult::Read)
        data.Parse(QByteArray());
    // Missing and Failed stop here. Only TooLarge, or a file read but not parsed whole, goes on to
    // be set aside.
    if (result == ReadResult::Missing || result == ReadResult::Failed)
        return;
    CFileLock lock;
    // Under the lock the file is read again, since another process may have replaced it meanwhile,
    // and LoadLocked decides afresh.
    if (lock.Lock(LockPath().GetText(), CFileLock::Mode::Exclusive, true) == CFileLock::Result::Locked)
        LoadLocked(data);
    else
        ReportUnmovable(errno);
}

// A damaged file keeps every value that can still be read: the file is set
// aside as it was, and what was read is written back as the store.
bool CRegistry::LoadLocked(CRegistryData& data) const
{
    QByteArray bytes;
    const ReadResult result = ReadWholeFile(m_strFile.GetText(), bytes);
    // A read error gives up without touching the file, and Modify then returns kCannotWrite.
    if (result == ReadResult::Failed)
        return false;
    bool bWhole = false;
    if (result == ReadResult::Read)
        bWhole = data.Parse(bytes);
    else
        data.Parse(QByteArray());
    if (bWhole || result == ReadResult::Missing)
        return true;
    // The readable values are written back only after the damaged file is linked aside. If linking
    // fails, data still holds what was read.
    if (MoveDamagedAside())
        WriteLocked(data);
    // True even when the move or the rewrite failed, so a change in Modify still goes ahead on
    // what was read.
    return true;
}

bool CRegistry::WriteLocked(const CRegistryData& data) const
{
    const QByteArray bytes = QByteArray(kFileHeader) + data.Format();
    const std::filesystem::path file(m_strFile.GetText());
    std::filesystem::path temporary = file;
    // The temporary file sits beside the target, on the same file system, so the rename replaces
    // the target in one step.
    temporary += ".tmp";
    const int nDescriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (nDescriptor < 0)
        return false;
    // fsync comes before the rename, so after a crash the name points to the old file or the
    // complete new one.
    const bool bWritten = WriteAll(nDescriptor, bytes) && ::fsync(nDescriptor) == 0;
    const bool bClosed = ::close(nDescriptor) == 0;
    // close can report a delayed write error, so its result counts as well.
    if (!bWritten || !bClosed || ::rename(temporary.c_str(), file.c_str()) != 0) {
        // errno is saved before unlink can change it.
        const int nError = errno;
        ::unlink(temporary.c_str());
        qCDebug(lcRegistry) << "cannot write" << m_strFile.GetText() << std::strerror(nError);
        return false;
    }
    SyncFolder(file.parent_path());
    return true;
}

// Under a name of its own: an earlier damaged copy is never overwritten.
bool CRegistry::MoveDamagedAside() const
{
    CMyString strAside;
    // Tries ".damaged", then ".damaged.1", ".damaged.2" and so on, until a name is free.
    for (int nCopy = 0;; ++nCopy) {
        strAside = m_strFile;
        strAside += ".damaged";
        if (nCopy > 0) {
            strAside += ".";
            strAside += std::to_string(nCopy).c_str();
        }
        // link keeps the original name in place for WriteLocked to replace next, and fails with
        // EEXIST rather than overwrite an earlier copy.
        if (::link(m_strFile.GetText(), strAside.GetText()) == 0)
            break;
        if (errno != EEXIST) {
            ReportUnmovable(errno);
            return false;
        }
    }
    std::fprintf(
        stderr,
        "kestova: the settings file %s was damaged; it was kept as %s and the settings that could be "
        "read are kept\n",
        m_strFile.GetText(), strAside.GetText());
    // Only the latest aside name is kept; an earlier one not yet taken is replaced.
    std::lock_guard<std::mutex> lock(DamageNotice().mutex);
    DamageNotice().strAside = strAside;
    return true;
}

CMyString CRegistry::TakeDamagedCopy()
{
    std::lock_guard<std::mutex> lock(DamageNotice().mutex);
    CMyString strAside = DamageNotice().strAside;
    DamageNotice().strAside.Empty();
    return strAside;
}

void CRegistry::ReportUnmovable(int nError) const
{
    // Every later read would find the same file: once per process is enough.
    static std::atomic<bool> s_bReported{false};
    // exchange keeps the message to once per process across threads too.
    if (!s_bReported.exchange(true))
        std::fprintf(stderr,
                     "kestova: the settings file %s is damaged and cannot be moved aside (%s); the settings "
                     "start afresh\n",
                     m_strFile.GetText(), std::strerror(nError));
}

CMyString CRegistry::LockPath() const
{
    CMyString strPath(m_strFile);
    strPath += ".lock";
    return strPath;
}
