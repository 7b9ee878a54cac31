// The slicing job: the scene's meshes and the profile go to the outside
// slicer, whose G-code becomes a job file. Every flow that needs G-code
// (saving a job, printing, Smart orientation) comes through here.
#pragma once

#include "app/prepare/JobFile.h"
#include "app/ui/TextMarker.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

struct SceneState;
class UserPrompt;

// Shown with the system's error number when the slicer cannot be started.
inline constexpr const char* kSlicerStartFailed = PEXA_TEXT("CreateProcess failed : ");

// The slicer program, looked up beside the application first.
inline constexpr const char* kSlicerProgram = "CuraEngine";
// The slicer's error output of the last job, in the working folder.
inline constexpr const char* kSlicerLogFileName = "slicer.log";

// The fixed files of the working folder; empty paths and a reason when the
// folder cannot be used.
struct WorkFiles {
    std::filesystem::path meshBin, resultGcode, resultPexa;
    std::string error;
    bool ok() const { return error.empty(); }
};
WorkFiles workFiles();

// Infill or support line distance for a percentage text: 50000 / p in
// single precision, truncated. Text that is not a positive number gives -1
// (no lines), and the result is kept within the range of an int.
long long derivedLineDistance(const std::string& percent);

// The view's slicing object: it holds the state the slicing flows share.
class kvSliceManager {
public:
    // Why the last job failed (JobStatusCode); set only on failure.
    std::int32_t JobStatus = JOB_STATUS_OK;
    // Why the slicer itself failed in the last job (its exit code and last
    // error lines), for the user; empty when it ran cleanly.
    std::string lastFailure;
    // Where the next job file is written.
    std::filesystem::path jobFilePath;
    // One shot: the next option text leaves out the firmware header lines.
    bool skipFirmwareHeader = false;

    // Asked when the slicer cannot be started; may be null in tools.
    UserPrompt* prompt = nullptr;
    // Called again and again while the slicer runs, so the caller's event
    // loop keeps going (Qt: processEvents). May be empty.
    std::function<void()> pumpEvents;
    // Folder searched for the slicer before PATH; empty = the folder of
    // the running program.
    std::filesystem::path programFolder;

    // The option text of the slicer's command line, from the profile.
    // Reads and clears skipFirmwareHeader.
    std::string BuildSlicerOptions();
    // The whole command line RunSlicer starts (it calls BuildSlicerOptions).
    std::string buildCommandLine(const WorkFiles& files);

    // Mesh export of every model, jobFilePath = result.pexa, RunSlicer.
    // True when the job file was written; a failed export stops the job
    // with status 2.
    bool PrepareSliceJob(const SceneState& scene);
    // Runs the slicer and writes the job file to jobPath. True when both
    // succeeded; on failure status is set. Refused (status 6) while
    // another job runs.
    bool RunSlicer(std::int32_t& status, const std::filesystem::path& jobPath);

    bool jobRunning() const { return running_.load(); }

private:
    std::atomic<bool> running_{false};
};
