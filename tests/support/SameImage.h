// Two pictures alike pixel for pixel; otherwise how many pixels differ and the first of them.
#pragma once

#include <QImage>

#include <gtest/gtest.h>

// Scans every pixel and counts the mismatches. On failure it reports the count and the first
// mismatch in row-major order, with both pixel values in hex.
inline testing::AssertionResult SameImage(const QImage& actual, const QImage& expected) {
    // Images of different sizes fail at once, without a pixel scan.
    if (actual.size() != expected.size()) return testing::AssertionFailure() << "sizes differ";
    int differ = 0;
    QPoint first;
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y) && differ++ == 0) first = {x, y};
    if (differ == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << differ << " pixels differ, the first at (" << first.x() << ", "
                                       << first.y() << "): " << std::hex << actual.pixel(first) << " where "
                                       << expected.pixel(first) << " belongs";
}
