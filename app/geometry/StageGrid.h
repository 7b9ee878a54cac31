// The lines of the grid drawn on the stage: every 10 mm, or an inch grid
// (a border square plus lines 25.4 mm apart) when the profile asks for inches.
#pragma once

#include <vector>

struct GridLine {
    float x1, y1, x2, y2;
};

// halfWidth is half the stage width (the grid spans -halfWidth..halfWidth).
std::vector<GridLine> stageGridLines(bool inchGrid, float halfWidth);
