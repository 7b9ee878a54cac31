/*
 * Reads G-code text line by line and turns each G0/G1 into a move. Position and extruder are
 * tracked under absolute or relative modes and G92/G28 resets. Each move is sorted into
 * extrusions, travels, retractions or Z-only moves, tagged with the layer and type from the latest
 * ";LAYER:" and ";TYPE:" comments. M106/M107 record fan speeds per layer. The GcodeAnalysis
 * methods then answer questions from the recorded extrusions: filament per layer or type, layer
 * heights and thickness, mean cross-section, and moves of one type.
 */
#include "tests/tools/GcodeAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <numbers>
#include <sstream>

// Measures only in the XY plane; Z changes add nothing.
double GcodeMove::length() const { return std::hypot(x1 - x0, y1 - y0); }

void MoveBox::add(double x, double y, double z) {
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
    minZ = std::min(minZ, z), maxZ = std::max(maxZ, z);
}

// Adds both endpoints of each move; an empty list returns the box as default-constructed.
MoveBox boxOf(const std::vector<GcodeMove>& moves) {
    MoveBox box;
    for (const auto& m : moves) {
        box.add(m.x0, m.y0, m.z0);
        box.add(m.x1, m.y1, m.z1);
    }
    return box;
}

namespace {

struct Words {
    std::string command;
    std::map<char, double> values;
    bool finite = true;
};

// The first word is the command and every further word is a letter and a number. "G1 x10 E2.5"
// gives command G1 with X=10 and E=2.5; the letter is upper-cased, the command is not.
Words wordsOf(const std::string& code) {
    Words w;
    std::istringstream in(code);
    in >> w.command;
    for (std::string word; in >> word;) {
        if (word.size() < 2) {
            if (word.size() == 1) w.values[word[0]] = 0;  // "G92 E" style: the axis alone
            continue;
        }
        const char* begin = word.c_str() + 1;
        char* end = nullptr;
        const double v = std::strtod(begin, &end);
        // A word such as "Xabc" stores 0 but marks the line as not finite.
        if (end == begin || !std::isfinite(v)) w.finite = false;
        w.values[static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])))] = v;
    }
    return w;
}

}  // namespace

GcodeAnalysis analyseGcode(const std::string& text) {
    GcodeAnalysis a;
    double x = 0, y = 0, z = 0, e = 0, feed = 0;
    bool relative = false, relativeE = false;
    // -1000 marks moves before any layer comment; layerHeights skips them.
    int layer = -1000;
    std::string type;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Drops the '\r' of CRLF line ends, so Windows files parse the same.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string code = line, comment;
        if (auto semi = line.find(';'); semi != std::string::npos) {
            code = line.substr(0, semi);
            comment = line.substr(semi + 1);
        }
        // rfind at position 0 tests for a prefix. The tag must follow ';' directly: ";LAYER:3"
        // sets layer 3, and a non-numeric value gives 0.
        if (comment.rfind("LAYER:", 0) == 0) layer = std::atoi(comment.c_str() + 6);
        if (comment.rfind("TYPE:", 0) == 0) type = comment.substr(5);
        Words w = wordsOf(code);
        if (w.command.empty()) continue;
        // The line is still processed with the values that did parse.
        if (!w.finite) a.badNumbers.push_back(line);
        auto has = [&](char c) { return w.values.count(c) != 0; };
        if (w.command == "G90") relative = false;
        else if (w.command == "G91") relative = true;
        else if (w.command == "M82") relativeE = false;
        else if (w.command == "M83") relativeE = true;
        else if (w.command == "G92") {
            // A bare G92 zeroes all four axes; otherwise only the named axes take the given
            // values.
            const bool all = w.values.empty();
            if (all || has('X')) x = all ? 0 : w.values['X'];
            if (all || has('Y')) y = all ? 0 : w.values['Y'];
            if (all || has('Z')) z = all ? 0 : w.values['Z'];
            if (all || has('E')) e = all ? 0 : w.values['E'];
        } else if (w.command == "G28") {
            // G28 without X, Y or Z homes all three; E is untouched.
            const bool all = !has('X') && !has('Y') && !has('Z');
            if (all || has('X')) x = 0;
            if (all || has('Y')) y = 0;
            if (all || has('Z')) z = 0;
        } else if (w.command == "M106") {
            // M106 without S records full speed, 255.
            a.fans.push_back({layer, has('S') ? static_cast<int>(w.values['S']) : 255});
        } else if (w.command == "M107") {
            a.fans.push_back({layer, 0});
        } else if (w.command == "G0" || w.command == "G1") {
            // The feed rate persists for later moves that omit F.
            if (has('F')) feed = w.values['F'];
            GcodeMove m;
            m.layer = layer;
            m.type = type;
            m.x0 = x, m.y0 = y, m.z0 = z;
            auto axis = [&](char c, double current) {
                if (!has(c)) return current;
                return relative ? current + w.values[c] : w.values[c];
            };
            x = axis('X', x), y = axis('Y', y), z = axis('Z', z);
            double de = 0;
            if (has('E')) {
                // E is relative under either G91 or M83: with e=5 and M83, "G1 E2" gives target 7
                // and de=2.
                const double target = relative || relativeE ? e + w.values['E'] : w.values['E'];
                de = target - e;
                e = target;
            }
            m.x1 = x, m.y1 = y, m.z1 = z;
            m.feed = feed;
            // Moves use a tolerance of 1e-9. A move with positive extrusion counts as an
            // extrusion; any other move, including one that retracts, is a travel. A standstill
            // with negative E is a retraction of amount -de, and a pure Z change is a Z move;
            // anything else is dropped.
            const bool moves = m.length() > 1e-9;
            if (moves && de > 1e-9) {
                m.filament = de;
                a.extrusions.push_back(m);
            } else if (moves) {
                a.travels.push_back(m);
            } else if (de < -1e-9) {
                a.retractions.push_back({layer, -de, feed});
            } else if (std::abs(m.z1 - m.z0) > 1e-9) {
                a.zMoves.push_back(m);
            }
        }
    }
    return a;
}

