/*
 * Tests OpenModelFlow, which handles the Open command. It asks a scripted prompt for file names,
 * reads each file, places and colours the model on the stage, and records the whole batch as one
 * undo step. Before it starts it checks the open-in-progress flag, and before each file it checks
 * the model limit and free memory. It reports to a recording host (repaints, view enable, loading
 * panel, print estimate) and sends status-line texts to the main window, which SetUp sets to a
 * recorder. Failures come back as prompt messages with fixed texts.
 */
#include "app/prepare/OpenModelFlow.h"

#include "app/geometry/MeshOperations.h"
#include "app/geometry/SceneOperations.h"
#include "app/ui/ScriptedPrompt.h"
#include "app/ui/WindowMessages.h"
#include "tests/geometry/SceneTestSupport.h"
#include "tests/geometry/StlTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using stltest::ScratchDir;

// Records what the flow asked of the window around it.
struct RecordingHost : OpenFlowHost {
    // Host calls in the order they arrived.
    std::vector<std::string> calls;
    // Follows the last setViewEnabled call and starts true, so tests can check that the view ends
    // enabled.
    bool viewEnabled = true;
    void repaintView() override { calls.push_back("repaint"); }
    void setViewEnabled(bool enabled) override {
        viewEnabled = enabled;
        calls.push_back(enabled ? "enable" : "disable");
    }
    void showLoading(const std::string& text) override { calls.push_back("show:" + text); }
    void hideLoading() override { calls.push_back("hide"); }
    void finishLoading() override { calls.push_back("finish"); }
    void updatePrintEstimate() override { calls.push_back("estimate"); }
    // Counts exact matches only. For example, a loading panel call must be given with its full
    // text, as in "show:Importing model...".
    int count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
};

// Collects the status-line texts.
struct StatusRecorder : MessageTarget {
    std::vector<std::string> texts;
    // Only UM_STATUS_TEXT is kept. Its wParam holds a pointer to a NUL-terminated string, copied
    // into texts at once. Every message returns 0.
    std::intptr_t sendMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t) override {
        if (message == UM_STATUS_TEXT) texts.emplace_back(reinterpret_cast<const char*>(wParam));
        return 0;
    }
};

// Stands in for the loading dialog the readers report to.
struct QuietProgress : ProgressSink {
    // Stays -1 until any position is reported.
    int last = -1;
    void setRange(int, int) override {}
    void setPosition(int position) override { last = position; }
};

// A 50 mm cube as a binary STL file.
std::string cubeFile(const fs::path& path, float size = 50) {
    // The box runs from the origin to size on each axis. The declared count equals the number of
    // records, so the file is consistent.
    const Mesh box = scenetest::boxMesh({0, 0, 0}, {size, size, size});
    const std::vector<StlFacet> facets(box.facets.begin(), box.facets.end());
    stltest::writeBytes(path, stltest::binaryStl(static_cast<std::uint32_t>(facets.size()), facets));
    // Returns the path as a string so it can go straight into a scripted dialog result.
    return path.string();
}

class OpenModelFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Routes the flow's status messages to the recorder.
        setMainWindow(&status);
        // uiFlags outlives each test, so it is reset here to stop a flag left by one test from
        // blocking the next.
        uiFlags = UiStateFlags{};
        // The lambda reads memory at the time of each call, so a test can change the free memory
        // between opens.
        flow.memoryQuery = [this] { return memory; };
        scene.progressDialog = &progress;
    }
    // Clears the main window pointer before the recorder is destroyed.
    void TearDown() override { setMainWindow(nullptr); }

    // Opens files through the Open command with a scripted dialog.
    void openThroughDialog(std::vector<std::string> files) {
        // Each queued list answers one Open dialog, in the order queued.
        prompt.openResults.push_back(std::move(files));
        flow.OpenModelFiles();
    }

    ScratchDir dir;
    SceneState scene;
    UndoHistory history;
    StlFile stlFile;
    ScriptedPrompt prompt;
    RecordingHost host;
    StatusRecorder status;
    QuietProgress progress;
    // 1 << 40 bytes by default, so memory checks pass unless a test lowers it.
    std::optional<std::uint64_t> memory = std::uint64_t{1} << 40;
    // Declared last because members are built in declaration order, so everything the flow refers
    // to exists before it is built.
    OpenModelFlow flow{scene, history, stlFile, prompt, host};
};

