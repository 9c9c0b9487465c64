#include "catalogue/ImageList.h"

#include "platform/picture/PictureGate.h"
#include "util/FileHandler.h"

int CImageList::AddFile(const CMyString& strFile)
{
    if (strFile.IsEmpty()) {
        return -1;
    }
    // The file comes from the home server: decoded through the gate, straight
    // at the list's size (stretched, as the list has always kept its images).
    return Add(CPictureGate::Decode(CFileHandler::ToSystemPath(strFile),
                                    [](QSize) { return QSize(kImageSize, kImageSize); }));
}

int CImageList::Add(const QImage& image)
{
    if (image.isNull()) {
        return -1;
    }
    m_images.push_back(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                           .scaled(kImageSize, kImageSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return static_cast<int>(m_images.size()) - 1;
}

QImage CImageList::GetImage(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetCount()) {
        return {};
    }
    return m_images[static_cast<size_t>(nIndex)];
}
