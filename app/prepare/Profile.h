// The settings profile tolka.ini: the one persistent store of the print
// choices and the slicer parameters of both materials. Never cached: every
// read goes to the file and every write reaches it at once.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Text read for a missing file, section or key.
inline constexpr const char* kProfileNotFound = "NOT FOUND";
// Longest value a read returns; longer values are cut.
inline constexpr std::size_t kProfileValueMax = 79;

// tolka.ini in appDataFolder(); empty when there is no such folder.
std::filesystem::path profilePath();

// Value of key in section (names match without regard to case), at most
// 79 characters, or "NOT FOUND". The caller owns the returned text.
std::string ReadProfileValue(const std::string& section, const std::string& key);
std::string ReadProfileValue(const std::filesystem::path& file, const std::string& section,
                             const std::string& key);

// Writes one value, creating the section or key as needed and leaving every
// other byte of the file as it was. The file is replaced atomically.
// Returns false when the file could not be written (callers may ignore it).
bool WriteProfileValue(const std::string& section, const std::string& key, const std::string& value);
bool WriteProfileValue(const std::filesystem::path& file, const std::string& section,
                       const std::string& key, const std::string& value);

// Creates tolka.ini with the default text when it does not exist; an
// existing profile is never changed. Returns false when it had to be
// created and could not be.
bool CreateDefaultProfile();
bool CreateDefaultProfile(const std::filesystem::path& folder);

// The default profile text, CR LF line ends.
std::string defaultProfileText();

// The default of key in section (Profile, material1, material2); empty when
// the profile has no such key.
std::string defaultProfileValue(const std::string& section, const std::string& key);

// The value a setting has: what the profile holds, or its default when the
// profile (or the key) is missing or unreadable. Never "NOT FOUND" for a
// key that has a default.
std::string ReadProfileSetting(const std::string& section, const std::string& key);

// What is wrong with the profile file, for the user, said once at start-up:
// it cannot be read (a folder, a dangling link, no permission), it holds no
// setting at all (random bytes), or keys are missing. Empty when it is fine
// or does not exist yet. Whatever it says, the defaults stand in and the
// file is left as it is.
std::string profileProblem(const std::filesystem::path& file);
std::string profileProblem();

// The value of key in section of profile text already read, cut as a read
// cuts it; nullopt when it is not there.
std::optional<std::string> profileValueInText(const std::string& text, const std::string& section,
                                              const std::string& key);
