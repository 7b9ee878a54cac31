// The scratch folder and input file of the fuzz targets that read files.
// PEXA_FUZZ_SCRATCH names the folder (scripts/fuzz.sh sets it and removes
// it afterwards).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzz {

inline const std::filesystem::path& scratch() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path path;
        if (const char* chosen = std::getenv("PEXA_FUZZ_SCRATCH"); chosen && *chosen)
            path = chosen;
        else
            path = std::filesystem::temp_directory_path() / ("pexa-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// The input as a file in the scratch folder.
inline std::filesystem::path writeInput(const char* name, const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path = scratch() / name;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) std::abort();
    if (size && std::fwrite(data, 1, size, out) != size) std::abort();
    std::fclose(out);
    return path;
}

}  // namespace fuzz
