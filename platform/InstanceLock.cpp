#include "platform/InstanceLock.h"

#include "platform/XdgFolders.h"

CInstanceLock::CInstanceLock(const CMyString& strName) : m_strName(strName) {}

CFileLock::Result CInstanceLock::TryLock()
{
    if (m_strName.IsEmpty())
        return CFileLock::Result::Failed;
    return m_lock.Lock(GetLockFilePath().GetText(), CFileLock::Mode::Exclusive, false);
}

CMyString CInstanceLock::GetLockFilePath() const
{
    // The name is one file name: a "/" in it must not reach another folder.
    CMyString strFileName(m_strName);
    strFileName.Replace("/", "_");
    CMyString strPath = GetPrivateRuntimeFolder();
    if (strPath.IsEmpty())
        return strPath;
    strPath += "/";
    strPath += strFileName;
    strPath += ".lock";
    return strPath;
}
