/*
 * Allows one running instance per user through an exclusive, non-blocking flock() on a lock file.
 * The lock lasts as long as the descriptor in fd_, which release() or the destructor closes.
 * userLockFile() picks the file, acquire() takes the lock, and startsAfterClaim() turns the result
 * into a go or stop decision. On AlreadyRunning or Failed it tells the user. The
 * claimSingleInstance() overloads chain these steps in that order.
 */
#include "app/printer/SingleInstance.h"

#include "app/prepare/WorkFolder.h"
#include "app/ui/UiText.h"
#include "app/ui/UserPrompt.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

SingleInstance::~SingleInstance() { release(); }

SingleInstance::Result SingleInstance::acquire(const std::filesystem::path& lockFile) {
    // A repeated acquire() first drops a lock it still holds, so no descriptor leaks and the
    // result concerns only the new file.
    release();
    error_.clear();
    lockFile_ = lockFile;
    // O_NOFOLLOW refuses a symbolic link at the path. O_CLOEXEC keeps the descriptor, and with it
    // the lock, out of child processes such as the simulator.
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error_ = uiText(PEXA_TEXT("Cannot open %s"), lockFile.string() + ": " + std::strerror(errno));
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved before close() can overwrite it.
        int err = errno;
        ::close(fd);
        // EWOULDBLOCK means another open descriptor holds the lock. Every other error becomes
        // Failed with its reason.
        if (err == EWOULDBLOCK) return Result::AlreadyRunning;
        error_ = uiText(PEXA_TEXT("Cannot lock %s"), lockFile.string() + ": " + std::strerror(err));
        return Result::Failed;
    }
    fd_ = fd;
    return Result::Acquired;
}

void SingleInstance::release() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}

bool claimSingleInstance(SingleInstance& instance, const std::filesystem::path& lockFile,
                         UserPrompt& prompt) {
    return startsAfterClaim(instance, instance.acquire(lockFile), prompt);
}

bool startsAfterClaim(const SingleInstance& instance, SingleInstance::Result result, UserPrompt& prompt) {
    switch (result) {
    case SingleInstance::Result::Acquired:
        return true;
    case SingleInstance::Result::AlreadyRunning:
        prompt.ask(uiText(PEXA_TEXT("Already running.")), PromptButtons::Ok, PromptIcon::Question,
                   uiText(PEXA_TEXT("Notice")));
        return false;
    case SingleInstance::Result::Failed:
        break;
    }
    prompt.ask(instance.error(), PromptButtons::Ok, PromptIcon::Error, uiText(PEXA_TEXT("Notice")));
    return false;
}

std::filesystem::path userLockFile(std::string& error) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat st {};
    // The runtime folder is the user's own by definition; one that is not
    // a private folder of ours is not used.
    if (runtime && runtime[0] == '/' && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode) &&
        st.st_uid == ::getuid())
        return std::filesystem::path(runtime) / "Pexa.lock";
    // This is reached when XDG_RUNTIME_DIR is unset, not absolute, not a directory or owned by
    // another user.
    FolderResult profile = appDataFolder();
    if (!profile.ok()) {
        error = profile.error;
        return {};
    }
    return profile.path / "Pexa.lock";
}

bool claimSingleInstance(SingleInstance& instance, UserPrompt& prompt) {
    std::string error;
    const std::filesystem::path lockFile = userLockFile(error);
    // An empty path is how userLockFile() signals failure; error then holds the reason.
    if (lockFile.empty()) {
        prompt.ask(error, PromptButtons::Ok, PromptIcon::Error, uiText(PEXA_TEXT("Notice")));
        return false;
    }
    return claimSingleInstance(instance, lockFile, prompt);
}
