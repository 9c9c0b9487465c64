#include "platform/picture/PictureGate.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcPicture, "kestova.picture", QtWarningMsg)

// The limit is Qt's, for the whole process; set before the first decode.
void EnsureAllocationLimit()
{
    static const bool s_bSet = [] {
        QImageReader::setAllocationLimit(CPictureGate::kAllocationLimitMB);
        return true;
    }();
    (void)s_bSet;
}

QImage Refuse(const QString& strPath, QSize size)
{
    qCWarning(lcPicture, "picture refused, %d x %d pixels is too large: %s", size.width(), size.height(),
              qUtf8Printable(strPath));
    return {};
}

// The size the rule asks for, or an invalid size when the picture stays as it is.
QSize ScaledSize(const CPictureGate::SizeRule& sizeRule, QSize own)
{
    if (!sizeRule) {
        return {};
    }
    const QSize target = sizeRule(own);
    return target.isValid() && !target.isEmpty() && target != own ? target : QSize();
}

} // namespace

bool CPictureGate::IsWithinBounds(QSize size)
{
    return size.width() > 0 && size.height() > 0 && size.width() <= kMaxSide && size.height() <= kMaxSide &&
           static_cast<qint64>(size.width()) * size.height() <= kMaxPixels;
}

QImage CPictureGate::Decode(const std::filesystem::path& path, const SizeRule& sizeRule)
{
    const QString strPath = QFile::decodeName(path.c_str());
    if (path.empty() || !QFileInfo(strPath).isFile()) {
        return {};
    }
    EnsureAllocationLimit();
    QImageReader reader(strPath);
    reader.setDecideFormatFromContent(true);
    // The header's word, where the format gives one; the decoded size is
    // checked again below for the formats that do not.
    const QSize own = reader.size();
    if (own.isValid() && !IsWithinBounds(own)) {
        return Refuse(strPath, own);
    }
    const QSize scaled = own.isValid() ? ScaledSize(sizeRule, own) : QSize();
    if (scaled.isValid()) {
        if (!IsWithinBounds(scaled)) {
            return Refuse(strPath, scaled);
        }
        reader.setScaledSize(scaled);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        qCWarning(lcPicture, "picture not decoded (%s): %s", qUtf8Printable(reader.errorString()),
                  qUtf8Printable(strPath));
        return {};
    }
    if (!IsWithinBounds(image.size())) {
        return Refuse(strPath, image.size());
    }
    if (!own.isValid()) {
        const QSize late = ScaledSize(sizeRule, image.size());
        if (late.isValid() && IsWithinBounds(late)) {
            image = image.scaled(late, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
