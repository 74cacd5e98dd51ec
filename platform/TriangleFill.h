// A filled triangle with a one-pixel outline, written straight into a 32-bit image: the
// compass's drawing without the painter's cost per call.
#pragma once

#include "platform/Canvas.h"

#include <QImage>
#include <QRect>

// Fills the triangle with brush and outlines it with pen as the painter's raster engine
// does without antialiasing (a pixel is filled when its centre lies inside; the outline
// is the painter's one-pixel cosmetic line), so the pixels are the painter's. Corners
// are in pixels of the image shifted by origin; nothing outside clip is touched. The
// image must be RGB32 or ARGB32 and unshared while it is written.
void FillTriangle(QImage& image, const QRect& clip, QPoint origin, const TPoint (&corners)[3], QRgb pen,
                  QRgb brush);
