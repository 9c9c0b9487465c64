/*
 * Holds a picture as either a file path or an in-memory image, and decodes a file only on first
 * need. A failure is remembered, so a bad file is read once per Load. GetSize and Render both go
 * through EnsureDecoded. Render then places the image, fitted and centred unless stretched, and on
 * a device whose pixel ratio is above 1 draws from the doubled copy that ImageForRatio picks.
 */
#include "skin/Picture.h"

#include "platform/picture/PictureGate.h"
#include "skin/PictureFit.h"
#include "skin/PicturePath.h"
#include "util/FileHandler.h"

#include <QPainter>

namespace {

// The first image of the file through the picture gate, fitted into the box
// when there is one (a picture is never drawn larger unstretched); null when
// the file cannot be read, does not decode or is refused.
QImage DecodeFile(const CMyString& strPath, QSize box)
{
    if (strPath.IsEmpty())
        return QImage();
    return CPictureGate::Decode(CFileHandler::ToSystemPath(strPath), [box](QSize picture) {
        // FitPicture writes to its box argument, so a copy is fitted and the captured box stays as
        // it was.
        QSize fitBox = box;
        return FitPicture(fitBox, picture);
    });
}

} // namespace

CPicture::CPicture(int nBoxWidth, int nBoxHeight) : m_nBoxWidth(nBoxWidth), m_nBoxHeight(nBoxHeight) {}

void CPicture::Load(const CMyString& strPath)
{
    m_eKind = kFile;
    m_strFileName = strPath;
    m_image = QImage();
    m_bFailed = false;
    m_doubled = QImage();
    m_bDoubledTried = false;
}

void CPicture::LoadImage(const QImage& image)
{
    m_eKind = kImage;
    m_strFileName.Empty();
    // Converted once here rather than on each draw.
    m_image = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    m_doubled = QImage();
    m_bDoubledTried = false;
}

bool CPicture::IsValid() const
{
    return m_eKind == kFile ? !m_strFileName.IsEmpty() : !m_image.isNull();
}

bool CPicture::EnsureDecoded()
{
    // An in-memory image is never decoded; a file that failed stays failed until Load clears the
    // flag.
    if (m_image.isNull() && m_eKind == kFile && !m_bFailed) {
        m_image = DecodeFile(ResolvePicturePath(m_strFileName), QSize(m_nBoxWidth, m_nBoxHeight));
        m_bFailed = m_image.isNull();
    }
    return !m_image.isNull();
}

const QImage& CPicture::ImageForRatio(double dRatio)
{
    if (dRatio <= 1.0 || m_eKind != kFile)
        return m_image;
    if (!m_bDoubledTried) {
        m_bDoubledTried = true;
        const CMyString strPath = ResolvePicturePath(m_strFileName);
        const CMyString strDoubled = PicturePathForRatio(strPath, dRatio);
        if (!(strDoubled == strPath)) {
            // Decoded into a box twice as large (16 x 16 gives 32 x 32) and marked as ratio 2, so
            // it draws at the picture's logical size.
            m_doubled = DecodeFile(strDoubled, QSize(m_nBoxWidth, m_nBoxHeight) * 2);
            m_doubled.setDevicePixelRatio(2.0);
        }
    }
    return m_doubled.isNull() ? m_image : m_doubled;
}

bool CPicture::GetSize(int& nWidth, int& nHeight)
{
    nWidth = 0;
    nHeight = 0;
    if (!EnsureDecoded())
        return false;
    nWidth = m_image.width();
    nHeight = m_image.height();
    return true;
}

bool CPicture::Render(QPainter& painter, const QRect& rect, bool bStretch)
{
    if (!EnsureDecoded())
        return false;
    const QRect target =
        bStretch ? rect : PlaceFitted(rect, QSize(m_nBoxWidth, m_nBoxHeight), m_image.size());
    // A zero-sized target counts as drawn.
    if (target.isEmpty())
        return true;
    const double dRatio = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const QImage& image = ImageForRatio(dRatio);
    painter.save();
    painter.setOpacity(painter.opacity() * m_dOpacity);
    // Smoothing is turned on only when pixels are scaled: a 16 x 16 target at ratio 2, drawn from
    // a 32 x 32 copy, needs none.
    if (QSizeF(target.size()) * dRatio != QSizeF(image.size()))
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    painter.restore();
    return true;
}
