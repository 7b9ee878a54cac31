// Small POSIX file helpers shared by the STL reader and writer: an owned
// descriptor, opening a regular file for reading, and whole reads/writes
// that survive signals and short transfers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    ~UniqueFd() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes the descriptor; false when close reported an error.
    bool reset();

private:
    int fd_ = -1;
};

// Opens a regular file for reading and returns its size. Never blocks on
// FIFOs or devices: anything but a regular file is refused with a reason.
bool openRegularForRead(const std::filesystem::path& path, UniqueFd& fd, std::uint64_t& size,
                        std::string& reason);

// Reads until `length` bytes arrived or the file ended; -1 on error.
long long readFull(int fd, void* buffer, std::size_t length);
// Same, at a file offset, without moving the file position.
long long preadFull(int fd, void* buffer, std::size_t length, std::uint64_t offset);
// Writes all bytes; false on error (errno is kept).
bool writeFull(int fd, const void* buffer, std::size_t length);

// The system's text for errno, for reasons shown to the user.
std::string errnoText(int error);
