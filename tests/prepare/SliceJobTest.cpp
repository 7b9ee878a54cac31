/*
 * Tests how the slicer job is built and run. BuildSlicerOptions turns the profile into a run of
 * "-s key=value" pieces ending in " -o ". buildCommandLine wraps them with the program name, the
 * work file paths and fixed placement options, and splitCommandLine, which follows Windows quoting
 * rules, must give those pieces back as separate arguments. RunSlicer and PrepareSliceJob are run
 * against shell scripts installed as the slicer. These cover a missing program, stale output, a
 * nested job, settings and output that fail checks, the time limit and cancel.
 */
#include "app/prepare/CommandLineSplit.h"
#include "app/prepare/JobFile.h"
#include "app/prepare/SliceJob.h"
#include "app/ui/ScriptedPrompt.h"
#include "tests/prepare/PrepareTestEnv.h"

#include <chrono>
#include <csignal>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace {

// This is the exact text for the default profile, spacing included. Pieces are separated by two
// spaces, and the start and end codes hold real newlines inside one quoted value.
const std::string kDefaultPlaOptions =
    " -s layerThickness=200  -s initialLayerThickness=300  -s filamentDiameter=1750  -s filamentFlow=106 "
    " -s extrusionWidth=500  -s insetCount=2  -s downSkinCount=4  -s upSkinCount=6  -s infillOverlap=15 "
    " -s initialSpeedupLayers=4  -s initialLayerSpeed=15  -s printSpeed=40  -s infillSpeed=40 "
    " -s inset0Speed=40  -s insetXSpeed=40  -s moveSpeed=40  -s fanSpeedMin=100  -s fanSpeedMax=100 "
    " -s coolHeadLift=0  -s support_fill_rate=20  -s supportLineDistance=2500  -s supportXYDistance=700 "
    " -s supportZDistance=150  -s supportExtruder=-1  -s retractionAmount=1000  -s retractionSpeed=40 "
    " -s retractionMinimalDistance=1500  -s retractionAmountExtruderSwitch=14500 "
    " -s minimalExtrusionBeforeRetraction=100  -s enableCombing=1  -s multiVolumeOverlap=0  -s objectSink=0 "
    " -s minimalLayerTime=30  -s minimalFeedrate=10  -s supportAngle=-1  -s supportEverywhere=0 "
    " -s fanFullOnLayerNr=0 "
    " -s startCode=\"W998 V2021\nW930 F0\nM107\nG90\nG28\nG1 Z0.25 F300\nG1 X147 Y139 F2500\nG92 E0\n"
    "G1 E40 F500\nG92 E0\nG92\nG28\nG1 X70 Y70 F2500\nW900\nG92 E-2 Z0.3\nM106\n\""
    " -s endCode=\"G28 X0 Y0\nG91\nG0 Z2\nG90\nM801\n\""
    // The profile matches keys without regard to case, so skirt_Min_Length
    // reads the earlier skirt_min_length.
    " -s skirtLineCount=0  -s skirtDistance=10000  -s skirtMinLength=5000 "
    " -s sparseInfillLineDistance=2500 -o ";

class SliceJobTest : public PrepareTestEnv {};

// Comparing the whole string catches any change in order, spacing or value.
TEST_F(SliceJobTest, DefaultPlaProfileGivesTheExactOptionText) {
    kvSliceManager slicer;
    EXPECT_EQ(slicer.BuildSlicerOptions(), kDefaultPlaOptions);
}

