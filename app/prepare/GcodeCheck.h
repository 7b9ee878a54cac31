// The slicer's G-code read the way the printer will take it, before it is
// handed on: at least one layer, only finite numbers, and every move of the
// sliced body (between the start and the end code, which keep moves of
// their own such as the priming corner) on the 140 x 140 mm stage.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// Empty when the file passes; otherwise the message for the user.
// startLines and endLines: how many command lines the start and end code
// hold at the two ends of the file.
std::string checkSlicedGcode(const std::filesystem::path& gcode, std::size_t startLines, std::size_t endLines);
