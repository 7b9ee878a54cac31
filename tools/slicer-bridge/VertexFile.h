// The application's mesh file: a little-endian int32 vertex count V, then
// V vertices of three floats (x, y, z); three vertices make a facet.
#pragma once

#include <array>
#include <cstddef>
#include <string>

struct VertexPlacement {
    std::array<float, 9> matrix{1, 0, 0, 0, 1, 0, 0, 0, 1};  // applied first, row by row
    double offsetX = 0, offsetY = 0, offsetZ = 0;            // then added, mm
};

struct VertexConversion {
    std::size_t facets = 0;
    std::string error;  // empty on success
    bool ok() const { return error.empty(); }
};

// Reads meshPath and writes the placed facets as a binary STL to stlPath.
VertexConversion convertVertexFileToStl(const std::string& meshPath, const std::string& stlPath,
                                        const VertexPlacement& placement);
