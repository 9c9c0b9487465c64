#include "platform/QtText.h"

#include <QStringDecoder>

QString ToQString(const CMyString& str)
{
    const QByteArrayView bytes(str.GetText(), static_cast<qsizetype>(str.GetLength()));
    // fromUtf8 drops a leading byte order mark; text that starts with U+FEFF
    // keeps it, so that what is stored reads back the same.
    if (bytes.startsWith("\xef\xbb\xbf"))
        return QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom)(bytes);
    return QString::fromUtf8(bytes);
}

CMyString FromQString(const QString& str)
{
    return FromQByteArray(str.toUtf8());
}

CMyString FromQByteArray(const QByteArray& bytes)
{
    return CMyString(bytes.constData(), static_cast<uint32_t>(bytes.size()));
}
