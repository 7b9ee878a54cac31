#include "tools/slicer-bridge/EngineSettings.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <set>

namespace {

std::string number(double v) {
    char text[48];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

class Planner {
public:
    explicit Planner(const BridgeRequest& r) : r_(r) {}

    EnginePlan run();

private:
    // Reads a numeric option; false when absent. A value that is not a
    // finite number is an error the user must hear about.
    bool get(const char* name, double& out) {
        auto it = r_.options.find(name);
        used_.insert(name);
        if (it == r_.options.end()) return false;
        const std::string& text = it->second;
        char* end = nullptr;
        errno = 0;
        double v = std::strtod(text.c_str(), &end);
        if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v)) {
            if (plan_.error.empty())
                plan_.error = std::string("Option ") + name + " needs a number, got \"" + text + "\".";
            return false;
        }
        out = v;
        return true;
    }
    void set(std::initializer_list<const char*> keys, const std::string& value) {
        for (const char* k : keys) {
            auto it = std::find_if(plan_.settings.begin(), plan_.settings.end(),
                                   [&](const auto& s) { return s.first == k; });
            if (it != plan_.settings.end()) it->second = value;
            else plan_.settings.emplace_back(k, value);
        }
    }
    // Micrometres to millimetres.
    void lengthTo(const char* option, std::initializer_list<const char*> keys) {
        double v;
        if (get(option, v)) set(keys, number(v / 1000.0));
    }
    // Units that are the same on both sides (mm/s, percent, seconds, counts).
    void plainTo(const char* option, std::initializer_list<const char*> keys) {
        double v;
        if (get(option, v)) set(keys, number(v));
    }
    void countTo(const char* option, std::initializer_list<const char*> keys) {
        double v;
        if (get(option, v)) set(keys, number(std::max(0.0, std::floor(v))));
    }

    const BridgeRequest& r_;
    EnginePlan plan_;
    std::set<std::string> used_;
};

