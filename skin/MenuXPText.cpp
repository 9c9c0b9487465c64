/*
 * Creates a text item whose picture, fitted to a 30 by 30 box, is loaded from the given path.
 */
#include "skin/MenuXPText.h"

CMenuXPText::CMenuXPText(int nId, const CMyString& strText, const QIcon& icon,
                         const CMyString& strPicturePath)
{
    m_nId = nId;
    m_strText = strText;
    m_icon = icon;
    m_pPicture = std::make_unique<CPicture>(kPictureBox, kPictureBox);
    m_pPicture->Load(strPicturePath);
}
