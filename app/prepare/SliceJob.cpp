/*
 * Turns the profile into the slicer's command line, runs the slicer as a child process and turns
 * its G-code into a job file. BuildSlicerOptions reads the Profile section and the selected
 * material section, and counts in startCodeLines_ the start lines it embedded. The output check in
 * RunSlicer uses that count, so the options must be built for the same job first. RunSlicer owns
 * the whole run: the running_ flag refuses a second job, and the wait runs on a worker thread
 * while pumpEvents keeps the caller's events flowing. A cancel or the time limit ends the slicer's
 * process group; failures found here set a JOB_STATUS code and, where known, lastFailure.
 */
#include "app/prepare/SliceJob.h"

#include "app/geometry/SlicerMeshExport.h"
#include "app/geometry/StlFile.h"
#include "app/prepare/CommandLineSplit.h"
#include "app/prepare/GcodeCheck.h"
#include "app/prepare/JobProfile.h"
#include "app/prepare/Profile.h"
#include "app/prepare/WorkFolder.h"
#include "app/ui/UiText.h"
#include "app/ui/UserPrompt.h"
#include "vendel/PrinterCommands.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sstream>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <cmath>
#include <cstdlib>
#include <future>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// environ is handed to posix_spawn, so the slicer inherits the application's environment, PATH
// included.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// Start sequences (PLA, and the longer prime for wood) and the end code
// come from the printer's command catalogue.
constexpr auto& kPlaStartCode = vendel::START_CODE;
constexpr auto& kWoodStartCode = vendel::START_CODE_LONG_PRIME;
constexpr auto& kEndCode = vendel::END_CODE;

const char* kMatrixArgument = "1.00.00.00.01.00.00.00.01.0";

// For example, piece("insetCount", "2") gives " -s insetCount=2 "; the blanks on both sides keep
// fragments apart when they are appended one after another.
std::string piece(const std::string& name, const std::string& value) { return " -s " + name + "=" + value + " "; }

// Pairs a slicer option name with the key its value is read from in the material section.
struct OptionSource {
    const char* option;
    const char* key;
};

// Options 3 to 19, read straight from the material section.
constexpr OptionSource kPlainOptions[] = {
    {"filamentDiameter", "filament_diameter"},
    {"filamentFlow", "filament_flow"},
    {"extrusionWidth", "extrusion_Width"},
    {"insetCount", "inset_Count"},
    {"downSkinCount", "down_Skin_Count"},
    {"upSkinCount", "up_Skin_Count"},
    {"infillOverlap", "infill_Overlap"},
    {"initialSpeedupLayers", "initial_Speedup_Layers"},
    {"initialLayerSpeed", "initial_layer_speed"},
    {"printSpeed", "print_speed"},
    {"infillSpeed", "infill_Speed"},
    {"inset0Speed", "inset_0_Speed"},
    {"insetXSpeed", "inset_X_Speed"},
    {"moveSpeed", "move_Speed"},
    {"fanSpeedMin", "fan_Speed_Min"},
    {"fanSpeedMax", "fan_Speed_Max"},
    {"coolHeadLift", "cool_Heat_Lift"},
};

// Written after supportLineDistance; the tables are split so that computed options fall between
// them in a fixed order.
constexpr OptionSource kSupportOptions[] = {
    {"supportXYDistance", "support_XY_Distance"},
    {"supportZDistance", "support_Z_Distance"},
    {"supportExtruder", "support_Extruder"},
    {"retractionAmount", "retraction_Amount"},
};

// Written after retractionSpeed, which takes the print speed.
constexpr OptionSource kRetractionOptions[] = {
    {"retractionMinimalDistance", "retraction_Minimal_Distance"},
    {"retractionAmountExtruderSwitch", "retraction_Amount_Extruder_Switch"},
    {"minimalExtrusionBeforeRetraction", "minimal_Before_Retraction"},
    {"enableCombing", "enable_Combing"},
    {"multiVolumeOverlap", "multi_Volume_Overlap"},
    {"objectSink", "object_Sink"},
    {"minimalLayerTime", "cool_min_layer_time"},
    {"minimalFeedrate", "minimal_Feedrate"},
};

