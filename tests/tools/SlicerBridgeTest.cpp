/*
 * Checks the slicer bridge at two levels. Pure functions are called directly: the bridge's
 * command-line parser, the mapping of profile options to engine settings (built with requestWith
 * and read back with findSetting), the vertex-file-to-STL converter and the log-tail reader. The
 * BridgeEndToEnd tests instead use SlicingFixture to slice meshes with the real engine and inspect
 * the text through the small Gcode line helper. They check the fixed start and end codes, where
 * the part lands, how profile switches change the output, and that a failed run reports a reason
 * and leaves no G-code behind.
 */
#include "app/geometry/SlicerMeshExport.h"
#include "app/prepare/CommandLineSplit.h"
#include "app/prepare/JobFile.h"
#include "app/prepare/SliceJob.h"
#include "tests/tools/SlicingFixture.h"
#include "tools/slicer-bridge/BridgeRequest.h"
#include "tools/slicer-bridge/BridgeRun.h"
#include "tools/slicer-bridge/EngineProcess.h"
#include "tools/slicer-bridge/EngineSettings.h"
#include "tools/slicer-bridge/VertexFile.h"

#include <cstring>
#include <limits>
#include <regex>
#include <sstream>


namespace {

const std::string& kBin = kBridgeBin;

// ---- command line and option mapping -------------------------------------

TEST(BridgeArguments, MatrixTexts) {
    std::array<float, 9> m{};
    // This run-together text, nine values each with one digit after the point, parses the same as
    // a comma-separated one. The next case shows a minus sign inside the run.
    EXPECT_TRUE(parseMatrix("1.00.00.00.01.00.00.00.01.0", m));
    EXPECT_EQ(m, (std::array<float, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_TRUE(parseMatrix("0.0-1.00.01.00.00.00.00.01.0", m));
    EXPECT_EQ(m, (std::array<float, 9>{0, -1, 0, 1, 0, 0, 0, 0, 1}));
    EXPECT_TRUE(parseMatrix("1.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,1.0", m));
    // The refused inputs are: empty text, one value, ten values, a word, and nine values followed
    // by a stray character.
    for (const char* bad : {"", "1.0", "1.00.00.00.01.00.00.00.01.00.0", "identity", "1.00.00.00.01.00.00.00.01.0x"})
        EXPECT_FALSE(parseMatrix(bad, m)) << bad;
}

TEST(BridgeArguments, BadCommandLinesAreRefusedWithAReason) {
    using Args = std::vector<std::string>;
    // Each command line is paired with a fragment its error must contain, so a refusal with the
    // wrong reason also fails.
    const std::pair<Args, const char*> cases[] = {
        {{"-b", "mesh"}, "No output file"},
        {{"-o", "out"}, "No mesh file"},
        {{"-o", "out", "-b", "mesh", "-s"}, "needs a value"},
        {{"-o", "out", "-b", "mesh", "-s", "novalue"}, "name=value"},
        {{"-o", "out", "-b", "mesh", "--frobnicate"}, "Unknown argument"},
        {{"-o", "out", "-b", "mesh", "-m", "1.0"}, "nine numbers"},
    };
    for (const auto& [args, reason] : cases) {
        BridgeParse p = parseBridgeArguments(args);
        EXPECT_NE(p.error.find(reason), std::string::npos) << p.error;
    }
    // The value after "-s name=" is kept as given, spaces and newline included. The extra
    // arguments around the required ones do not stop the parse.
    BridgeParse good = parseBridgeArguments({"-vv", "-s", "startCode=a b\nc", "-o", "out", "-b", "mesh", "#"});
    EXPECT_TRUE(good.ok()) << good.error;
    EXPECT_EQ(good.request.options.at("startCode"), "a b\nc");
}

// Sets fixed output and mesh paths so that only the options differ from one case to the next.
BridgeRequest requestWith(std::map<std::string, std::string> options) {
    BridgeRequest r;
    r.options = std::move(options);
    r.outputPath = "out";
    r.meshPath = "mesh";
    return r;
}

// Profile lengths are in micrometres and become millimetres for the engine: 200 gives 0.2, and
// 1750 gives 1.75. One option can feed several engine keys. For example, extrusionWidth sets three
// line widths, and infillSpeed sets both speed_infill and speed_topbottom.
TEST(EngineSettings, UnitsAndMeanings) {
    struct Case {
        std::map<std::string, std::string> options;
        std::vector<std::pair<std::string, std::string>> expected;
    };
    // In the infill cases, density is width over line distance: 0.5 / 2.5 gives 20 %, laid as a
    // grid at double the distance (5). Then 0.5 / 1.25 gives 40 %, laid as lines at 1.25. A
    // distance of -1 gives density 0 with spiralize on. fanFullOnLayerNr 0 becomes
    // cool_fan_full_layer 1.
    const std::vector<Case> cases = {
        {{{"layerThickness", "200"}, {"initialLayerThickness", "300"}, {"filamentDiameter", "1750"}},
         {{"layer_height", "0.2"}, {"layer_height_0", "0.3"}, {"material_diameter", "1.75"}}},
        {{{"extrusionWidth", "500"}, {"printSpeed", "40"}, {"infillSpeed", "50"}, {"moveSpeed", "60"}},
         {{"line_width", "0.5"}, {"wall_line_width_0", "0.5"}, {"support_line_width", "0.5"},
          {"speed_print", "40"}, {"speed_infill", "50"}, {"speed_topbottom", "50"}, {"speed_travel", "60"}}},
        {{{"supportAngle", "-1"}, {"supportEverywhere", "0"}},
         {{"support_enable", "false"}, {"support_type", "buildplate"}}},
        {{{"supportAngle", "60"}, {"supportEverywhere", "1"}, {"supportLineDistance", "2500"},
          {"support_fill_rate", "20"}, {"supportXYDistance", "700"}, {"supportZDistance", "150"}},
         {{"support_enable", "true"}, {"support_angle", "60"}, {"support_type", "everywhere"},
          {"support_line_distance", "2.5"}, {"support_infill_rate", "20"}, {"support_xy_distance", "0.7"},
          {"support_top_distance", "0.15"}}},
        {{{"retractionAmount", "1000"}, {"retractionSpeed", "40"}, {"retractionMinimalDistance", "1500"},
          {"enableCombing", "0"}},
         {{"retraction_enable", "true"}, {"retraction_amount", "1"}, {"retraction_retract_speed", "40"},
          {"retraction_min_travel", "1.5"}, {"retraction_combing", "off"}}},
        {{{"fanSpeedMin", "50"}, {"fanSpeedMax", "100"}, {"fanFullOnLayerNr", "0"}, {"coolHeadLift", "0"},
          {"minimalLayerTime", "30"}, {"minimalFeedrate", "10"}},
         {{"cool_fan_speed_min", "50"}, {"cool_fan_speed_max", "100"}, {"cool_fan_full_layer", "1"},
          {"cool_fan_speed_0", "100"}, {"cool_lift_head", "false"}, {"cool_min_layer_time", "30"},
          {"cool_min_speed", "10"}}},
        // Plain skirt with no lines: nothing around the model.
        {{{"skirtLineCount", "0"}, {"skirtDistance", "10000"}, {"skirtMinLength", "150000"}},
         {{"adhesion_type", "none"}, {"skirt_gap", "10"}, {"skirt_brim_minimal_length", "150"}}},
        {{{"skirtLineCount", "5"}, {"skirtDistance", "0"}, {"raftMargin", "500"}, {"raftLineSpacing", "1000"},
          {"raftBaseThickness", "300"}, {"raftBaseLinewidth", "700"}, {"raftInterfaceThickness", "200"},
          {"raftInterfaceLinewidth", "200"}},
         {{"adhesion_type", "raft"}, {"raft_margin", "0.5"}, {"raft_base_line_spacing", "1"},
          {"raft_base_thickness", "0.3"}, {"raft_base_line_width", "0.7"}, {"raft_interface_thickness", "0.2"},
          {"raft_interface_line_width", "0.2"}}},
        // 20 % at 0.5 mm lines: a grid at twice the distance.
        {{{"extrusionWidth", "500"}, {"sparseInfillLineDistance", "2500"}},
         {{"infill_pattern", "grid"}, {"infill_line_distance", "5"}, {"infill_sparse_density", "20"},
          {"magic_spiralize", "false"}}},
        {{{"extrusionWidth", "500"}, {"sparseInfillLineDistance", "1250"}},
         {{"infill_pattern", "lines"}, {"infill_line_distance", "1.25"}, {"infill_sparse_density", "40"}}},
        {{{"sparseInfillLineDistance", "-1"}, {"spiralizeMode", "1"}},
         {{"infill_sparse_density", "0"}, {"infill_line_distance", "0"}, {"magic_spiralize", "true"}}},
    };
    for (const auto& c : cases) {
        // Each case is planned on its own. Only the keys it lists are checked, and any other keys
        // in the plan are ignored.
        EnginePlan plan = planEngineSettings(requestWith(c.options));
        ASSERT_TRUE(plan.ok()) << plan.error;
        for (const auto& [key, value] : c.expected) {
            // findSetting returns null for a key the plan lacks, so the assertion must come before
            // the dereference.
            const std::string* got = findSetting(plan, key);
            ASSERT_NE(got, nullptr) << key;
            EXPECT_EQ(*got, value) << key;
        }
    }
}

// The start and end code ride on the plan's own fields. The engine's machine_start_gcode and
// machine_end_gcode stay empty and its heating flags stay false, so the engine's output carries no
// heating or start code of its own.
TEST(EngineSettings, TheEngineAddsNoHeatingOrStartCodeOfItsOwn) {
    EnginePlan plan = planEngineSettings(requestWith({{"startCode", "M107\n"}, {"endCode", "M801\n"}}));
    for (const char* key : {"machine_nozzle_temp_enabled", "material_print_temp_prepend", "material_bed_temp_prepend",
                            "material_print_temp_wait", "machine_heated_bed", "machine_center_is_zero"})
        EXPECT_EQ(*findSetting(plan, key), "false") << key;
    EXPECT_EQ(*findSetting(plan, "machine_start_gcode"), "");
    EXPECT_EQ(*findSetting(plan, "machine_end_gcode"), "");
    EXPECT_EQ(plan.startCode, "M107\n");
    EXPECT_EQ(plan.endCode, "M801\n");
}

TEST(EngineSettings, PlacementAndBadNumbers) {
    // Placement is in micrometres too: 70000 gives 70 mm, 65000 gives 65, and 500 gives a 0.5 mm
    // sink.
    EnginePlan plan = planEngineSettings(requestWith({{"posx", "70000"}, {"posy", "65000"}, {"objectSink", "500"}}));
    EXPECT_DOUBLE_EQ(plan.offsetX, 70);
    EXPECT_DOUBLE_EQ(plan.offsetY, 65);
    EXPECT_DOUBLE_EQ(plan.sinkZ, 0.5);
    // An empty value, trailing letters, nan and inf are all refused, and the error must name the
    // option that carried them.
    for (const char* bad : {"", "12abc", "nan", "inf"}) {
        EnginePlan p = planEngineSettings(requestWith({{"layerThickness", bad}}));
        EXPECT_NE(p.error.find("layerThickness"), std::string::npos) << bad;
    }
}

TEST(EngineSettings, EveryKeyIsOneTheEngineKnows) {
    // The definitions are searched as plain text: a key passes if it appears anywhere as a quoted
    // name followed by a colon.
    std::ifstream in(kDefinitions + "/fdmprinter.def.json");
    ASSERT_TRUE(in) << "printer definitions missing in " << kDefinitions;
    const std::string definitions((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::map<std::string, std::string> all;
    // Every profile option the mapping is tested with is set to "1" at once. supportExtruder must
    // then be the only one reported as unused.
    for (const char* name :
         {"layerThickness", "initialLayerThickness", "filamentDiameter", "filamentFlow", "extrusionWidth", "insetCount",
          "downSkinCount", "upSkinCount", "infillOverlap", "initialSpeedupLayers", "initialLayerSpeed", "printSpeed",
          "infillSpeed", "inset0Speed", "insetXSpeed", "moveSpeed", "fanSpeedMin", "fanSpeedMax", "coolHeadLift",
          "support_fill_rate", "supportLineDistance", "supportXYDistance", "supportZDistance", "supportExtruder",
          "retractionAmount", "retractionSpeed", "retractionMinimalDistance", "retractionAmountExtruderSwitch",
          "minimalExtrusionBeforeRetraction", "enableCombing", "multiVolumeOverlap", "objectSink", "minimalLayerTime",
          "minimalFeedrate", "supportAngle", "supportEverywhere", "fanFullOnLayerNr", "skirtDistance",
          "skirtLineCount", "skirtMinLength", "raftMargin", "raftLineSpacing", "raftBaseThickness",
          "raftBaseLinewidth", "raftInterfaceThickness", "raftInterfaceLinewidth", "sparseInfillLineDistance",
          "spiralizeMode", "posx", "posy"})
        all[name] = "1";
    EnginePlan plan = planEngineSettings(requestWith(all));
    ASSERT_TRUE(plan.ok());
    EXPECT_EQ(plan.unused, std::vector<std::string>{"supportExtruder"});
    for (const auto& [key, value] : plan.settings)
        EXPECT_NE(definitions.find("\"" + key + "\":"), std::string::npos) << key;
}

// The engine's extruder definition holds its own values for some settings
// (2.85 mm filament among them); a machine-wide value does not reach the
// extruder for those, so each must be given to extruder 0 as well.
TEST(EngineSettings, SettingsTheExtruderDefinesReachTheExtruder) {
    // The extruder definition is matched as raw text, the same way as the printer definition
    // above.
    std::ifstream in(kDefinitions + "/fdmextruder.def.json");
    ASSERT_TRUE(in) << "extruder definition missing in " << kDefinitions;
    const std::string extruder((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const EnginePlan plan = planEngineSettings(requestWith({{"filamentDiameter", "1750"}, {"extrusionWidth", "500"}}));
    const auto args = engineArguments(plan, "printer.def.json", "model.stl", "out.gcode");
    // The extruder block, started by "-e0", must come before "-l" in the argument list. Each
    // extruder setting is then looked for from that point on.
    const auto extruderStart = std::find(args.begin(), args.end(), "-e0");
    ASSERT_NE(extruderStart, args.end());
    ASSERT_LT(extruderStart, std::find(args.begin(), args.end(), "-l"));
    std::size_t givenToExtruder = 0;
    // Only the keys that the extruder definition also names must be repeated after "-e0";
    // machine-only keys are skipped.
    for (const auto& [key, value] : plan.settings) {
        if (extruder.find("\"" + key + "\":") == std::string::npos) continue;
        EXPECT_NE(std::find(extruderStart, args.end(), key + "=" + value), args.end()) << key;
        ++givenToExtruder;
    }
    EXPECT_EQ(*findSetting(plan, "material_diameter"), "1.75");
    EXPECT_GE(givenToExtruder, 2u);  // the filament and the nozzle
}

TEST(VertexFile, PlacesTheVerticesAndRefusesDamagedFiles) {
    // The process id in the name keeps concurrent test runs from sharing a directory.
    const auto dir = std::filesystem::temp_directory_path() / ("pexa-vertex-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Builds a vertex file: a 4-byte vertex count in host byte order, followed by raw 4-byte
    // floats, three per vertex.
    auto file = [](std::int32_t count, std::vector<float> values) {
        std::string bytes(reinterpret_cast<const char*>(&count), 4);
        bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * 4);
        return bytes;
    };
    // One facet, turned a quarter about Z by the matrix, then moved.
    std::ofstream(dir / "mesh", std::ios::binary) << file(3, {1, 0, 0, 0, 2, 0, 0, 0, 3});
    VertexPlacement placement;
    // This row-major matrix maps (x, y, z) to (-y, x, z) before the offset is added.
    placement.matrix = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    placement.offsetX = 10, placement.offsetY = 20, placement.offsetZ = -1;
    VertexConversion ok = convertVertexFileToStl((dir / "mesh").string(), (dir / "out.stl").string(), placement);
    ASSERT_TRUE(ok.ok()) << ok.error;
    EXPECT_EQ(ok.facets, 1u);
    std::ifstream in(dir / "out.stl", std::ios::binary);
    const std::string stl((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A binary STL is an 80-byte header plus a 4-byte facet count, then 50 bytes per facet. Those
    // are 12 bytes of normal, 36 of vertices and 2 of attribute.
    ASSERT_EQ(stl.size(), 84u + 50u);
    std::array<float, 9> corners;
    // Skips the 12-byte normal and reads the three vertices.
    std::memcpy(corners.data(), stl.data() + 84 + 12, 36);
    // Trace of the first vertex: (1, 0, 0) turns to (0, 1, 0) and moves to (10, 21, -1). The
    // second, (0, 2, 0), turns to (-2, 0, 0) and moves to (8, 20, -1). The third, (0, 0, 3), stays
    // (0, 0, 3) and moves to (10, 20, 2).
    EXPECT_EQ(corners, (std::array<float, 9>{10, 21, -1, 8, 20, -1, 10, 20, 2}));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The damaged files are: a negative count, a count that is not a multiple of three, a zero
    // count, a count far beyond the data present, a NaN coordinate, and a file too short to hold
    // the count.
    const std::pair<std::string, const char*> bad[] = {
        {file(-3, {}), "invalid vertex count"},
        {file(4, std::vector<float>(12, 0)), "invalid vertex count"},
        {file(0, {}), "no facets"},
        {file(0x7FFFFFFE, std::vector<float>(9, 0)), "shorter than its vertex count"},
        {file(3, {0, 0, 0, nan, 0, 0, 0, 0, 0}), "not a number"},
        {std::string("\x03\x00", 2), "too short"},
    };
    for (const auto& [bytes, reason] : bad) {
        std::ofstream(dir / "mesh", std::ios::binary | std::ios::trunc) << bytes;
        // Every file here must be refused, so the default placement is never applied.
        VertexConversion r = convertVertexFileToStl((dir / "mesh").string(), (dir / "out.stl").string(), {});
        EXPECT_NE(r.error.find(reason), std::string::npos) << r.error;
    }
    VertexConversion missing = convertVertexFileToStl((dir / "absent").string(), (dir / "out.stl").string(), {});
    EXPECT_NE(missing.error.find("Cannot open"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(EngineLog, LastLinesOfAnyLog) {
    const auto path = std::filesystem::temp_directory_path() / ("pexa-log-" + std::to_string(::getpid()));
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"\n\n", ""}, {"single", "single"}, {"a\nb\nc\n", "b\nc"}, {"a\nb", "a\nb"}};
    // The last two lines come back without a final newline. A trailing newline does not make an
    // empty last line, so "a\nb\nc\n" gives "b\nc", and blank-only text gives "".
    for (const auto& [text, expected] : cases) {
        std::ofstream(path, std::ios::binary) << text;
        EXPECT_EQ(lastLines(path.string(), 2), expected) << text;
    }
    std::filesystem::remove(path);
    // A file that no longer exists yields an empty string rather than an error.
    EXPECT_EQ(lastLines(path.string(), 2), "");
}

// ---- end to end with the real engine ---------------------------------------

struct Gcode {
    std::vector<std::string> lines;
    static Gcode parse(const std::string& text) {
        Gcode g;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) g.lines.push_back(line);
        return g;
    }
    // Lines that are not empty and not comments.
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (!l.empty() && l[0] != ';') out.push_back(l);
        return out;
    }
    std::size_t count(const std::string& prefix) const {
        std::size_t n = 0;
        // rfind(prefix, 0) can only match at position 0, so this counts lines that start with the
        // prefix.
        for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }
};

// Uses the same line split as the parser, so expected and actual lines are cut alike.
std::vector<std::string> splitLines(const std::string& text) {
    return Gcode::parse(text).lines;
}

using BridgeEndToEnd = SlicingFixture;

TEST_F(BridgeEndToEnd, CubeKeepsTheCodesAndSitsAtTheStageCentre) {
    const Gcode g = Gcode::parse(slice(cubeMesh()));
    const auto commands = g.commands();
    // The commands at the head of the output, with comment lines dropped, must equal this list
    // line for line.
    const auto start = splitLines("W998 V2021\nW930 F0\nM107\nG90\nG28\nG1 Z0.25 F300\nG1 X147 Y139 F2500\nG92 E0\n"
                                  "G1 E40 F500\nG92 E0\nG92\nG28\nG1 X70 Y70 F2500\nW900\nG92 E-2 Z0.3\nM106\n");
    // The end is compared against the raw last lines, so nothing at all, not even a comment, may
    // follow the end code.
    const auto end = splitLines("G28 X0 Y0\nG91\nG0 Z2\nG90\nM801\n");
    // Guarantees the head and tail slices fit, with more than 100 commands between them.
    ASSERT_GT(commands.size(), start.size() + end.size() + 100);
    EXPECT_EQ(std::vector<std::string>(commands.begin(), commands.begin() + start.size()), start);
    EXPECT_EQ(std::vector<std::string>(g.lines.end() - end.size(), g.lines.end()), end);

    // Between the two, nothing that heats, waits for heat or homes.
    const std::regex forbidden(R"(^(M10[49]|M1[49]0|M190|M191|G28|G29)\b)");
    // The codes caught are heater settings and waits (M104, M109, M140, M190, M191), homing (G28)
    // and bed probing (G29). \b stops a longer code such as M1040 from matching.
    for (auto it = commands.begin() + start.size(); it != commands.end() - end.size(); ++it)
        EXPECT_FALSE(std::regex_search(*it, forbidden)) << *it;

    // Every move inside the stage; the printed part centred on (70, 70).
    const std::regex xy(R"(^G[01] .*X([-0-9.]+) Y([-0-9.]+))");
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    std::size_t moves = 0;
    // The pattern needs X before Y on the same G0/G1 line, so a move giving only one axis is not
    // counted here.
    for (auto it = commands.begin() + start.size(); it != commands.end() - end.size(); ++it) {
        std::smatch m;
        if (!std::regex_search(*it, m, xy)) continue;
        const double x = std::stod(m[1]), y = std::stod(m[2]);
        // Each coordinate must lie within 0 to 140 mm.
        ASSERT_TRUE(x >= 0 && x <= 140 && y >= 0 && y <= 140) << *it;
        minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
        ++moves;
    }
    EXPECT_GT(moves, 100u);
    // The midpoint of the extremes must be (70, 70) within 0.5 mm. The X extent must be 20 mm
    // within 1.
    EXPECT_NEAR((minX + maxX) / 2, 70, 0.5);
    EXPECT_NEAR((minY + maxY) / 2, 70, 0.5);
    EXPECT_NEAR(maxX - minX, 20, 1);

    // The job file holds exactly this G-code.
    std::string fromJob;
    // The job file must carry result.gcode byte for byte.
    ASSERT_TRUE(readJobFile(work / "result.pexa", fromJob));
    EXPECT_EQ(fromJob, readAll(work / "result.gcode"));
}

// A slab on a thin pillar: it needs support, and shows infill.
Mesh mushroom() {
    // A 6 × 6 mm pillar, 10 mm tall, under a 24 × 24 mm slab that overhangs it by 9 mm on every
    // side.
    Mesh mesh;
    addBox(mesh, -3, -3, 0, 3, 3, 10);
    addBox(mesh, -12, -12, 10, 12, 12, 16);
    return mesh;
}

TEST_F(BridgeEndToEnd, ProfileChoicesVisiblyChangeTheGcode) {
    // With the profile as loaded there is no support, no raft layer numbered below zero, and some
    // infill.
    const Gcode plain = Gcode::parse(slice(mushroom()));
    EXPECT_EQ(plain.count(";TYPE:SUPPORT"), 0u);
    EXPECT_EQ(plain.count(";LAYER:-"), 0u);
    EXPECT_GT(plain.count(";TYPE:FILL"), 0u);

    // Each switch is written back to "0" after its slice, so the next slice starts from the same
    // profile.
    ASSERT_TRUE(WriteProfileValue("Profile", "support", "1"));
    const Gcode support = Gcode::parse(slice(mushroom()));
    EXPECT_GT(support.count(";TYPE:SUPPORT"), 0u);
    ASSERT_TRUE(WriteProfileValue("Profile", "support", "0"));

    ASSERT_TRUE(WriteProfileValue("Profile", "platform_adhesion", "1"));
    const Gcode raft = Gcode::parse(slice(cubeMesh()));
    EXPECT_GT(raft.count(";LAYER:-"), 0u);  // raft layers come below layer 0
    ASSERT_TRUE(WriteProfileValue("Profile", "platform_adhesion", "0"));

    // The expectation here is no FILL sections and Z changes on extruding moves.
    ASSERT_TRUE(WriteProfileValue("Profile", "fill_density", "0"));
    const Gcode spiral = Gcode::parse(slice(cubeMesh()));
    EXPECT_EQ(spiral.count(";TYPE:FILL"), 0u);
    // A spiral climbs within a layer: Z changes on extruding moves.
    std::size_t climbing = 0;
    // Counts G1 lines that carry both Z and E, meaning extruding moves that also change Z.
    for (const auto& l : spiral.lines) climbing += l.rfind("G1 ", 0) == 0 && l.find(" Z") != std::string::npos &&
                                                   l.find(" E") != std::string::npos;
    EXPECT_GT(climbing, 100u);

    ASSERT_TRUE(WriteProfileValue("Profile", "fill_density", "10"));
    // Only output sizes are compared. At 40 % the text must be over a quarter longer: 800,000
    // bytes at 10 % would need more than 1,000,000 at 40 %.
    const std::size_t sparse = slice(cubeMesh()).size();
    ASSERT_TRUE(WriteProfileValue("Profile", "fill_density", "40"));
    const std::size_t dense = slice(cubeMesh()).size();
    EXPECT_GT(dense, sparse * 5 / 4);
}

// ---- failures of the bridge itself -----------------------------------------

TEST_F(BridgeEndToEnd, FailuresExplainThemselvesAndLeaveNoGcode) {
    SceneState scene;
    scene.models.push_back(modelOf(cubeMesh()));
    WorkFiles files = workFiles();
    // This is the command line the app itself would run, split into arguments. The first element,
    // the program, is dropped because runBridgeProcess takes only the arguments.
    auto args = splitCommandLine(slicer.buildCommandLine(files));
    args.erase(args.begin());
    const std::string definitions = "PEXA_CURA_DEFINITIONS=" + kDefinitions;

    struct Case {
        const char* name;
        std::string mesh;  // mesh file contents; empty = a real cube
        std::vector<std::string> env;
        const char* message;
    };
    // A count field followed by 40 zero bytes, fewer than the count calls for.
    std::string truncated("\x24\x00\x00\x00", 4);
    truncated += std::string(40, '\0');
    const std::vector<Case> cases = {
        {"missing engine", "", {"PEXA_CURA_ENGINE=/nonexistent/CuraEngine", definitions}, "cannot be run"},
        {"relative engine path", "", {"PEXA_CURA_ENGINE=CuraEngine", definitions}, "not absolute"},
        {"missing definitions", "", {"PEXA_CURA_DEFINITIONS=" + root.string()}, "definitions are missing"},
        {"mesh shorter than its count", truncated, {definitions}, "shorter than its vertex count"},
        {"empty mesh file", "\x01", {definitions}, "too short"},
        {"engine fails", "", {"PEXA_CURA_ENGINE=/bin/false", definitions}, "exit code 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty mesh field means a real cube is written, so the failure comes from the
        // environment alone.
        if (c.mesh.empty()) {
            ASSERT_TRUE(writeSlicerMesh(scene, files.meshBin).ok);
        } else {
            writeAll(files.meshBin, c.mesh);
        }
        // Stale output is planted before each run. The failed run must remove it, so that nothing
        // later takes it for this job's result.
        writeAll(files.resultGcode, "stale G-code of an earlier job\n");
        ProcessResult r = runBridgeProcess(args, c.env, root / "stderr.txt");
        EXPECT_NE(r.exitCode, 0);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(files.resultGcode));
        // No entry whose name begins with a dot may remain in the work directory after a failed
        // run.
        for (const auto& entry : std::filesystem::directory_iterator(work))
            EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
}

}  // namespace