TEST_F(OpenModelFlowTest, TwoCubesAreOpenedPlacedColouredAndRecordedAsOneUndoStep) {
    openThroughDialog({cubeFile(dir / "a.stl"), cubeFile(dir / "b.stl")});

    ASSERT_EQ(scene.models.size(), 2u);
    Vec3f lo, hi;
    meshBounds(scene.models[0].placedMesh, lo, hi);
    // Two 50 mm cubes: the first is placed at x 19.5 to 69.5 and the second starts at -50.5,
    // ending at -0.5, which leaves 20 mm between them.
    EXPECT_NEAR(lo.x, 19.5f, 1e-3);
    EXPECT_NEAR(hi.x, 69.5f, 1e-3);
    meshBounds(scene.models[1].placedMesh, lo, hi);
    EXPECT_NEAR(lo.x, -50.5f, 1e-3);
    EXPECT_EQ(history.size(), 1u);
    // The single undo step is taken after both files, so it holds both models.
    EXPECT_EQ(history.snapshot(0).models.size(), 2u);
    EXPECT_TRUE(prompt.messages().empty());
    EXPECT_EQ(status.texts, (std::vector<std::string>{"The model has been opened.",
                                                       "The model has been opened."}));
    EXPECT_EQ(host.count("estimate"), 1);
    EXPECT_EQ(host.count("finish"), 1);
    EXPECT_TRUE(host.viewEnabled);
    EXPECT_EQ(uiFlags.openInProgress, 0);
}

TEST_F(OpenModelFlowTest, CancelledDialogChangesNothing) {
    flow.OpenModelFiles();  // no scripted result: the dialog is cancelled
    EXPECT_TRUE(scene.models.empty());
    EXPECT_TRUE(history.empty());
    // A cancelled dialog never shows the loading panel.
    EXPECT_EQ(host.count("show:Importing model..."), 0);
    EXPECT_EQ(uiFlags.openInProgress, 0);
}

TEST_F(OpenModelFlowTest, OpenWhileAnotherOpenRunsDoesNothing) {
    uiFlags.openInProgress = 1;
    openThroughDialog({cubeFile(dir / "a.stl")});
    EXPECT_TRUE(scene.models.empty());
    // With an open already running, the flow returns before asking anything at all.
    EXPECT_EQ(prompt.asked.size(), 0u);
}

