// Slices a plain box with the real engine for each material and for the
// test print's settings, then checks what the printer would do against
// physics and the profile: plastic laid down, line cross-section, layer
// heights, feed rates, retraction, fan and skirt.
#include "app/prepare/Profile.h"
#include "tests/tools/GcodeAnalysis.h"
#include "tests/tools/SlicingFixture.h"

#include <cmath>
#include <iostream>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Large enough that no layer is slowed down for the minimum layer time.
constexpr double kBoxWidth = 70, kBoxDepth = 70, kBoxHeight = 8;

struct Write {
    const char* section;
    const char* key;
    const char* value;
};

struct PhysicsCase {
    const char* name;
    std::vector<Write> writes;
};

// The profile as the job reads it, in the units the printer uses.
struct Expected {
    std::string section;
    double layer, firstLayer, width, flow, filamentDiameter;
    int walls, bottomLayers, topLayers;
    double infillDensity;
    double printSpeed, firstLayerSpeed, infillSpeed, outerWallSpeed, innerWallSpeed, travelSpeed;
    int speedupLayers;
    double retraction;
    int skirtLines;
    double skirtDistance;
};

double number(const std::string& section, const char* key) {
    const std::string text = ReadProfileValue(section, key);
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    EXPECT_TRUE(end && *end == '\0' && !text.empty()) << section << "." << key << " = " << text;
    return v;
}

Expected expectedFromProfile() {
    Expected x;
    x.section = ReadProfileValue("Profile", "materials_select") == "0" ? "material1" : "material2";
    const std::string& s = x.section;
    x.layer = number(s, "layer_height") / 1000;
    if (ReadProfileValue(s, "print_speed") == "110") x.layer = 0.3;
    x.firstLayer = number(s, "initial_Layer_Thickness") / 1000;
    x.width = number(s, "extrusion_Width") / 1000;
    x.flow = number(s, "filament_flow") / 100;
    x.filamentDiameter = number(s, "filament_diameter") / 1000;
    x.walls = static_cast<int>(number(s, "inset_Count"));
    x.bottomLayers = static_cast<int>(number(s, "down_Skin_Count"));
    x.topLayers = static_cast<int>(number(s, "up_Skin_Count"));
    // Sparse infill lays one line of the line width every (50 / fill %) mm.
    x.infillDensity = x.width / (50.0 / number("Profile", "fill_density"));
    x.printSpeed = number(s, "print_speed");
    x.firstLayerSpeed = number(s, "initial_layer_speed");
    x.infillSpeed = number(s, "infill_Speed");
    x.outerWallSpeed = number(s, "inset_0_Speed");
    x.innerWallSpeed = number(s, "inset_X_Speed");
    x.travelSpeed = number(s, "move_Speed");
    x.speedupLayers = static_cast<int>(number(s, "initial_Speedup_Layers"));
    x.retraction = number(s, "retraction_Amount") / 1000;
    const bool raft = ReadProfileValue("Profile", "platform_adhesion") == "1";
    x.skirtLines = raft ? 0 : static_cast<int>(number(s, "skirt_Line_Count_ee"));
    x.skirtDistance = number(s, "skirt_Distance_ee") / 1000;
    return x;
}

// Plastic a box needs: solid walls and skins, sparse infill inside, times the flow.
double expectedVolume(const Expected& x) {
    const double ring = x.walls * x.width;
    const double inner = (kBoxWidth - 2 * ring) * (kBoxDepth - 2 * ring);
    const double skins = x.firstLayer + (x.bottomLayers - 1) * x.layer + x.topLayers * x.layer;
    const double shell = kBoxWidth * kBoxDepth * kBoxHeight - inner * (kBoxHeight - skins);
    return x.flow * (shell + x.infillDensity * inner * (kBoxHeight - skins));
}

// Fraction of the moves' length that runs at the given feed (mm/s).
double shareAtSpeed(const std::vector<GcodeMove>& moves, double mmPerSecond) {
    double at = 0, all = 0;
    for (const auto& m : moves) {
        all += m.length();
        if (std::abs(m.feed - mmPerSecond * 60) < 0.5) at += m.length();
    }
    return all > 0 ? at / all : 0;
}

class GcodePhysics : public SlicingFixture, public ::testing::WithParamInterface<PhysicsCase> {};

