// The Save command: the models as one STL file, or sliced into a job file
// named with the material's prefix ("[P]" PLA, "[W]" wood).
#pragma once

#include "app/ui/TextMarker.h"

#include <filesystem>
#include <string>

struct SceneState;
class UserPrompt;
class JobFeedback;
class kvSliceManager;

inline constexpr const char* kCannotSave = PEXA_TEXT("Cannot save the file.");
inline constexpr const char* kFileSaved = PEXA_TEXT("File saved.");
inline constexpr const char* kNotEnoughSpace = PEXA_TEXT("Not enough storage space.\nCannot save the model.");
inline constexpr const char* kDuplicateQuestion =
    PEXA_TEXT("There is a file of the same name. Do you want to overwrite?");
inline constexpr const char* kDuplicateCaption = PEXA_TEXT("Duplicate files");

enum class SaveOutcome { Busy, Cancelled, Saved, Failed };

// The whole save flow. Guarded by uiFlags.saveInProgress against a second start.
SaveOutcome SaveModelAs(kvSliceManager& slicer, const SceneState& scene, UserPrompt& prompt, JobFeedback& feedback);

// Whether a model file name is short enough to save; a name with a
// character of a double-byte code page may have 64 characters, others 128.
// Shows "Cannot save the file." when it is too long.
bool CheckSaveFileName(const std::wstring& name, UserPrompt& prompt);

// Free space of the volume holding `where`, in KiB (all free blocks, not
// only those the user may fill); negative when it cannot be asked.
float GetDriveFreeKiB(const std::filesystem::path& where);

// The file name the save dialog proposes: the first model's file name cut
// at its first ".".
std::string proposedSaveName(const SceneState& scene);
