/*
 * Decides what the status line's two labels show. Station text is compared with what the label
 * holds now; status text with the last status this object returned, so unchanged ticks write
 * nothing.
 */
#include "window/StatusLine.h"

bool CStatusLine::NextStationText(const CMyString& strShown, bool bHasStation, const CMyString& strName,
                                  CMyString& strText)
{
    CMyString strTrimmed(strShown);
    strTrimmed.Trim();
    if (bHasStation && !strName.IsEmpty()) {
        // The shown text is trimmed first, so the label's leading prefix space does not count as a
        // change.
        if (strTrimmed == strName)
            return false;
        strText = kStationPrefix;
        strText += strName;
        return true;
    }
    if (!bHasStation && !strTrimmed.IsEmpty()) {
        strText.Empty();
        return true;
    }
    // A station with no name leaves the label as it is.
    return false;
}

bool CStatusLine::NextStatusText(const CMyString& strStatus, CMyString& strText)
{
    // "Ready" is stored as the last status, so repeated empty statuses write only once.
    const CMyString strShown = strStatus.IsEmpty() ? CMyString(kEmptyStatus) : strStatus;
    if (strShown == m_strLastStatus)
        return false;
    m_strLastStatus = strShown;
    strText = kStatusPrefix;
    strText += strShown;
    return true;
}

CMyString CStatusLine::WithNote(const CMyString& strStatus, const CMyString& strNote)
{
    if (strNote.IsEmpty())
        return strStatus;
    CMyString strText = strStatus.IsEmpty() ? CMyString(kEmptyStatus) : strStatus;
    strText += " \u2013 ";
    strText += strNote;
    return strText;
}
