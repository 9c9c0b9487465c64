// CPictureGate: the one door through which a picture file becomes an image.
// Picture files come from the network (station icons, the home server's
// default icons, the search engines' pictures) and a few kilobytes can claim
// gigabytes of pixels, so every file is distrusted alike: its size is read from
// its header first and a picture above the bounds is refused without being
// decoded; one that passes is decoded once, first frame only, straight at the
// size its caller draws it, under an allocation limit that also stops a header
// that lied. A refusal or an unreadable file gives a null image (the caller
// draws its default, as for a missing file) and one line under kestova.picture.
// Stateless; safe on any thread.
#pragma once

#include <QImage>
#include <QSize>
#include <filesystem>
#include <functional>

class CPictureGate
{
public:
    // The largest picture decoded at all: a side, and the pixels in all.
    static constexpr int kMaxSide = 4096;
    static constexpr qint64 kMaxPixels = 16'000'000;
    // What Qt's image readers may allocate for one image, in megabytes: a
    // picture at the bounds fits in 32-bit pixels, nothing much larger does.
    static constexpr int kAllocationLimitMB = 64;

    // Given a picture's own size, the size to decode it at (its own size, or
    // an invalid size, for as it is).
    using SizeRule = std::function<QSize(QSize)>;

    // The file's first frame at the size the rule gives, premultiplied for
    // drawing. The content decides the format, whatever the name says. Null,
    // silently, when there is no such file; null with one log line when the
    // file is refused or does not decode.
    static QImage Decode(const std::filesystem::path& path, const SizeRule& sizeRule = {});
    // A picture of this size may be decoded: not empty and within the bounds.
    static bool IsWithinBounds(QSize size);
};
