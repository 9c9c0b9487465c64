/*
 * Pure arithmetic with no widgets: button lists by type bits, the box size grown from the text
 * size, and button rectangles within the client area.
 */
#include "skin/MessageBoxLayout.h"

std::vector<int> CMessageBoxLayout::ButtonsForType(unsigned uType)
{
    // Bit 4 is tested first, so a type with both bits set gives Yes and No.
    if ((uType & 4) != 0)
        return {kIdYes, kIdNo};
    if ((uType & 1) != 0)
        return {kIdOk, kIdCancel};
    return {kIdOk};
}

QSize CMessageBoxLayout::WindowSizeForText(QSize text, int nOkHeight)
{
    // Text 200 by 30 with an OK height of 23 gives 240 by 123, and a client area of 234 by 98.
    return QSize(text.width() + 40, text.height() + nOkHeight + 70);
}

QSize CMessageBoxLayout::ClientSizeForText(QSize text, int nOkHeight)
{
    return WindowSizeForText(text, nOkHeight) - QSize(kFrameWidth, kFrameHeight);
}

std::vector<QRect> CMessageBoxLayout::PlaceButtons(QSize& client, const std::vector<QSize>& buttons)
{
    std::vector<QRect> placed;
    if (buttons.empty())
        return placed;
    int nTotal = kButtonGap * static_cast<int>(buttons.size() - 1);
    for (const QSize& size : buttons)
        nTotal += size.width();
    int nLeft = kButtonMargin;
    // Two 75-wide buttons total 160. In a 300-wide client they start at 70, with the second at
    // 155; a 150-wide client is widened to 180 and they start at 10.
    if (nTotal + 2 * kButtonMargin <= client.width())
        nLeft = (client.width() - nTotal) / 2;
    else
        client.setWidth(nTotal + 2 * kButtonMargin);
    for (const QSize& size : buttons) {
        placed.emplace_back(QPoint(nLeft, client.height() - kButtonMargin - size.height()), size);
        nLeft += size.width() + kButtonGap;
    }
    return placed;
}