// Each failing file gets its message, and the files after it are still read.
TEST_F(OpenModelFlowTest, ReaderFailuresAreReportedByCodeAndTheNextFileIsRead) {
    stltest::writeBytes(dir / "notes.txt", "not a model");
    fs::create_directory(dir / "folder.stl");
    stltest::writeBytes(dir / "broken.stl", "neither ascii nor binary");
    // One vertex line has only two coordinates.
    stltest::writeBytes(dir / "short.stl",
                        "solid s\nfacet normal 0 0 1\nouter loop\nvertex 1 2\nendloop\nendfacet\nendsolid s\n");
    const std::string corrupt = (dir / "broken.stl").string();
    // Files that read without error but hold nothing that can stand on the stage.
    const std::string noFacets = "The file contains no facets, so there is no model to open.";
    const std::string notFinite =
        "The model has coordinates that are not numbers or are infinite, so it cannot be opened.";
    stltest::writeBytes(dir / "empty-solid.stl", "solid empty\nendsolid empty\n");
    // Declares 0 facets and holds no records.
    stltest::writeBytes(dir / "zero-count.stl", stltest::binaryStl(0, {}));
    stltest::writeBytes(dir / "solid-garbage.stl", "solid \x01\x02 this is not a model\n\xff\xfe");
    stltest::writeBytes(dir / "nan.stl",
                        "solid n\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex nan 0 0\n"
                        "vertex 0 1 0\nendloop\nendfacet\nendsolid n\n");
    const float inf = std::numeric_limits<float>::infinity();
    stltest::writeBytes(dir / "infinite.stl",
                        stltest::binaryStl(1, {StlFacet{{0, 0, 1}, {0, 0, 0}, {inf, 0, 0}, {0, 1, 0}}}));

    struct Case {
        std::string file;
        std::string message;
    };
    // The first four map reader error codes to their messages, and the corrupt-file message starts
    // with the file's path. The rest read without error but fail the later content checks.
    const std::vector<Case> cases{
        {(dir / "notes.txt").string(), "Cannot open this file."},           // code 1
        {(dir / "folder.stl").string(), "Unable to open the file."},        // code 2
        {corrupt, corrupt + " file is corrupted."},                         // code 3
        {(dir / "short.stl").string(), "Cannot open the file."},            // code 5
        {(dir / "empty-solid.stl").string(), noFacets},
        {(dir / "zero-count.stl").string(), noFacets},
        {(dir / "solid-garbage.stl").string(), noFacets},
        {(dir / "nan.stl").string(), notFinite},
        {(dir / "infinite.stl").string(), notFinite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // A fresh scene each round needs the progress dialog attached again.
        scene = SceneState{};
        scene.progressDialog = &progress;
        prompt.asked.clear();
        status.texts.clear();
        // Each bad file is followed by a good cube, so exactly one message and one model show that
        // a failure does not stop the batch.
        openThroughDialog({c.file, cubeFile(dir / "good.stl")});
        ASSERT_EQ(prompt.messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(prompt.asked.back().caption, "Notice");
        // The failure message also goes to the status line first.
        EXPECT_EQ(status.texts.front(), c.message);
        EXPECT_EQ(scene.models.size(), 1u) << "the next file is still read";
    }
}

TEST_F(OpenModelFlowTest, SixthModelIsRefusedAndLaterFilesAreNotRead) {
    // With four models on the stage the limit of 5 leaves room for one: a.stl is opened and b.stl
    // is refused. c.stl was never created, and the absence of a file-not-found message shows it
    // was never read.
    for (int i = 0; i < 4; ++i) scenetest::addBoxModel(scene, {10, 10, 10});
    openThroughDialog({cubeFile(dir / "a.stl"), cubeFile(dir / "b.stl"), (dir / "c.stl").string()});

    EXPECT_EQ(scene.models.size(), 5u);
    EXPECT_EQ(prompt.messages(), std::vector<std::string>{"Cannot open more than 5 files."});
    EXPECT_EQ(status.texts.back(), "Cannot open more than 5 files.");
    EXPECT_EQ(history.size(), 1u) << "what was opened is still one undo step";
}

TEST_F(OpenModelFlowTest, MissingFileEndsTheLoop) {
    const std::string missing = (dir / "gone.stl").string();
    // The missing file comes first, so a.stl is never reached.
    openThroughDialog({missing, cubeFile(dir / "a.stl")});

    EXPECT_TRUE(scene.models.empty());
    EXPECT_EQ(prompt.messages(),
              std::vector<std::string>{"File not found.\nCheck the file name and try again."});
    // The status line gets a shorter text than the prompt.
    EXPECT_EQ(status.texts, std::vector<std::string>{"File not found"});
    // The loading panel is hidden and the view enabled again even though nothing opened.
    EXPECT_GE(host.count("hide"), 1);
    EXPECT_TRUE(host.viewEnabled);
}

// Needed: the files on the stage and in every snapshot, plus three times the new file.
TEST_F(OpenModelFlowTest, MemoryCheckCountsSnapshotsAndThreeTimesTheNewFile) {
    const std::string a = cubeFile(dir / "a.stl");
    const std::uint64_t fileBytes = fs::file_size(a);
    openThroughDialog({a});  // stage and one snapshot now hold one file each
    ASSERT_EQ(scene.models.size(), 1u);
    // b.stl holds the same cube as a.stl, so the same size counts for the stage copy, the snapshot
    // copy and three times the new file, five file sizes in all.
    const std::uint64_t needed = fileBytes + fileBytes + 3 * fileBytes;

    // One byte short is refused, with an empty caption unlike the "Notice" caption of reader
    // failures.
    memory = needed - 1;
    openThroughDialog({cubeFile(dir / "b.stl")});
    EXPECT_EQ(scene.models.size(), 1u);
    EXPECT_EQ(prompt.messages().back(), "Cannot open the file. Not enough memory.");
    EXPECT_EQ(prompt.asked.back().caption, "");
    EXPECT_EQ(history.size(), 1u) << "a refused open records nothing";
    EXPECT_TRUE(host.viewEnabled);

    // Exactly the needed amount is accepted.
    memory = needed;
    openThroughDialog({cubeFile(dir / "b.stl")});
    EXPECT_EQ(scene.models.size(), 2u);
}

TEST_F(OpenModelFlowTest, ModelsOpenedBeforeAMemoryRefusalAreStillRecorded) {
    const std::string a = cubeFile(dir / "a.stl");
    // The second file needs at least the first file on the stage plus three times its own size,
    // four file sizes in all, which is more than 10 spare bytes cover.
    memory = 3 * fs::file_size(a) + 10;  // enough for the first file only
    openThroughDialog({a, cubeFile(dir / "b.stl")});
    ASSERT_EQ(scene.models.size(), 1u);
    EXPECT_EQ(history.size(), 1u);
    // The print estimate is still updated once, for the model that did open.
    EXPECT_EQ(host.count("estimate"), 1);
}

TEST_F(OpenModelFlowTest, UnknownFreeMemoryDoesNotBlockOpening) {
    // No memory figure at all skips the check.
    memory = std::nullopt;
    openThroughDialog({cubeFile(dir / "a.stl")});
    EXPECT_EQ(scene.models.size(), 1u);
}

TEST_F(OpenModelFlowTest, StartupFileOpensWithoutMemoryCheckAndLeavesTheViewEnabled) {
    // With zero free memory any checked open would be refused, so success here shows the startup
    // path does no memory check.
    memory = 0;
    EXPECT_TRUE(flow.OpenModelFromPath(cubeFile(dir / "start.stl")));
    EXPECT_EQ(scene.models.size(), 1u);
    EXPECT_EQ(history.size(), 1u);
    EXPECT_TRUE(host.viewEnabled);

    // A missing startup file returns false and shows the same message as the dialog path.
    EXPECT_FALSE(flow.OpenModelFromPath((dir / "missing.stl").string()));
    EXPECT_EQ(prompt.messages().back(), "File not found.\nCheck the file name and try again.");
    EXPECT_TRUE(host.viewEnabled);
}

}  // namespace
