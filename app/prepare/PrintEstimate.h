// Expected print time and filament weight, estimated from the models'
// volume and the profile without slicing, and counted down with the print
// progress. The status panel shows the texts through a small display hook.
#pragma once

#include "app/geometry/SceneState.h"
#include "app/ui/TextMarker.h"

#include <cstdint>
#include <string>

class UserPrompt;

// The profile values the estimate depends on, as the profile holds them.
struct EstimateSettings {
    std::string fillDensity = "20";
    std::string support = "0";
    std::string platformAdhesion = "0";
    std::string printSpeed = "40";  // of the chosen material
};

// Read from the profile now (print_speed from material1 when
// materials_select is "0", else material2).
EstimateSettings readEstimateSettings();

struct PrintEstimate {
    float V = 0;         // mm^3, after the infill, support and adhesion factors
    float L = 0;         // mm of 1.75 mm filament
    std::int64_t T = 0;  // seconds
    std::int64_t M = 0;  // minutes
    float W = 0;         // grams
    double remainingMinutes = 0;
    double remainingWeight = 0;
    std::string timeText = "0";    // "%3.0f" of the remaining minutes
    std::string weightText = "0";  // "%3.0f" of the remaining grams
    bool noModelInformation = false;  // negative (inward-wound) or unusable volume
};

// Signed volume: sum over the facets of v1 . (v2 x v3) / 6, in single
// precision; negative for a mesh wound inward.
float signedVolume(const Mesh& mesh);

// The pure computation for the scene's placed meshes; progress in percent.
PrintEstimate computePrintEstimate(const SceneState& scene, const EstimateSettings& settings,
                                   int progress);

// The status panel's three value labels.
class PrintEstimateDisplay {
public:
    virtual ~PrintEstimateDisplay() = default;
    // Replaces the texts; the panel hides, clears and shows each label so no
    // old text stays visible behind the new one.
    virtual void showEstimate(const std::string& timeLabel, const std::string& weightLabel,
                              const std::string& sizeLabel) = 0;
};

struct EstimateContext {
    PrintEstimateDisplay* display = nullptr;  // null while there is no status panel
    UserPrompt* prompt = nullptr;             // for the no-model-information notice
    bool* modelJustOpened = nullptr;          // the notice is shown once after an open
    bool inchUnit = false;                    // the view's unit: " inch" instead of " mm"
};

// Label texts for an estimate (first model's size text given by the caller).
struct EstimateLabels {
    std::string time, weight, size;
};
EstimateLabels estimateLabels(const PrintEstimate& estimate, bool anyModel,
                              const std::string& firstModelSize, bool inchUnit);

// Recomputes the estimate from the scene and the profile, keeps it as the
// last estimate, shows it and returns it.
PrintEstimate UpdatePrintEstimate(int progress, const SceneState& scene, const EstimateContext& context);

// The result of the last UpdatePrintEstimate (user-interface thread only).
const PrintEstimate& lastPrintEstimate();

inline constexpr const char* kNoModelInformationText = PEXA_TEXT(
    "This file does not contain the model information.\nCannot display the estimated print "
    "time and weight.");
