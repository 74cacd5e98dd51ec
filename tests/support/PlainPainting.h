// The compass drawn the plain way: its four triangles in drawing order with the pen and
// brush of each, for reference renderings and for the painter's own pixels.
#pragma once

#include "pieces/Rotators.h"
#include "platform/QtCanvas.h"

#include <QPainter>

// Calls draw(triangle, pen, brush) for each triangle of a shown compass, in drawing order.
template <class F>
void EachTriangle(const TCompas& c, F&& draw) {
    if (!c.Visible()) return;
    const TColor na = c.NorthColorA(), nb = c.NorthColorB(), sa = c.SouthColorA(), sb = c.SouthColorB();
    draw(c.NorthEastTriangle(), nb, na);
    draw(c.NorthWestTriangle(), na, nb);
    draw(c.SouthWestTriangle(), sa, sb);
    draw(c.SouthEastTriangle(), sb, sa);
}

// One triangle with the painter: a one-pixel outline over a solid fill.
inline void PaintTriangle(QPainter& p, const TTriangle& t, TColor pen, TColor brush) {
    p.setPen(QPen(ToQColor(pen), 1));
    p.setBrush(ToQColor(brush));
    const QPoint corners[3] = {{t[0].X, t[0].Y}, {t[1].X, t[1].Y}, {t[2].X, t[2].Y}};
    p.drawPolygon(corners, 3);
}

inline void PaintCompass(QPainter& p, const TCompas& c) {
    EachTriangle(c, [&](const TTriangle& t, TColor pen, TColor brush) { PaintTriangle(p, t, pen, brush); });
}
