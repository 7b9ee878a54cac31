// Smart mode: for each selected model, slice seven candidate orientations
// with support on and keep the one whose G-code is smallest.
#pragma once

#include "app/ui/TextMarker.h"

#include <cstddef>

struct SceneState;
class UserPrompt;
class JobFeedback;
class kvSliceManager;

// Models with more facets than this are left alone (seven slicer runs each).
inline constexpr std::size_t kSmartOrientFacetLimit = 5000;

inline constexpr const char* kSmartModeRefused = PEXA_TEXT("This model cannot use the Smart mode.");
inline constexpr const char* kSmartModeRunning = PEXA_TEXT("Determining a smart mode.");
inline constexpr const char* kSmartModeApplied = PEXA_TEXT("Smart mode has been applied.");

// The candidates, in order of preference on equal sizes.
enum class SmartCandidate { AsIs, X90, X180, X270, Y90, Y180, Y270 };

struct SmartOrientResult {
    int oriented = 0;  // models turned to their best candidate
    int refused = 0;   // models over the facet limit
    int failed = 0;    // models for which no trial produced G-code
};

SmartOrientResult SmartOrient(kvSliceManager& slicer, SceneState& scene, UserPrompt& prompt, JobFeedback& feedback);
