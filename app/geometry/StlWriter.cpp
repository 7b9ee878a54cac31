// Writing models out as one STL file.
#include "app/geometry/StlFile.h"

#include "app/geometry/SceneState.h"
#include "app/geometry/StlIo.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Output collected in memory and handed to the file in large pieces.
class BufferedOut {
public:
    explicit BufferedOut(int fd) : fd_(fd) { buffer_.reserve(kFlushAt + 512); }

    void append(std::string_view text) {
        buffer_.append(text);
        if (buffer_.size() >= kFlushAt) flush();
    }
    void appendBytes(const void* data, std::size_t length) {
        append(std::string_view(static_cast<const char*>(data), length));
    }
    // "%13e" of the value widened to double: sign, one digit, six decimals,
    // an exponent of at least two digits, right-aligned in 13 columns.
    void appendNumber(float value) {
        char text[64];
        auto [end, ec] = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                                       std::chars_format::scientific, 6);
        std::size_t length = ec == std::errc() ? static_cast<std::size_t>(end - text) : 0;
        if (length < 13) buffer_.append(13 - length, ' ');
        buffer_.append(text, length);
    }
    bool flush() {
        if (failed_) return false;
        if (!buffer_.empty() && !writeFull(fd_, buffer_.data(), buffer_.size())) {
            failed_ = true;
            error_ = errno;
        }
        buffer_.clear();
        return !failed_;
    }
    bool failed() const { return failed_; }
    int error() const { return error_; }

private:
    static constexpr std::size_t kFlushAt = 1 << 20;
    int fd_;
    std::string buffer_;
    bool failed_ = false;
    int error_ = 0;
};

void appendAsciiFacet(BufferedOut& out, const StlFacet& f) {
    out.append("  facet normal ");
    out.appendNumber(f.normal.x);
    out.append(" ");
    out.appendNumber(f.normal.y);
    out.append(" ");
    out.appendNumber(f.normal.z);
    out.append("\r\n    outer loop\r\n");
    for (const Vec3f* v : {&f.vertex1, &f.vertex2, &f.vertex3}) {
        out.append("      vertex  ");
        out.appendNumber(v->x);
        out.append(" ");
        out.appendNumber(v->y);
        out.append(" ");
        out.appendNumber(v->z);
        out.append("\r\n");
    }
    out.append("    endloop\r\n  endfacet\r\n");
}

void appendBinaryFacet(BufferedOut& out, const StlFacet& f) {
    unsigned char record[50] = {};
    const float* values = &f.normal.x;
    for (int k = 0; k < 12; ++k) {
        std::uint32_t bits = std::bit_cast<std::uint32_t>(values[k]);
        for (int b = 0; b < 4; ++b) record[4 * k + b] = static_cast<unsigned char>(bits >> (8 * b));
    }
    out.appendBytes(record, sizeof record);
}

}  // namespace

bool writeAsciiStl(const std::vector<const Mesh*>& meshes, StlFile& status,
                   const std::wstring& path, bool binary, ProgressSink* progress) {
    status.error = STL_OK;
    status.reason.clear();
    std::uint64_t total = 0;
    for (const Mesh* mesh : meshes) total += mesh->facets.size();
    if (binary && total > std::numeric_limits<std::uint32_t>::max()) {
        status.error = STL_ERR_WRITE;
        status.reason = "too many facets for a binary STL file";
        return false;
    }

    const std::filesystem::path fsPath = stlPathToFs(path);
    // Opened without truncating first: only a regular file is replaced, so
    // a FIFO cannot block the save and a device is never emptied or removed.
    int raw = ::open(fsPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (raw < 0) {
        status.error = STL_ERR_WRITE;
        status.reason = errnoText(errno);
        return false;
    }
    UniqueFd fd(raw);
    struct stat st {};
    if (::fstat(raw, &st) != 0 || !S_ISREG(st.st_mode)) {
        status.error = STL_ERR_WRITE;
        status.reason = "not a regular file";
        return false;
    }
    int flags = ::fcntl(raw, F_GETFL);
    if (flags >= 0) ::fcntl(raw, F_SETFL, flags & ~O_NONBLOCK);
    if (::ftruncate(raw, 0) != 0) {
        status.error = STL_ERR_WRITE;
        status.reason = errnoText(errno);
        return false;
    }
    BufferedOut out(fd.get());
    if (progress) {
        progress->setRange(0, 100);
        progress->setPosition(0);
    }

    // All models go into one solid: a reader that meets "endsolid" takes the
    // file to be over, so one solid per model would hide all but the first.
    if (binary) {
        char header[80] = "Pexa binary STL";
        out.appendBytes(header, sizeof header);
        unsigned char count[4];
        for (int b = 0; b < 4; ++b) count[b] = static_cast<unsigned char>(total >> (8 * b));
        out.appendBytes(count, sizeof count);
    } else {
        out.append("solid ascii\r\n");
    }
    std::uint64_t written = 0;
    int lastPosition = 0;
    for (const Mesh* mesh : meshes) {
        for (const StlFacet& facet : mesh->facets) {
            if (binary)
                appendBinaryFacet(out, facet);
            else
                appendAsciiFacet(out, facet);
            ++written;
            if (progress) {
                // 100 closes the loading dialog: keep it for the very end.
                int position = static_cast<int>(std::min<std::uint64_t>(written * 100 / total, 99));
                if (position != lastPosition) progress->setPosition(lastPosition = position);
            }
        }
        if (out.failed()) break;
    }
    if (!binary) out.append("endsolid\r\n");
    bool ok = out.flush();
    int error = out.error();
    if (!fd.reset() && ok) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        // A shortened STL file still reads as a valid one with fewer facets.
        ::unlink(fsPath.c_str());
        status.error = STL_ERR_WRITE;
        status.reason = errnoText(error);
        return false;
    }
    if (progress) progress->setPosition(100);
    return true;
}

bool writeAsciiStl(const SceneState& scene, StlFile& status, const std::wstring& path,
                   bool binary) {
    std::vector<const Mesh*> meshes;
    meshes.reserve(scene.models.size());
    for (const ModelEntry& model : scene.models) meshes.push_back(&model.placedMesh);
    return writeAsciiStl(meshes, status, path, binary, scene.progressDialog);
}
