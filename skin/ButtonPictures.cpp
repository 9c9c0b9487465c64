/*
 * Holds a button's three resolved picture paths and picks one for the current pressed and hover
 * state.
 */
#include "skin/ButtonPictures.h"

#include "skin/PicturePath.h"

void CButtonPictures::Set(const CMyString& strNormal, const CMyString& strHover, const CMyString& strPressed)
{
    m_strNormal = ResolvePicturePath(strNormal);
    // What is copied here is the normal path after it has been resolved.
    m_strHover = strHover.IsEmpty() ? m_strNormal : ResolvePicturePath(strHover);
    m_strPressed = strPressed.IsEmpty() ? m_strNormal : ResolvePicturePath(strPressed);
}

const CMyString& CButtonPictures::Select(bool bPressed, bool bHovered) const
{
    if (bPressed && !m_strPressed.IsEmpty())
        return m_strPressed;
    if (bHovered && !m_strHover.IsEmpty())
        return m_strHover;
    return m_strNormal;
}
