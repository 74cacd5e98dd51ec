// A filled triangle with a one-pixel outline, written straight into a 32-bit image: the
// compass's drawing without the painter's cost per call.
#pragma once

#include "platform/Canvas.h"

#include <QImage>
#include <QRect>

// Fills the triangle with brush and outlines it with pen as the painter's raster engine
// does without antialiasing (a pixel is filled when its centre lies inside; the outline
// is the painter's one-pixel cosmetic line), so the pixels are the painter's. Corners
// are in pixels of the image shifted by origin, any int values; nothing outside clip is
// touched. An RGB32 or ARGB32 image (premultiplied or not) is written directly, and must be
// unshared while it is, when both colours are opaque and the triangle is at most 32767
// pixels wide and tall. Anything else is drawn by the painter already active on the image,
// its state kept, or else by one of its own; an image no painter takes is left as it is.
void FillTriangle(QImage& image, const QRect& clip, QPoint origin, const TPoint (&corners)[3], QRgb pen,
                  QRgb brush);
