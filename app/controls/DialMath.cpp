/*
 * Window-free arithmetic for the round dial. dialGeometry sizes the circle. dialAngleAt turns a
 * point into a clockwise angle from the top. dialPositionAt maps that angle onto the value range.
 * dialKeyStep computes a wrapped key step together with its request code.
 */
#include "app/controls/DialMath.h"

#include <algorithm>
#include <cmath>
#include <numbers>

DialGeometry dialGeometry(int width, int height, int knobInset) {
    DialGeometry dial;
    dial.diameter = std::max(0, std::min(width, height));
    dial.centreX = dial.diameter / 2;
    dial.centreY = dial.diameter / 2;
    // Leaves knobInset plus one pixel inside half the diameter. A 100x80 control gives diameter
    // 80, centre (40,40) and radius 32; tiny controls are clamped to 0.
    dial.radius = std::max(0, dial.diameter / 2 - knobInset - 1);
    return dial;
}

double dialAngleAt(const DialGeometry& dial, int x, int y, bool inverted, int zeroAngle) {
    int dx = x - dial.centreX;
    if (inverted) dx = -dx;
    const int dy = y - dial.centreY;
    double angle;
    if (dx == 0) {
        angle = dy < 0 ? 0.0 : 180.0;
    } else {
        // Screen y grows downward, so atan(-dy/dx) gives the mathematical angle, and 90 minus it
        // counts clockwise from the top. A point straight right of the centre gives 90.
        angle = 90.0 - std::atan(-static_cast<double>(dy) / dx) * 180.0 / std::numbers::pi;
        // atan covers only -90..90, so the left half-plane adds 180.
        if (dx < 0) angle += 180.0;
    }
    angle -= zeroAngle;
    while (angle < 0) angle += 360.0;
    while (angle >= 360.0) angle -= 360.0;
    return angle;
}

int dialPositionAt(const DialGeometry& dial, int x, int y, int minimum, int maximum, bool inverted,
                   int zeroAngle) {
    const double angle = dialAngleAt(dial, x, y, inverted, zeroAngle);
    // Spreads [0,360) over maximum+1-minimum slots and truncates. On 0..359 an angle of 359.9
    // gives 359.
    return minimum + static_cast<int>(angle * (maximum + 1 - minimum) / 360.0);
}

std::optional<DialStep> dialKeyStep(DialKey key, int position, int minimum, int maximum, int lineSize,
                                    int pageSize) {
    int step;
    DialRequest request;
    switch (key) {
    case DialKey::PageUp: step = -pageSize; request = DIAL_PAGE_UP; break;
    case DialKey::PageDown: step = pageSize; request = DIAL_PAGE_DOWN; break;
    case DialKey::Left: step = -lineSize; request = DIAL_LINE_UP; break;
    case DialKey::Right: step = lineSize; request = DIAL_LINE_DOWN; break;
    default: return std::nullopt;
    }
    // The loops let steps larger than the range still land inside it. A width of zero or less
    // leaves next unwrapped.
    const int width = maximum + 1 - minimum;
    int next = position + step;
    if (width > 0) {
        while (next < minimum) next += width;
        while (next >= maximum + 1) next -= width;
    }
    return DialStep{next, request};
}
