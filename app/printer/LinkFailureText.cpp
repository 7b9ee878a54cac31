/*
 * Turns a port that could not be opened into a sentence the user can act on, chosen by the system
 * error number. For a permission error it reads the device's owning group through stat() and the
 * group database, so the text can name the group to join. Any other error number falls back to the
 * driver's own English reason.
 */
#include "app/printer/LinkFailureText.h"

#include "app/ui/UiText.h"

#include <cerrno>
#include <grp.h>
#include <sys/stat.h>

namespace {

// Name of the group that owns the device, empty when it cannot be known.
std::string owningGroup(const std::string& devicePath) {
    struct stat st {};
    // If stat() fails, the empty name makes the permission case leave out the group sentence.
    if (::stat(devicePath.c_str(), &st) != 0) return {};
    if (const group* g = ::getgrgid(st.st_gid)) return g->gr_name;
    // A group id with no entry in the group database is shown as its number, so the text still
    // names a group.
    return std::to_string(st.st_gid);
}

}  // namespace

std::string linkFailureText(int error, const std::string& englishReason, const std::string& devicePath) {
    switch (error) {
    case EACCES:
    case EPERM: {
        const std::string group = owningGroup(devicePath);
        if (group.empty())
            return uiText(PEXA_TEXT("The printer's port %s cannot be opened: permission denied."), devicePath);
        return uiText(PEXA_TEXT("The printer's port %s cannot be opened: permission denied. It belongs to the "
                                "group \"%s\": join that group and log in again."),
                      {devicePath, group});
    }
    case EBUSY:
        return uiText(PEXA_TEXT("The printer's port %s is in use by another program."), devicePath);
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return uiText(PEXA_TEXT("The printer's port %s has gone away."), devicePath);
    default:
        return uiText(PEXA_TEXT("The printer's port %s cannot be opened: %s"), {devicePath, englishReason});
    }
}
