// The sample model the test print uses, copied once into the per-user folder.
#pragma once

#include <filesystem>

// Copies source to folder/test.stl unless that file exists. Failures are
// ignored by start-up (the test print then reports the missing model);
// returns true when folder/test.stl exists afterwards.
bool copyTestModel(const std::filesystem::path& source, const std::filesystem::path& folder);
