/*
 * Decides whether a file is ASCII or binary STL from its name, its first five bytes and its exact
 * size, loads the four fixed meshes from the res folder beside the executable, and converts
 * between the wide-string paths the application holds and the byte names of the file system.
 * Detection comes before any read: loadFixedMesh calls detectStlFormat, then picks the ASCII or
 * binary reader from the format it set. Each detection whose stat succeeds overwrites the shared
 * lastStlFileSize, so loading the fixed meshes also changes it.
 */
#include "app/geometry/StlFile.h"

#include "app/geometry/SceneState.h"
#include "app/geometry/StlIo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <system_error>

// Holds only the low 32 bits of the size, so a file of exactly 4 GiB is recorded as 0.
std::atomic<std::uint32_t> lastStlFileSize{0};

namespace {

// Compares the text after the last dot; a path with no dot is compared whole, so a bare "stl"
// passes. Only A-Z are folded, so "a.STL" and "a.Stl" pass while "a.stla" fails on length.
bool hasStlExtension(const std::wstring& path) {
    std::size_t dot = path.rfind(L'.');
    std::wstring_view ext = dot == std::wstring::npos
                                ? std::wstring_view(path)
                                : std::wstring_view(path).substr(dot + 1);
    if (ext.size() != 3) return false;
    static constexpr wchar_t kStl[] = L"stl";
    for (std::size_t i = 0; i < 3; ++i) {
        wchar_t c = ext[i];
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
        if (c != kStl[i]) return false;
    }
    return true;
}

// Little-endian order: the bytes 01 02 00 00 give 0x0201 = 513.
std::uint32_t readLe32(const unsigned char* b) {
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
           std::uint32_t(b[3]) << 24;
}

}  // namespace

// The checks run in a fixed order: the name, then stat, then the open, then the header and size
// checks. The first failure sets its error code and reason and ends detection, leaving format
// NONE.
bool detectStlFormat(StlFile& file) {
    file.error = STL_OK;
    file.format = STL_FORMAT_NONE;
    file.reason.clear();

    if (!hasStlExtension(file.path)) {
        file.error = STL_ERR_EXTENSION;
        file.reason = "the file name does not end in .stl";
        return false;
    }
    const std::filesystem::path fsPath = stlPathToFs(file.path);
    struct stat st {};
    if (::stat(fsPath.c_str(), &st) != 0) {
        file.error = STL_ERR_CORRUPT;
        file.reason = errnoText(errno);
        return false;
    }
    // Recorded before the open, so a file that stat reaches but that then fails to open still
    // updates it.
    lastStlFileSize = static_cast<std::uint32_t>(st.st_size);

    UniqueFd fd;
    std::uint64_t size = 0;
    if (!openRegularForRead(fsPath, fd, size, file.reason)) {
        file.error = STL_ERR_OPEN;
        return false;
    }

    char head[5];
    // Only lower-case "solid" counts; a file shorter than five bytes, or with any other start,
    // stays NONE here and can still be found binary below.
    if (preadFull(fd.get(), head, sizeof head, 0) == 5 && std::memcmp(head, "solid", 5) == 0)
        file.format = STL_FORMAT_ASCII;

    // The exact binary size wins over a "solid" header: binary writers often
    // start their free-text header with it. Computed in 64 bits so that a
    // count whose size only matches after wrapping around is not binary.
    unsigned char count[4];
    if (preadFull(fd.get(), count, sizeof count, 80) == 4) {
        // Example: a count of 2 expects 84 + 2 × 50 = 184 bytes; any other size leaves the format
        // as the header check set it.
        std::uint64_t expected = 84 + 50 * std::uint64_t(readLe32(count));
        if (expected == size) file.format = STL_FORMAT_BINARY;
    }

    if (file.format == STL_FORMAT_NONE) {
        file.error = STL_ERR_CORRUPT;
        file.reason = "neither ASCII nor binary STL";
        return false;
    }
    return true;
}

// Growth from capacity 0 goes 1, 2, 3, 4, 6, 9, 13.
void addFacet(Mesh& mesh, const StlFacet& facet) {
    std::vector<StlFacet>& facets = mesh.facets.edit();
    if (facets.size() == facets.capacity())
        facets.reserve(facets.capacity() + std::max<std::size_t>(facets.capacity() / 2, 1));
    facets.push_back(facet);
}

std::filesystem::path executableFolder() {
    std::error_code ec;
    // An error leaves the folder empty, and folder / "res" / name then resolves against the
    // working directory.
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path();
}

