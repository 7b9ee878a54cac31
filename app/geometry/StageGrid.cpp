#include "app/geometry/StageGrid.h"

std::vector<GridLine> stageGridLines(bool inchGrid, float halfWidth) {
    std::vector<GridLine> lines;
    const float h = halfWidth;
    if (!inchGrid) {
        // Integer steps so that rounding never drops the last line.
        const int steps = static_cast<int>(2 * h / 10.0f + 0.5f);
        for (int i = 0; i <= steps; ++i) {
            const float t = -h + 10.0f * static_cast<float>(i);
            lines.push_back({t, -h, t, h});
            lines.push_back({-h, t, h, t});
        }
        return lines;
    }
    lines.push_back({-h, -h, h, -h});
    lines.push_back({h, -h, h, h});
    lines.push_back({h, h, -h, h});
    lines.push_back({-h, h, -h, -h});
    // Offset by 6 mm so the inch lines sit evenly inside the square.
    for (int i = 0;; ++i) {
        const float t = -h + 25.4f * static_cast<float>(i);
        if (t > h) break;
        const float u = t + 6.0f;
        lines.push_back({u, -h, u, h});
        lines.push_back({-h, u, h, u});
    }
    return lines;
}
