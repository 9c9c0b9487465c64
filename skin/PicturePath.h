// Where a picture named by a relative path is found: below the program folder
// g_strPath first, then the path as it stands (against the current folder), so
// that a "res" folder wherever the program was started from cannot stand in for
// the program's own pictures. Both tries go through CFileHandler's mapping, so
// "res\Skin\Play.Gif" finds "res/skin/play.gif". A picture may have a copy
// drawn at twice its size beside it ("Play@2x.Gif"), for screens scaled above
// 100 %, where the picture stretched would be blurred.
#pragma once

#include "util/MyString.h"

// A system path from the root ("/...") unchanged; else g_strPath joined with
// the path when a file exists there; else the path unchanged (found against the
// current folder, or it loads nothing).
CMyString ResolvePicturePath(const CMyString& strPath);

// The name of the picture's copy at twice its size: "@2x" before the extension
// ("Skin\Play.Gif" gives "Skin\Play@2x.Gif"), or at the end when there is none.
CMyString DoubledPicturePath(const CMyString& strPath);

// The file to draw the picture from on a screen of the device pixel ratio: its
// doubled copy when the ratio is above 1 and that file exists, else the path
// unchanged. Scaled down, the doubled copy is still sharper at 1.25 or 1.5
// than the picture scaled up.
CMyString PicturePathForRatio(const CMyString& strPath, double dRatio);
