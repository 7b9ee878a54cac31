// Shared set-up of the slicer benchmarks: a private profile and working
// folder, a sphere of a chosen facet count, a wall clock and medians.
#pragma once

#include "app/geometry/SceneState.h"
#include "app/prepare/Profile.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace slicerbench {

// Fresh folders for the profile and the working files; removed by the caller.
inline std::filesystem::path setUpFolders() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pexa-slicer-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    const std::filesystem::path root = pattern;
    ::setenv("PEXA_WORK_DIR", (root / "work").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    std::filesystem::create_directories(root / "work");
    CreateDefaultProfile();
    return root;
}

// A UV sphere standing on the stage with about `facets` facets.
inline Mesh sphere(std::size_t facets, float radius) {
    const int rings = std::max(4, static_cast<int>(std::sqrt(facets / 4.0)));
    // Every ring but the two at the poles holds two facets per segment.
    const int segments = std::max(6, static_cast<int>(facets / (2.0 * rings - 2)));
    auto point = [&](int ring, int segment) {
        const double theta = M_PI * ring / rings, phi = 2 * M_PI * segment / segments;
        return Vec3f{float(radius * std::sin(theta) * std::cos(phi)), float(radius * std::sin(theta) * std::sin(phi)),
                     float(radius - radius * std::cos(theta))};
    };
    Mesh mesh;
    auto& out = mesh.facets.edit();
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const Vec3f a = point(r, s), b = point(r + 1, s), c = point(r + 1, s + 1), d = point(r, s + 1);
            if (r != rings - 1) out.push_back({{}, a, b, c});
            if (r != 0) out.push_back({{}, a, c, d});
        }
    return mesh;
}

inline ModelEntry modelOf(const Mesh& mesh) {
    ModelEntry m;
    m.selected = 1;
    m.sourceMesh = m.workMesh = m.placedMesh = mesh;
    return m;
}

inline double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace slicerbench
