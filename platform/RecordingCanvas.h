// A canvas that records its calls instead of drawing; tests read the record.
#pragma once

#include "platform/Canvas.h"

#include <string>
#include <vector>

struct TCanvasCall {
    enum Kind { PenWidth, PenColor, BrushColor, Polygon, Rectangle } kind;
    int value = 0;               // pen width, or the colour for the colour calls
    std::vector<TPoint> points;  // polygon corners, or {left, top}, {right, bottom}
};

// Corners as the record keeps them, to compare with what a polygon call received.
inline std::vector<TPoint> AsPolygon(std::span<const TPoint> corners) { return {corners.begin(), corners.end()}; }

class TRecordingCanvas : public TCanvas {
public:
    std::vector<TCanvasCall> calls;

    void SetPenWidth(int width) override { calls.push_back({TCanvasCall::PenWidth, width, {}}); }
    void SetPenColor(TColor color) override {
        calls.push_back({TCanvasCall::PenColor, static_cast<int>(color), {}});
    }
    void SetBrushColor(TColor color) override {
        calls.push_back({TCanvasCall::BrushColor, static_cast<int>(color), {}});
    }
    void Polygon(std::span<const TPoint> points) override {
        calls.push_back({TCanvasCall::Polygon, 0, {points.begin(), points.end()}});
    }
    void Rectangle(int left, int top, int right, int bottom) override {
        calls.push_back({TCanvasCall::Rectangle, 0, {{left, top}, {right, bottom}}});
    }

    std::vector<std::vector<TPoint>> Polygons() const {
        std::vector<std::vector<TPoint>> out;
        for (const auto& c : calls)
            if (c.kind == TCanvasCall::Polygon) out.push_back(c.points);
        return out;
    }
    std::vector<std::vector<TPoint>> Rectangles() const {
        std::vector<std::vector<TPoint>> out;
        for (const auto& c : calls)
            if (c.kind == TCanvasCall::Rectangle) out.push_back(c.points);
        return out;
    }
};
