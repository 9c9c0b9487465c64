// A picture from a file (GIF, ICO or any format Qt reads; the first frame of an
// animation), decoded on first use and drawn scaled into a rectangle. Pictures
// keep their transparency. Files are decoded through the picture gate
// (PictureGate.h), so an oversized or broken file is an empty picture. An
// unstretched picture is fitted into the box given at construction and centred
// in it (PictureFit.h); a picture with a box is decoded at that fitted size, a
// picture without one at its own. A picture can also wrap an image already in
// memory. Copying copies the path and shares the decoded image (Qt's implicit
// sharing), so it is cheap. Drawn on a device whose pixel ratio is above 1 (a
// screen scaled above 100 %), a file picture is drawn from its copy at twice
// its size when there is one (PicturePath.h); sizes stay those of the picture.
#pragma once

#include "util/ArrayString.h"
#include "util/MyString.h"

#include <QImage>

class QPainter;
class QRect;

class CPicture : public CSeed
{
public:
    enum SourceKind
    {
        kFile = 0,
        kImage = 3,
    };

    explicit CPicture(int nBoxWidth = 0, int nBoxHeight = 0);
    ~CPicture() override = default;

    // Remembers the path and forgets any decoded picture; nothing is read yet.
    // A file that fails to decode is not tried again until the next Load.
    // A relative path that does not exist as it stands is tried below g_strPath.
    void Load(const CMyString& strPath);
    // Uses an image already in memory; a null image gives an empty picture.
    void LoadImage(const QImage& image);
    // A path or an image is set; it may still fail to decode.
    bool IsValid() const;
    // The size in pixels as decoded (fitted into the box, when there is one),
    // decoding the file if needed. False and 0 x 0 when nothing decodes.
    bool GetSize(int& nWidth, int& nHeight);
    // Draws the picture into rect: stretched to the rectangle, or at its fitted
    // size, centred in the box, from rect's top-left. False when nothing decodes.
    // The painter's device pixel ratio picks the file drawn from.
    bool Render(QPainter& painter, const QRect& rect, bool bStretch);
    // Multiplies the picture's alpha when drawn; 1.0 by default.
    void SetOpacity(double dOpacity) { m_dOpacity = dOpacity; }

    const CMyString& GetFileName() const { return m_strFileName; }

private:
    bool EnsureDecoded();
    // The image to draw on a device of the ratio: the doubled copy, decoded on
    // first need, or the picture itself.
    const QImage& ImageForRatio(double dRatio);

    SourceKind m_eKind = kFile;
    int m_nBoxWidth;
    int m_nBoxHeight;
    CMyString m_strFileName;
    QImage m_image; // null until decoded
    bool m_bFailed = false;
    QImage m_doubled; // the doubled copy; null until decoded, or when there is none
    bool m_bDoubledTried = false;
    double m_dOpacity = 1.0;
};
