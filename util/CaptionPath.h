// CCaptionPath: a station's caption path as the tree and the views write it,
// its levels joined by "\" ("Radio\Jazz\Smooth FM"). Lists, the desktop's
// controls, the tray, notifications and file names show its last level, the
// station's own name. Holds no state.
#pragma once

#include "util/MyString.h"

class CCaptionPath
{
public:
    static constexpr char kSeparator = '\\';

    // The last level: all of it when it has one level only.
    static CMyString LastLevel(const CMyString& strPath)
    {
        const int nSeparator = strPath.ReverseFind(kSeparator);
        if (nSeparator < 0)
            return strPath;
        return strPath.Mid(nSeparator + 1, static_cast<int>(strPath.GetLength()) - nSeparator - 1);
    }
};
