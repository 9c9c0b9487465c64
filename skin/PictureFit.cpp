/*
 * Scales a picture's size down to fit a box, keeping its aspect and never enlarging it, and places
 * the result centred in the box.
 */
#include "skin/PictureFit.h"

#include <algorithm>

QSize FitPicture(QSize& box, QSize picture)
{
    // With no box, the box is zeroed so that PlaceFitted adds no offset.
    if (box.width() < 1 && box.height() < 1) {
        box = QSize(0, 0);
        return picture;
    }
    if (box.height() > picture.height() && box.width() > picture.width())
        return picture;
    if (picture.width() < 1 || picture.height() < 1)
        return picture;
    // Once the early returns pass, the scale is at most 1. A 32 x 32 box and a 64 x 48 picture
    // give min(0.5, 0.67) = 0.5, so 32 x 24, which is then centred 4 pixels down.
    const float fScale = std::min(static_cast<float>(box.width()) / static_cast<float>(picture.width()),
                                  static_cast<float>(box.height()) / static_cast<float>(picture.height()));
    if (!(fScale > 0.0f))
        return picture;
    return QSize(static_cast<int>(static_cast<float>(picture.width()) * fScale),
                 static_cast<int>(static_cast<float>(picture.height()) * fScale));
}

QRect PlaceFitted(const QRect& rect, QSize box, QSize picture)
{
    const QSize fitted = FitPicture(box, picture);
    int nLeft = rect.left();
    int nTop = rect.top();
    if (box.height() > fitted.height())
        nTop += (box.height() - fitted.height()) / 2;
    if (box.width() > fitted.width())
        nLeft += (box.width() - fitted.width()) / 2;
    return QRect(QPoint(nLeft, nTop), fitted);
}
