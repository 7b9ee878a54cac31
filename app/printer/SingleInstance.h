// One Pexa per user: a lock held on a file that belongs to the user (not to
// a working folder, which can differ between two starts of the same user).
// The lock goes with the process, so a crashed Pexa never blocks the next.
#pragma once

#include <filesystem>
#include <string>

class SingleInstance {
public:
    enum class Result { Acquired, AlreadyRunning, Failed };

    SingleInstance() = default;
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock on lockFile; AlreadyRunning when another holder has it.
    Result acquire(const std::filesystem::path& lockFile);
    void release();
    bool held() const { return fd_ >= 0; }
    // The lock file of the last acquire(), held or not; what belongs to the
    // running Pexa (its hand-over socket) lives beside it.
    const std::filesystem::path& lockFile() const { return lockFile_; }
    // Why acquire failed (Failed only).
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::filesystem::path lockFile_;
    std::string error_;
};

class UserPrompt;

// The user's lock file: Pexa.lock in $XDG_RUNTIME_DIR, else in the profile's
// folder; empty (with the reason) when neither can be used.
std::filesystem::path userLockFile(std::string& error);

// Start-up's guard: true when this is the only Pexa. A second start is told
// "Already running."; a lock that cannot be taken at all is explained too.
bool claimSingleInstance(SingleInstance& instance, const std::filesystem::path& lockFile,
                         UserPrompt& prompt);
// The same for an acquire() already made: true for Acquired, else tells the user.
bool startsAfterClaim(const SingleInstance& instance, SingleInstance::Result result, UserPrompt& prompt);
// The same on the user's lock file.
bool claimSingleInstance(SingleInstance& instance, UserPrompt& prompt);
