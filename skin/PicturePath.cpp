/*
 * Maps a picture's path to the file to read. Relative paths are tried below g_strPath first, and
 * the doubled-size copy is named by inserting "@2x".
 */
#include "skin/PicturePath.h"

#include "skin/SkinInfo.h"
#include "util/FileHandler.h"

#include <algorithm>

CMyString ResolvePicturePath(const CMyString& strPath)
{
    // A system path (the working folder's icons) is never below the program folder.
    const bool bAbsolute = !strPath.IsEmpty() && strPath.GetAt(0) == '/';
    if (bAbsolute || strPath.IsEmpty() || g_strPath.IsEmpty())
        return strPath;
    CMyString strInProgram(g_strPath);
    strInProgram.AppendPath(strPath.GetText());
    // Only an existing file below the program folder wins; otherwise the caller gets the path back
    // unchanged.
    return CFileHandler::FileExists(strInProgram) ? strInProgram : strPath;
}

CMyString DoubledPicturePath(const CMyString& strPath)
{
    const int nFolderEnd = std::max(strPath.ReverseFind('/'), strPath.ReverseFind('\\'));
    const int nDot = strPath.ReverseFind('.');
    // A dot before the last separator, or one that starts the file name, is not an extension:
    // "res.d/Play" gives "res.d/Play@2x".
    if (nDot <= nFolderEnd + 1) {
        CMyString strDoubled(strPath);
        strDoubled += "@2x";
        return strDoubled;
    }
    CMyString strDoubled = strPath.Mid(0, nDot);
    strDoubled += "@2x";
    strDoubled += strPath.Mid(nDot, static_cast<int>(strPath.GetLength()) - nDot);
    return strDoubled;
}

CMyString PicturePathForRatio(const CMyString& strPath, double dRatio)
{
    if (dRatio <= 1.0 || strPath.IsEmpty())
        return strPath;
    const CMyString strDoubled = DoubledPicturePath(strPath);
    // Checked on every call; CPicture asks only once per Load.
    return CFileHandler::FileExists(strDoubled) ? strDoubled : strPath;
}