// Used only when platform_adhesion is "1"; otherwise kSkirtOptions supplies the "_ee" skirt keys.
constexpr OptionSource kRaftOptions[] = {
    {"skirtDistance", "skirt_Distance_e"},
    {"skirtLineCount", "skirt_Line_Count_e"},
    {"raftMargin", "raft_Margin_e"},
    {"raftLineSpacing", "raft_Line_Spacing_e"},
    {"raftBaseThickness", "raft_Base_Thickness_e"},
    {"raftBaseLinewidth", "raft_Base_Linewidth_e"},
    {"raftInterfaceThickness", "raft_Interface_Thickness_e"},
    {"raftInterfaceLinewidth", "raft_Interface_Linewidth_e"},
};

constexpr OptionSource kSkirtOptions[] = {
    {"skirtLineCount", "skirt_Line_Count_ee"},
    {"skirtDistance", "skirt_Distance_ee"},
    {"skirtMinLength", "skirt_Min_Length"},
};

// The program to start: beside the application first, then on PATH.
std::string resolveProgram(const fs::path& folder, const std::string& name) {
    // An empty programFolder means the executable's own folder, which is tried before PATH.
    fs::path own = (folder.empty() ? executableFolder() : folder) / name;
    if (::access(own.c_str(), X_OK) == 0) return own.string();
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    std::size_t start = 0;
    // The "<=" makes the entry after the last colon be tried too: PATH "/usr/bin::/bin" tries
    // /usr/bin, skips the empty entry and tries /bin. Relative entries are skipped.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && dir[0] == '/') {
            fs::path candidate = fs::path(dir) / name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        }
        start = end + 1;
    }
    // Empty when nothing executable was found; the caller reports that as ENOENT.
    return {};
}

// Starts the program with the application's own standard streams and
// environment, and no other open files. Returns 0 or the error number.
// The slicer's error output goes to a log in the working folder, so the
// reason for a failed job can be shown to the user.
int startProcess(const std::string& program, const std::vector<std::string>& args, const fs::path& errorLog,
                 pid_t& pid) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard error becomes the log, truncated on each run and created readable by
    // its owner only.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // Every descriptor from 3 up is closed in the child, so it holds none of the application's
    // open files.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    // A process group of its own, so a stop reaches the engine the slicer
    // started as well as the slicer.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child's own pid its group id, which is why kill(-pid, ...) below reaches
    // the child and whatever it starts.
    posix_spawnattr_setpgroup(&attributes, 0);
    // posix_spawn returns the error number itself instead of setting errno.
    int rc = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return rc;
}

