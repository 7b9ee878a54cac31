/*
 * Writes the placedMesh vertices of all models to the slicer's file. Bytes go through Output, a 1
 * MiB buffer whose ok flag stays false after the first short write, so later writes are skipped.
 * They land in a ".part" file that is renamed over the target only once it is flushed and closed.
 * failure builds the message from errno and deletes the target. The folder overload looks up the
 * work folder first and passes its error through.
 */
#include "app/geometry/SlicerMeshExport.h"

#include "app/prepare/WorkFolder.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace {

static_assert(std::endian::native == std::endian::little,
              "the vertex file is written straight from little-endian memory");

class Output {
public:
    explicit Output(std::FILE* f) : file_(f) { buffer_.reserve(kChunk); }

    // The buffer may grow past kChunk by up to n bytes before it is written out.
    void put(const void* data, std::size_t n) {
        const auto* p = static_cast<const char*>(data);
        buffer_.insert(buffer_.end(), p, p + n);
        if (buffer_.size() >= kChunk) flush();
    }

    bool flush() {
        if (!buffer_.empty() && ok_)
            ok_ = std::fwrite(buffer_.data(), 1, buffer_.size(), file_) == buffer_.size();
        written_ += buffer_.size();
        buffer_.clear();
        return ok_;
    }

    bool ok() const { return ok_; }
    std::uint64_t written() const { return written_; }

private:
    static constexpr std::size_t kChunk = 1 << 20;
    std::FILE* file_;
    std::vector<char> buffer_;
    bool ok_ = true;
    std::uint64_t written_ = 0;
};

// On failure the old file goes too: the slicer must not quietly slice the
// geometry of an earlier job.
SlicerMeshResult failure(const std::string& what, const std::filesystem::path& shown,
                         const std::filesystem::path& target) {
    SlicerMeshResult r;
    r.error = what + " " + shown.string() + ": " + std::strerror(errno);
    std::remove(target.c_str());
    return r;
}

}  // namespace

SlicerMeshResult writeSlicerMesh(const SceneState& scene, const std::filesystem::path& path,
                                 bool binary) {
    std::uint64_t facets = 0;
    for (const ModelEntry& m : scene.models) facets += m.placedMesh.facets.size();
    const std::uint64_t vertices = facets * 3;
    // The count is a signed 32-bit field. For example, 715,827,883 facets make 2,147,483,649
    // vertices, which is above 2,147,483,647, so they are refused.
    if (binary && vertices > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        SlicerMeshResult r;
        r.error = "The models have too many facets for the slicer.";
        std::remove(path.c_str());
        return r;
    }

    const std::string tmp = path.string() + ".part";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return failure("Cannot create", tmp, path);

    Output out(f);
    if (binary) {
        const std::int32_t count = static_cast<std::int32_t>(vertices);
        out.put(&count, sizeof count);
        for (const ModelEntry& m : scene.models) {
            for (const StlFacet& t : m.placedMesh.facets) {
                out.put(&t.vertex1, sizeof(Vec3f));
                out.put(&t.vertex2, sizeof(Vec3f));
                out.put(&t.vertex3, sizeof(Vec3f));
            }
        }
    }
    // Flushing writes the last partial chunk. fclose is checked too, because it can fail while
    // writing its own buffered data.
    const bool flushed = out.flush();
    const bool closed = std::fclose(f) == 0;
    if (!flushed || !closed) {
        SlicerMeshResult r = failure("Cannot write", tmp, path);
        // failure removed only the target, so the partial temporary file goes here.
        std::remove(tmp.c_str());
        return r;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        SlicerMeshResult r = failure("Cannot replace", path, path);
        std::remove(tmp.c_str());
        return r;
    }
    SlicerMeshResult r;
    r.ok = true;
    // For one facet this is 4 + 36 = 40 bytes.
    r.bytesWritten = out.written();
    return r;
}

SlicerMeshResult writeSlicerMesh(const SceneState& scene) {
    FolderResult folder = workFolder();
    if (!folder.ok()) {
        SlicerMeshResult r;
        r.error = folder.error;
        return r;
    }
    return writeSlicerMesh(scene, folder.path / kSlicerMeshFileName);
}
