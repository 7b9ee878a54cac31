// Reading and editing INI text the way the profile relies on: CR LF lines,
// section and key names matched without regard to case, the first matching
// section and key win, and an edit changes only the one line it concerns.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace ini {

// Value of key in section, spaces around it removed; nullopt when either
// is missing.
std::optional<std::string> lookup(const std::string& text, const std::string& section,
                                  const std::string& key);

// text with key set to value: the key's line rewritten in place, or a new
// line at the end of the section, or a new section at the end of the text.
// Every other byte stays as it was.
std::string assign(const std::string& text, const std::string& section, const std::string& key,
                   const std::string& value);

// Names and values that cannot be stored in one line (line breaks, a "]"
// in a section name, "=" in a key, empty names) are refused.
bool storable(const std::string& section, const std::string& key, const std::string& value);

// Whole file as bytes; nullopt when it cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& file);

// Replaces (or creates) file with text through a temporary file in the same
// folder and a rename, so a crash leaves either the old or the new file.
// With replace false an existing file is never overwritten (returns true,
// leaving it). Returns false with a reason on failure.
bool writeFileAtomically(const std::filesystem::path& file, const std::string& text, bool replace,
                         std::string* error = nullptr);

}  // namespace ini
