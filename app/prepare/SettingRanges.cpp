#include "app/prepare/SettingRanges.h"

#include "app/ui/UiText.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <sstream>

namespace {

// Lengths in micrometres, speeds in mm/s, times in seconds, rates in percent.
constexpr SettingRange kRanges[] = {
    {"fill_density", 0, 100},
    {"layer_height", 50, 320},              // at most 80 % of the nozzle
    {"initial_Layer_Thickness", 100, 400},  // at most the nozzle
    {"filament_diameter", 1500, 2000},      // the printer takes 1.75 mm filament
    {"filament_flow", 50, 150},
    {"extrusion_Width", 300, 800},          // 0.75 to 2 nozzle widths
    {"inset_Count", 1, 10},
    {"down_Skin_Count", 0, 20},
    {"up_Skin_Count", 0, 20},
    {"infill_Overlap", 0, 50},
    {"initial_Speedup_Layers", 0, 20},
    {"initial_layer_speed", 5, 60},
    {"print_speed", 5, 150},
    {"infill_Speed", 5, 150},
    {"inset_0_Speed", 5, 150},
    {"inset_X_Speed", 5, 150},
    {"move_Speed", 5, 200},
    {"fan_Speed_Min", 0, 100},
    {"fan_Speed_Max", 0, 100},
    {"cool_Heat_Lift", 0, 1},
    {"support_rate", 0, 100},
    {"support_Line_Distance_0", -1, 10000},
    {"support_XY_Distance", 0, 5000},
    {"support_Z_Distance", 0, 1000},
    {"support_Extruder", -1, 0},
    {"retraction_Amount", 0, 10000},
    {"retraction_Minimal_Distance", 0, 10000},
    {"retraction_Amount_Extruder_Switch", 0, 30000},
    {"minimal_Before_Retraction", 0, 10000},
    {"enable_Combing", 0, 1},
    {"multi_Volume_Overlap", 0, 1000},
    {"object_Sink", 0, 5000},
    {"cool_min_layer_time", 0, 300},
    {"minimal_Feedrate", 1, 100},
    {"support_Angle_0", -1, 90},
    {"support_Angle_1", 0, 90},
    {"support_Everywhere_0", 0, 1},
    {"support_Everywhere_1", 0, 1},
    {"fan_Full_Onlayer_Nr", 0, 100},
    // With a raft: margins and lines that keep the raft on the stage.
    {"skirt_Distance_e", 0, 10000},
    {"skirt_Line_Count_e", 0, 10},
    {"raft_Margin_e", 0, 10000},
    {"raft_Line_Spacing_e", 300, 5000},
    {"raft_Base_Thickness_e", 100, 500},
    {"raft_Base_Linewidth_e", 300, 1500},
    {"raft_Interface_Thickness_e", 100, 400},
    {"raft_Interface_Linewidth_e", 200, 800},
    // Without: the skirt around the models.
    {"skirt_Line_Count_ee", 0, 10},
    {"skirt_Distance_ee", 0, 20000},
    {"skirt_Min_Length", 0, 500000},
    {"sparse_Infill_Line_Distance_0", -1, 20000},
    {"spiralize_Mode", 0, 1},
    {"temperature", 180, 250},  // the nozzle's safe range for PLA and wood
};

bool sameName(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && b[i] == 0;
}

// Decimal text as the profile stores it: an optional minus, digits, an
// optional point with digits. Nothing else (no blanks, exponents, "inf").
bool parseDecimal(const std::string& text, double& value) {
    std::size_t i = text[0] == '-' ? 1 : 0;
    std::size_t digits = 0, points = 0;
    for (std::size_t k = i; k < text.size(); ++k) {
        if (std::isdigit(static_cast<unsigned char>(text[k]))) ++digits;
        else if (text[k] == '.' && points == 0) ++points;
        else return false;
    }
    if (digits == 0) return false;
    value = std::strtod(text.c_str(), nullptr);
    return std::isfinite(value);
}

std::string number(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

}  // namespace

std::span<const SettingRange> settingRanges() { return kRanges; }

const SettingRange* settingRange(const std::string& key) {
    for (const SettingRange& r : kRanges)
        if (sameName(key, r.key)) return &r;
    return nullptr;
}

std::string checkSetting(const std::string& section, const std::string& key, const std::string& value) {
    const SettingRange* range = settingRange(key);
    if (!range) return {};
    double v = 0;
    // Every setting is stored as a whole number of its unit.
    const bool fits = !value.empty() && parseDecimal(value, v) && v >= range->min && v <= range->max &&
                      std::floor(v) == v;
    if (fits) return {};
    return uiText(
        PEXA_TEXT("The profile setting %s (section %s) is \"%s\": it must be a whole number from %s to %s."),
        {range->key, section, value, number(range->min), number(range->max)});
}