// The last few lines of the slicer's error output.
std::string logTail(const fs::path& log, std::size_t maxLines) {
    std::ifstream in(log, std::ios::binary);
    if (!in) return {};
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // Only the last 4,096 bytes are read: a 10,000-byte log is read from byte 5,904.
    const std::streamoff from = std::max<std::streamoff>(0, size - 4096);
    in.seekg(from);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    std::istringstream split(text);
    // Trailing CR and blanks are stripped and blank lines dropped, so only lines with text count
    // towards maxLines.
    for (std::string line; std::getline(split, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    if (from > 0 && !lines.empty()) lines.erase(lines.begin());  // cut in the middle
    std::string tail;
    // The start index keeps the last maxLines lines: of six lines with maxLines 4, lines three to
    // six are joined.
    for (std::size_t i = lines.size() > maxLines ? lines.size() - maxLines : 0; i < lines.size(); ++i)
        tail += (tail.empty() ? "" : "\n") + lines[i];
    return tail;
}

// Asks the slicer's whole process group to end, then ends it for certain
// when it has not within a few seconds (ended: the slicer's wait).
void endProcessGroup(pid_t pid, std::future<int>& ended) {
    ::kill(-pid, SIGTERM);
    // The future is ready once the waiter's waitpid returns; if that has not happened within three
    // seconds, the whole group gets SIGKILL.
    if (ended.wait_for(std::chrono::seconds(3)) != std::future_status::ready) ::kill(-pid, SIGKILL);
    // The engine may outlive the slicer by a moment; the group is gone when
    // nothing in it takes a signal any more.
    for (int i = 0; i < 300 && ::kill(-pid, 0) == 0; ++i) {
        // The group is polled every 10 ms for up to about 3 s; at the 200th try, about 2 s in, it
        // gets SIGKILL once more.
        if (i == 200) ::kill(-pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int waitForProcess(pid_t pid) {
    int status = 0;
    // waitpid is retried when a signal interrupts it; any other error gives -1 instead of a
    // status.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return status;
}

}  // namespace

WorkFiles workFiles() {
    WorkFiles files;
    FolderResult folder = workFolder();
    // When the folder cannot be had, the paths stay empty and only error is set.
    if (!folder.ok()) {
        files.error = folder.error;
        return files;
    }
    files.meshBin = folder.path / kSlicerMeshFileName;
    files.resultGcode = folder.path / "result.gcode";
    files.resultPexa = folder.path / "result.pexa";
    return files;
}

std::chrono::milliseconds slicingTimeLimit(std::uintmax_t meshBytes) {
    // About 300,000 facets (10 MB) get four more minutes.
    const std::uintmax_t extraSeconds = meshBytes / (40 * 1024);
    // The limit is 60 s plus one second for each 40 KiB of mesh, with the extra capped at 3,600 s.
    // A 10,485,760-byte mesh adds 256 s, giving 316 s; the most is 3,660 s.
    return std::chrono::seconds(60) + std::chrono::seconds(std::min<std::uintmax_t>(extraSeconds, 3600));
}

long long derivedLineDistance(const std::string& percent) {
    // For example, "20" gives 50000 / 20 = 2500, while "abc" or "0" parse to 0 and give -1.
    // "0.00001" gives 5,000,000,000, which is at least INT_MAX, so INT_MAX is returned instead.
    float p = std::strtof(percent.c_str(), nullptr);
    if (!std::isfinite(p) || !(p > 0)) return -1;
    float quotient = 50000.0f / p;
    if (!std::isfinite(quotient) || quotient >= float(INT_MAX)) return INT_MAX;
    return static_cast<long long>(std::trunc(quotient));
}

std::string kvSliceManager::BuildSlicerOptions() {
    // The profile is read afresh on every call.
    JobProfile settings = JobProfile::read();
    return BuildSlicerOptions(settings);
}

std::string kvSliceManager::BuildSlicerOptions(JobProfile& settings) {
    const std::string fill = settings.get("Profile", "fill_density");
    const std::string support = settings.get("Profile", "support");
    const std::string adhesion = settings.get("Profile", "platform_adhesion");
    const std::string section = settings.materialSection();
    const std::string materialLine = section == "material1" ? vendel::CMD_MATERIAL_PLA : vendel::CMD_MATERIAL_WOOD;
    auto value = [&](const char* key) { return settings.get(section, key); };

    std::string text;
    const std::string speed = value("print_speed");
    // A print_speed of exactly "110" fixes the layer thickness at 300, whatever layer_height
    // holds. The test compares text, so "110.0" does not match.
    text += piece("layerThickness", speed == "110" ? "300" : value("layer_height"));
    text += piece("initialLayerThickness", value("initial_Layer_Thickness"));
    for (const auto& o : kPlainOptions) text += piece(o.option, value(o.key));

    const std::string supportRate = value("support_rate");
    text += piece("support_fill_rate", supportRate);
    // A support_rate of "0" takes the stored distance; any other rate is derived, so "25" gives
    // 2000.
    text += piece("supportLineDistance", supportRate == "0" ? value("support_Line_Distance_0")
                                                            : std::to_string(derivedLineDistance(supportRate)));
    for (const auto& o : kSupportOptions) text += piece(o.option, value(o.key));
    // retractionSpeed reuses the material's print_speed value.
    text += piece("retractionSpeed", speed);
    for (const auto& o : kRetractionOptions) text += piece(o.option, value(o.key));
    const bool noSupport = support == "0";
    // A support of "0" picks the "_0" angle and everywhere keys; any other value picks the "_1"
    // keys.
    text += piece("supportAngle", value(noSupport ? "support_Angle_0" : "support_Angle_1"));
    text += piece("supportEverywhere", value(noSupport ? "support_Everywhere_0" : "support_Everywhere_1"));
    text += piece("fanFullOnLayerNr", value("fan_Full_Onlayer_Nr"));

    std::string start;
    // The count is reset here, so it always describes the start code of the latest build.
    startCodeLines_ = 0;
    auto addStartLine = [&](const std::string& line) {
        start += line + "\n";
        ++startCodeLines_;
    };
    // skipFirmwareHeader drops the version-check and material lines for one build only, because it
    // is cleared right after, whatever its value.
    if (!skipFirmwareHeader) {
        addStartLine(vendel::CMD_VERSION_CHECK);
        addStartLine(materialLine);
    }
    skipFirmwareHeader = false;
    // The material is read again for the start sequence.
    if (settings.materialSection() == "material1") {
        for (const char* line : kPlaStartCode) addStartLine(line);
    } else {
        for (const char* line : kWoodStartCode) addStartLine(line);
    }
    // The lines are joined with newlines inside one quoted option, and each one is counted in
    // startCodeLines_.
    text += " -s startCode=\"" + start + "\"";
    std::string end;
    for (const char* line : kEndCode) end += std::string(line) + "\n";
    text += " -s endCode=\"" + end + "\"";

    if (adhesion == "1") {
        for (const auto& o : kRaftOptions) text += piece(o.option, value(o.key));
    } else {
        for (const auto& o : kSkirtOptions) text += piece(o.option, value(o.key));
    }
    // A fill_density of "0" uses the stored distance and sends spiralizeMode. Any other value
    // derives the distance without spiralizeMode: "20" gives 2500.
    if (fill == "0") {
        text += piece("sparseInfillLineDistance", value("sparse_Infill_Line_Distance_0"));
        text += piece("spiralizeMode", value("spiralize_Mode"));
    } else {
        text += " -s sparseInfillLineDistance=" + std::to_string(derivedLineDistance(fill));
    }
    // The trailing "-o" is completed by the G-code path that buildCommandLine appends next.
    text += " -o ";
    return text;
}

std::string kvSliceManager::buildCommandLine(const WorkFiles& files) {
    return buildCommandLine(files, BuildSlicerOptions());
}

// The order is: program, options ending in "-o", the G-code path, then "-b" with the mesh file;
// RunSlicer splits this string back into arguments with splitCommandLine.
std::string kvSliceManager::buildCommandLine(const WorkFiles& files, const std::string& options) {
    // Paths are quoted only when they need it, so the usual folder gives
    // the plain command line and an unusual one still splits correctly.
    return std::string("\"") + kSlicerProgram + "\"" + " -vv " + options + " " +
           quoteArgument(files.resultGcode.string()) + " " + " -b " + quoteArgument(files.meshBin.string()) +
           " -m " + kMatrixArgument + " -s posx=70000 -s posy=70000 #";
}

bool kvSliceManager::PrepareSliceJob(const SceneState& scene, JobProfile* settings) {
    lastFailure.clear();
    WorkFiles files = workFiles();
    // jobFilePath points at the work folder's result.pexa even when the steps below fail.
    jobFilePath = files.resultPexa;
    // Without the scene's meshes the slicer would slice nothing or an old scene.
    if (!files.ok()) {
        lastFailure = files.error;
        JobStatus = JOB_STATUS_OPEN_FAILED;
        return false;
    }
    // The scene is exported on each call, so the slicer reads the meshes shown now.
    const SlicerMeshResult exported = writeSlicerMesh(scene, files.meshBin);
    if (!exported.ok) {
        lastFailure = exported.error;
        JobStatus = JOB_STATUS_OPEN_FAILED;
        return false;
    }
    return RunSlicer(JobStatus, jobFilePath, settings);
}

bool kvSliceManager::RunSlicer(std::int32_t& status, const fs::path& jobPath, JobProfile* settings) {
    bool idle = false;
    // Only one job runs at a time: a second call while one runs fails with JOB_STATUS_WRITE_FAILED
    // and leaves the first untouched.
    if (!running_.compare_exchange_strong(idle, true)) {
        status = JOB_STATUS_WRITE_FAILED;
        return false;
    }
    // Release clears running_ on every return below, the early ones included.
    struct Release {
        std::atomic<bool>& flag;
        ~Release() { flag.store(false); }
    } release{running_};

    lastFailure.clear();
    // A cancel requested during an earlier job cannot stop this one.
    cancelRequested_ = false;
    WorkFiles files = workFiles();
    if (!files.ok()) {
        if (prompt) prompt->ask(files.error, PromptButtons::Ok, PromptIcon::Warning);
        status = JOB_STATUS_OPEN_FAILED;
        return false;
    }
    // An earlier job's G-code must never pass for this job's.
    std::error_code ec;
    fs::remove(files.resultGcode, ec);

    // The profile is read once for the whole job; a value the printer
    // cannot take stops the job before the slicer sees it.
    JobProfile ownSettings;
    // A caller may pass its own settings; otherwise the profile is read here once, so the options
    // and the problem check see the same values.
    if (!settings) {
        ownSettings = JobProfile::read();
        settings = &ownSettings;
    }
    const std::string options = BuildSlicerOptions(*settings);
    if (!settings->problem().empty()) {
        lastFailure = settings->problem();
        status = JOB_STATUS_WRITE_FAILED;
        return false;
    }

    std::vector<std::string> args = splitCommandLine(buildCommandLine(files, options));
    std::string program = resolveProgram(programFolder, args.empty() ? kSlicerProgram : args[0]);
    pid_t pid = 0;
    const fs::path errorLog = files.resultGcode.parent_path() / kSlicerLogFileName;
    // A program that was not found takes the same path as a start that failed with ENOENT.
    int rc = program.empty() ? ENOENT : startProcess(program, args, errorLog, pid);
    if (rc != 0) {
        const std::string name = program.empty() ? std::string(kSlicerProgram) : program;
        const std::string text =
            rc == ENOENT
                ? uiText(PEXA_TEXT("The slicer program %s was not found beside Pexa or on the PATH. Install Pexa "
                                   "with its slicer bridge and the cura-engine package."),
                         name)
                : uiText(PEXA_TEXT("The slicer program %s could not be started: %s"),
                         {name, std::string(std::strerror(rc))});
        if (prompt) prompt->ask(text, PromptButtons::Ok, PromptIcon::Warning, uiText(PEXA_TEXT("Notice")));
        status = JOB_STATUS_WRITE_FAILED;
        return false;
    }

    // The wait runs on a worker so the caller's events keep flowing; it
    // ends when the slicer does, at the time limit or on a cancel.
    std::error_code sizeError;
    const std::uintmax_t meshBytes = fs::file_size(files.meshBin, sizeError);
    // A positive timeLimit overrides the size-based limit; an unreadable mesh size counts as 0,
    // which gives 60 s.
    const auto limit = timeLimit.count() > 0 ? timeLimit : slicingTimeLimit(sizeError ? 0 : meshBytes);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::packaged_task<int()> wait([pid] { return waitForProcess(pid); });
    std::future<int> ended = wait.get_future();
    std::thread waiter(std::move(wait));
    enum class Stop { None, TimedOut, Cancelled } stop = Stop::None;
    while (ended.wait_for(std::chrono::milliseconds(15)) != std::future_status::ready) {
        if (pumpEvents) pumpEvents();
        // Once a stop is decided, the loop only keeps events flowing until the waiter reports the
        // end, so the group is ended once.
        if (stop != Stop::None) continue;
        if (cancelRequested_.load()) stop = Stop::Cancelled;
        else if (std::chrono::steady_clock::now() >= deadline) stop = Stop::TimedOut;
        if (stop != Stop::None) endProcessGroup(pid, ended);
    }
    const int waitStatus = ended.get();
    waiter.join();
    if (stop != Stop::None) {
        // A stopped run may leave part of a G-code file; it is removed so it cannot become a job
        // file.
        fs::remove(files.resultGcode, ec);
        lastFailure = stop == Stop::Cancelled
                          ? uiText(PEXA_TEXT("Slicing was canceled."))
                          : uiText(PEXA_TEXT("The slicer did not finish within %s seconds and was stopped."),
                                   std::to_string(std::chrono::duration_cast<std::chrono::seconds>(limit).count()));
        status = JOB_STATUS_WRITE_FAILED;
        return false;
    }
    if (!(WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0)) {
        // A signal is reported as 128 plus its number, so a SIGKILL shows as 137.
        const int code = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
        lastFailure = uiText(PEXA_TEXT("The slicer stopped with exit code ")) + std::to_string(code) + ".";
        const std::string tail = logTail(errorLog, 4);
        if (!tail.empty()) lastFailure += "\n" + tail;
    } else if (checkOutput) {
        // What the printer would be given is read first.
        const std::string problem = checkSlicedGcode(files.resultGcode, startCodeLines_, std::size(kEndCode));
        // The check got this job's startCodeLines_ and the end code's line count; on a problem,
        // the G-code is removed before any job file is written.
        if (!problem.empty()) {
            lastFailure = problem;
            fs::remove(files.resultGcode, ec);
            status = JOB_STATUS_WRITE_FAILED;
            return false;
        }
    }
    std::string reason;
    const bool written = WriteJobFile(status, files.resultGcode, jobPath, &reason);
    // A slicer message already in lastFailure, such as the exit code, is kept ahead of
    // WriteJobFile's reason.
    if (!written && lastFailure.empty()) lastFailure = reason;
    return written;
}
