/*
 * Carries one slicing job from the command line to the finished G-code file. runBridge parses the
 * arguments, removes any old output, plans the engine settings and checks that the engine and its
 * definitions are usable. It then converts the vertex file to STL and runs the engine with its
 * output going to a log. Finally it writes start code, the engine's G-code and end code into a
 * temporary file and renames that onto the output. TempFiles unlinks every temporary file when
 * runBridge returns, on any path; keep() releases only the finished file. The termination flag is
 * checked just before and just after the engine runs.
 */
#include "tools/slicer-bridge/BridgeRun.h"

#include "tools/slicer-bridge/BridgeRequest.h"
#include "tools/slicer-bridge/EngineProcess.h"
#include "tools/slicer-bridge/EngineSettings.h"
#include "tools/slicer-bridge/VertexFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Temporary files beside the output, removed whatever happens.
class TempFiles {
public:
    // The folder is the output's folder, so a later rename never has to cross file systems.
    explicit TempFiles(fs::path folder) : folder_(std::move(folder)) {}
    // Unlinks every path still listed; keep() takes a path out of this list.
    ~TempFiles() {
        for (const auto& p : paths_) ::unlink(p.c_str());
    }
    // An empty string when the folder is not writable.
    std::string make(const std::string& stem, const std::string& suffix = "") {
        // For example, stem "bridge-model" with suffix ".stl" gives ".bridge-model.XXXXXX.stl".
        // mkstemps replaces the six X's and is told the suffix length (4), so the ".stl" stays at
        // the end.
        std::string pattern = (folder_ / ("." + stem + ".XXXXXX" + suffix)).string();
        // mkstemps writes the chosen name into its buffer, so it needs a writable, zero-terminated
        // copy.
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        int fd = ::mkstemps(buf.data(), static_cast<int>(suffix.size()));
        if (fd < 0) return {};
        ::close(fd);
        paths_.emplace_back(buf.data());
        return paths_.back();
    }
    // Called once the file has been renamed to the output, so the destructor leaves it alone.
    void keep(const std::string& path) { std::erase(paths_, path); }

private:
    fs::path folder_;
    std::vector<std::string> paths_;
};

// Copies in 64 KiB blocks and remembers the last byte written. last starts as '\n', so an empty
// file gets no extra line break.
bool appendFile(std::ofstream& out, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    char buf[1 << 16];
    char last = '\n';
    while (in) {
        in.read(buf, sizeof buf);
        std::streamsize n = in.gcount();
        if (n > 0) {
            out.write(buf, n);
            last = buf[n - 1];
        }
    }
    // The end code must start on a line of its own.
    if (last != '\n') out.put('\n');
    // True only when reading stopped at end of file rather than on an error, and every write
    // succeeded.
    return in.eof() && out.good();
}

}  // namespace

// With one setting "a=1", the result is: slice -j DEF -s a=1 -e0, then "-s a=1" again only when
// isExtruderSetting("a") holds, then -l STL -o GCODE.
std::vector<std::string> engineArguments(const EnginePlan& plan, const std::string& definition,
                                         const std::string& stl, const std::string& gcode) {
    std::vector<std::string> args{"slice", "-j", definition};
    for (const auto& [key, value] : plan.settings) {
        args.push_back("-s");
        args.push_back(key + "=" + value);
    }
    // The same values again for the one extruder, where its own definition
    // would otherwise win over the machine-wide value.
    args.push_back("-e0");
    for (const auto& [key, value] : plan.settings) {
        if (!isExtruderSetting(key)) continue;
        args.push_back("-s");
        args.push_back(key + "=" + value);
    }
    args.insert(args.end(), {"-l", stl, "-o", gcode});
    return args;
}

// Priority runs from lowest to highest: the build defaults, then a "cura-definitions" folder
// beside the running program when it holds fdmprinter.def.json, then the environment variables.
// Set but empty variables are ignored.
BridgeEnvironment bridgeEnvironment() {
    BridgeEnvironment env{PEXA_CURA_ENGINE_DEFAULT, PEXA_CURA_DEFINITIONS_DEFAULT};
    // An installed bridge has its definitions beside it; the build's folder
    // would not exist on the machine it was installed on.
    std::error_code ec;
    // If the link cannot be read, ec is set and the folder beside the program is not used.
    const fs::path beside = fs::read_symlink("/proc/self/exe", ec).parent_path() / "cura-definitions";
    if (!ec && fs::exists(beside / "fdmprinter.def.json", ec)) env.definitionsDir = beside.string();
    if (const char* e = std::getenv("PEXA_CURA_ENGINE"); e && *e) env.enginePath = e;
    if (const char* d = std::getenv("PEXA_CURA_DEFINITIONS"); d && *d) env.definitionsDir = d;
    return env;
}

