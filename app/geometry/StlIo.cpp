/*
 * Wraps POSIX descriptors and transfers. UniqueFd owns one descriptor and closes it on reset,
 * move-assignment or destruction. The read and write helpers loop over short transfers and EINTR,
 * so callers see either the whole transfer, an early end of file, or a failure. openRegularForRead
 * is the step the STL code takes before every read, and errnoText turns errno into the reason
 * string kept beside an error code.
 */
#include "app/geometry/StlIo.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Self-move does nothing; otherwise the held descriptor is closed before taking the other's, which
// leaves other empty.
UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        reset();
        fd_ = other.release();
    }
    return *this;
}

bool UniqueFd::reset() {
    if (fd_ < 0) return true;
    // fd_ is cleared whatever close returns, so the descriptor is never closed twice; an EINTR
    // failure is reported as success.
    int rc = ::close(fd_);
    fd_ = -1;
    return rc == 0 || errno == EINTR;
}

bool openRegularForRead(const std::filesystem::path& path, UniqueFd& fd, std::uint64_t& size,
                        std::string& reason) {
    // O_NONBLOCK keeps open() from waiting on a FIFO; the type check below
    // then refuses it.
    int raw = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (raw < 0) {
        reason = errnoText(errno);
        return false;
    }
    // From here owned closes the descriptor on every early return; it passes to fd only after
    // every check has passed.
    UniqueFd owned(raw);
    struct stat st {};
    if (::fstat(raw, &st) != 0) {
        reason = errnoText(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        reason = "not a regular file";
        return false;
    }
    int flags = ::fcntl(raw, F_GETFL);
    // Restores blocking reads; if F_GETFL fails the descriptor stays non-blocking.
    if (flags >= 0) ::fcntl(raw, F_SETFL, flags & ~O_NONBLOCK);
    size = static_cast<std::uint64_t>(st.st_size);
    fd = std::move(owned);
    return true;
}

namespace {

// Repeats a read until length bytes arrived, end of file or an error;
// readAt(out, count, done) reads count bytes at out, done bytes in.
template <typename ReadAt>
long long readUntilFull(void* buffer, std::size_t length, ReadAt readAt) {
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < length) {
        ssize_t n = readAt(out + done, length - done, done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Returns -1 even when some bytes already arrived; errno is kept from the failed call.
            return -1;
        }
        // End of file: the count so far is returned, possibly below length.
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(done);
}

}  // namespace

long long readFull(int fd, void* buffer, std::size_t length) {
    return readUntilFull(buffer, length,
                         [fd](char* out, std::size_t count, std::size_t) { return ::read(fd, out, count); });
}

long long preadFull(int fd, void* buffer, std::size_t length, std::uint64_t offset) {
    return readUntilFull(buffer, length, [fd, offset](char* out, std::size_t count, std::size_t done) {
        // The offset moves on with done: reading 4 bytes at 80, a first call that returns 2 is
        // followed by a read of 2 at 82.
        return ::pread(fd, out, count, static_cast<off_t>(offset + done));
    });
}

bool writeFull(int fd, const void* buffer, std::size_t length) {
    const auto* in = static_cast<const char*>(buffer);
    while (length > 0) {
        ssize_t n = ::write(fd, in, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write that takes no bytes would repeat forever; it is reported as ENOSPC instead.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        in += n;
        length -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string errnoText(int error) {
    char text[256] = {};
    // GNU strerror_r may return a static string instead of filling `text`.
    const char* message = strerror_r(error, text, sizeof text);
    // A null message falls back to "error " and the number, such as "error 5".
    return message ? std::string(message) : std::string("error ") + std::to_string(error);
}
