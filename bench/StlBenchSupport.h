// Shared pieces of the STL loading benchmarks: the test mesh, a scratch
// folder, wall-clock timing and running Debian's admesh for comparison.
#pragma once

#include "app/geometry/Mesh.h"
#include "app/geometry/StlFile.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace stlbench {

constexpr int kFacets = 1000000;

// A million facets of varied values, so the ASCII text has the usual width.
inline Mesh benchMesh() {
    Mesh mesh;
    auto& facets = mesh.facets.edit();
    facets.reserve(kFacets);
    std::uint32_t state = 12345;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1 << 24) * 200.0f - 100.0f;
    };
    for (int i = 0; i < kFacets; ++i) {
        StlFacet f;
        f.normal = {next() / 100, next() / 100, next() / 100};
        f.vertex1 = {next(), next(), next()};
        f.vertex2 = {next(), next(), next()};
        f.vertex3 = {next(), next(), next()};
        facets.push_back(f);
    }
    return mesh;
}

class ScratchFolder {
public:
    ScratchFolder() {
        path_ = std::filesystem::temp_directory_path() / ("pexa-stl-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path operator/(const char* name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline double seconds(const std::function<void()>& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double bestOf(int runs, const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) best = std::min(best, seconds(work));
    return best;
}

inline bool haveProgram(const char* name) {
    std::string command = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// Runs a program with its output discarded; false when it failed.
inline bool runQuietly(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Best wall time of `admesh -c file` (load without checks), if installed.
inline std::optional<double> admeshSeconds(const std::filesystem::path& file, int runs) {
    if (!haveProgram("admesh")) return std::nullopt;
    bool ok = true;
    double best = bestOf(runs, [&] { ok = runQuietly({"admesh", "-c", file.string()}) && ok; });
    if (!ok) return std::nullopt;
    return best;
}

// Reads the whole file once so that every timed run starts from the page cache.
inline void warmUp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::unique_ptr<char[]> chunk(new char[1 << 20]);
    while (in.read(chunk.get(), 1 << 20) || in.gcount() > 0) {
    }
}

// The best time of runs plain reads of the whole file into a fresh buffer:
// the baseline the loaders are measured against.
inline double plainReadSeconds(const std::filesystem::path& path, int runs) {
    const auto size = std::filesystem::file_size(path);
    return bestOf(runs, [&] {
        int fd = ::open(path.c_str(), O_RDONLY);
        std::unique_ptr<char[]> buffer(new char[size]);
        std::size_t done = 0;
        while (done < size) {
            ssize_t n = ::read(fd, buffer.get() + done, size - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
        if (done != size) std::abort();
    });
}

inline bool loadStl(const std::filesystem::path& path, Mesh& mesh) {
    StlFile file;
    file.path = stlPathFromFs(path);
    if (!detectStlFormat(file)) return false;
    return file.format == STL_FORMAT_BINARY ? parseBinaryStl(file, mesh, nullptr)
                                            : parseAsciiStl(file, mesh);
}

inline const char* verdict(bool ok) { return ok ? "ok" : "NOT MET"; }

// Writes the benchmark mesh to path, binary or ASCII.
inline bool writeBenchFile(const std::filesystem::path& path, bool binary) {
    Mesh mesh = benchMesh();
    StlFile status;
    if (writeAsciiStl({&mesh}, status, stlPathFromFs(path), binary, nullptr)) return true;
    std::fprintf(stderr, "cannot write the test file: %s\n", status.reason.c_str());
    return false;
}

// The best time of runs loads of path into a Mesh; nothing (and a message)
// when a load fails or does not give every facet.
inline std::optional<double> bestLoadSeconds(const std::filesystem::path& path, int runs) {
    std::size_t facets = 0;
    bool loaded = true;
    const double best = bestOf(runs, [&] {
        Mesh mesh;
        loaded = loaded && loadStl(path, mesh);
        facets = mesh.facets.size();
    });
    if (loaded && facets == static_cast<std::size_t>(kFacets)) return best;
    std::fprintf(stderr, "loaded %zu facets, expected %d\n", facets, kFacets);
    return std::nullopt;
}

}  // namespace stlbench
