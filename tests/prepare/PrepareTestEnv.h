// A private profile folder and working folder per test, and small meshes.
#pragma once

#include "app/geometry/MeshOperations.h"
#include "app/prepare/JobFeedback.h"
#include "app/geometry/SceneState.h"
#include "app/prepare/Profile.h"
#include "app/ui/WindowMessages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

class PrepareTestEnv : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "pexa-prepare-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        work = root / "work";
        config = root / "config";
        ::setenv("PEXA_WORK_DIR", work.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ASSERT_TRUE(CreateDefaultProfile());
        std::filesystem::create_directories(work);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    static std::string readAll(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void writeAll(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    std::filesystem::path root, work, config;
};

// Box from (x0, y0, z0) to (x1, y1, z1), twelve facets facing outwards.
inline void addBox(Mesh& mesh, float x0, float y0, float z0, float x1, float y1, float z1) {
    const Vec3f v[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0},
                        {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}};
    const int f[12][3] = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                          {1, 2, 6}, {1, 6, 5}, {2, 3, 7}, {2, 7, 6}, {3, 0, 4}, {3, 4, 7}};
    auto& facets = mesh.facets.edit();
    for (const auto& t : f) facets.push_back(StlFacet{{0, 0, 0}, v[t[0]], v[t[1]], v[t[2]]});
}

// One model whose placed, work and source meshes are all `mesh`, selected.
inline ModelEntry modelOf(const Mesh& mesh) {
    ModelEntry m;
    m.selected = 1;
    m.sourceMesh = m.workMesh = m.placedMesh = mesh;
    return m;
}

// A 20 mm cube standing on the stage, centred on the origin.
inline Mesh cubeMesh(float size = 20) {
    Mesh mesh;
    addBox(mesh, -size / 2, -size / 2, 0, size / 2, size / 2, size);
    return mesh;
}

// A stand-in slicer: a shell script named CuraEngine in `folder`. The
// variable $out holds the path after -o.
inline void installFakeSlicer(const std::filesystem::path& folder, const std::string& body) {
    std::filesystem::create_directories(folder);
    const auto path = folder / "CuraEngine";
    std::ofstream(path, std::ios::binary)
        << "#!/bin/sh\nout=\nfor a in \"$@\"; do [ \"$prev\" = -o ] && out=$a; prev=$a; done\n" << body;
    ::chmod(path.c_str(), 0755);
}

// Records what a flow shows in its loading dialog; pauses take no time.
class RecordingFeedback : public JobFeedback {
public:
    std::vector<int> positions;
    std::vector<std::string> texts;
    std::vector<long long> pausesMs;
    int shows = 0, closes = 0;

    void setRange(int, int) override {}
    void setPosition(int position) override { positions.push_back(position); }
    void showLoading(const std::string& text) override {
        ++shows;
        texts.push_back(text);
    }
    void setLoadingText(const std::string& text) override { texts.push_back(text); }
    void closeLoading() override { ++closes; }
    void pause(std::chrono::milliseconds d) override { pausesMs.push_back(d.count()); }
    void offerCancel(std::function<void()> c) override {
        cancel = std::move(c);
        if (cancel) ++cancelOffers;
    }
    std::function<void()> cancel;  // what the dialog's Cancel would run now
    int cancelOffers = 0;
};

// Stands in for the main window and the view: records status texts and messages.
class WindowRecorder : public MessageTarget {
public:
    std::vector<std::string> statusTexts;
    std::vector<std::uint32_t> messages;
    std::intptr_t sendMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t) override {
        messages.push_back(message);
        if (message == UM_STATUS_TEXT) statusTexts.emplace_back(reinterpret_cast<const char*>(wParam));
        return 0;
    }
};
