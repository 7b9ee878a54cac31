// The slicer bridge's own cost for a 200,000-facet model: reading the mesh
// file, writing the engine's STL, starting up and putting the G-code in
// place, as a share of the engine's own slicing time.
#include "app/geometry/SlicerMeshExport.h"
#include "app/prepare/CommandLineSplit.h"
#include "app/prepare/SliceJob.h"
#include "bench/slicer_bench_support.h"
#include "tools/slicer-bridge/BridgeRequest.h"
#include "tools/slicer-bridge/BridgeRun.h"
#include "tools/slicer-bridge/EngineProcess.h"
#include "tools/slicer-bridge/EngineSettings.h"
#include "tools/slicer-bridge/VertexFile.h"

#include <spawn.h>
#include <sys/wait.h>

// environ is passed explicitly to posix_spawn, so the PEXA_CURA_ENGINE value set just before each
// spawn reaches the child process.
extern char** environ;

using namespace slicerbench;

namespace {

// Wall time of the bridge program with the given engine.
double runBridgeProgram(const std::vector<std::string>& args, const std::string& engine) {
    ::setenv("PEXA_CURA_ENGINE", engine.c_str(), 1);
    // The argument vector keeps the arguments of the slice manager's command line but swaps its
    // first entry for the bridge binary in the bench folder; the loop below starts at 1 to skip
    // that entry.
    std::vector<char*> argv;
    const std::string program = std::string(PEXA_BENCH_BIN) + "/CuraEngine";
    argv.push_back(const_cast<char*>(program.c_str()));
    for (std::size_t i = 1; i < args.size(); ++i) argv.push_back(const_cast<char*>(args[i].c_str()));
    argv.push_back(nullptr);
    // The clock starts before the spawn and stops after waitpid returns, so process start-up and
    // the child's whole run are both counted.
    auto start = std::chrono::steady_clock::now();
    pid_t pid;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    double t = seconds(start);
    // A run that exits non-zero or is ended by a signal stops the benchmark with status 1, so no
    // time from a failed run reaches the medians.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the bridge failed with %s\n", engine.c_str());
        std::exit(1);
    }
    return t;
}

}  // namespace

int main() {
    const auto root = setUpFolders();
    ::setenv("PEXA_CURA_DEFINITIONS", PEXA_BENCH_DEFINITIONS, 1);
    SceneState scene;
    scene.models.push_back(modelOf(sphere(200000, 25)));
    const WorkFiles files = workFiles();
    // The mesh file is the bridge's input; if it cannot be written, the program returns 1 before
    // anything is timed.
    if (const SlicerMeshResult r = writeSlicerMesh(scene, files.meshBin); !r.ok) {
        std::fprintf(stderr, "cannot write the mesh file: %s\n", r.error.c_str());
        return 1;
    }
    std::printf("model: %zu facets, mesh file %.1f MB\n", scene.models[0].placedMesh.facets.size(),
                std::filesystem::file_size(files.meshBin) / 1e6);

    kvSliceManager slicer;
    const std::vector<std::string> args = splitCommandLine(slicer.buildCommandLine(files));
    const std::string engine = "/usr/bin/CuraEngine";
    const int rounds = 3;

    // The engine alone, on the STL the bridge would give it, with its settings.
    BridgeParse parse = parseBridgeArguments(std::vector<std::string>(args.begin() + 1, args.end()));
    EnginePlan plan = planEngineSettings(parse.request);
    const std::string stl = (root / "model.stl").string();
    VertexPlacement placement;
    // The placement is the plan's offset minus half the stage size: a plan offsetX equal to
    // kStageWidth / 2 gives offsetX 0.
    placement.offsetX = plan.offsetX - kStageWidth / 2;
    placement.offsetY = plan.offsetY - kStageDepth / 2;
    std::vector<double> conversion, engineAlone, bridgeStub, bridgeFull;
    // The conversion is timed on its own and is only printed; it is not part of the pass check.
    for (int i = 0; i < rounds; ++i) {
        auto start = std::chrono::steady_clock::now();
        convertVertexFileToStl(files.meshBin.string(), stl, placement);
        conversion.push_back(seconds(start));
    }
    ::setenv("CURA_ENGINE_SEARCH_PATH", PEXA_BENCH_DEFINITIONS, 1);
    const auto engineArgs = engineArguments(plan, std::string(PEXA_BENCH_DEFINITIONS) + "/fdmprinter.def.json", stl,
                                            (root / "engine.gcode").string());
    for (int i = 0; i < rounds; ++i) {
        auto start = std::chrono::steady_clock::now();
        EngineRun run = runEngine(engine, engineArgs, (root / "engine.log").string());
        engineAlone.push_back(seconds(start));
        // On failure the last 8 lines of engine.log are printed and the program returns 1.
        if (!run.succeeded()) {
            std::fprintf(stderr, "the engine failed:\n%s\n", lastLines((root / "engine.log").string(), 8).c_str());
            return 1;
        }
    }
    // The bridge with an engine that does nothing: its own start-up and conversion.
    for (int i = 0; i < rounds; ++i) bridgeStub.push_back(runBridgeProgram(args, "/bin/true"));
    for (int i = 0; i < rounds; ++i) bridgeFull.push_back(runBridgeProgram(args, engine));

    // Each figure is the median of three rounds.
    const double engineTime = median(engineAlone);
    const double own = median(bridgeStub);
    const double full = median(bridgeFull);
    std::printf("conversion alone (mesh file -> STL):        %8.3f s\n", median(conversion));
    std::printf("engine alone (baseline):                    %8.3f s\n", engineTime);
    std::printf("bridge with a no-op engine (own overhead):  %8.3f s\n", own);
    std::printf("bridge with the engine (whole job):         %8.3f s\n", full);
    // For example, an overhead of 0.4 s against an engine time of 5 s prints 8.0 %.
    std::printf("bridge overhead / engine time:              %8.1f %%  (target <= 10 %%)\n", 100 * own / engineTime);
    std::printf("whole job / engine time:                    %8.3f\n", full / engineTime);
    std::filesystem::remove_all(root);
    // The program exits with 0 only when the overhead is at most 10 % of the engine time; the
    // whole-job ratio is only reported.
    return own / engineTime <= 0.10 ? 0 : 1;
}
