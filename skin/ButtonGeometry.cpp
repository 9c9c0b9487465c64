/*
 * Rectangle arithmetic for skinned buttons: where the picture goes, whether a click falls on the
 * drop-down arrow, and what space is left for the caption.
 */
#include "skin/ButtonGeometry.h"

QRect PictureRect(const QRect& item, QSize picture, int nMargin)
{
    int nWidth = picture.width();
    int nHeight = picture.height();
    const int nRoom = item.height() - 2 * nMargin;
    // Only a picture that is too tall shrinks, and it keeps its aspect ratio. An item height of 20
    // with margin 2 gives room 16, so a 32x32 picture becomes 16x16.
    if (nHeight > nRoom && nHeight > 0) {
        const int nNewHeight = nRoom > 0 ? nRoom : 0;
        nWidth = static_cast<int>(static_cast<long long>(nWidth) * nNewHeight / nHeight);
        nHeight = nNewHeight;
    }
    return QRect(item.left() + nMargin, item.top() + nMargin, nWidth, nHeight);
}

bool InArrowPart(int nButtonWidth, int nX)
{
    return nX >= nButtonWidth - kArrowHitWidth && nX < nButtonWidth;
}

QRect CaptionSpace(const QRect& client, int nPictureRight, bool bCentred, bool bDropDown, bool bSplit)
{
    const int nLeft = nPictureRight + (bCentred ? 0 : 5);
    int nRight = client.left() + client.width();
    if (bSplit)
        nRight -= 12;
    else if (bDropDown)
        nRight -= 6;
    if (nRight - nLeft <= 0)
        return QRect();
    return QRect(nLeft, client.top(), nRight - nLeft, client.height());
}
