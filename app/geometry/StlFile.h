// STL files, ASCII and binary: deciding whether a file is one, reading it
// into a Mesh, writing the scene's models out, and loading the fixed
// picture meshes from the res folder beside the program.
#pragma once

#include "app/geometry/Mesh.h"
#include "app/geometry/ProgressSink.h"
#include "app/geometry/StlFacet.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct SceneState;

// Values of StlFile::error. The open flow maps each to its own message.
enum StlError : std::int32_t {
    STL_OK = 0,
    STL_ERR_EXTENSION = 1,  // the name does not end in ".stl" (any case)
    STL_ERR_OPEN = 2,       // the file cannot be opened
    STL_ERR_CORRUPT = 3,    // no status, or neither ASCII nor binary STL
    STL_ERR_READ = 5,       // a reader failed (set by the callers of the readers)
    STL_ERR_WRITE = 6,      // writing failed
    STL_ERR_NO_FACETS = 7,  // read, but not one facet (set by the model loader)
    STL_ERR_NOT_FINITE = 8, // a vertex coordinate is NaN or infinite (set by the model loader)
};

// Values of StlFile::format.
enum StlFormat : std::int32_t {
    STL_FORMAT_NONE = 0,
    STL_FORMAT_ASCII = 1,
    STL_FORMAT_BINARY = 2,
};

// One file being inspected, read or written.
struct StlFile {
    std::int32_t error = STL_OK;
    std::int32_t format = STL_FORMAT_NONE;
    std::wstring path;
    // Why the last operation failed, in plain words (empty when it did not);
    // for the user next to the fixed message of the error code.
    std::string reason;
    // Set by a successful read: a vertex coordinate it read is NaN or
    // infinite. Found while each facet is at hand, so the model loader
    // needs no pass of its own over a large mesh.
    bool nonFiniteVertex = false;
};

// Size of the file last inspected by detectStlFormat (low 32 bits). The
// model loader copies it into the new model's fileSize.
extern std::atomic<std::uint32_t> lastStlFileSize;

// Classifies file.path: sets format and error, records lastStlFileSize.
// True when the file is ASCII or binary STL.
bool detectStlFormat(StlFile& file);

// Append the facets of an ASCII STL file to mesh.facets, in one streaming
// pass that follows the keywords (in any case): every facet of every solid
// is read, and words outside facets (solid names, comments) are passed
// over. A facet that breaks the form (a vertex with fewer than three
// numbers, a fourth vertex, a missing "endfacet") fails the read with
// file.reason set; facets already read stay in the mesh. A facet the file
// ends inside is not kept. Progress is 0..100 by bytes consumed and ends at
// 100 on success.
bool parseAsciiStl(StlFile& file, Mesh& mesh);
bool parseAsciiStlWithProgress(StlFile& file, Mesh& mesh, ProgressSink* progress);

// Append the facets of a binary STL file to mesh.facets. Never reserves more
// facets than the file's size can hold; a file that ends early fails (facets
// already read stay in the mesh). Ends with position 100 on success.
bool parseBinaryStl(StlFile& file, Mesh& mesh, ProgressSink* progress);

// Writes the meshes, in order, as one solid into one file: ASCII with CR LF
// lines and "%13e" numbers, or binary when `binary` is true. On failure
// status.error is STL_ERR_WRITE, status.reason says why, and no partial file
// is left behind.
bool writeAsciiStl(const std::vector<const Mesh*>& meshes, StlFile& status,
                   const std::wstring& path, bool binary, ProgressSink* progress);
// The placedMesh of every model of the scene; progress goes to the scene's dialog.
bool writeAsciiStl(const SceneState& scene, StlFile& status, const std::wstring& path,
                   bool binary);

// The four picture meshes, in loading order, with their colours (0..1).
struct FixedMeshFile {
    const char* fileName;  // inside the res folder
    std::array<float, 4> colour;
};
inline constexpr std::array<FixedMeshFile, 4> kFixedMeshes{{
    {"stage.stl", {0.629412f, 0.629412f, 0.629412f, 0}},
    {"x_final.stl", {1, 0, 0, 0}},
    {"y_final.stl", {0, 1, 0, 0}},
    {"z_final.stl", {0, 0, 1, 0}},
}};

// Reads res/<name> for each of kFixedMeshes from `folder` into targets[i].
// The first file that cannot be detected or read ends the loading (a read
// failure sets STL_ERR_READ); that target and the later ones keep what they
// held. Each loaded mesh gets its colour and its path as name.
bool loadFixedMeshes(const std::array<Mesh*, 4>& targets, StlFile& file,
                     const std::filesystem::path& folder);
// Into the scene's stage and axis entries, from the running program's folder.
bool loadFixedMeshes(SceneState& scene, StlFile& file);

// Folder of the running executable (empty if it cannot be found).
std::filesystem::path executableFolder();

// Appends one facet; the array grows by half its capacity (at least by one).
void addFacet(Mesh& mesh, const StlFacet& facet);

// Wide-string paths as the rest of the application holds them, to and from
// the file system's UTF-8 names.
std::filesystem::path stlPathToFs(const std::wstring& path);
std::wstring stlPathFromFs(const std::filesystem::path& path);
