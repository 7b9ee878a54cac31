// Everything the user arranges and looks at: the models, the fixed picture
// meshes, the camera and the stage geometry. A value type: undo snapshots
// are plain copies (mesh facets are shared until changed, so a snapshot
// costs little for meshes that did not change).
#pragma once

#include "app/geometry/ModelEntry.h"
#include "app/geometry/ProgressSink.h"
#include "app/geometry/StlFacet.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

// Values of SceneState::EditMode: the kind of pending edit the view previews.
enum EditModeValue : std::int32_t {
    EDIT_MOVE = 100,
    EDIT_ROTATE_X = 101,
    EDIT_ROTATE_Y = 102,
    EDIT_ROTATE_Z = 103,
    EDIT_SCALE = 104,
    EDIT_COLOUR = 105,
    EDIT_NONE = 111,  // set after every commit
};

// At most this many models are on the stage at once.
inline constexpr int kMaxModels = 5;

struct SceneState {
    // Loading dialog that readers and writers report progress to; may be null.
    // Not part of what undo restores: undo keeps the live scene's sink.
    ProgressSink* progressDialog = nullptr;

    std::int32_t EditMode = EDIT_NONE;

    // Camera and lighting (undo restores the camera too).
    Vec3f eye{-190, 218, 122};
    Vec3f target{0, 0, 0};
    Vec3f up{0, 0, 1};
    float orbitAzimuth = 2.26893f;  // rad, around Z from +X towards +Y
    float orbitPolar = 2.00713f;    // rad from -Z, kept within 0.05..3.11
    float orbitDistance = std::sqrt(98508.0f);  // length of the initial eye, kept within (0, 680)
    float fovY = 45;                // degrees
    float aspect = 1;               // client width / height
    double zNear = 1;
    double zFar = 140.0 * 8;        // stageWidth x 8
    std::array<float, 4> backgroundColour{0.92549f, 0.94117f, 0.93725f, 0};
    std::array<float, 3> gridColour{0.3f, 0.3f, 0.3f};
    std::array<float, 4> lightAmbient{0.2f, 0.3f, 0.4f, 1};

    std::array<float, 3> selectedColour{1, 0.5f, 0};
    std::array<float, 3> outOfAreaColour{0.909804f, 0.184314f, 0.084314f};

    float stageWidth = 140;   // mm, X
    float stageDepth = 140;   // mm, Y
    float stageHeight = 150;  // mm, Z
    float marginMax = 0.5f;   // inset from the +X/+Y edges; first column's inset
    float marginMin = 0.5f;   // inset from the -X/-Y edges
    float marginTop = 0.5f;   // inset below the top; first row's inset from the back
    float modelGap = 20;      // between arranged models
    float cursorX = 0;        // running arrangement position
    float cursorY = 0;

    std::vector<ModelEntry> models;  // in the order they were opened

    // The picture of the stage and the axis arrows (never moved or tested).
    ModelEntry stageEntry;
    ModelEntry xAxisEntry;
    ModelEntry yAxisEntry;
    ModelEntry zAxisEntry;
};