// Returns 2 for command-line and plan errors, 1 for environment, file and engine failures, and 0
// only after the output is in place.
int runBridge(const std::vector<std::string>& args, const BridgeEnvironment& env, std::ostream& err) {
    const char* me = "slicer bridge: ";
    BridgeParse parse = parseBridgeArguments(args);
    // Whatever happens next, an earlier job's G-code must not pass for this one's.
    if (!parse.request.outputPath.empty()) {
        std::error_code ec;
        fs::remove(parse.request.outputPath, ec);
        if (ec) {
            err << me << "cannot remove the old output " << parse.request.outputPath << ": " << ec.message() << "\n";
            return 1;
        }
    }
    // Only a missing output path skips the removal above, and that case always fails here.
    if (!parse.ok()) {
        err << me << parse.error << "\n";
        return 2;
    }
    const BridgeRequest& request = parse.request;
    EnginePlan plan = planEngineSettings(request);
    if (!plan.ok()) {
        err << me << plan.error << "\n";
        return 2;
    }

    // Unused names are reported as warnings and the job continues; supportExtruder is the one name
    // never reported.
    for (const auto& name : plan.unused)
        if (name != "supportExtruder") err << me << "option " << name << " is not known here and has no effect.\n";

    // The path must start with "/"; an empty path fails the same way.
    if (env.enginePath.empty() || env.enginePath[0] != '/') {
        err << me << "the slicer engine path \"" << env.enginePath
            << "\" is not absolute; set PEXA_CURA_ENGINE to the engine's full path.\n";
        return 1;
    }
    // X_OK checks that the file exists and may be executed, and errno then names the reason for
    // the message.
    if (::access(env.enginePath.c_str(), X_OK) != 0) {
        err << me << "the slicer engine " << env.enginePath << " cannot be run (" << std::strerror(errno)
            << "); install the cura-engine package or set PEXA_CURA_ENGINE.\n";
        return 1;
    }
    const fs::path definition = fs::path(env.definitionsDir) / "fdmprinter.def.json";
    const fs::path extruder = fs::path(env.definitionsDir) / "fdmextruder.def.json";
    // Both definition files must be readable before any temporary file is made.
    if (::access(definition.c_str(), R_OK) != 0 || ::access(extruder.c_str(), R_OK) != 0) {
        err << me << "the slicer's printer definitions are missing in " << env.definitionsDir
            << "; run scripts/fetch-slicer-definitions.sh or set PEXA_CURA_DEFINITIONS.\n";
        return 1;
    }

    // A bare file name such as "out.gcode" has an empty parent, so its temporary files go into the
    // current folder.
    fs::path outFolder = fs::path(request.outputPath).parent_path();
    if (outFolder.empty()) outFolder = ".";
    TempFiles temps(outFolder);
    // The engine recognises its input by the extension.
    const std::string stl = temps.make("bridge-model", ".stl");
    const std::string engineOut = temps.make("bridge-engine");
    const std::string log = temps.make("bridge-log");
    // Named after the output, for example ".out.gcode.XXXXXX", so the work file is easy to link to
    // its job.
    const std::string finalTemp = temps.make(fs::path(request.outputPath).filename().string());
    // errno still holds the failure from the last mkstemps call, since the message is written
    // before anything else runs.
    if (stl.empty() || engineOut.empty() || log.empty() || finalTemp.empty()) {
        err << me << "cannot create temporary files in " << outFolder.string() << ": " << std::strerror(errno) << "\n";
        return 1;
    }

    // The machine is set up with its origin in a corner, so the engine
    // keeps these coordinates as they are.
    VertexPlacement placement;
    placement.matrix = request.matrix;
    // The plan's offsets are shifted by half the stage width and depth. The sink is negated, so a
    // positive sinkZ lowers the model.
    placement.offsetX = plan.offsetX - kStageWidth / 2;
    placement.offsetY = plan.offsetY - kStageDepth / 2;
    placement.offsetZ = -plan.sinkZ;
    VertexConversion conversion = convertVertexFileToStl(request.meshPath, stl, placement);
    if (!conversion.ok()) {
        err << me << conversion.error << "\n";
        return 1;
    }

    const std::vector<std::string> engineArgs = engineArguments(plan, definition.string(), stl, engineOut);
    // Extruder definitions are looked up through this path.
    ::setenv("CURA_ENGINE_SEARCH_PATH", env.definitionsDir.c_str(), 1);
    if (bridgeTerminationRequested()) {
        err << me << "stopped before the slicer engine started.\n";
        return 1;
    }
    EngineRun run = runEngine(env.enginePath, engineArgs, log);
    if (bridgeTerminationRequested()) {
        err << me << "stopped; the slicer engine was ended too.\n";
        return 1;
    }
    if (!run.started) {
        err << me << run.error << "\n";
        return 1;
    }
    // A killed engine is reported by its signal number, otherwise by its exit code, followed by
    // the last eight lines of its log.
    if (!run.succeeded()) {
        err << me << "the slicer engine failed ("
            << (run.signal ? "signal " + std::to_string(run.signal) : "exit code " + std::to_string(run.exitCode))
            << "). Its last messages:\n"
            << lastLines(log, 8) << "\n";
        return 1;
    }

    {
        // The inner scope closes the stream before the permissions change and the rename. Every
        // early return here leaves finalTemp to TempFiles.
        std::ofstream out(finalTemp, std::ios::binary | std::ios::trunc);
        out << plan.startCode;
        if (!appendFile(out, engineOut)) {
            err << me << "the slicer engine left no readable G-code.\n";
            return 1;
        }
        out << plan.endCode;
        out.flush();
        if (!out) {
            err << me << "cannot write the G-code file " << finalTemp << ".\n";
            return 1;
        }
    }
    std::error_code ec;
    // mkstemps creates files readable only by their owner, so the result is widened to 0644 for
    // other readers of the G-code.
    fs::permissions(finalTemp, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                   fs::perms::others_read, ec);
    // A rename within one folder replaces the old name in one step, so a reader never sees a
    // half-written file.
    fs::rename(finalTemp, request.outputPath, ec);
    if (ec) {
        err << me << "cannot put the G-code file in place at " << request.outputPath << ": " << ec.message() << "\n";
        return 1;
    }
    temps.keep(finalTemp);
    return 0;
}
