// Picture files for the tests of decoding, and the log lines decoding leaves:
// a PNG whose header claims any size (hardly a pixel follows), a PNG of a few
// kilobytes that really decodes to a huge picture, a plain PNG of one colour,
// and a collector of the kestova.picture lines (from any thread).
#pragma once

#include <QBuffer>
#include <QImage>
#include <QLoggingCategory>
#include <QString>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

inline uint32_t PngCrc(const std::string& strBytes)
{
    uint32_t uCrc = 0xFFFFFFFFu;
    for (const char c : strBytes) {
        uCrc ^= static_cast<uint8_t>(c);
        for (int i = 0; i < 8; ++i) {
            uCrc = (uCrc >> 1) ^ (0xEDB88320u & (0u - (uCrc & 1u)));
        }
    }
    return ~uCrc;
}

inline std::string PngWord(uint32_t uValue)
{
    return {static_cast<char>(uValue >> 24), static_cast<char>(uValue >> 16), static_cast<char>(uValue >> 8),
            static_cast<char>(uValue)};
}

inline std::string PngChunk(const std::string& strType, const std::string& strData)
{
    return PngWord(static_cast<uint32_t>(strData.size())) + strType + strData +
           PngWord(PngCrc(strType + strData));
}

// A PNG whose header claims a width x height RGBA picture, followed by a
// scrap of pixel data (one byte) and the end: any reader learns the size from
// the header, none finds the pixels.
inline std::string PngClaimingSize(uint32_t uWidth, uint32_t uHeight)
{
    const std::string strHeader = PngWord(uWidth) + PngWord(uHeight) + std::string("\x08\x06\x00\x00\x00", 5);
    const std::string strScrap("\x78\x9C\x63\x00\x00\x00\x01\x00\x01", 9); // one zero byte, deflated
    return std::string("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", strHeader) + PngChunk("IDAT", strScrap) +
           PngChunk("IEND", "");
}

inline std::string PngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A one-bit PNG of one colour: a few kilobytes even at 5600 x 5600, and a
// picture of the full size (125 MB in 32-bit pixels) to whoever decodes it.
inline std::string MonoPng(int nWidth, int nHeight, QRgb colour)
{
    QImage image(nWidth, nHeight, QImage::Format_Mono);
    image.setColorTable({colour, colour});
    image.fill(0);
    return PngOf(image);
}

inline std::string SolidPng(int nWidth, int nHeight, QRgb colour)
{
    QImage image(nWidth, nHeight, QImage::Format_ARGB32);
    image.fill(colour);
    return PngOf(image);
}

// Collects the kestova.picture lines while it lives; one at a time.
class CPictureLog
{
public:
    CPictureLog()
    {
        Clear();
        s_previous = qInstallMessageHandler(Collect);
    }
    ~CPictureLog() { qInstallMessageHandler(s_previous); }
    CPictureLog(const CPictureLog&) = delete;
    CPictureLog& operator=(const CPictureLog&) = delete;

    // The lines so far that contain the text.
    static std::vector<std::string> Lines(const std::string& strContaining = "")
    {
        const std::lock_guard<std::mutex> guard(Mutex());
        std::vector<std::string> lines;
        for (const std::string& strLine : Store()) {
            if (strLine.find(strContaining) != std::string::npos) {
                lines.push_back(strLine);
            }
        }
        return lines;
    }
    static void Clear()
    {
        const std::lock_guard<std::mutex> guard(Mutex());
        Store().clear();
    }

private:
    static void Collect(QtMsgType type, const QMessageLogContext& context, const QString& strMessage)
    {
        if (context.category != nullptr && std::string(context.category) == "kestova.picture") {
            const std::lock_guard<std::mutex> guard(Mutex());
            Store().push_back(strMessage.toStdString());
            return;
        }
        if (s_previous != nullptr) {
            s_previous(type, context, strMessage);
        }
    }
    static std::mutex& Mutex()
    {
        static std::mutex s_mutex;
        return s_mutex;
    }
    static std::vector<std::string>& Store()
    {
        static std::vector<std::string> s_lines;
        return s_lines;
    }

    static inline QtMessageHandler s_previous = nullptr;
};
