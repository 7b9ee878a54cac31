/*
 * Manages the tolka.ini settings profile in the application data folder. The two default tables
 * drive everything: the default file text, the fallback values for missing keys, the test of
 * whether a file is a profile at all, and the list of missing keys reported at start-up. Each read
 * and write goes back to the file, and nothing is cached. Writes change one key at a time, and
 * they refuse files that cannot be read, dangling links and files that hold no known setting.
 */
#include "app/prepare/Profile.h"

#include "app/prepare/IniFile.h"
#include "app/prepare/WorkFolder.h"
#include "app/ui/UiText.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <vector>
#include <cctype>
#include <utility>
#include <system_error>

namespace {

const char* const kFileName = "tolka.ini";

// One material key with its defaults, for material1 (PLA) and material2 (wood).
struct MaterialDefault {
    const char* key;
    const char* pla;   // material1
    const char* wood;  // material2
};

// Order matters: the default file is compared byte for byte.
constexpr std::array<MaterialDefault, 64> kMaterialDefaults{{
    {"layer_height", "200", "300"},
    {"initial_Layer_Thickness", "300", "300"},
    {"filament_diameter", "1750", "1750"},
    {"filament_flow", "106", "106"},
    {"extrusion_Width", "500", "500"},
    {"inset_Count", "2", "2"},
    {"down_Skin_Count", "4", "4"},
    {"up_Skin_Count", "6", "6"},
    {"infill_Overlap", "15", "15"},
    {"initial_Speedup_Layers", "4", "4"},
    {"initial_layer_speed", "15", "20"},
    {"print_speed", "40", "60"},
    {"infill_Speed", "40", "60"},
    {"inset_0_Speed", "40", "60"},
    {"inset_X_Speed", "40", "60"},
    {"move_Speed", "40", "60"},
    {"fan_Speed_Min", "100", "100"},
    {"fan_Speed_Max", "100", "100"},
    {"cool_Heat_Lift", "0", "0"},
    {"support_rate", "20", "20"},
    {"support_Line_Distance_0", "-1", "-1"},
    {"support_Line_Distance_1", "2500", "2500"},
    {"support_XY_Distance", "700", "700"},
    {"support_Z_Distance", "150", "150"},
    {"support_Extruder", "-1", "-1"},
    {"retraction_Amount", "1000", "1000"},
    {"retraction_Speed", "40", "60"},
    {"retraction_Minimal_Distance", "1500", "1500"},
    {"retraction_Amount_Extruder_Switch", "14500", "14500"},
    {"minimal_Before_Retraction", "100", "100"},
    {"enable_Combing", "1", "1"},
    {"multi_Volume_Overlap", "0", "0"},
    {"object_Sink", "0", "0"},
    {"cool_min_layer_time", "30", "30"},
    {"minimal_Feedrate", "10", "10"},
    {"support_Angle_0", "-1", "-1"},
    {"support_Angle_1", "60", "60"},
    {"support_Everywhere_0", "0", "0"},
    {"support_Everywhere_1", "1", "1"},
    {"fan_Full_Onlayer_Nr", "0", "0"},
    {"skirt_line_count", "5", "5"},
    {"skirt_distance", "1000", "1000"},
    {"skirt_min_length", "5000", "5000"},
    {"raft_Margin", "500", "500"},
    {"raft_Line_Spacing", "1000", "1000"},
    {"raft_Base_Thickness", "300", "300"},
    {"raft_Base_Linewidth", "700", "700"},
    {"raft_Interface_Thickness", "200", "200"},
    {"raft_Interface_Linewidth", "200", "200"},
    {"skirt_Distance_e", "0", "0"},
    {"skirt_Line_Count_e", "5", "5"},
    {"raft_Margin_e", "500", "500"},
    {"raft_Line_Spacing_e", "1000", "1000"},
    {"raft_Base_Thickness_e", "300", "300"},
    {"raft_Base_Linewidth_e", "700", "700"},
    {"raft_Interface_Thickness_e", "200", "200"},
    {"raft_Interface_Linewidth_e", "200", "200"},
    {"skirt_Line_Count_ee", "0", "0"},
    {"skirt_Distance_ee", "10000", "10000"},
    {"skirt_Min_Length", "150000", "150000"},
    {"sparse_Infill_Line_Distance_0", "-1", "-1"},
    {"spiralize_Mode", "1", "1"},
    {"sparse_Infill_Line_Distance_1", "0", "0"},
    {"temperature", "230", "230"},
}};

// Order matters as above.
constexpr std::pair<const char*, const char*> kProfileDefaults[] = {
    {"fill_density", "20"}, {"support", "0"},          {"platform_adhesion", "0"}, {"metric", "0"},
    {"safemode", "1"},      {"materials_select", "0"}, {"fwv", "3.7"},
};

std::string materialSection(const char* name, bool wood) {
    // Lines end in CRLF. Keys come in table order.
    std::string s = std::string("[") + name + "]\r\n";
    for (const auto& d : kMaterialDefaults) s += std::string(d.key) + "=" + (wood ? d.wood : d.pla) + "\r\n";
    return s;
}

// Cuts to at most kProfileValueMax characters without splitting a UTF-8 sequence.
std::string cutValue(const std::string& value) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Only lead bytes are counted, so each multi-byte character counts once. The cut falls
        // just before the lead byte of the first character past the limit.
        if ((static_cast<unsigned char>(value[i]) & 0xC0) == 0x80) continue;  // continuation byte
        if (chars == kProfileValueMax) return value.substr(0, i);
        ++chars;
    }
    return value;
}

