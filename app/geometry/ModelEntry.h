// One model on the stage: its meshes and the transform parameters the
// edit tools work with. A value type, copied whole by assignment; the
// meshes share their facet storage between copies until one is changed.
#pragma once

#include "app/geometry/Mesh.h"
#include "app/geometry/StlFacet.h"

#include <array>
#include <cstdint>
#include <string>

struct ModelEntry {
    std::uint8_t selected = 0;        // 1 while selected; several may be
    std::uint8_t outOfAreaAsked = 0;  // 1 once the user was asked about its size
    // Colour while selected: 0..1 once recoloured by the area test, the
    // mesh colour on the 0..255 scale for a new model.
    std::array<float, 4> displayColour{0, 0, 0, 0};
    std::uint32_t modelId = 0;  // picking name
    std::wstring sourcePath;    // STL file it came from

    Vec3f position{0, 0, 0};           // mm
    Vec3f scalePercent{100, 100, 100}; // per axis, 100 = unchanged
    Vec3f rotation{0, 0, 0};           // degrees about X, Y, Z

    // Values last entered in the edit dialog for this model.
    std::array<float, 2> dialogPosition{0, 0};
    float dialogScale = 100;
    Vec3f dialogRotation{0, 0, 0};

    float modelHeight = 0;      // max z - min z / 2 of placedMesh (its height once on the stage)
    std::uint32_t fileSize = 0; // bytes of the STL file (low 32 bits)

    Mesh sourceMesh;  // as placed when loaded
    Mesh workMesh;    // last committed geometry; previews start here
    Mesh placedMesh;  // shown, tested, saved and sliced
};