namespace {

// The mesh is built in a local and moved into out only after a successful read, so a failed load
// leaves out as it was. file keeps the path, format and error of the last file tried; any reader
// failure, an open failure included, ends as STL_ERR_READ.
bool loadFixedMesh(const FixedMeshFile& fixed, Mesh& out, StlFile& file,
                   const std::filesystem::path& folder) {
    file.path = stlPathFromFs(folder / "res" / fixed.fileName);
    if (!detectStlFormat(file)) return false;
    Mesh mesh;
    mesh.colour = fixed.colour;
    mesh.name = file.path;
    bool ok = file.format == STL_FORMAT_ASCII ? parseAsciiStl(file, mesh)
                                              : parseBinaryStl(file, mesh, nullptr);
    if (!ok) {
        file.error = STL_ERR_READ;
        return false;
    }
    out = std::move(mesh);
    return true;
}

}  // namespace

bool loadFixedMeshes(const std::array<Mesh*, 4>& targets, StlFile& file,
                     const std::filesystem::path& folder) {
    // Each targets[i] is dereferenced without a check and pairs with kFixedMeshes[i] by index.
    for (std::size_t i = 0; i < kFixedMeshes.size(); ++i)
        if (!loadFixedMesh(kFixedMeshes[i], *targets[i], file, folder)) return false;
    return true;
}

bool loadFixedMeshes(SceneState& scene, StlFile& file) {
    const std::filesystem::path folder = executableFolder();
    // Listed in kFixedMeshes order: stage, then the x, y and z axes. A failure part way leaves
    // earlier entries loaded and later ones untouched.
    ModelEntry* entries[] = {&scene.stageEntry, &scene.xAxisEntry, &scene.yAxisEntry,
                             &scene.zAxisEntry};
    for (std::size_t i = 0; i < kFixedMeshes.size(); ++i) {
        Mesh mesh;
        if (!loadFixedMesh(kFixedMeshes[i], mesh, file, folder)) return false;
        ModelEntry& entry = *entries[i];
        entry.sourcePath = file.path;
        entry.displayColour = mesh.colour;
        // Copies share the facets, so three meshes cost one.
        entry.sourceMesh = mesh;
        entry.workMesh = mesh;
        // Moved last, after the two copies above have been taken from it.
        entry.placedMesh = std::move(mesh);
    }
    return true;
}

// Names on Linux are bytes, normally UTF-8. Bytes that are not valid UTF-8
// are carried as U+DC80..U+DCFF so that such a name still round-trips.
std::filesystem::path stlPathToFs(const std::wstring& path) {
    std::string out;
    out.reserve(path.size());
    for (wchar_t wc : path) {
        auto c = static_cast<std::uint32_t>(wc);
        // A carried byte comes back as itself: U+DC80 gives byte 0x80, U+DCFF gives byte 0xFF.
        if (c >= 0xDC80 && c <= 0xDCFF) {
            out.push_back(static_cast<char>(c - 0xDC00));
        } else if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // Example: U+00E9 gives 0xC3 0xA9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x110000) {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out += "\xEF\xBF\xBD";  // not a character: U+FFFD
        }
    }
    return std::filesystem::path(out);
}

std::wstring stlPathFromFs(const std::filesystem::path& path) {
    const std::string& in = path.native();
    std::wstring out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        auto b = static_cast<unsigned char>(in[i]);
        // The lead byte fixes the length; a continuation byte or 0xF8..0xFF as lead gives length 0
        // and is carried. Example: bytes 0xC3 0x28 fail because 0x28 is no continuation byte, so
        // 0xC3 becomes U+DCC3 and decoding resumes at 0x28.
        std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3
                                       : (b >> 3) == 0x1E ? 4 : 0;
        std::uint32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = len != 0 && i + len <= in.size();
        for (std::size_t k = 1; ok && k < len; ++k) {
            auto cont = static_cast<unsigned char>(in[i + k]);
            if ((cont & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (cont & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        // Example: 0xC0 0x80 decodes to 0, below kMin[2] = 0x80, so 0xC0 is carried. Because
        // decoded surrogates are refused, U+DC80..U+DCFF in the result only ever stand for carried
        // bytes.
        if (ok && (c < kMin[len] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)) ok = false;
        if (ok) {
            out.push_back(static_cast<wchar_t>(c));
            i += len;
        } else {
            // Only the lead byte is carried and the next byte is decoded afresh; bytes below 0x80
            // always decode, so carried codes stay within U+DC80..U+DCFF.
            out.push_back(static_cast<wchar_t>(0xDC00 + b));
            ++i;
        }
    }
    return out;
}
