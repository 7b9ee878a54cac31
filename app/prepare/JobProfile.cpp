/*
 * Answers lookups from one read of the profile text: a stored value wins, then the key's default,
 * then kProfileNotFound; each value handed out is range-checked.
 */
#include "app/prepare/JobProfile.h"

#include "app/prepare/IniFile.h"
#include "app/prepare/Profile.h"
#include "app/prepare/SettingRanges.h"

#include <optional>

JobProfile JobProfile::read() { return read(profilePath()); }

JobProfile JobProfile::read(const std::filesystem::path& file) {
    JobProfile profile;
    // An empty path or unreadable file leaves text_ empty, so every get falls back to defaults.
    if (!file.empty()) profile.text_ = ini::readFile(file).value_or(std::string());
    return profile;
}

std::string JobProfile::get(const std::string& section, const std::string& key) {
    std::optional<std::string> stored = profileValueInText(text_, section, key);
    std::string value = stored ? *stored : defaultProfileValue(section, key);
    // Only a key missing from both the text and the defaults gets kProfileNotFound; a stored empty
    // value stays empty.
    if (!stored && value.empty()) value = kProfileNotFound;
    if (problem_.empty()) problem_ = checkSetting(section, key, value);
    return value;
}

std::string JobProfile::materialSection() {
    return get("Profile", "materials_select") == "0" ? "material1" : "material2";
}
