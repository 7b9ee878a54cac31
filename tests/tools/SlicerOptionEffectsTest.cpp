// One row per option of the application's slicer command line: the row
// changes that option alone (on top of the command line the application
// builds from the default profile) and checks the physical change in the
// G-code that the real engine produces through the bridge.
#include "app/geometry/SlicerMeshExport.h"
#include "app/prepare/CommandLineSplit.h"
#include "tests/tools/GcodeAnalysis.h"
#include "tests/tools/SlicingFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <numbers>
#include <optional>
#include <set>

namespace {

enum class Model { Cube, WideBox, Tiny, Oblong, Mushroom, SteppedMushroom };

// Builds each shape from boxes in scene millimetres. The Mushroom's slab spans -12..12 over a
// -3..3 pillar, so it overhangs by 9 on every side. The SteppedMushroom adds a 30 mm plate under
// the pillar, so support below the slab lands on the plate rather than on the stage.
Mesh meshOf(Model model) {
    Mesh mesh;
    switch (model) {
    case Model::Cube: addBox(mesh, -10, -10, 0, 10, 10, 6); break;
    case Model::WideBox: addBox(mesh, -20, -20, 0, 20, 20, 4); break;
    case Model::Tiny: addBox(mesh, -3, -3, 0, 3, 3, 4); break;
    case Model::Oblong: addBox(mesh, -15, -5, 0, 15, 5, 3); break;
    case Model::Mushroom:  // a slab on a thin pillar
        addBox(mesh, -3, -3, 0, 3, 3, 10);
        addBox(mesh, -12, -12, 10, 12, 12, 13);
        break;
    case Model::SteppedMushroom:  // the same over a base plate: support can only rest on the model
        addBox(mesh, -15, -15, 0, 15, 15, 2);
        addBox(mesh, -3, -3, 2, 3, 3, 10);
        addBox(mesh, -12, -12, 10, 12, 12, 13);
        break;
    }
    return mesh;
}

using Metric = std::function<double(const GcodeAnalysis&)>;

// How a row's metric must change from the baseline to the changed run.
struct Check {
    // AfterNear compares the changed run alone to target within tolerance. RatioNear and
    // RatioAbove divide the changed value by the baseline. RisesBy and FallsBy need a difference
    // of at least target, and tolerance is ignored. Unchanged needs exact equality and the same
    // number of extrusions.
    enum Kind { AfterNear, RatioNear, RatioAbove, RisesBy, FallsBy, Unchanged } kind;
    double target = 0, tolerance = 0;
};

// One table row: the option and value set only in the changed run, the shape, the metric read from
// both runs and the check between them.
struct OptionRow {
    const char* option;  // "-m" for the matrix
    const char* value;
    Model model;
    // Applied to both runs before the row's own option, and part of the baseline cache key. A null
    // value makes setOption drop that option from the command line.
    std::vector<std::pair<const char*, const char*>> context;  // set in both runs; nullptr value removes
    const char* measure;  // what the metric is, for the report
    Metric metric;
    Check check;
};

// Filament diameter the cross-section helpers use to turn filament length into volume. The
// filamentDiameter row's expected ratio, (1.75/2.85)² ≈ 0.377, rests on the same value.
constexpr double kFilament = 1.75;

// Sums move length per feed rounded to whole mm/min and returns the feed that covers the most
// length, in mm/s. For example, 900 mm at 2400 and 100 mm at 1800 gives 40. On a tie the lower
// feed wins, because only a strictly longer total replaces it. With no moves the result is 0.
double dominantFeed(const std::vector<GcodeMove>& moves) {
    std::map<long, double> lengthAtFeed;
    for (const auto& m : moves) lengthAtFeed[std::lround(m.feed)] += m.length();
    double best = 0, feed = 0;
    for (const auto& [f, length] : lengthAtFeed)
        if (length > best) best = length, feed = static_cast<double>(f);
    return feed / 60;  // mm/s
}

// Keeps moves whose layer lies in from..to, both ends included. The default upper bound of 1 << 30
// means no upper limit; negative (raft) layers are kept only when from is at or below them.
std::vector<GcodeMove> onLayers(const std::vector<GcodeMove>& moves, int from, int to = 1 << 30) {
    std::vector<GcodeMove> out;
    for (const auto& m : moves)
        if (m.layer >= from && m.layer <= to) out.push_back(m);
    return out;
}

// Each helper returns a metric that captures its arguments by value. The type pointers come from
// string literals in the table, which outlive every call.
Metric speedOf(const char* type, int from, int to = 1 << 30) {
    return [=](const GcodeAnalysis& g) { return dominantFeed(onLayers(g.movesOf(type), from, to)); };
}
Metric filamentOf(const char* type = "", int from = -1000) {
    return [=](const GcodeAnalysis& g) { return g.filamentLength(from, type); };
}
// Filters the extrusions to the layer range first and copies them into an otherwise empty
// analysis. meanCrossSection's own lower bound of -1000 then takes every remaining move.
Metric crossSectionOf(std::vector<std::string> types, int from, int to = 1 << 30) {
    return [=](const GcodeAnalysis& g) {
        GcodeAnalysis part;
        part.extrusions = onLayers(g.extrusions, from, to);
        return part.meanCrossSection(kFilament, -1000, types);
    };
}
// Returns -1 when the layer has no recorded height, which makes an AfterNear check fail rather
// than match by accident.
double layerZ(const GcodeAnalysis& g, int layer) {
    for (const auto& [n, z] : g.layerHeights())
        if (n == layer) return z;
    return -1;
}
// First layer number in layerHeights, or 0 when the print has no layers; the raft rows measure the
// raft's base and interface from this.
int lowestLayer(const GcodeAnalysis& g) {
    const auto layers = g.layerHeights();
    return layers.empty() ? 0 : layers.front().first;
}
// Lowest layer (or highest, when last is set) holding any FILL extrusion. Negative layers are
// ignored, and -1 means none was found. The downSkinCount row expects 8 because eight solid bottom
// layers 0..7 come before the first infill.
int layerWithFill(const GcodeAnalysis& g, bool last) {
    int found = -1;
    for (const auto& m : g.extrusions)
        if (m.type == "FILL" && m.layer >= 0 && (found < 0 || (last ? m.layer > found : m.layer < found)))
            found = m.layer;
    return found;
}
double layerFilament(const GcodeAnalysis& g, int layer) {
    double sum = 0;
    for (const auto& m : g.extrusions)
        if (m.layer == layer) sum += m.filament;
    return sum;
}
// Filament volume per millimetre of move over one whole layer (mm²).
double layerCrossSection(const GcodeAnalysis& g, int layer) {
    double length = 0;
    for (const auto& m : g.extrusions)
        if (m.layer == layer) length += m.length();
    return length > 0 ? layerFilament(g, layer) * std::numbers::pi * kFilament * kFilament / 4 / length : 0;
}
// Counts only retractions with a non-negative layer number.
double retractionCount(const GcodeAnalysis& g) {
    return static_cast<double>(std::count_if(g.retractions.begin(), g.retractions.end(),
                                             [](const auto& r) { return r.layer >= 0; }));
}
// Fan speed in effect while the given layer prints (the last command at or before it).
double fanAt(const GcodeAnalysis& g, int layer) {
    double speed = 0;
    for (const auto& f : g.fans)
        if (f.layer >= 0 && f.layer <= layer) speed = f.speed;
    return speed;
}
// Gap between the part's outline and the skirt: between the two lines'
// centres, less half a line width on each side.
double skirtGap(const GcodeAnalysis& g) {
    const MoveBox skirt = boxOf(g.movesOf("SKIRT")), wall = boxOf(g.movesOf("WALL-OUTER"));
    return skirt.empty() ? -1 : skirt.maxX - wall.maxX - 0.5;
}
double lengthOf(const std::vector<GcodeMove>& moves) {
    double sum = 0;
    for (const auto& m : moves) sum += m.length();
    return sum;
}
// Closest approach of the support's lines to the pillar of the mushrooms (scene -3..3 = stage 67..73).
double supportToPillar(const GcodeAnalysis& g) {
    double best = 1e9;
    for (const auto& m : g.movesOf("SUPPORT"))
        for (auto [x, y] : {std::pair{m.x0, m.y0}, std::pair{m.x1, m.y1}}) {
            const double dx = std::max(0.0, std::abs(x - 70) - 3), dy = std::max(0.0, std::abs(y - 70) - 3);
            best = std::min(best, std::hypot(dx, dy));
        }
    return best;
}
// Counts extrusions that end higher than they start; in spiralize mode the outer wall rises
// continuously, so these appear only then.
double spiralClimbs(const GcodeAnalysis& g) {
    return static_cast<double>(std::count_if(g.extrusions.begin(), g.extrusions.end(),
                                             [](const auto& m) { return m.z1 - m.z0 > 1e-6; }));
}
// Counts upward Z moves of more than 1 mm on printing layers, which is larger than any layer step.
double headLifts(const GcodeAnalysis& g) {
    return static_cast<double>(std::count_if(g.zMoves.begin(), g.zMoves.end(), [](const auto& m) {
        return m.layer >= 0 && m.z1 - m.z0 > 1;
    }));
}

// Context shared by the raft rows; lengths are in thousandths of a millimetre, so 300 is 0.3 mm.
// The null skirtMinLength drops that option, and the skirt is set to 5 lines at distance 0.
const std::vector<std::pair<const char*, const char*>> kRaft = {
    {"raftMargin", "500"},          {"raftLineSpacing", "1000"},       {"raftBaseThickness", "300"},
    {"raftBaseLinewidth", "700"},   {"raftInterfaceThickness", "200"}, {"raftInterfaceLinewidth", "200"},
    {"skirtLineCount", "5"},        {"skirtDistance", "0"},            {"skirtMinLength", nullptr}};
// A 60° support angle turns support on; the supportAngle row itself changes the same option from
// the default, so it expects support to appear.
const std::vector<std::pair<const char*, const char*>> kSupport = {{"supportAngle", "60"}};

// Appends b after a. setOption applies the pairs in order, so an entry in b overrides one for the
// same name in a.
std::vector<std::pair<const char*, const char*>> with(std::vector<std::pair<const char*, const char*>> a,
                                                      std::vector<std::pair<const char*, const char*>> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const char* kQuarterTurn = "0.0-1.00.01.00.00.00.00.01.0";

// The table is built once and kept for both tests. Values use the engine's units: thousandths of a
// millimetre for lengths (layerThickness 100 gives 0.1 mm), mm/s for speeds and percent for rates.
// Rows with the same model and context share one baseline slice. The filamentFlow row's 80/106
// ratio means the default command line passes a flow of 106.
const std::vector<OptionRow>& rows() {
    using K = Check::Kind;
    // The application's defaults: layers 0.2 mm (first 0.3), lines 0.5 mm,
    // 40 mm/s, 1 mm retraction, fan full from the start, no support, no
    // adhesion, infill every 2.5 mm. A 1 s minimum layer time keeps the
    // engine from slowing small layers, except where a row is about it.
    static const std::vector<OptionRow> table = {
        {"layerThickness", "100", Model::Cube, {}, "thickness of layer 5 (mm)",
         [](const GcodeAnalysis& g) { return g.layerThickness(5); }, {K::AfterNear, 0.1, 0.002}},
        {"initialLayerThickness", "200", Model::Cube, {}, "height of the first layer (mm)",
         [](const GcodeAnalysis& g) { return layerZ(g, 0); }, {K::AfterNear, 0.2, 0.002}},
        {"filamentDiameter", "2850", Model::Cube, {}, "filament pushed (ratio)", filamentOf(),
         {K::RatioNear, (1.75 / 2.85) * (1.75 / 2.85), 0.02}},
        {"filamentFlow", "80", Model::Cube, {}, "filament pushed (ratio)", filamentOf(), {K::RatioNear, 80.0 / 106, 0.02}},
        {"extrusionWidth", "400", Model::Cube, {}, "wall line cross-section (ratio)",
         crossSectionOf({"WALL-OUTER", "WALL-INNER"}, 1), {K::RatioNear, 0.8, 0.04}},
        {"insetCount", "3", Model::Cube, {}, "inner wall filament (ratio)", filamentOf("WALL-INNER", 1),
         {K::RatioNear, 2.0, 0.25}},
        {"downSkinCount", "8", Model::Cube, {}, "first layer with infill",
         [](const GcodeAnalysis& g) { return layerWithFill(g, false); }, {K::AfterNear, 8, 0}},
        {"upSkinCount", "3", Model::Cube, {}, "solid layers above the last infill layer",
         [](const GcodeAnalysis& g) { return g.layerHeights().back().first - layerWithFill(g, true); },
         {K::AfterNear, 3, 0}},
        {"infillOverlap", "60", Model::Cube, {}, "infill reaches out (mm, right edge)",
         [](const GcodeAnalysis& g) { return boxOf(g.movesOf("FILL")).maxX; }, {K::RisesBy, 0.1, 0}},
        {"initialSpeedupLayers", "1", Model::Cube, {}, "outer wall speed on layer 1 (mm/s)",
         speedOf("WALL-OUTER", 1, 1), {K::AfterNear, 40, 0.5}},
        {"initialLayerSpeed", "25", Model::Cube, {}, "outer wall speed on layer 0 (mm/s)",
         speedOf("WALL-OUTER", 0, 0), {K::AfterNear, 25, 0.5}},
        {"printSpeed", "30", Model::Mushroom, kSupport, "support speed (mm/s)", speedOf("SUPPORT", 5),
         {K::AfterNear, 30, 0.5}},
        {"infillSpeed", "30", Model::Cube, {}, "infill speed (mm/s)", speedOf("FILL", 5), {K::AfterNear, 30, 0.5}},
        {"infillSpeed", "30", Model::Cube, {}, "skin speed (mm/s)", speedOf("SKIN", 5), {K::AfterNear, 30, 0.5}},
        {"inset0Speed", "30", Model::Cube, {}, "outer wall speed (mm/s)", speedOf("WALL-OUTER", 5),
         {K::AfterNear, 30, 0.5}},
        {"insetXSpeed", "30", Model::Cube, {}, "inner wall speed (mm/s)", speedOf("WALL-INNER", 5),
         {K::AfterNear, 30, 0.5}},
        {"moveSpeed", "100", Model::Cube, {}, "travel speed (mm/s)",
         [](const GcodeAnalysis& g) { return dominantFeed(onLayers(g.travels, 1)); }, {K::AfterNear, 100, 0.5}},
        {"fanSpeedMin", "50", Model::WideBox, {}, "fan on layer 10 (0..255)",
         [](const GcodeAnalysis& g) { return fanAt(g, 10); }, {K::AfterNear, 127.5, 1}},
        {"fanSpeedMax", "0", Model::Cube, {{"fanSpeedMin", "0"}}, "fan on layer 10 (0..255)",
         [](const GcodeAnalysis& g) { return fanAt(g, 10); }, {K::AfterNear, 0, 0}},
        {"coolHeadLift", "1", Model::Tiny, {{"minimalLayerTime", "30"}}, "head lifts above short layers",
         headLifts, {K::RisesBy, 5, 0}},
        {"support_fill_rate", "40", Model::Mushroom, with(kSupport, {{"supportLineDistance", nullptr}}),
         "support filament (ratio)", filamentOf("SUPPORT"), {K::RatioAbove, 1.3}},
        // Half the distance: twice the support lines, though not twice its outline.
        {"supportLineDistance", "1250", Model::Mushroom, kSupport, "support filament (ratio)", filamentOf("SUPPORT"),
         {K::RatioAbove, 1.3}},
        {"supportXYDistance", "2000", Model::Mushroom, kSupport, "support's distance from the pillar (mm)",
         supportToPillar, {K::RisesBy, 1.0, 0}},
        {"supportZDistance", "600", Model::Mushroom, kSupport, "highest support line (mm)",
         [](const GcodeAnalysis& g) { return boxOf(g.movesOf("SUPPORT")).maxZ; }, {K::FallsBy, 0.3, 0}},
        {"supportExtruder", "0", Model::Mushroom, kSupport, "filament pushed (one nozzle: no effect)", filamentOf(),
         {K::Unchanged}},
        {"retractionAmount", "2000", Model::Cube, {}, "retraction length (mm)",
         [](const GcodeAnalysis& g) { return g.retractions.back().amount; }, {K::AfterNear, 2, 0.001}},
        {"retractionSpeed", "25", Model::Cube, {}, "retraction speed (mm/s)",
         [](const GcodeAnalysis& g) { return g.retractions.back().feed / 60; }, {K::AfterNear, 25, 0.01}},
        {"retractionMinimalDistance", "20000", Model::Mushroom, {{"enableCombing", "0"}}, "retractions",
         retractionCount, {K::FallsBy, 1, 0}},
        {"retractionAmountExtruderSwitch", "5000", Model::Cube, {}, "filament pushed (one nozzle: no effect)",
         filamentOf(), {K::Unchanged}},
        {"minimalExtrusionBeforeRetraction", "50000", Model::Mushroom, {{"enableCombing", "0"}}, "retractions",
         retractionCount, {K::FallsBy, 1, 0}},
        {"enableCombing", "0", Model::Mushroom, {}, "retractions", retractionCount, {K::RisesBy, 1, 0}},
        {"multiVolumeOverlap", "500", Model::Cube, {}, "filament pushed (one mesh: no effect)", filamentOf(),
         {K::Unchanged}},
        {"objectSink", "2000", Model::Cube, {}, "top of the print (mm)",
         [](const GcodeAnalysis& g) { return g.layerHeights().back().second; }, {K::FallsBy, 1.8, 0}},
        {"minimalLayerTime", "30", Model::Tiny, {}, "outer wall speed (mm/s)", speedOf("WALL-OUTER", 5),
         {K::FallsBy, 10, 0}},
        {"minimalFeedrate", "20", Model::Tiny, {{"minimalLayerTime", "30"}}, "slowest printing move (mm/s)",
         [](const GcodeAnalysis& g) {
             // Slowest printing feed from layer 5 up, in mm/s; 1e9 if there is none.
             double slowest = 1e9;
             for (const auto& m : onLayers(g.extrusions, 5)) slowest = std::min(slowest, m.feed / 60);
             return slowest;
         },
         {K::AfterNear, 20, 0.5}},
        {"supportAngle", "60", Model::Mushroom, {}, "support filament (mm)", filamentOf("SUPPORT"), {K::RisesBy, 10, 0}},
        {"supportEverywhere", "1", Model::SteppedMushroom, kSupport, "support filament (mm)", filamentOf("SUPPORT"),
         {K::RisesBy, 10, 0}},
        {"fanFullOnLayerNr", "3", Model::Cube, {}, "fan on layer 0 (0..255)",
         [](const GcodeAnalysis& g) { return fanAt(g, 0); }, {K::AfterNear, 0, 0}},
        {"fanFullOnLayerNr", "3", Model::Cube, {}, "fan on layer 3 (0..255)",
         [](const GcodeAnalysis& g) { return fanAt(g, 3); }, {K::AfterNear, 255, 0}},
        {"skirtDistance", "3000", Model::Cube, {{"skirtLineCount", "1"}}, "skirt's gap to the part (mm)", skirtGap,
         {K::AfterNear, 3.0, 0.05}},
        {"skirtLineCount", "3", Model::Cube, {}, "skirt length (mm)",
         [](const GcodeAnalysis& g) { return lengthOf(g.movesOf("SKIRT")); }, {K::RisesBy, 3 * 80, 0}},
        {"skirtMinLength", "400000", Model::Tiny, {{"skirtLineCount", "1"}}, "skirt length (mm)",
         [](const GcodeAnalysis& g) { return lengthOf(g.movesOf("SKIRT")); }, {K::RisesBy, 100, 0}},
        {"raftMargin", "3000", Model::Cube, kRaft, "raft's right edge (mm)",
         [](const GcodeAnalysis& g) { return boxOf(onLayers(g.extrusions, -1000, -1)).maxX; },
         {K::RisesBy, 2.0, 0}},
        {"raftLineSpacing", "2000", Model::Cube, kRaft, "raft base filament (ratio)",
         [](const GcodeAnalysis& g) { return layerFilament(g, lowestLayer(g)); },
         {K::RatioNear, 0.5, 0.12}},
        {"raftBaseThickness", "500", Model::Cube, kRaft, "height of the raft's first layer (mm)",
         [](const GcodeAnalysis& g) { return g.layerHeights().front().second; }, {K::AfterNear, 0.5, 0.002}},
        {"raftBaseLinewidth", "1000", Model::Cube, kRaft, "raft base line cross-section (ratio)",
         [](const GcodeAnalysis& g) { return layerCrossSection(g, lowestLayer(g)); },
         {K::RatioNear, 1000.0 / 700, 0.1}},
        {"raftInterfaceThickness", "300", Model::Cube, kRaft, "thickness of the raft's second layer (mm)",
         [](const GcodeAnalysis& g) { return g.layerThickness(lowestLayer(g) + 1); }, {K::AfterNear, 0.3, 0.002}},
        {"raftInterfaceLinewidth", "400", Model::Cube, kRaft, "raft interface line cross-section (ratio)",
         [](const GcodeAnalysis& g) { return layerCrossSection(g, lowestLayer(g) + 1); },
         {K::RatioNear, 2.0, 0.2}},
        {"sparseInfillLineDistance", "1250", Model::Cube, {}, "infill filament (ratio)", filamentOf("FILL"),
         {K::RatioNear, 2.0, 0.4}},
        {"spiralizeMode", "1", Model::Cube, {{"sparseInfillLineDistance", "-1"}}, "printing moves that climb",
         spiralClimbs, {K::RisesBy, 100, 0}},
        {"posx", "60000", Model::Cube, {}, "centre of the part in X (mm)",
         [](const GcodeAnalysis& g) {
             // Centre of the outer wall's bounding box. 60000 thousandths place it at 60 mm.
             const MoveBox b = boxOf(g.movesOf("WALL-OUTER"));
             return (b.minX + b.maxX) / 2;
         },
         {K::AfterNear, 60, 0.2}},
        {"posy", "80000", Model::Cube, {}, "centre of the part in Y (mm)",
         [](const GcodeAnalysis& g) {
             const MoveBox b = boxOf(g.movesOf("WALL-OUTER"));
             return (b.minY + b.maxY) / 2;
         },
         {K::AfterNear, 80, 0.2}},
        {"-m", kQuarterTurn, Model::Oblong, {}, "part's extent in Y (mm)",
         [](const GcodeAnalysis& g) {
             // The Oblong is 30 by 10 in scene units. After the matrix, its Y span of outer-wall
             // centres should be 29.5, its 30 mm length less one 0.5 mm line width.
             const MoveBox b = boxOf(g.movesOf("WALL-OUTER"));
             return b.maxY - b.minY;
         },
         {K::AfterNear, 29.5, 0.3}},
    };
    return table;
}

// The application's command line for the default profile, as arguments.
class OptionEffects : public SlicingFixture {
protected:
    // Drops the first element, the program path, because runBridgeProcess puts its own engine path
    // in front. Forces a 1 s minimum layer time so that small layers keep their set speeds.
    std::vector<std::string> baseArguments() {
        auto args = splitCommandLine(slicer.buildCommandLine(workFiles()));
        args.erase(args.begin());
        setOption(args, "minimalLayerTime", "1");
        return args;
    }
    // For "-m", replaces the argument after the existing "-m", which must be present. Otherwise
    // looks for a "-s" followed by "name=", so fanSpeedMin does not match fanSpeedMax.
    static void setOption(std::vector<std::string>& args, const std::string& name, const char* value) {
        if (name == "-m") {
            auto it = std::find(args.begin(), args.end(), "-m");
            *(it + 1) = value;
            return;
        }
        for (std::size_t i = 0; i + 1 < args.size(); ++i) {
            if (args[i] != "-s" || args[i + 1].rfind(name + "=", 0) != 0) continue;
            // A value replaces the pair's setting; a null value erases both "-s" and the setting.
            if (value) args[i + 1] = name + "=" + value;
            else args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
            return;
        }
        // A null value for an option that is not there leaves the arguments as they are.
        if (!value) return;
        auto out = std::find(args.begin(), args.end(), "-o");
        // New settings go just before "-o", or at the end when there is no "-o".
        args.insert(out, {"-s", name + "=" + value});
    }
    // Writes the shape's mesh to the mesh file that workFiles() names, the same file the arguments
    // name. It then runs the bridge with the definitions variable and parses the G-code it leaves.
    // Returns nullopt on any failure, which the test stops on.
    std::optional<GcodeAnalysis> run(Model model, const std::vector<std::string>& args) {
        SceneState scene;
        scene.models.push_back(modelOf(meshOf(model)));
        const WorkFiles files = workFiles();
        if (!writeSlicerMesh(scene, files.meshBin).ok) return std::nullopt;
        const ProcessResult r =
            runBridgeProcess(args, {"PEXA_CURA_DEFINITIONS=" + kDefinitions}, root / "bridge-stderr.txt");
        // On a nonzero exit the bridge's standard error is printed with the failure.
        EXPECT_EQ(r.exitCode, 0) << r.err;
        if (r.exitCode != 0) return std::nullopt;
        return analyseGcode(readAll(files.resultGcode));
    }
};

// For each row: apply the context, slice or reuse the baseline for that model and context, add the
// row's option, slice again and compare the metric between the two runs.
TEST_F(OptionEffects, EveryOptionChangesWhatThePrinterDoes) {
    const std::vector<std::string> base = baseArguments();
    std::map<std::string, GcodeAnalysis> baselines;  // by model and context
    for (const OptionRow& row : rows()) {
        SCOPED_TRACE(std::string(row.option) + "=" + row.value + ": " + row.measure);
        std::vector<std::string> args = base;
        // Example: the Mushroom (value 4) with kSupport gives the key "4;supportAngle=60", and a
        // null context value appears as "-".
        std::string key = std::to_string(static_cast<int>(row.model));
        for (const auto& [name, value] : row.context) {
            setOption(args, name, value);
            key += std::string(";") + name + "=" + (value ? value : "-");
        }
        // Each baseline is sliced once; later rows with the same key compare against the stored
        // analysis.
        if (!baselines.count(key)) {
            auto g = run(row.model, args);
            ASSERT_TRUE(g);
            baselines[key] = *g;
        }
        const GcodeAnalysis& before = baselines[key];
        // Set after the context, so the row's option wins over a context entry with the same name.
        setOption(args, row.option, row.value);
        const auto after = run(row.model, args);
        ASSERT_TRUE(after);
        const double b = row.metric(before), a = row.metric(*after);
        std::cout << "  " << row.option << " -> " << row.value << ": " << row.measure << " " << b << " -> " << a
                  << "\n";
        switch (row.check.kind) {
        case Check::AfterNear: EXPECT_NEAR(a, row.check.target, row.check.tolerance) << "before " << b; break;
        case Check::RatioNear:
            // ASSERT ends the whole test here, so later rows are not run when a baseline is zero.
            ASSERT_GT(b, 0);
            EXPECT_NEAR(a / b, row.check.target, row.check.tolerance) << b << " -> " << a;
            break;
        case Check::RatioAbove:
            ASSERT_GT(b, 0);
            EXPECT_GT(a / b, row.check.target) << b << " -> " << a;
            break;
        case Check::RisesBy: EXPECT_GE(a - b, row.check.target) << b << " -> " << a; break;
        case Check::FallsBy: EXPECT_GE(b - a, row.check.target) << b << " -> " << a; break;
        case Check::Unchanged:
            // Exact equality of doubles: any change in the G-code's numbers fails.
            EXPECT_EQ(a, b);
            EXPECT_EQ(after->extrusions.size(), before.extrusions.size());
            break;
        }
        // Whatever the option, the job stays on the stage and finite.
        EXPECT_TRUE(after->badNumbers.empty());
        // Every changed run's extrusions must lie within 0..140 mm in X and Y.
        const MoveBox all = boxOf(after->extrusions);
        EXPECT_TRUE(all.minX >= 0 && all.maxX <= 140 && all.minY >= 0 && all.maxY <= 140);
    }
}

// The options the application passes are exactly the ones the table covers.
TEST_F(OptionEffects, TheTableCoversEveryOptionTheApplicationPasses) {
    // Start and end codes count as covered without a row.
    std::set<std::string> covered;
    for (const OptionRow& row : rows()) covered.insert(row.option);
    for (const char* handledElsewhere : {"startCode", "endCode"}) covered.insert(handledElsewhere);
    // Each profile write stays in effect, so the second command line has both the raft and zero
    // fill density. Every command line is appended in full; only its "-s" pairs are read.
    std::vector<std::string> args = baseArguments();
    // The raft block and the spiral appear only with those profile choices.
    for (const char* profileChoice : {"platform_adhesion", "fill_density"}) {
        // platform_adhesion is set to 1 and fill_density to 0.
        ASSERT_TRUE(WriteProfileValue("Profile", profileChoice, profileChoice == std::string("fill_density") ? "0" : "1"));
        auto more = splitCommandLine(slicer.buildCommandLine(workFiles()));
        args.insert(args.end(), more.begin(), more.end());
    }
    // Takes each setting's name up to its "=", so every option the application passes with "-s"
    // needs a row.
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] != "-s") continue;
        const std::string name = args[i + 1].substr(0, args[i + 1].find('='));
        EXPECT_TRUE(covered.count(name)) << "no row for " << name;
    }
    // "-m" is never passed with "-s", so the matrix row is checked on its own.
    EXPECT_TRUE(covered.count("-m"));
}

}  // namespace
