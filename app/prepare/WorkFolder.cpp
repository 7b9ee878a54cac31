/*
 * Chooses and checks the folders the application writes to. workFolder picks a path from the
 * environment and hands it to privateFolder. privateFolder creates the folder with mode 0700 and
 * accepts it only when lstat shows a real directory owned by the calling user. appDataFolder
 * builds the per-user configuration path and creates it along with any missing parents. On failure
 * each returns an empty path and a reason for the user.
 */
#include "app/prepare/WorkFolder.h"

#include "app/ui/UiText.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An unset variable gives an empty string, which every caller here treats as not set.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

FolderResult privateFolder(const std::filesystem::path& dir) {
    FolderResult r;
    // EEXIST lets an existing folder be reused. Its mode is left unchanged; only its kind and its
    // owner are checked next.
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        r.error = uiText(PEXA_TEXT("Cannot create the folder %s"), dir.string() + ": " + std::strerror(errno));
        return r;
    }
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) {
        r.error = uiText(PEXA_TEXT("Cannot read the folder %s"), dir.string() + ": " + std::strerror(errno));
        return r;
    }
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) {
        r.error = uiText(PEXA_TEXT("The working folder %s is not a plain folder."), dir.string());
        return r;
    }
    if (st.st_uid != ::getuid()) {
        r.error = uiText(PEXA_TEXT("The working folder %s belongs to another user."), dir.string());
        return r;
    }
    r.path = dir;
    return r;
}

}  // namespace

FolderResult workFolder() {
    std::string dir = env("PEXA_WORK_DIR");
    if (dir.empty()) {
        std::string runtime = env("XDG_RUNTIME_DIR");
        if (!runtime.empty()) dir = runtime + "/pexa";
    }
    if (dir.empty()) dir = "/tmp/pexa-" + std::to_string(::getuid());
    return privateFolder(dir);
}

FolderResult appDataFolder() {
    std::filesystem::path base = env("XDG_CONFIG_HOME");
    if (base.empty()) {
        std::string home = env("HOME");
        if (home.empty()) return {{}, "No home folder is set."};
        base = std::filesystem::path(home) / ".config";
    }
    std::error_code ec;
    std::filesystem::create_directories(base / "Pexa", ec);
    if (ec) return {{}, "Cannot create the folder " + (base / "Pexa").string() + ": " + ec.message()};
    return {base / "Pexa", {}};
}
