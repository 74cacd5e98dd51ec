// The one place where the program's colours become Qt's.
#pragma once

#include "platform/Canvas.h"

#include <QColor>

inline QColor ToQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
// The same as ToQColor(c).rgb(), without a QColor on the way: opaque, red in the third byte.
inline QRgb ToQRgb(TColor c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

inline TColor FromQColor(const QColor& c) {
    return static_cast<TColor>(c.red()) | (static_cast<TColor>(c.green()) << 8) |
           (static_cast<TColor>(c.blue()) << 16);
}

// Colours the platform names rather than gives.
inline constexpr TColor clBtnFace = 0xF0F0F0;
inline constexpr TColor clScrollBar = 0xC8C8C8;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
