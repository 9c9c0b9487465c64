// The single-instance lock: a named lock that one process of the user holds for
// its lifetime, so that a second copy of the program can see that it is not the
// first. It is an flock on "<name>.lock" in a folder only the user can write
// (GetPrivateRuntimeFolder: $XDG_RUNTIME_DIR, else a private folder of the
// user's own), so another user can neither hold it nor plant a link in its
// place; the kernel releases it when the holder ends, even when it crashes.
// Not copyable: it owns the lock.
#pragma once

#include "platform/FileLock.h"
#include "util/MyString.h"

class CInstanceLock
{
public:
    explicit CInstanceLock(const CMyString& strName);

    // Takes the lock without waiting: Locked when this object holds it now,
    // Busy when another holder has it, Failed when there is no private folder
    // or the lock file cannot be made there (then nobody can be known to hold
    // it).
    CFileLock::Result TryLock();
    bool IsHeld() const { return m_lock.IsLocked(); }
    void Release() { m_lock.Unlock(); }
    // The lock file: private folder + "/" + the name with "/" made "_" +
    // ".lock"; empty when there is no private folder. Makes the folder when
    // it is missing.
    CMyString GetLockFilePath() const;

private:
    CMyString m_strName;
    CFileLock m_lock;
};
