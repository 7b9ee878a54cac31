/*
 * Converts the application's vertex mesh file into a binary STL for the engine, moving each vertex
 * by the placement's matrix and offsets. The input is opened without blocking and must be a
 * regular file. Its declared length is checked against the file size before the whole file is
 * read. The STL is built in memory and written only after every vertex has proved finite, so a bad
 * vertex is reported before stlPath is opened. Failures come back as text in the result, with
 * facets left at 0.
 */
#include "tools/slicer-bridge/VertexFile.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Lets unique_ptr close the stream on every early return below; a null stream is skipped.
struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Bytes are combined least significant first, so the value does not depend on host byte order: 03
// 00 00 00 gives 3.
std::uint32_t readLe32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

// memcpy moves the 32 bits into the float without breaking aliasing rules.
float readFloatLe(const unsigned char* p) {
    std::uint32_t bits = readLe32(p);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// The reverse of readFloatLe: the float's bits are written least significant byte first.
void putFloatLe(unsigned char* p, float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    p[0] = bits & 0xff;
    p[1] = (bits >> 8) & 0xff;
    p[2] = (bits >> 16) & 0xff;
    p[3] = bits >> 24;
}

}  // namespace

VertexConversion convertVertexFileToStl(const std::string& meshPath, const std::string& stlPath,
                                        const VertexPlacement& placement) {
    VertexConversion result;
    // Opened without waiting, and refused unless it is a plain file: a FIFO
    // or a device would hold the bridge (and the application) forever.
    int fd = ::open(meshPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.error = "Cannot open the mesh file " + meshPath + ": " + std::strerror(errno);
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        result.error = "The mesh file " + meshPath + " is not a regular file.";
        return result;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // fdopen takes over fd only when it succeeds, so fd is closed by hand on failure.
    File in(::fdopen(fd, "rb"));
    if (!in) {
        ::close(fd);
        result.error = "Cannot open the mesh file " + meshPath + ": " + std::strerror(errno);
        return result;
    }
    unsigned char head[4];
    if (std::fread(head, 1, 4, in.get()) != 4) {
        result.error = "The mesh file " + meshPath + " is too short to hold its vertex count.";
        return result;
    }
    // Counts of 2^31 or more read as negative here and are refused below.
    std::int32_t count = static_cast<std::int32_t>(readLe32(head));
    // Three vertices make a facet, so a count of 7 is refused.
    if (count < 0 || count % 3 != 0) {
        result.error = "The mesh file " + meshPath + " gives an invalid vertex count (" + std::to_string(count) + ").";
        return result;
    }
    if (count == 0) {
        result.error = "The mesh file " + meshPath + " holds no facets: there is nothing to slice.";
        return result;
    }
    // Check the length before allocating, so a damaged count cannot ask for gigabytes.
    std::fseek(in.get(), 0, SEEK_END);
    long size = std::ftell(in.get());
    std::fseek(in.get(), 4, SEEK_SET);
    // Twelve bytes per vertex: a count of 3 needs 36 bytes after the 4-byte count, so a 40-byte
    // file passes.
    std::size_t bytes = std::size_t(count) * 12;
    if (size < 0 || std::size_t(size) - 4 < bytes) {
        result.error = "The mesh file " + meshPath + " is shorter than its vertex count says (" +
                       std::to_string(count) + " vertices).";
        return result;
    }
    std::vector<unsigned char> vertices(bytes);
    if (std::fread(vertices.data(), 1, bytes, in.get()) != bytes) {
        result.error = "Cannot read the mesh file " + meshPath + ".";
        return result;
    }
    in.reset();

    const std::size_t facets = std::size_t(count) / 3;
    // 80-byte header, 4-byte facet count, then 50 bytes per facet (12 normal, 36 vertices, 2
    // attribute): 2 facets take 184 bytes.
    std::vector<unsigned char> stl(84 + facets * 50, 0);
    std::memcpy(stl.data(), "binary STL written by the slicer bridge", 39);
    stl[80] = facets & 0xff;
    stl[81] = (facets >> 8) & 0xff;
    stl[82] = (facets >> 16) & 0xff;
    stl[83] = (facets >> 24) & 0xff;
    const auto& m = placement.matrix;
    for (std::size_t f = 0; f < facets; ++f) {
        // Skipping 12 bytes leaves the normal as the vector's zeros.
        unsigned char* out = stl.data() + 84 + f * 50 + 12;  // normal left zero: the engine computes its own
        for (int v = 0; v < 3; ++v) {
            const unsigned char* p = vertices.data() + (f * 3 + v) * 12;
            float x = readFloatLe(p), y = readFloatLe(p + 4), z = readFloatLe(p + 8);
            if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
                result.error = "The mesh file " + meshPath + " holds a vertex that is not a number (facet " +
                               std::to_string(f) + ").";
                return result;
            }
            // Each output row is one matrix row times (x, y, z), computed in double with the
            // offset, then narrowed to float.
            float px = float(m[0] * x + m[1] * y + m[2] * z + placement.offsetX);
            float py = float(m[3] * x + m[4] * y + m[5] * z + placement.offsetY);
            float pz = float(m[6] * x + m[7] * y + m[8] * z + placement.offsetZ);
            putFloatLe(out + v * 12, px);
            putFloatLe(out + v * 12 + 4, py);
            putFloatLe(out + v * 12 + 8, pz);
        }
    }
    File outFile(std::fopen(stlPath.c_str(), "wb"));
    if (!outFile) {
        result.error = "Cannot create the temporary model file " + stlPath + ": " + std::strerror(errno);
        return result;
    }
    if (std::fwrite(stl.data(), 1, stl.size(), outFile.get()) != stl.size() || std::fflush(outFile.get()) != 0) {
        result.error = "Cannot write the temporary model file " + stlPath + ": " + std::strerror(errno);
        return result;
    }
    // release hands the stream to fclose so the deleter does not close it twice, and fclose
    // reports write errors left in the buffer.
    if (std::fclose(outFile.release()) != 0) {
        result.error = "Cannot write the temporary model file " + stlPath + ".";
        return result;
    }
    // facets is set only here, so a result with an error always reports 0 facets.
    result.facets = facets;
    return result;
}