TEST_P(GcodePhysics, TheJobLaysDownWhatTheProfileAsksFor) {
    for (const auto& w : GetParam().writes) ASSERT_TRUE(WriteProfileValue(w.section, w.key, w.value));
    const Expected x = expectedFromProfile();
    Mesh box;
    addBox(box, -kBoxWidth / 2, -kBoxDepth / 2, 0, kBoxWidth / 2, kBoxDepth / 2, kBoxHeight);
    const GcodeAnalysis g = analyseGcode(slice(box));
    ASSERT_TRUE(g.badNumbers.empty()) << g.badNumbers.front();

    // Plastic: the extruded filament's volume against the box's walls, skins and infill.
    const double area = std::numbers::pi * x.filamentDiameter * x.filamentDiameter / 4;
    const double volume = g.filamentLength(0) * area;
    const double expected = expectedVolume(x);
    std::cout << GetParam().name << ": extruded " << volume << " mm3, expected " << expected << " mm3, ratio "
              << volume / expected << "\n";
    EXPECT_NEAR(volume / expected, 1.0, 0.15) << "extruded " << volume << " mm3, expected " << expected;

    // Cross-section of every line above the first layer: width x layer height x flow.
    const double section = g.meanCrossSection(x.filamentDiameter, 1, {"WALL-OUTER", "WALL-INNER", "SKIN", "FILL"});
    const double wanted = x.width * x.layer * x.flow;
    std::cout << GetParam().name << ": line width " << section / x.layer << " mm, profile " << x.width * x.flow
              << " mm\n";
    EXPECT_NEAR(section / wanted, 1.0, 0.10) << "line width " << section / x.layer << " mm, profile "
                                             << x.width * x.flow << " mm";

    // Layers: the first at its own height, every other one layer height above the last.
    const auto layers = g.layerHeights();
    ASSERT_GT(layers.size(), 5u);
    EXPECT_EQ(layers.front().first, 0);
    EXPECT_NEAR(layers.front().second, x.firstLayer, 0.005);
    for (std::size_t i = 1; i < layers.size(); ++i)
        EXPECT_NEAR(layers[i].second - layers[i - 1].second, x.layer, 0.005) << "layer " << layers[i].first;
    EXPECT_NEAR(layers.back().second, kBoxHeight, x.layer);

    // Feed rates once the first layers' slow start is over, and on the first layer.
    const int steady = x.speedupLayers;
    EXPECT_GT(shareAtSpeed(g.movesOf("WALL-OUTER", steady), x.outerWallSpeed), 0.99);
    EXPECT_GT(shareAtSpeed(g.movesOf("WALL-INNER", steady), x.innerWallSpeed), 0.99);
    EXPECT_GT(shareAtSpeed(g.movesOf("FILL", steady), x.infillSpeed), 0.99);
    EXPECT_GT(shareAtSpeed(g.movesOf("SKIN", steady), x.infillSpeed), 0.99);
    std::vector<GcodeMove> firstLayer;
    for (const auto& m : g.extrusions)
        if (m.layer == 0) firstLayer.push_back(m);
    EXPECT_GT(shareAtSpeed(firstLayer, x.firstLayerSpeed), 0.99);
    std::vector<GcodeMove> travels;
    for (const auto& m : g.travels)
        if (m.layer >= 0) travels.push_back(m);
    EXPECT_GT(shareAtSpeed(travels, x.travelSpeed), 0.95);

    // Retraction: the profile's length, at the print speed the job passes for it.
    ASSERT_FALSE(g.retractions.empty());
    for (const auto& r : g.retractions) {
        if (r.layer < 0) continue;
        EXPECT_NEAR(r.amount, x.retraction, 0.001);
        EXPECT_NEAR(r.feed, x.printSpeed * 60, 0.5);
    }

    // Fan: full from the first layer on, until the engine turns it off after the last.
    bool fanOnAtFirstLayer = false;
    const int lastLayer = layers.back().first;
    for (const auto& f : g.fans) {
        if (f.layer < 0 || (f.layer == lastLayer && f.speed == 0)) continue;
        EXPECT_EQ(f.speed, 255) << "layer " << f.layer;
        fanOnAtFirstLayer |= f.layer == 0 && f.speed == 255;
    }
    EXPECT_TRUE(fanOnAtFirstLayer);

    // Skirt: its lines at the profile's distance around the box, or none.
    const auto skirt = g.movesOf("SKIRT");
    if (x.skirtLines == 0) {
        EXPECT_TRUE(skirt.empty());
    } else {
        ASSERT_FALSE(skirt.empty());
        const MoveBox around = boxOf(skirt);
        const double inside = 70 + kBoxWidth / 2 + x.skirtDistance + x.width / 2;
        EXPECT_NEAR(around.maxX, inside + (x.skirtLines - 1) * x.width, 0.3);
        double length = 0;
        for (const auto& m : skirt) length += m.length();
        const double loop = 2 * (kBoxWidth + kBoxDepth) + 2 * std::numbers::pi * x.skirtDistance;
        EXPECT_NEAR(length / loop, x.skirtLines, 0.5);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Materials, GcodePhysics,
    ::testing::Values(PhysicsCase{"PLA", {}},
                      PhysicsCase{"Wood", {{"Profile", "materials_select", "1"}}},
                      // The test print's own settings.
                      PhysicsCase{"TestPrint",
                                  {{"Profile", "fill_density", "10"},
                                   {"Profile", "support", "0"},
                                   {"Profile", "platform_adhesion", "0"}}},
                      PhysicsCase{"PlaWithSkirt",
                                  {{"material1", "skirt_Line_Count_ee", "3"},
                                   {"material1", "skirt_Distance_ee", "5000"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
