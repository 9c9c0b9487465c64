/*
 * Wraps a CPicture, resolving the path once in Load and keeping the resolved form for GetPath;
 * size and drawing pass straight through.
 */
#include "skin/MyPicture.h"

#include "skin/PicturePath.h"

#include <QRect>

CMyPicture::CMyPicture(int nWidth, int nHeight) : m_picture(nWidth, nHeight) {}

void CMyPicture::Load(const CMyString& strPath)
{
    m_strPath = ResolvePicturePath(strPath);
    m_picture.Load(m_strPath);
}

bool CMyPicture::GetSize(int& nWidth, int& nHeight)
{
    return m_picture.GetSize(nWidth, nHeight);
}

bool CMyPicture::Render(QPainter& painter, const QRect& rect, bool bStretch)
{
    return m_picture.Render(painter, rect, bStretch);
}

bool CMyPicture::DrawAt(QPainter& painter, int nX, int nY)
{
    int nWidth = 0;
    int nHeight = 0;
    if (!GetSize(nWidth, nHeight))
        return false;
    // Unstretched, so any box given at construction still fits and centres the picture within this
    // rectangle.
    return Render(painter, QRect(nX, nY, nWidth, nHeight), false);
}