EnginePlan Planner::run() {
    // The printer: 140 x 140 mm, origin in a corner, plain G-code with
    // absolute extrusion. Heating, homing and priming belong to the
    // printer's own start code, so the engine must add none of its own.
    set({"machine_width"}, number(kStageWidth));
    set({"machine_depth"}, number(kStageDepth));
    set({"machine_height"}, number(kStageHeight));
    set({"machine_center_is_zero"}, "false");
    set({"machine_gcode_flavor"}, "RepRap (Marlin/Sprinter)");
    set({"machine_heated_bed"}, "false");
    set({"machine_nozzle_temp_enabled"}, "false");
    set({"material_print_temp_prepend", "material_bed_temp_prepend", "material_print_temp_wait",
         "material_bed_temp_wait"},
        "false");
    set({"machine_start_gcode", "machine_end_gcode"}, "");
    set({"relative_extrusion", "center_object"}, "false");
    set({"mesh_position_x", "mesh_position_y", "mesh_position_z"}, "0");
    set({"machine_nozzle_size"}, number(kNozzleSize));
    // Rafts here are base and interface only.
    set({"raft_surface_layers"}, "0");

    // The engine reads no derived value from its definitions: a setting
    // that the definitions compute from another must be given as well.
    lengthTo("layerThickness", {"layer_height", "infill_sparse_thickness", "support_infill_sparse_thickness"});
    lengthTo("initialLayerThickness", {"layer_height_0"});
    lengthTo("filamentDiameter", {"material_diameter"});
    plainTo("filamentFlow",
            {"material_flow", "material_flow_layer_0", "wall_material_flow", "wall_0_material_flow",
             "wall_x_material_flow", "skin_material_flow", "roofing_material_flow", "infill_material_flow",
             "skirt_brim_material_flow", "support_material_flow", "support_interface_material_flow",
             "support_roof_material_flow", "support_bottom_material_flow", "prime_tower_flow"});
    double width = 500;
    get("extrusionWidth", width);
    lengthTo("extrusionWidth",
             {"line_width", "wall_line_width", "wall_line_width_0", "wall_line_width_x", "skin_line_width",
              "infill_line_width", "skirt_brim_line_width", "support_line_width", "support_interface_line_width",
              "support_roof_line_width", "support_bottom_line_width", "prime_tower_line_width"});
    countTo("insetCount", {"wall_line_count"});
    double walls;
    if (get("insetCount", walls)) {
        // Skins reach under the walls by the walls' width.
        set({"skin_preshrink", "expand_skins_expand_distance"}, number(std::max(0.0, std::floor(walls)) * width / 1000));
    }
    // The definitions mean no extra infill under skin edges.
    set({"skin_edge_support_thickness"}, "0");
    countTo("downSkinCount", {"bottom_layers", "initial_bottom_layers"});
    countTo("upSkinCount", {"top_layers"});
    plainTo("infillOverlap", {"infill_overlap", "skin_overlap"});
    double overlap;
    if (get("infillOverlap", overlap))  // the engine works in millimetres of the line width
        set({"infill_overlap_mm", "skin_overlap_mm"}, number(overlap / 100 * width / 1000));
    countTo("initialSpeedupLayers", {"speed_slowdown_layers"});
    // The engine takes no derived values from its definitions: the skirt,
    // which lies on the first layer, needs the first layer's speed itself.
    plainTo("initialLayerSpeed", {"speed_layer_0", "speed_print_layer_0", "skirt_brim_speed"});
    plainTo("printSpeed", {"speed_print", "speed_wall", "speed_support", "speed_support_infill",
                           "speed_support_interface", "speed_support_roof", "speed_support_bottom",
                           "speed_prime_tower"});
    // Skins went at the infill speed.
    plainTo("infillSpeed", {"speed_infill", "speed_topbottom", "speed_roofing"});
    plainTo("inset0Speed", {"speed_wall_0"});
    plainTo("insetXSpeed", {"speed_wall_x"});
    plainTo("moveSpeed", {"speed_travel", "speed_travel_layer_0"});

    plainTo("fanSpeedMin", {"cool_fan_speed_min"});
    double fanMax = 100;
    if (get("fanSpeedMax", fanMax)) {
        set({"cool_fan_speed", "cool_fan_speed_max"}, number(fanMax));
        set({"cool_fan_enabled"}, fanMax > 0 ? "true" : "false");
    }
    double fullLayer;
    if (get("fanFullOnLayerNr", fullLayer)) {
        // Counted from 0 here, from 1 by the engine; layer 0 means full at once.
        int layer = static_cast<int>(std::max(0.0, std::floor(fullLayer)));
        set({"cool_fan_full_layer"}, std::to_string(layer + 1));
        set({"cool_fan_speed_0"}, layer == 0 ? number(fanMax > 0 ? fanMax : 100) : "0");
    }
    double lift;
    if (get("coolHeadLift", lift)) set({"cool_lift_head"}, lift != 0 ? "true" : "false");
    plainTo("minimalLayerTime", {"cool_min_layer_time"});
    plainTo("minimalFeedrate", {"cool_min_speed"});

    // Support: a negative angle switches it off.
    double angle;
    if (get("supportAngle", angle)) {
        set({"support_enable"}, angle >= 0 ? "true" : "false");
        if (angle >= 0) set({"support_angle"}, number(std::min(angle, 90.0)));
    }
    double everywhere;
    if (get("supportEverywhere", everywhere))
        set({"support_type"}, everywhere != 0 ? "everywhere" : "buildplate");
    plainTo("support_fill_rate", {"support_infill_rate"});
    double supportDistance, supportRate;
    if (get("supportLineDistance", supportDistance)) {
        set({"support_line_distance", "support_initial_layer_line_distance"},
            number(std::max(0.0, supportDistance) / 1000.0));
    } else if (get("support_fill_rate", supportRate) && supportRate > 0) {
        // Without a distance, the rate gives it: one support line per line width at 100 %.
        set({"support_line_distance", "support_initial_layer_line_distance"}, number(width / 1000 * 100 / supportRate));
    }
    lengthTo("supportXYDistance", {"support_xy_distance"});
    lengthTo("supportZDistance", {"support_z_distance", "support_top_distance", "support_bottom_distance"});

    double retract;
    if (get("retractionAmount", retract)) {
        set({"retraction_enable"}, retract > 0 ? "true" : "false");
        set({"retraction_amount"}, number(std::max(0.0, retract) / 1000.0));
    }
    plainTo("retractionSpeed", {"retraction_speed", "retraction_retract_speed", "retraction_prime_speed"});
    lengthTo("retractionMinimalDistance", {"retraction_min_travel"});
    lengthTo("retractionAmountExtruderSwitch", {"switch_extruder_retraction_amount"});
    // At most one retraction until this much filament has been extruded.
    double window;
    if (get("minimalExtrusionBeforeRetraction", window)) {
        set({"retraction_extrusion_window"}, number(std::max(0.0, window) / 1000.0));
        set({"retraction_count_max"}, window > 0 ? "1" : "90");
    }
    double combing;
    if (get("enableCombing", combing)) set({"retraction_combing"}, combing != 0 ? "all" : "off");
    lengthTo("multiVolumeOverlap", {"multiple_mesh_overlap"});

    // Adhesion: a raft when both raft thicknesses are set, else a skirt
    // when it has lines, else nothing.
    double raftBase = 0, raftInterface = 0, skirtLines = 0;
    bool hasRaftBase = get("raftBaseThickness", raftBase);
    bool hasRaftInterface = get("raftInterfaceThickness", raftInterface);
    bool raft = hasRaftBase && hasRaftInterface && raftBase > 0 && raftInterface > 0;
    get("skirtLineCount", skirtLines);
    lengthTo("skirtDistance", {"skirt_gap"});
    countTo("skirtLineCount", {"skirt_line_count"});
    lengthTo("skirtMinLength", {"skirt_brim_minimal_length"});
    lengthTo("raftMargin", {"raft_margin"});
    lengthTo("raftLineSpacing", {"raft_base_line_spacing", "raft_interface_line_spacing"});
    lengthTo("raftBaseThickness", {"raft_base_thickness"});
    lengthTo("raftBaseLinewidth", {"raft_base_line_width"});
    lengthTo("raftInterfaceThickness", {"raft_interface_thickness"});
    lengthTo("raftInterfaceLinewidth", {"raft_interface_line_width"});
    set({"adhesion_type"}, raft ? "raft" : (skirtLines >= 1 ? "skirt" : "none"));

    // Sparse infill: wide spacings were printed as a grid at twice the
    // distance, narrow ones as lines; none for zero or less.
    double infill;
    if (get("sparseInfillLineDistance", infill)) {
        if (infill <= 0) {
            set({"infill_sparse_density"}, "0");
            set({"infill_line_distance"}, "0");
        } else {
            bool grid = infill > width * 4;
            double distance = grid ? infill * 2 : infill;
            set({"infill_pattern"}, grid ? "grid" : "lines");
            set({"infill_line_distance"}, number(distance / 1000.0));
            set({"infill_sparse_density"}, number(std::min(100.0, width / infill * 100.0)));
        }
    }
    double spiral = 0;
    get("spiralizeMode", spiral);
    set({"magic_spiralize"}, spiral != 0 ? "true" : "false");

    double pos;
    if (get("posx", pos)) plan_.offsetX = pos / 1000.0;
    if (get("posy", pos)) plan_.offsetY = pos / 1000.0;
    double sink;
    if (get("objectSink", sink)) plan_.sinkZ = sink / 1000.0;

    auto text = [&](const char* name) {
        used_.insert(name);
        auto it = r_.options.find(name);
        return it == r_.options.end() ? std::string() : it->second;
    };
    plan_.startCode = text("startCode");
    plan_.endCode = text("endCode");

    // Read so that it is not reported unknown; one nozzle has no choice.
    double ignoredValue;
    get("supportExtruder", ignoredValue);
    plan_.unused.push_back("supportExtruder");
    for (const auto& [name, value] : r_.options)
        if (!used_.count(name)) plan_.unused.push_back(name);
    return plan_;
}

}  // namespace

EnginePlan planEngineSettings(const BridgeRequest& request) { return Planner(request).run(); }

bool isExtruderSetting(const std::string& key) {
    return std::find(std::begin(kExtruderSettings), std::end(kExtruderSettings), key) != std::end(kExtruderSettings);
}

const std::string* findSetting(const EnginePlan& plan, const std::string& key) {
    for (const auto& s : plan.settings)
        if (s.first == key) return &s.second;
    return nullptr;
}
