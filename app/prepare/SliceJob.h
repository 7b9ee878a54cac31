// The slicing job: the scene's meshes and the profile go to the outside
// slicer, whose G-code becomes a job file. Every flow that needs G-code
// (saving a job, printing, Smart orientation) comes through here.
#pragma once

#include "app/prepare/JobFile.h"
#include "app/ui/TextMarker.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

struct SceneState;
class UserPrompt;

class JobProfile;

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

// How long a slicing job may take for a mesh file of this many bytes: a
// minute for the smallest model, more the more facets it has.
std::chrono::milliseconds slicingTimeLimit(std::uintmax_t meshBytes);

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
    // The longest a job may run; zero = slicingTimeLimit of the mesh file.
    std::chrono::milliseconds timeLimit{0};
    // Whether the G-code is checked before it becomes a job file; Smart
    // orientation's trials, which only compare sizes, go without.
    bool checkOutput = true;

    // The option text of the slicer's command line, from the profile (read
    // now, or the operation's own reading). Reads and clears
    // skipFirmwareHeader.
    std::string BuildSlicerOptions();
    std::string BuildSlicerOptions(JobProfile& settings);
    // The whole command line RunSlicer starts.
    std::string buildCommandLine(const WorkFiles& files);
    std::string buildCommandLine(const WorkFiles& files, const std::string& options);

    // Mesh export of every model, jobFilePath = result.pexa, RunSlicer.
    // True when the job file was written; a failed export stops the job
    // with status 2. settings: the operation's profile, read here when null.
    bool PrepareSliceJob(const SceneState& scene, JobProfile* settings = nullptr);
    // Runs the slicer and writes the job file to jobPath. True when both
    // succeeded; on failure status is set and lastFailure says why. Refused
    // (status 6) while another job runs, when a setting is out of its
    // range, when the job runs past its time limit or is cancelled (the
    // slicer and everything it started are ended), and when its G-code
    // would not print (no layers, a number that is not finite, a move off
    // the stage).
    bool RunSlicer(std::int32_t& status, const std::filesystem::path& jobPath, JobProfile* settings = nullptr);

    bool jobRunning() const { return running_.load(); }
    // Ends the running job (from the loading dialog's Cancel, on this thread
    // inside pumpEvents or from another one).
    void cancel() { cancelRequested_.store(true); }

private:
    std::atomic<bool> running_{false};
    std::atomic<bool> cancelRequested_{false};
    // Command lines of the start code of the options built last.
    std::size_t startCodeLines_ = 0;
};