bool holdsAnySetting(const std::string& text) {
    // A single known key in any known section is enough, so a partial profile still counts.
    for (const auto& [key, value] : kProfileDefaults)
        if (ini::lookup(text, "Profile", key)) return true;
    for (const char* section : {"material1", "material2"})
        for (const auto& d : kMaterialDefaults)
            if (ini::lookup(text, section, d.key)) return true;
    return false;
}

}  // namespace

// The Profile section, a blank line, material1 (PLA column), a blank line, then material2 (wood
// column).
std::string defaultProfileText() {
    std::string text = "[Profile]\r\n";
    for (const auto& [key, value] : kProfileDefaults) text += std::string(key) + "=" + value + "\r\n";
    text += "\r\n";
    text += materialSection("material1", false);
    text += "\r\n";
    text += materialSection("material2", true);
    return text;
}

std::string defaultProfileValue(const std::string& section, const std::string& key) {
    // Sections and keys compare without regard to case. Example: ("MATERIAL2", "Print_Speed")
    // gives "60".
    auto same = [](const std::string& a, const std::string& b) {
        return a.size() == b.size() &&
               std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::tolower(x) == std::tolower(y); });
    };
    if (same(section, "Profile")) {
        for (const auto& [k, v] : kProfileDefaults)
            if (same(key, k)) return v;
        return {};
    }
    const bool wood = same(section, "material2");
    // An unknown section or key gives an empty string.
    if (!wood && !same(section, "material1")) return {};
    for (const auto& d : kMaterialDefaults)
        if (same(key, d.key)) return wood ? d.wood : d.pla;
    return {};
}

std::string ReadProfileSetting(const std::string& section, const std::string& key) {
    std::string value = ReadProfileValue(section, key);
    // The fallback is used only when the key is absent. A key present with an empty value is
    // returned empty.
    if (value != kProfileNotFound) return value;
    std::string fallback = defaultProfileValue(section, key);
    // With no default known, the not-found marker itself is returned.
    return fallback.empty() ? value : fallback;
}

std::optional<std::string> profileValueInText(const std::string& text, const std::string& section,
                                              const std::string& key) {
    std::optional<std::string> value = ini::lookup(text, section, key);
    if (!value) return std::nullopt;
    return cutValue(*value);
}

