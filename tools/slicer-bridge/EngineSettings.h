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
