// The file the slicer reads the scene's geometry from: a little-endian
// 32-bit vertex count V, then V vertices of three 32-bit floats (x, y, z),
// the placedMesh facets of all models in list order as one vertex soup.
#pragma once

#include "app/geometry/SceneState.h"

#include <cstdint>
#include <filesystem>
#include <string>

inline constexpr const char* kSlicerMeshFileName = "mesh_bin";

struct SlicerMeshResult {
    bool ok = false;
    std::uint64_t bytesWritten = 0;
    std::string error;  // why it failed, for the user
};

// Writes the scene's placed meshes to path. With binary false only an
// empty file is left. The file is written beside and renamed into place, so
// the slicer never reads half a file; on failure the reason comes back and
// an earlier job's file is removed where possible. Callers must stop the
// slicing when this fails.
[[nodiscard]] SlicerMeshResult writeSlicerMesh(const SceneState& scene, const std::filesystem::path& path,
                                               bool binary = true);

// The same into kSlicerMeshFileName in workFolder().
[[nodiscard]] SlicerMeshResult writeSlicerMesh(const SceneState& scene);
