/*
 * Turns a finished manifest fetch into the update answer; the flags stay 0 whenever the fetch
 * gives nothing.
 */
#include "search/UpdateNoticeCheck.h"

#include "net/UpdateCheck.h"

bool CUpdateNoticeCheck::GetResult(int& nFlags, CMyString& strName) const
{
    nFlags = 0;
    CMyString strManifest;
    CMyString strServer;
    return m_fetch.GetResult(strManifest, strServer) &&
           CUpdateCheck::CompareManifest(strManifest, nFlags, strName);
}
