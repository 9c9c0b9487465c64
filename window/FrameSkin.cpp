/*
 * Lays out and paints the main window's border from thirteen skin pictures. Pieces turns the
 * client size and each picture's size into one rectangle per picture, and StripFill gives the
 * middle of the bottom strip. Compose loads the pictures on its first call and paints the pieces
 * in order into an off-screen image at the device pixel ratio. Paint keeps the last composed image
 * and copies it to the window, composing again only when the size or the ratio changes.
 */
#include "window/FrameSkin.h"

#include "skin/ColourConvert.h"
#include "skin/MyPicture.h"
#include "skin/SkinInfo.h"

#include <QImage>
#include <QPainter>

namespace {

// Height of the strip above the bottom corners, between Left3 and Right3; Pieces and StripFill
// both place the strip from this value.
constexpr int kStripHeight = 40;

// Indexed by Picture, so the order here must follow the enum.
const char* const kFileNames[CFrameSkin::kPictureCount] = {
    "res\\skin\\BarLeft.gif",    "res\\skin\\BarRight.gif",    "res\\skin\\BarTop.gif",
    "res\\skin\\CornerLeft.gif", "res\\skin\\CornerRight.gif", "res\\skin\\Bottom.gif",
    "res\\skin\\Left3.gif",      "res\\skin\\Right3.gif",      "res\\skin\\MidLeft.gif",
    "res\\skin\\MidRight.gif",   "res\\skin\\MidTop.gif",      "res\\skin\\Left2.gif",
    "res\\skin\\Right2.gif",
};

// A rectangle from its edges, right and bottom exclusive.
QRect Span(int nLeft, int nTop, int nRight, int nBottom)
{
    // For example, Span(5, 540, 795, 580) gives the rectangle at (5, 540) that is 790 wide and 40
    // high.
    return QRect(nLeft, nTop, nRight - nLeft, nBottom - nTop);
}

} // namespace

const char* CFrameSkin::FileName(Picture picture)
{
    // picture must be below kPictureCount, since it indexes the table directly.
    return kFileNames[picture];
}

std::array<CFrameSkin::Piece, CFrameSkin::kPictureCount>
CFrameSkin::Pieces(const QSize& client, const std::function<QSize(Picture)>& sizeOf)
{
    const int W = client.width();
    const int H = client.height();
    const QSize barLeft = sizeOf(BarLeft);
    const QSize barRight = sizeOf(BarRight);
    const QSize cornerLeft = sizeOf(CornerLeft);
    const QSize cornerRight = sizeOf(CornerRight);
    const QSize midLeft = sizeOf(MidLeft);
    const QSize left2 = sizeOf(Left2);
    // Example: an 800 by 600 client with a CornerLeft 20 high and a MidLeft 10 high gives B = 580,
    // a strip over rows 540 to 580, and M = 530.
    const int B = H - cornerLeft.height();             // bottom of the strip
    const int M = B - kStripHeight - midLeft.height(); // top of the middle bar
    // The right-hand pieces take some sizes from their left-hand sisters.
    return {{
        {BarLeft, QRect(QPoint(0, 0), barLeft), false},
        {BarRight, QRect(QPoint(W - barRight.width(), 0), barRight), false},
        {BarTop, Span(barLeft.width(), 0, W - barRight.width(), sizeOf(BarTop).height()), true},
        {CornerLeft, QRect(QPoint(0, B), cornerLeft), false},
        {CornerRight, QRect(QPoint(W - cornerRight.width(), B), cornerRight), false},
        {Bottom, Span(cornerLeft.width(), B, W - cornerRight.width(), H), true},
        {Left3, Span(0, B - kStripHeight, sizeOf(Left3).width(), B), true},
        {Right3, Span(W - sizeOf(Right3).width(), B - kStripHeight, W, B), true},
        {MidLeft, QRect(QPoint(0, M), midLeft), false},
        {MidRight, QRect(QPoint(W - midLeft.width(), M), sizeOf(MidRight)), false},
        {MidTop, Span(midLeft.width(), M, W - midLeft.width(), B - kStripHeight), true},
        {Left2, Span(0, barLeft.height(), left2.width(), M), true},
        {Right2, Span(W - left2.width(), barLeft.height(), W, M), true},
    }};
}

QRect CFrameSkin::StripFill(const QSize& client, const std::function<QSize(Picture)>& sizeOf)
{
    // Uses the same B and strip rows as Pieces; with Left3 and Right3 each 5 wide on an 800-wide
    // client, this gives x 5 to 795 over rows 540 to 580.
    const int B = client.height() - sizeOf(CornerLeft).height();
    return Span(sizeOf(Left3).width(), B - kStripHeight, client.width() - sizeOf(Right3).width(), B);
}

// The border of one window size, composed from the skin's pictures. The
// pictures are read and decoded once; a repaint of the same size only copies.
QImage CFrameSkin::Compose(const QSize& client, double dRatio)
{
    static std::array<CMyPicture, kPictureCount> s_pictures;
    static bool s_bLoaded = false;
    // The pictures are loaded on the first call and kept for all later ones.
    if (!s_bLoaded) {
        for (int i = 0; i < kPictureCount; ++i)
            s_pictures[i].Load(kFileNames[i]);
        s_bLoaded = true;
    }
    const auto sizeOf = [](Picture picture) {
        int nWidth = 0;
        int nHeight = 0;
        // A picture that failed to load counts as (0, 0), so its pieces shrink to nothing and the
        // background shows there.
        return s_pictures[picture].GetSize(nWidth, nHeight) ? QSize(nWidth, nHeight) : QSize(0, 0);
    };
    const QColor background = ToQColor(GetSkinInfo().m_crMainBg);
    QImage image(client * dRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dRatio);
    // Filling first makes any area that no picture covers show the skin's main background.
    image.fill(background);
    QPainter memory(&image);
    // Pieces come in drawing order, so later pictures paint over earlier ones.
    for (const Piece& piece : Pieces(client, sizeOf)) {
        if (piece.bStretch) {
            s_pictures[piece.picture].Render(memory, piece.rect, true);
        } else {
            s_pictures[piece.picture].DrawAt(memory, piece.rect.x(), piece.rect.y());
        }
    }
    // Painted last, so it covers whatever the pictures put in the middle of the strip.
    memory.fillRect(StripFill(client, sizeOf), background);
    return image;
}

void CFrameSkin::Paint(QPainter& painter, const QSize& client)
{
    static QImage s_image;
    static QSize s_client;
    static double s_dRatio = 0.0;
    const double dRatio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    // A repaint at the same size and ratio skips composing and copies the cached image.
    if (s_client != client || s_dRatio != dRatio) {
        s_image = Compose(client, dRatio);
        s_client = client;
        s_dRatio = dRatio;
    }
    // The composed border lands one pixel below the client origin; the row
    // above it repeats the border's top row, so that no unpainted line shows.
    painter.drawImage(QPoint(0, 1), s_image);
    // The source rectangle is in image pixels, so dRatio rows of the image make one logical row.
    painter.drawImage(QRectF(0, 0, client.width(), 1), s_image, QRectF(0, 0, s_image.width(), dRatio));
}
