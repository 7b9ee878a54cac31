/*
 * Turns the slicer's G-code into a job file and reads one back into plain G-code. Writing opens
 * the G-code first and then creates a unique temporary file beside the target. It writes the
 * header and copies the G-code through one JobScrambler in 64 KiB blocks, then flushes, syncs and
 * renames the temporary over the target. Each failure after the temporary exists removes it, sets
 * status and fills reason when one was given. Reading checks the header, then unscrambles with a
 * fresh scrambler whose line count runs on across blocks.
 */
#include "app/prepare/JobFile.h"

#include "app/prepare/JobScramble.h"
#include "app/prepare/WorkFolder.h"

#include <cerrno>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Deleter that lets a File close its stream on every early return; a null stream is skipped.
struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

// When the working folder cannot be had, this fails with OPEN_FAILED before any file is opened.
bool WriteJobFile(std::int32_t& status, const fs::path& path) {
    FolderResult folder = workFolder();
    if (!folder.ok()) {
        status = JOB_STATUS_OPEN_FAILED;
        return false;
    }
    return WriteJobFile(status, folder.path / "result.gcode", path);
}

bool WriteJobFile(std::int32_t& status, const fs::path& gcode, const fs::path& path, std::string* reason) {
    // The system's reason with the file it concerns, for the user.
    auto explain = [reason](const fs::path& file, int error) {
        // Without a reason pointer, explanations are dropped and only status reports the failure.
        if (reason)
            *reason = file.string() + ": " + std::strerror(error);
    };
    // The source is opened first, so a missing G-code fails before any temporary file exists.
    File in(std::fopen(gcode.c_str(), "rb"));
    if (!in) {
        explain(gcode, errno);
        status = JOB_STATUS_OPEN_FAILED;
        return false;
    }
    fs::path folder = path.parent_path();
    // A bare file name has an empty parent; "." keeps the temporary in the same directory that
    // rename targets.
    if (folder.empty()) folder = ".";
    // Example: "out/box.pexa" gives "out/.box.pexa.XXXXXX"; mkstemp replaces the six X with unique
    // characters, and the leading dot hides the file.
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    // mkstemp rewrites its argument in place, so it gets a writable, NUL-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        explain(folder, errno);
        status = JOB_STATUS_OPEN_FAILED;
        return false;
    }
    const std::string tempPath = name.data();
    ::fchmod(fd, 0644);
    // If fdopen fails, no stream owns the descriptor, so it is closed by hand below.
    File out(::fdopen(fd, "wb"));
    if (!out) {
        explain(path, errno);
        ::close(fd);
        ::unlink(tempPath.c_str());
        status = JOB_STATUS_OPEN_FAILED;
        return false;
    }
    // Used once the stream owns the descriptor: reset closes it, then the partial temporary is
    // removed; EIO is reported when a call failed without setting errno.
    auto fail = [&](std::int32_t code) {
        explain(path, errno != 0 ? errno : EIO);
        out.reset();
        ::unlink(tempPath.c_str());
        status = code;
        return false;
    };
    if (std::fwrite(kJobFileHeader, 1, kJobFileHeaderSize, out.get()) != kJobFileHeaderSize)
        return fail(JOB_STATUS_WRITE_FAILED);
    // One scrambler serves the whole copy, so a line split across two reads keeps its key letter.
    JobScrambler scrambler;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in.get());
        // fread gives 0 both at end of file and on error; the ferror check after the loop tells
        // them apart.
        if (n == 0) break;
        scrambler.apply(buffer.data(), n);
        if (std::fwrite(buffer.data(), 1, n, out.get()) != n) return fail(JOB_STATUS_WRITE_FAILED);
    }
    if (std::ferror(in.get())) return fail(JOB_STATUS_WRITE_FAILED);
    // Data is flushed and synced before the rename, so the name never points at unwritten content.
    if (std::fflush(out.get()) != 0 || ::fsync(::fileno(out.get())) != 0) return fail(JOB_STATUS_WRITE_FAILED);
    // release hands the stream to fclose so the deleter does not close it a second time.
    if (std::fclose(out.release()) != 0) {
        explain(path, errno);
        ::unlink(tempPath.c_str());
        status = JOB_STATUS_WRITE_FAILED;
        return false;
    }
    // The rename replaces any existing file at path; until it succeeds the user's file is
    // untouched.
    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        explain(path, errno);
        ::unlink(tempPath.c_str());
        status = JOB_STATUS_WRITE_FAILED;
        return false;
    }
    return true;
}

// False for a file that cannot be opened, is shorter than the header or has another header; gcode
// is then left as it was.
bool readJobFile(const fs::path& path, std::string& gcode) {
    File in(std::fopen(path.c_str(), "rb"));
    if (!in) return false;
    char head[kJobFileHeaderSize];
    if (std::fread(head, 1, kJobFileHeaderSize, in.get()) != kJobFileHeaderSize ||
        std::memcmp(head, kJobFileHeader, kJobFileHeaderSize) != 0)
        return false;
    gcode.clear();
    std::vector<char> buffer(1 << 16);
    JobScrambler scrambler;
    for (;;) {
        std::size_t n = std::fread(buffer.data(), 1, buffer.size(), in.get());
        if (n == 0) break;
        scrambler.unapply(buffer.data(), n);
        gcode.append(buffer.data(), n);
    }
    // A read error returns false, with gcode holding whatever was appended before it.
    return !std::ferror(in.get());
}
