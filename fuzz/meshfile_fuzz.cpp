// Fuzz target for the slicer bridge's mesh-file reader: any bytes as the
// application's mesh file. A conversion that succeeds writes a binary STL
// of exactly the facets it reports; one that fails says why.
#include "fuzz/FuzzScratch.h"
#include "tools/slicer-bridge/VertexFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path mesh = fuzz::writeInput("mesh_bin", data, size);
    const std::filesystem::path stl = fuzz::scratch() / "mesh.stl";
    std::filesystem::remove(stl);
    VertexPlacement placement;
    placement.matrix = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    placement.offsetX = 70;
    placement.offsetY = 70;
    placement.offsetZ = -0.5;
    const VertexConversion result = convertVertexFileToStl(mesh.string(), stl.string(), placement);
    if (result.ok()) {
        std::error_code ec;
        const auto written = std::filesystem::file_size(stl, ec);
        if (ec || written != 84 + 50 * result.facets) std::abort();
    } else if (result.error.empty()) {
        std::abort();
    }
    return 0;
}