// One profile variation. Its writes go onto a fresh default profile; then every present text must
// be found in the options, and no absent text may appear.
struct ProfileCase {
    const char* name;
    std::vector<std::array<const char*, 3>> writes;  // section, key, value
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

// In the speed case the written layer height of 100 is overridden to 300, and retraction speed
// follows print speed to 110. In the support case a 30 percent rate gives 1666, the same number
// derivedLineDistance gives.
TEST_F(SliceJobTest, ProfileChoicesChangeTheirPieces) {
    const std::vector<ProfileCase> cases = {
        {"fill 0 is a spiral without infill",
         {{"Profile", "fill_density", "0"}},
         {" -s sparseInfillLineDistance=-1  -s spiralizeMode=1  -o "},
         {"sparseInfillLineDistance=2500"}},
        {"high speed forces thick layers",
         {{"material1", "print_speed", "110"}, {"material1", "layer_height", "100"}},
         {" -s layerThickness=300 ", " -s retractionSpeed=110 ", " -s printSpeed=110 "},
         {"layerThickness=100"}},
        {"support on",
         {{"Profile", "support", "1"}, {"material1", "support_rate", "30"}},
         {" -s supportAngle=60 ", " -s supportEverywhere=1 ", " -s support_fill_rate=30 ",
          " -s supportLineDistance=1666 "},
         {"supportAngle=-1"}},
        {"support rate 0 takes the stored distance",
         {{"material1", "support_rate", "0"}},
         {" -s support_fill_rate=0  -s supportLineDistance=-1 "},
         {}},
        {"fill levels",
         {{"Profile", "fill_density", "40"}},
         {" -s sparseInfillLineDistance=1250 -o "},
         {"spiralizeMode"}},
        {"adhesion gives the raft block",
         {{"Profile", "platform_adhesion", "1"}},
         {" -s skirtDistance=0  -s skirtLineCount=5  -s raftMargin=500  -s raftLineSpacing=1000 "
          " -s raftBaseThickness=300  -s raftBaseLinewidth=700  -s raftInterfaceThickness=200 "
          " -s raftInterfaceLinewidth=200  -s sparseInfillLineDistance=2500 -o "},
         {"skirtMinLength"}},
        {"wood uses its section and start sequence",
         {{"Profile", "materials_select", "1"}},
         {" -s layerThickness=300 ", " -s printSpeed=60 ",
          "startCode=\"W998 V2021\nW930 F1\nM107\nG90\nG28\nG1 Z0.25 F300\nG1 X147 Y139 F2500\nG92 E0\n"
          "G1 E75 F700\nG1 E65 F500\nG28\nG1 E77 F1000\nG92 E0\nG92\nG1 X70 Y70 F2500\nW900\n"
          "G92 E-2 Z0.3\nM106\n\""},
         {"W930 F0"}},
        {"values that are not numbers still give finite distances",
         {{"Profile", "fill_density", "abc"}, {"material1", "support_rate", "NaN"}},
         {" -s supportLineDistance=-1 ", " -s sparseInfillLineDistance=-1 -o "},
         {"=inf", "=nan", "=-nan"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the profile file and recreating the default keeps one case's writes out of the
        // next.
        std::filesystem::remove(config / "Pexa" / "tolka.ini");
        ASSERT_TRUE(CreateDefaultProfile());
        for (const auto& w : c.writes) ASSERT_TRUE(WriteProfileValue(w[0], w[1], w[2]));
        kvSliceManager slicer;
        const std::string text = slicer.BuildSlicerOptions();
        for (const auto& p : c.present) EXPECT_NE(text.find(p), std::string::npos) << p << "\nin\n" << text;
        for (const auto& a : c.absent) EXPECT_EQ(text.find(a), std::string::npos) << a;
    }
}

// With skipFirmwareHeader set, the start code begins at "M107" and drops the lines before it. The
// build clears the flag, so the second build gives the full default text again.
TEST_F(SliceJobTest, FirmwareHeaderIsSkippedOnceOnly) {
    kvSliceManager slicer;
    slicer.skipFirmwareHeader = true;
    const std::string first = slicer.BuildSlicerOptions();
    EXPECT_NE(first.find(" -s startCode=\"M107\nG90\n"), std::string::npos);
    EXPECT_EQ(first.find("W998"), std::string::npos);
    EXPECT_FALSE(slicer.skipFirmwareHeader);
    EXPECT_EQ(slicer.BuildSlicerOptions(), kDefaultPlaOptions);
}

// The expected values fit 50000 divided by the percent, rounded down: 20 gives 2500, 30 gives
// 1666, 7 gives 7142. Negative, empty, non-numeric and infinite text give -1, and a tiny positive
// percent stops at the 32-bit maximum.
TEST(DerivedLineDistance, PercentTexts) {
    const std::pair<const char*, long long> cases[] = {
        {"20", 2500}, {"10", 5000}, {"30", 1666}, {"40", 1250}, {"7", 7142},
        {"abc", -1},  {"", -1},     {"-5", -1},   {"inf", -1},  {"1e-30", 2147483647},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(derivedLineDistance(text), expected) << text;
}

// Backslashes are literal unless they come before a quote. There, 2n+1 of them give n backslashes
// and a literal quote, and 2n give n backslashes and a quote that opens or closes. Inside quotes,
// "" is a literal quote and newlines stay. Tabs separate like spaces, and an empty line gives no
// arguments.
TEST(SplitCommandLine, WindowsRules) {
    using Args = std::vector<std::string>;
    const std::pair<const char*, Args> cases[] = {
        {R"("C:\Program Files\a.exe" x)", {R"(C:\Program Files\a.exe)", "x"}},
        {R"(prog a\b "c d"  e)", {"prog", R"(a\b)", "c d", "e"}},
        {R"(prog a\\\"b)", {"prog", R"(a\"b)"}},
        {R"(prog "a\\" b)", {"prog", R"(a\)", "b"}},
        {R"(prog "say ""hi""")", {"prog", R"(say "hi")"}},
        {"prog x=\"line 1\nline 2\n\" y", {"prog", "x=line 1\nline 2\n", "y"}},
        {"prog \t a\t", {"prog", "a"}},
        {"", {}},
    };
    for (const auto& [line, expected] : cases) EXPECT_EQ(splitCommandLine(line), expected) << line;
    // quoteArgument must survive a round trip for spaces, inner quotes, a trailing backslash
    // before the closing quote, and the empty argument.
    for (const std::string arg : {"plain", "with space", R"(q"uote)", R"(trail\)", R"(sp ace\)", ""})
        EXPECT_EQ(splitCommandLine("p " + quoteArgument(arg)), (Args{"p", arg})) << arg;
}

// The program name is quoted and followed by -vv. After the profile options come the result and
// mesh paths, a fixed -m value, two position options and a closing "#".
TEST_F(SliceJobTest, CommandLineSplitsIntoTheSlicerArguments) {
    kvSliceManager slicer;
    WorkFiles files = workFiles();
    ASSERT_TRUE(files.ok());
    const std::string line = slicer.buildCommandLine(files);
    EXPECT_EQ(line.substr(0, 18), "\"CuraEngine\" -vv  ");
    EXPECT_NE(line.find(" -o  " + files.resultGcode.string() + "  -b " + files.meshBin.string() +
                        " -m 1.00.00.00.01.00.00.00.01.0 -s posx=70000 -s posy=70000 #"),
              std::string::npos);

    // Splitting must give "-s" and "key=value" as two arguments per option, with the quotes around
    // the start and end code removed.
    const auto args = splitCommandLine(line);
    std::vector<std::string> expected = {"CuraEngine", "-vv"};
    for (const char* kv : {"layerThickness=200", "initialLayerThickness=300", "filamentDiameter=1750",
                           "filamentFlow=106", "extrusionWidth=500", "insetCount=2", "downSkinCount=4",
                           "upSkinCount=6", "infillOverlap=15", "initialSpeedupLayers=4", "initialLayerSpeed=15",
                           "printSpeed=40", "infillSpeed=40", "inset0Speed=40", "insetXSpeed=40", "moveSpeed=40",
                           "fanSpeedMin=100", "fanSpeedMax=100", "coolHeadLift=0", "support_fill_rate=20",
                           "supportLineDistance=2500", "supportXYDistance=700", "supportZDistance=150",
                           "supportExtruder=-1", "retractionAmount=1000", "retractionSpeed=40",
                           "retractionMinimalDistance=1500", "retractionAmountExtruderSwitch=14500",
                           "minimalExtrusionBeforeRetraction=100", "enableCombing=1", "multiVolumeOverlap=0",
                           "objectSink=0", "minimalLayerTime=30", "minimalFeedrate=10", "supportAngle=-1",
                           "supportEverywhere=0", "fanFullOnLayerNr=0",
                           "startCode=W998 V2021\nW930 F0\nM107\nG90\nG28\nG1 Z0.25 F300\nG1 X147 Y139 F2500\n"
                           "G92 E0\nG1 E40 F500\nG92 E0\nG92\nG28\nG1 X70 Y70 F2500\nW900\nG92 E-2 Z0.3\nM106\n",
                           "endCode=G28 X0 Y0\nG91\nG0 Z2\nG90\nM801\n", "skirtLineCount=0",
                           "skirtDistance=10000", "skirtMinLength=5000", "sparseInfillLineDistance=2500"}) {
        expected.push_back("-s");
        expected.push_back(kv);
    }
    // These are the eleven arguments that follow the profile options.
    const std::vector<std::string> tail = {"-o", files.resultGcode.string(), "-b", files.meshBin.string(), "-m",
                                           "1.00.00.00.01.00.00.00.01.0", "-s", "posx=70000", "-s", "posy=70000",
                                           "#"};
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(args, expected);
}

// A work folder whose name has a space must still reach the slicer as exactly one path after -o
// and one after -b.
TEST_F(SliceJobTest, WorkFolderWithSpacesStillSplitsIntoOnePath) {
    std::filesystem::path spaced = root / "my work";
    ::setenv("PEXA_WORK_DIR", spaced.c_str(), 1);
    WorkFiles files = workFiles();
    ASSERT_TRUE(files.ok()) << files.error;
    kvSliceManager slicer;
    const auto args = splitCommandLine(slicer.buildCommandLine(files));
    // Counting back from the fixed eleven-argument tail, positions end-11 to end-7 are -o, its
    // path, -b and its path.
    const std::vector<std::string> tail(args.end() - 11, args.end() - 7);
    EXPECT_EQ(tail, (std::vector<std::string>{"-o", files.resultGcode.string(), "-b", files.meshBin.string()}));
}

// A stand-in slicer: a script that writes `body` to the file after -o.
class RunSlicerTest : public PrepareTestEnv {
protected:
    void SetUp() override {
        PrepareTestEnv::SetUp();
        programs = root / "bin";
        std::filesystem::create_directories(programs);
        slicer.prompt = &prompt;
        slicer.programFolder = programs;
        // PATH is saved, with a common default when it is unset, so TearDown can restore it after
        // a test narrows it.
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "/usr/bin:/bin";
    }
    void TearDown() override {
        ::setenv("PATH", savedPath.c_str(), 1);
        PrepareTestEnv::TearDown();
    }
    // Installs the script under programs as the slicer.
    void installSlicer(const std::string& script) { installFakeSlicer(programs, script); }
    ScriptedPrompt prompt;
    kvSliceManager slicer;
    std::filesystem::path programs;
    std::string savedPath;
};

// Writes three G-code lines, 21 bytes in all, to the output path the script is given.
const char* kWritesGcode = "printf ';LAYER:0\\nG1 X1\\nG1 X2\\n' > \"$out\"\n";

// A clean run: status 0, the job holds exactly the script's output, and no message is shown.
TEST_F(RunSlicerTest, WritesTheJobFileFromTheSlicerOutput) {
    installSlicer(kWritesGcode);
    std::int32_t status = 0;
    ASSERT_TRUE(slicer.RunSlicer(status, work / "job.pexa"));
    EXPECT_EQ(status, 0);
    std::string gcode;
    ASSERT_TRUE(readJobFile(work / "job.pexa", gcode));
    EXPECT_EQ(gcode, ";LAYER:0\nG1 X1\nG1 X2\n");
    EXPECT_TRUE(prompt.asked.empty());
}

TEST_F(RunSlicerTest, MissingSlicerShowsTheStartFailure) {
    // No slicer beside the program and none on PATH.
    ::setenv("PATH", root.c_str(), 1);
    std::int32_t status = 0;
    EXPECT_FALSE(slicer.RunSlicer(status, work / "job.pexa"));
    // A start failure reports JOB_STATUS_WRITE_FAILED with one message naming the missing program,
    // and leaves no job file.
    EXPECT_EQ(status, JOB_STATUS_WRITE_FAILED);
    ASSERT_EQ(prompt.messages().size(), 1u);
    const std::string said = prompt.messages()[0];
    EXPECT_NE(said.find("CuraEngine was not found"), std::string::npos) << said;
    EXPECT_NE(said.find("cura-engine"), std::string::npos) << said;
    EXPECT_FALSE(std::filesystem::exists(work / "job.pexa"));
}

// A result.gcode left from an earlier run must not become the job when the script exits 3 without
// writing. The status is JOB_STATUS_OPEN_FAILED.
TEST_F(RunSlicerTest, StaleOutputIsNeverTakenForANewJob) {
    installSlicer("exit 3\n");
    writeAll(work / "result.gcode", "G1 X9\n");
    std::int32_t status = 0;
    EXPECT_FALSE(slicer.RunSlicer(status, work / "job.pexa"));
    EXPECT_EQ(status, JOB_STATUS_OPEN_FAILED);
    EXPECT_FALSE(std::filesystem::exists(work / "job.pexa"));
}

// The script sleeps 0.3 seconds so pumpEvents runs several times. The first pump starts a second
// RunSlicer while the first is still running.
TEST_F(RunSlicerTest, EventsFlowWhileItRunsAndASecondJobIsRefused) {
    installSlicer("sleep 0.3\n" + std::string(kWritesGcode));
    int pumps = 0;
    bool nestedResult = true;
    std::int32_t nestedStatus = 0;
    slicer.pumpEvents = [&] {
        if (++pumps == 1) {
            EXPECT_TRUE(slicer.jobRunning());
            nestedResult = slicer.RunSlicer(nestedStatus, work / "other.pexa");
        }
    };
    std::int32_t status = 0;
    EXPECT_TRUE(slicer.RunSlicer(status, work / "job.pexa"));
    EXPECT_GT(pumps, 3);
    // The nested call is refused with JOB_STATUS_WRITE_FAILED and writes nothing. The outer job
    // still succeeds, and the slicer is idle afterwards.
    EXPECT_FALSE(nestedResult);
    EXPECT_EQ(nestedStatus, JOB_STATUS_WRITE_FAILED);
    EXPECT_FALSE(std::filesystem::exists(work / "other.pexa"));
    EXPECT_FALSE(slicer.jobRunning());
}

TEST_F(RunSlicerTest, PrepareSliceJobExportsTheSceneAndWritesTheTemporaryJob) {
    installSlicer(kWritesGcode);
    SceneState scene;
    scene.models.push_back(modelOf(cubeMesh()));
    slicer.PrepareSliceJob(scene);
    // PrepareSliceJob points jobFilePath at the temporary job in the work folder.
    EXPECT_EQ(slicer.jobFilePath, work / "result.pexa");
    EXPECT_EQ(std::filesystem::file_size(work / "mesh_bin"), 4u + 36u * 12u);
    // The size is the 17 header bytes plus the 21 bytes the script prints (9 + 6 + 6).
    EXPECT_EQ(std::filesystem::file_size(work / "result.pexa"), 17u + 21u);

    // A mesh file that cannot be written stops the job before the slicer runs.
    installSlicer("touch '" + (root / "slicer-ran").string() + "'\n" + kWritesGcode);
    // A folder where mesh_bin belongs makes the mesh write fail.
    std::filesystem::remove(work / "mesh_bin");
    std::filesystem::create_directory(work / "mesh_bin");
    // JobStatus is reset so the value checked comes from this call.
    slicer.JobStatus = 0;
    EXPECT_FALSE(slicer.PrepareSliceJob(scene));
    EXPECT_EQ(slicer.JobStatus, JOB_STATUS_OPEN_FAILED);
    EXPECT_FALSE(std::filesystem::exists(root / "slicer-ran"));
}

// A profile value the printer cannot take stops the job before the slicer
// runs, with the setting and its range in the reason.
TEST_F(RunSlicerTest, OutOfRangeSettingStopsTheJobBeforeTheSlicer) {
    installSlicer("touch '" + (root / "slicer-ran").string() + "'\n" + kWritesGcode);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"material1", "layer_height", "0"},
        {"material1", "print_speed", "1e308"},
        {"material1", "extrusion_Width", "-500"},
        {"material1", "skirt_Line_Count_ee", "1000"},
        {"Profile", "fill_density", "abc"},
    };
    // Each case starts from the default profile with one bad value written. RunSlicer must refuse
    // with JOB_STATUS_WRITE_FAILED and a lastFailure naming the key and its range, without running
    // the script or leaving a job.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::filesystem::remove(config / "Pexa" / "tolka.ini");
        ASSERT_TRUE(CreateDefaultProfile());
        ASSERT_TRUE(WriteProfileValue(c.section, c.key, c.value));
        std::int32_t status = 0;
        EXPECT_FALSE(slicer.RunSlicer(status, work / "job.pexa"));
        EXPECT_EQ(status, JOB_STATUS_WRITE_FAILED);
        EXPECT_NE(slicer.lastFailure.find(c.key), std::string::npos) << slicer.lastFailure;
        EXPECT_NE(slicer.lastFailure.find("from "), std::string::npos) << slicer.lastFailure;
        EXPECT_FALSE(std::filesystem::exists(root / "slicer-ran"));
        EXPECT_FALSE(std::filesystem::exists(work / "job.pexa"));
    }
    // A value used only by the other branch (a raft value without a raft)
    // does not stop a job.
    std::filesystem::remove(config / "Pexa" / "tolka.ini");
    ASSERT_TRUE(CreateDefaultProfile());
    // raft_Margin_e is out of range, but the default profile builds no raft block, so the run
    // still succeeds.
    ASSERT_TRUE(WriteProfileValue("material1", "raft_Margin_e", "1000000"));
    std::int32_t status = 0;
    EXPECT_TRUE(slicer.RunSlicer(status, work / "job.pexa")) << slicer.lastFailure;
}

// Output the printer must not get: the job ends without a job file and
// with the reason.
TEST_F(RunSlicerTest, UnprintableOutputIsRefused) {
    // "FINF" as a feed rate is not a finite number, so the output is refused, and both the job and
    // the slicer's result file are gone afterwards.
    installSlicer("printf ';LAYER:0\\nG1 FINF X10 Y10 E1\\n' > \"$out\"\n");
    std::int32_t status = 0;
    EXPECT_FALSE(slicer.RunSlicer(status, work / "job.pexa"));
    EXPECT_NE(slicer.lastFailure.find("not a finite number"), std::string::npos) << slicer.lastFailure;
    EXPECT_FALSE(std::filesystem::exists(work / "job.pexa"));
    EXPECT_FALSE(std::filesystem::exists(work / "result.gcode"));
}

// A slicer that never returns, and one the user cancels: each ends within
// its bound with a message, and so does the program it started (the engine
// behind our bridge); nothing of it keeps running.
TEST_F(RunSlicerTest, EndlessSlicerIsStoppedWithWhatItStarted) {
    // Orphans come to this process, so the test can see how they ended.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const auto pidFile = root / "engine.pid";
    // The script starts a long sleep in the background, writes its pid and waits for it. Ending
    // only the script would leave that sleep running.
    installSlicer("sleep 1000 &\necho $! > '" + pidFile.string() + "'\nwait\n");
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "timed out");
        std::filesystem::remove(pidFile);
        // The first pass hits a 1-second limit. The second has a 60-second limit and cancels on
        // the 20th pump, so only cancel can end it in time.
        slicer.timeLimit = cancel ? std::chrono::seconds(60) : std::chrono::seconds(1);
        int pumps = 0;
        slicer.pumpEvents = [&] {
            if (cancel && ++pumps == 20) slicer.cancel();
        };
        const auto began = std::chrono::steady_clock::now();
        std::int32_t status = 0;
        EXPECT_FALSE(slicer.RunSlicer(status, work / "job.pexa"));
        // Ten seconds is far below both the sleep and the 60-second limit.
        EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
        EXPECT_NE(slicer.lastFailure.find(cancel ? "canceled" : "did not finish within 1 seconds"),
                  std::string::npos)
            << slicer.lastFailure;
        EXPECT_FALSE(slicer.jobRunning());
        ASSERT_TRUE(std::filesystem::exists(pidFile));
        // The pid the script wrote names the background sleep.
        const pid_t engine = std::stoi(readAll(pidFile));
        // Ended by a signal (and reaped here): not running any more.
        int waitStatus = 0;
        pid_t reaped = 0;
        // Polls up to 300 times at 10 ms, about three seconds, for the orphaned sleep to be
        // reaped.
        for (int i = 0; i < 300 && reaped == 0; ++i) {
            reaped = ::waitpid(engine, &waitStatus, WNOHANG);
            if (reaped == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // Either the sleep was reaped here, or waitpid fails and kill with signal 0 finds no such
        // process.
        EXPECT_TRUE(reaped == engine || (reaped < 0 && ::kill(engine, 0) != 0)) << "the engine still runs";
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// An empty model gets 60 seconds and a larger model more, while even a 1 TiB model gets no more
// than 3660 seconds.
TEST(SlicingTimeLimitTest, GrowsWithTheModel) {
    EXPECT_EQ(slicingTimeLimit(0), std::chrono::seconds(60));
    EXPECT_GT(slicingTimeLimit(10 << 20), slicingTimeLimit(1 << 20));
    EXPECT_LE(slicingTimeLimit(std::uintmax_t(1) << 40), std::chrono::seconds(3660));
}

}  // namespace
