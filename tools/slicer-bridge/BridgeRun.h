// One run of the slicer bridge, from the application's command line to the
// finished G-code file.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct BridgeEnvironment {
    std::string enginePath;      // absolute path of the engine program
    std::string definitionsDir;  // folder holding fdmprinter.def.json
};

// PEXA_CURA_ENGINE and PEXA_CURA_DEFINITIONS when set; else the definitions
// in a folder "cura-definitions" beside the bridge, where the package puts
// them; else the build's defaults.
BridgeEnvironment bridgeEnvironment();

struct EnginePlan;

// The engine's command line (without the program) for a plan.
std::vector<std::string> engineArguments(const EnginePlan& plan, const std::string& definition,
                                         const std::string& stl, const std::string& gcode);

// Returns the process exit code: 0 when the G-code file was written. Every
// failure writes one clear message to err and leaves no output file behind.
int runBridge(const std::vector<std::string>& args, const BridgeEnvironment& env, std::ostream& err);