double GcodeAnalysis::filamentLength(int fromLayer, const std::string& type) const {
    double sum = 0;
    for (const auto& m : extrusions)
        if (m.layer >= fromLayer && (type.empty() || m.type == type)) sum += m.filament;
    return sum;
}

std::vector<std::pair<int, double>> GcodeAnalysis::layerHeights() const {
    std::map<int, double> z;
    for (const auto& m : extrusions)
        if (m.layer > -1000 && !z.count(m.layer)) z[m.layer] = m.z1;
    return {z.begin(), z.end()};
}

double GcodeAnalysis::layerThickness(int layer) const {
    // With layer 0 at 0.2 and layer 1 at 0.4, thickness(1) is 0.4 − 0.2 = 0.2, and layer 0
    // measures from 0. A layer with no extrusion gives 0.
    double below = 0, at = -1;
    for (const auto& [n, z] : layerHeights()) {
        if (n < layer) below = z;
        if (n == layer) at = z;
    }
    return at < 0 ? 0 : at - below;
}

double GcodeAnalysis::meanCrossSection(double filamentDiameter, int fromLayer,
                                       const std::vector<std::string>& types) const {
    // Filament area: 1.75 mm gives about 2.405 mm². Extruded volume divided by XY path length is
    // the mean bead cross-section. An empty type list matches nothing and gives 0.
    const double area = std::numbers::pi * filamentDiameter * filamentDiameter / 4;
    double volume = 0, length = 0;
    for (const auto& m : extrusions) {
        if (m.layer < fromLayer || std::find(types.begin(), types.end(), m.type) == types.end()) continue;
        volume += m.filament * area;
        length += m.length();
    }
    return length > 0 ? volume / length : 0;
}

std::vector<GcodeMove> GcodeAnalysis::movesOf(const std::string& type, int fromLayer) const {
    std::vector<GcodeMove> out;
    for (const auto& m : extrusions)
        if (m.type == type && m.layer >= fromLayer) out.push_back(m);
    return out;
}

int GcodeAnalysis::layerCount() const {
    int n = 0;
    // Counts layers numbered 0 or above that have extrusions.
    for (const auto& [layer, z] : layerHeights()) n += layer >= 0;
    return n;
}
