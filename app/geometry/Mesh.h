// A triangle mesh as the application holds it: a value type.
#pragma once

#include "app/geometry/FacetArray.h"

#include <array>
#include <string>

struct Mesh {
    // Fixed meshes use 0..1, user models 0..255; the fourth value is carried along unused.
    std::array<float, 4> colour{0, 0, 0, 0};
    std::wstring name;  // path the mesh came from; may be empty
    FacetArray facets;
};
