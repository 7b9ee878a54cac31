// One triangle as STL stores it: normal then three corners, twelve floats.
#pragma once

#include <array>

struct Vec3f {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vec3f&) const = default;
};

struct StlFacet {
    Vec3f normal;
    Vec3f vertex1;
    Vec3f vertex2;
    Vec3f vertex3;
    bool operator==(const StlFacet&) const = default;
};

static_assert(sizeof(StlFacet) == 48, "StlFacet must be twelve packed floats");
