// Folders the application keeps its files in: the private working folder
// for mesh_bin, result.gcode and result.pexa, and the per-user folder that
// holds the profile and the copied test model.
#pragma once

#include <filesystem>
#include <string>

struct FolderResult {
    std::filesystem::path path;  // empty on failure
    std::string error;           // why it failed, for the user
    bool ok() const { return !path.empty(); }
};

// $PEXA_WORK_DIR, else $XDG_RUNTIME_DIR/pexa, else /tmp/pexa-<uid>; created
// with mode 0700. Refused when it is a symbolic link or not ours, since
// another user could then read or replace the job files.
FolderResult workFolder();

// $XDG_CONFIG_HOME/Pexa (default ~/.config/Pexa), created when missing.
FolderResult appDataFolder();
