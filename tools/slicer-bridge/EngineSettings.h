// Turns the application's legacy slicer options (micrometres, mm/s,
// percent) into the engine's settings (millimetres, mm/s, percent), and
// collects what the bridge handles itself: placement, start and end code.
#pragma once

#include "tools/slicer-bridge/BridgeRequest.h"

#include <string>
#include <utility>
#include <vector>

// The printer's stage, in millimetres.
inline constexpr double kStageWidth = 140;
inline constexpr double kStageDepth = 140;
inline constexpr double kStageHeight = 150;
// The printer's one nozzle, in millimetres.
inline constexpr double kNozzleSize = 0.4;

// Settings that the engine's extruder definition defines for itself. A
// value given for the whole machine does not reach the extruder for these:
// the engine would keep the extruder definition's own value (2.85 mm
// filament, a third of the plastic), so they are given to extruder 0 too.
inline constexpr const char* kExtruderSettings[] = {"material_diameter", "machine_nozzle_size"};
bool isExtruderSetting(const std::string& key);

struct EnginePlan {
    std::vector<std::pair<std::string, std::string>> settings;  // in the order given to the engine
    double offsetX = 70, offsetY = 70;  // mm added to every vertex (posx, posy)
    double sinkZ = 0;                   // mm the models are lowered (objectSink)
    std::string startCode;              // written before the engine's G-code, unchanged
    std::string endCode;                // written after it, unchanged
    std::vector<std::string> unused;    // options the engine cannot express
    std::string error;                  // a value that is not a number
    bool ok() const { return error.empty(); }
};

EnginePlan planEngineSettings(const BridgeRequest& request);

// The value a plan gives an engine setting, or nullptr.
const std::string* findSetting(const EnginePlan& plan, const std::string& key);
