// The application's slicer command line, parsed: the legacy options by
// name, the files, the transform and the placement.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

struct BridgeRequest {
    std::map<std::string, std::string> options;  // "-s name=value", last one wins
    std::string outputPath;                      // -o
    std::string meshPath;                        // -b
    std::array<float, 9> matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};  // -m, row by row
    std::vector<std::string> ignored;            // arguments we accept but do not use
};

struct BridgeParse {
    BridgeRequest request;
    std::string error;  // empty when the command line was understood
    bool ok() const { return error.empty(); }
};

// args excludes the program name.
BridgeParse parseBridgeArguments(const std::vector<std::string>& args);

// The -m text: nine numbers written back to back with one decimal each
// ("1.00.00.00.01.00.00.00.01.0"), or separated by commas.
bool parseMatrix(const std::string& text, std::array<float, 9>& out);