std::string profileProblem(const std::filesystem::path& file) {
    // An empty path gives no message.
    if (file.empty()) return {};
    std::error_code ec;
    const auto linkStatus = std::filesystem::symlink_status(file, ec);
    // symlink_status does not follow links, so a dangling link counts as present and is reported
    // below.
    if (!std::filesystem::exists(linkStatus)) return {};  // created with the defaults at start-up
    std::string why;
    if (!std::filesystem::exists(file, ec)) why = uiText(PEXA_TEXT("the link points nowhere"));
    else if (std::filesystem::is_directory(file, ec)) why = uiText(PEXA_TEXT("it is a folder"));
    std::optional<std::string> text;
    if (why.empty()) {
        // errno is cleared first, so a stale value from earlier is not reported as the reason.
        errno = 0;
        text = ini::readFile(file);
        if (!text) why = errno != 0 ? std::string(std::strerror(errno)) : uiText(PEXA_TEXT("it cannot be read"));
    }
    if (!text)
        return uiText(PEXA_TEXT("The settings profile %s cannot be read (%s). Pexa uses the default settings "
                                "and leaves the file as it is."),
                      {file.string(), why});

    if (!holdsAnySetting(*text))
        return uiText(PEXA_TEXT("The settings profile %s holds no settings Pexa can read. Pexa uses the default "
                                "settings and leaves the file as it is."),
                      file.string());
    std::vector<std::string> missing;
    // Every key of both tables is checked, in the Profile section and in both material sections.
    auto look = [&](const char* section, const char* key) {
        if (!ini::lookup(*text, section, key)) missing.push_back(std::string(section) + "/" + key);
    };
    for (const auto& [key, value] : kProfileDefaults) look("Profile", key);
    for (const char* section : {"material1", "material2"})
        for (const auto& d : kMaterialDefaults) look(section, d.key);
    if (missing.empty()) return {};
    // Example: eight missing keys name the first five, then " and 3 more".
    constexpr std::size_t kNamed = 5;
    std::string names;
    for (std::size_t i = 0; i < missing.size() && i < kNamed; ++i) names += (i ? ", " : "") + missing[i];
    if (missing.size() > kNamed)
        names += uiText(PEXA_TEXT(" and %s more"), std::to_string(missing.size() - kNamed));
    return uiText(PEXA_TEXT("The settings profile %s lacks these settings: %s. Their default values are used and "
                            "the file is left as it is."),
                  {file.string(), names});
}

std::string profileProblem() { return profileProblem(profilePath()); }

std::filesystem::path profilePath() {
    FolderResult folder = appDataFolder();
    // An empty path makes reads return not found and writes and checks do nothing.
    if (!folder.ok()) return {};
    return folder.path / kFileName;
}

std::string ReadProfileValue(const std::filesystem::path& file, const std::string& section,
                             const std::string& key) {
    // A missing or unreadable file reads the same as a missing key.
    if (file.empty()) return kProfileNotFound;
    std::optional<std::string> text = ini::readFile(file);
    if (!text) return kProfileNotFound;
    return profileValueInText(*text, section, key).value_or(kProfileNotFound);
}

std::string ReadProfileValue(const std::string& section, const std::string& key) {
    return ReadProfileValue(profilePath(), section, key);
}

bool WriteProfileValue(const std::filesystem::path& file, const std::string& section,
                       const std::string& key, const std::string& value) {
    // A value that cannot be stored is refused before the file is touched.
    if (file.empty() || !ini::storable(section, key, value)) return false;
    std::string text;
    std::error_code ec;
    // A link whose target is gone is still the user's file: never replace it.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(file, ec)) &&
        !std::filesystem::exists(file, ec))
        return false;
    // A missing file starts from empty text and is created. An existing empty file may be written
    // to.
    if (std::filesystem::exists(file, ec)) {
        std::optional<std::string> old = ini::readFile(file);
        // Never replace a profile we could not read: that would lose it;
        // nor add to a file that holds no setting at all (not a profile of
        // ours, or a damaged one): start-up has told the user about it.
        if (!old || (!old->empty() && !holdsAnySetting(*old))) return false;
        text = std::move(*old);
    }
    // assign sets the key in the file's own text, so other keys and sections are kept.
    return ini::writeFileAtomically(file, ini::assign(text, section, key, value), true);
}

bool WriteProfileValue(const std::string& section, const std::string& key, const std::string& value) {
    return WriteProfileValue(profilePath(), section, key, value);
}

bool CreateDefaultProfile(const std::filesystem::path& folder) {
    if (folder.empty()) return false;
    std::error_code ec;
    // A failure to create the folder is not checked here; it shows as a failed write below.
    std::filesystem::create_directories(folder, ec);
    const std::filesystem::path file = folder / kFileName;
    // An existing profile is kept as it is, even when keys are missing or it
    // cannot be read just now.
    if (std::filesystem::exists(std::filesystem::symlink_status(file, ec))) return true;
    return ini::writeFileAtomically(file, defaultProfileText(), false);
}

bool CreateDefaultProfile() {
    FolderResult folder = appDataFolder();
    if (!folder.ok()) return false;
    return CreateDefaultProfile(folder.path);
}
