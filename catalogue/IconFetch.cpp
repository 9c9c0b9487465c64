/*
 * Helpers for icon downloads: tell web addresses by their scheme, name the partial file a download
 * is written to, and on finishing either delete it or move it to the final name.
 */
#include "catalogue/IconFetch.h"

#include "util/FileHandler.h"

#include <filesystem>

bool IsHttpAddress(const CMyString& strUrl)
{
    return strUrl.Mid(0, 7).EqualsNoCase("http://") || strUrl.Mid(0, 8).EqualsNoCase("https://");
}

CMyString PartialFileOf(const CMyString& strFile)
{
    CMyString strPartial = strFile;
    strPartial += kPartialSuffix;
    return strPartial;
}

bool FinishDownload(const CMyString& strFile, bool bComplete)
{
    const std::filesystem::path partial = CFileHandler::ToSystemPath(PartialFileOf(strFile));
    std::error_code error;
    // An incomplete download deletes the partial file and returns false; the error_code overloads
    // report failures instead of throwing.
    if (!bComplete) {
        std::filesystem::remove(partial, error);
        return false;
    }
    std::filesystem::rename(partial, CFileHandler::ToSystemPath(strFile), error);
    // True only if the rename worked, so a missing partial file gives false.
    return !error;
}
