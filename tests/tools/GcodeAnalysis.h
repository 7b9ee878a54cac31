// Reads G-code the way the printer will run it: positions, extrusion,
// feed rates, retractions and fan commands, per layer and per feature
// (";LAYER:" and ";TYPE:" comments). Tests compare the result with physics
// and with the profile, not with the slicer's own idea of what it wrote.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct GcodeMove {
    int layer = -1000;    // -1000 before the first ";LAYER:" line
    std::string type;     // ";TYPE:" of the move, "" when none was given
    double x0 = 0, y0 = 0, z0 = 0;
    double x1 = 0, y1 = 0, z1 = 0;
    double filament = 0;  // mm of filament pushed during the move
    double feed = 0;      // mm/min
    double length() const;
};

struct GcodeRetraction {
    int layer = -1000;
    double amount = 0;  // mm of filament pulled back
    double feed = 0;    // mm/min
};

struct GcodeFan {
    int layer = -1000;
    int speed = 0;  // 0..255; M107 is 0
};

struct GcodeAnalysis {
    std::vector<GcodeMove> extrusions;  // moves in X/Y that push filament
    std::vector<GcodeMove> travels;     // moves in X/Y that push none
    std::vector<GcodeMove> zMoves;      // moves in Z alone (layer changes, head lifts)
    std::vector<GcodeRetraction> retractions;
    std::vector<GcodeFan> fans;
    std::vector<std::string> badNumbers;  // lines with a number that is not finite

    // Filament pushed by all extruding moves that match (mm).
    double filamentLength(int fromLayer = -1000, const std::string& type = "") const;
    // Z of each layer's extruding moves, by layer number, for layers that extrude.
    std::vector<std::pair<int, double>> layerHeights() const;
    // Thickness of a layer: its Z minus the Z of the layer below (or of the stage).
    double layerThickness(int layer) const;
    // Length-weighted mean cross-section the moves lay down (mm²): filament
    // volume per millimetre of move. `filamentDiameter` in mm.
    double meanCrossSection(double filamentDiameter, int fromLayer, const std::vector<std::string>& types) const;
    // Moves of one feature type (any layer at or above fromLayer).
    std::vector<GcodeMove> movesOf(const std::string& type, int fromLayer = -1000) const;
    int layerCount() const;
};

GcodeAnalysis analyseGcode(const std::string& text);

// Bounding box of a set of moves' end points.
struct MoveBox {
    double minX = 1e300, minY = 1e300, minZ = 1e300, maxX = -1e300, maxY = -1e300, maxZ = -1e300;
    bool empty() const { return minX > maxX; }
    void add(double x, double y, double z);
};
MoveBox boxOf(const std::vector<GcodeMove>& moves);
