/*
 * Exercises the save-as flow. SaveModelAs asks a scripted prompt for a name and filter, then
 * writes either an STL of the scene or a job file made by running a small shell script installed
 * as the slicer. It reports progress through a recording feedback object and status text through a
 * window recorder. The fixture builds that setup for each test, and its save helper queues one
 * dialog answer before each call. Results are read back from the target folder and from what the
 * prompt, feedback and window recorded. Free functions for the name length rule, the proposed name
 * and free disk space are tested at the end.
 */
#include "app/prepare/JobFile.h"
#include "app/prepare/SaveModel.h"
#include "app/prepare/SliceJob.h"
#include "app/ui/ScriptedPrompt.h"
#include "tests/prepare/PrepareTestEnv.h"

#include <functional>

namespace {

// Each test starts from PrepareTestEnv's set-up and adds a slicer that runs the script, one cube
// model and a target folder for the saves.
class SaveModelTest : public PrepareTestEnv {
protected:
    void SetUp() override {
        PrepareTestEnv::SetUp();
        // The script prints two G-code lines into the file named by $out, so a successful job must
        // hold exactly ";LAYER:0\nG1 X1\n".
        installFakeSlicer(root / "bin", "printf ';LAYER:0\\nG1 X1\\n' > \"$out\"\n");
        // The slicer looks for its program in the script's folder. Its prompt is the same recorder
        // the tests inspect, so the slicer's messages land there too.
        slicer.programFolder = root / "bin";
        slicer.prompt = &prompt;
        target = root / "Saved";
        std::filesystem::create_directories(target);
        ModelEntry model = modelOf(cubeMesh());
        // CancelBusyAndFailures later lengthens this path to make the name check fail.
        model.sourcePath = L"/home/user/models/Gear.old.stl";
        model.fileSize = 684;
        scene.models.push_back(model);
        // uiFlags is not a fixture member, so its busy flag is cleared here. A flag left set would
        // make every save return Busy.
        uiFlags.saveInProgress = 0;
        // The recorder is registered as the main window so status texts are captured. TearDown
        // unregisters it before the fixture member is destroyed.
        setMainWindow(&window);
    }
    void TearDown() override {
        setMainWindow(nullptr);
        PrepareTestEnv::TearDown();
    }
    // Queues the chosen path and filter index (0 for the job type, 1 for STL) as the next
    // save-dialog answer, then runs one save.
    SaveOutcome save(const std::string& chosen, int filter = 0) {
        prompt.saveResults.push_back({chosen, filter});
        return SaveModelAs(slicer, scene, prompt, feedback);
    }

    kvSliceManager slicer;
    SceneState scene;
    ScriptedPrompt prompt;
    RecordingFeedback feedback;
    WindowRecorder window;
    std::filesystem::path target;
};

// With materials_select 1, the job name is lower-cased and gets the "[W]" prefix: "Model.PEXA"
// becomes "[W]model.pexa", and the typed name itself is never created.
TEST_F(SaveModelTest, JobFileTakesTheMaterialPrefixAndALowerCaseName) {
    ASSERT_TRUE(WriteProfileValue("Profile", "materials_select", "1"));
    EXPECT_EQ(save((target / "Model.PEXA").string()), SaveOutcome::Saved);
    std::string gcode;
    ASSERT_TRUE(readJobFile(target / "[W]model.pexa", gcode));
    EXPECT_EQ(gcode, ";LAYER:0\nG1 X1\n");
    EXPECT_FALSE(std::filesystem::exists(target / "Model.PEXA"));
    // The slicer keeps the path the job was written to.
    EXPECT_EQ(slicer.jobFilePath, target / "[W]model.pexa");
    EXPECT_EQ(prompt.messages(), std::vector<std::string>{"File saved."});
    // One successful save walks progress through five positions with three one-second pauses. It
    // shows "Saving..." then the result, closes its progress exactly once and leaves the busy flag
    // cleared.
    EXPECT_EQ(feedback.positions, (std::vector<int>{40, 50, 70, 99, 100}));
    EXPECT_EQ(feedback.pausesMs, (std::vector<long long>{1000, 1000, 1000}));
    EXPECT_EQ(window.statusTexts, (std::vector<std::string>{"Saving...", "File saved."}));
    EXPECT_EQ(feedback.closes, 1);
    EXPECT_EQ(uiFlags.saveInProgress, 0);

    // With materials_select 0 the prefix becomes "[P]".
    ASSERT_TRUE(WriteProfileValue("Profile", "materials_select", "0"));
    EXPECT_EQ(save((target / "Cube.pexa").string()), SaveOutcome::Saved);
    EXPECT_TRUE(std::filesystem::exists(target / "[P]cube.pexa"));
}

// An existing job under the derived name brings an overwrite question. Answering No cancels the
// save and leaves the old bytes in place.
TEST_F(SaveModelTest, ExistingJobAsksBeforeItIsReplaced) {
    ASSERT_TRUE(WriteProfileValue("Profile", "materials_select", "1"));
    writeAll(target / "[W]model.pexa", "earlier");
    prompt.answers.push_back(PromptAnswer::No);
    EXPECT_EQ(save((target / "Model.PEXA").string()), SaveOutcome::Cancelled);
    // The overwrite question is the second prompt this save records.
    ASSERT_EQ(prompt.asked.size(), 2u);
    EXPECT_EQ(prompt.asked[1].text, "There is a file of the same name. Do you want to overwrite?");
    EXPECT_EQ(prompt.asked[1].caption, "Duplicate files");
    EXPECT_EQ(readAll(target / "[W]model.pexa"), "earlier");
    // A cancelled save still closes the progress it opened, once.
    EXPECT_EQ(feedback.closes, 1);

    // A Yes on the next save replaces the earlier text with a readable job.
    prompt.answers.push_back(PromptAnswer::Yes);
    EXPECT_EQ(save((target / "Model.PEXA").string()), SaveOutcome::Saved);
    std::string gcode;
    EXPECT_TRUE(readJobFile(target / "[W]model.pexa", gcode));
}

// A typed ".pexa" makes a job whatever the filter says. Any other extension writes STL under the
// lower-cased typed name ("Part.STL" gives "part.stl"). Only a name with no extension takes the
// filter's type and extension.
TEST_F(SaveModelTest, TheTypedExtensionDecidesBetweenJobAndStl) {
    struct Case {
        const char* typed;
        int filter;  // 0 = PEXA, 1 = stl
        const char* written;
        bool job;
    };
    const Case cases[] = {
        {"Typed.pexa", 1, "[P]typed.pexa", true},  // stl filter, .pexa name: a job file
        {"Part.STL", 0, "part.stl", false},
        {"notes.txt", 0, "notes.txt", false},  // any other extension: STL
        {"Bare", 1, "bare.stl", false},        // no extension: the filter's
        {"Bare2", 0, "[P]bare2.pexa", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(save((target / c.typed).string(), c.filter), SaveOutcome::Saved);
        const std::string text = readAll(target / c.written);
        // A job starts with its 17-byte header line; STL text starts with "solid ".
        if (c.job) EXPECT_EQ(text.substr(0, 17), "pexa 3d printer\r\n");
        else EXPECT_EQ(text.substr(0, 6), "solid ");
    }
}

// No queued dialog answer counts as the user cancelling: no progress is shown and the busy flag
// stays clear.
TEST_F(SaveModelTest, CancelBusyAndFailures) {
    EXPECT_EQ(SaveModelAs(slicer, scene, prompt, feedback), SaveOutcome::Cancelled);
    EXPECT_EQ(feedback.shows, 0);
    EXPECT_EQ(uiFlags.saveInProgress, 0);

    // While a save is in progress the call returns Busy before any dialog, so the queued answer
    // stays unused and is cleared by hand.
    uiFlags.saveInProgress = 1;
    EXPECT_EQ(save((target / "x.pexa").string()), SaveOutcome::Busy);
    EXPECT_EQ(prompt.saveResults.size(), 1u);  // no dialog was shown
    prompt.saveResults.clear();
    uiFlags.saveInProgress = 0;

    // The slicer fails: the user hears it, no job is left under the name.
    installFakeSlicer(root / "bin", "exit 1\n");
    // Clearing asked makes messages() hold only this save's output.
    prompt.asked.clear();
    EXPECT_EQ(save((target / "x.pexa").string()), SaveOutcome::Failed);
    // The slicer's exit code follows the fixed text after a blank line, while the status bar shows
    // only the fixed text.
    EXPECT_EQ(prompt.messages(), std::vector<std::string>{"Cannot save the file.\n\nThe slicer stopped with exit code 1."});
    EXPECT_FALSE(std::filesystem::exists(target / "[P]x.pexa"));
    EXPECT_EQ(window.statusTexts.back(), "Cannot save the file.");

    // A model file name that is too long: nothing is written.
    scene.models[0].sourcePath = L"/m/" + std::wstring(125, L'a') + L".stl";  // 129 characters
    prompt.asked.clear();
    EXPECT_EQ(save((target / "long.stl").string()), SaveOutcome::Failed);
    EXPECT_EQ(prompt.messages(), std::vector<std::string>{"Cannot save the file."});
    EXPECT_FALSE(std::filesystem::exists(target / "long.stl"));
}

// A write that fails says why, under the fixed text: an STL into a folder
// that cannot hold files, the slicer's mesh file, the job file itself.
TEST_F(SaveModelTest, FailedWritesTellTheirReason) {
    // A regular file used as a folder makes any write below it fail with the system's "Not a
    // directory".
    writeAll(root / "a-file", "not a folder");
    struct Case {
        std::string chosen;
        std::function<void()> breakIt;
        const char* reason;
    };
    // The cases run in order and their changes pile up. The second replaces mesh_bin with a
    // folder; the third removes that folder, so only the job write can fail.
    const Case cases[] = {
        {(root / "a-file" / "x.stl").string(), [] {}, "Not a directory"},
        {(target / "y.pexa").string(),
         [&] {
             std::filesystem::remove(work / "mesh_bin");
             std::filesystem::create_directory(work / "mesh_bin");
             // The file inside keeps the replacement folder from being empty.
             writeAll(work / "mesh_bin" / "keep", "");
         },
         "mesh_bin"},
        {(root / "a-file" / "z.pexa").string(), [&] { std::filesystem::remove_all(work / "mesh_bin"); },
         "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        c.breakIt();
        prompt.asked.clear();
        EXPECT_EQ(save(c.chosen), SaveOutcome::Failed);
        ASSERT_EQ(prompt.messages().size(), 1u);
        const std::string said = prompt.messages()[0];
        // rfind at position 0 checks for a prefix: the fixed text, a blank line, then the reason.
        EXPECT_EQ(said.rfind("Cannot save the file.\n\n", 0), 0u) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    }
}

// Saving a job offers Cancel while the slicer runs; taking it ends a slicer
// that would run for long, and the offer goes with the job.
TEST_F(SaveModelTest, CancelWhileSlicingEndsTheSave) {
    // The script sleeps for 30 seconds, so the save can end early only if cancel stops it.
    installFakeSlicer(root / "bin", "sleep 30\n");
    int pumps = 0;
    // pumpEvents runs while the slicer runs. On the tenth pump it takes the Cancel offer, if one
    // is set.
    slicer.pumpEvents = [&] {
        if (feedback.cancel && ++pumps == 10) feedback.cancel();
    };
    const auto began = std::chrono::steady_clock::now();
    EXPECT_EQ(save((target / "slow.pexa").string()), SaveOutcome::Failed);
    // Finishing under ten seconds shows the sleeping script was ended, not waited for.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(10));
    EXPECT_EQ(feedback.cancelOffers, 1);
    // After the job, the cancel callback is empty, so a late press reaches nothing.
    EXPECT_FALSE(feedback.cancel);
    EXPECT_EQ(prompt.messages(), std::vector<std::string>{"Cannot save the file.\n\nSlicing was canceled."});
    EXPECT_FALSE(std::filesystem::exists(target / "[P]slow.pexa"));
}

// 128 of 'a' pass and 129 fail; 64 of U+B098 pass and 65 fail; U+AC01 behaves like 'a', with 128
// passing and 129 failing.
TEST(SaveFileName, LengthLimits) {
    // A character counts as double-byte when its low eight bits are a lead
    // byte (0x81..0xFE): U+B098 (low 0x98) does, U+AC01 (low 0x01) does not.
    const std::pair<std::wstring, bool> cases[] = {
        {std::wstring(128, L'a'), true},
        {std::wstring(129, L'a'), false},
        {std::wstring(64, L'\uB098'), true},
        {std::wstring(65, L'\uB098'), false},
        {std::wstring(70, L'a') + L'\uB098', false},
        {std::wstring(128, L'\uAC01'), true},
        {std::wstring(129, L'\uAC01'), false},
    };
    for (const auto& [name, ok] : cases) {
        ScriptedPrompt prompt;
        EXPECT_EQ(CheckSaveFileName(name, prompt), ok) << name.size();
        // A rejected name shows the fixed text once; an accepted one shows nothing.
        EXPECT_EQ(prompt.messages(), ok ? std::vector<std::string>{} : std::vector<std::string>{"Cannot save the file."});
    }
}

// The proposed name is cut at the first dot of the file name, so "gear.old.stl" gives "gear", not
// "gear.old". Both path separators are handled, and a name with no dot is kept whole.
TEST(SaveFileName, ProposedNameAndFreeSpace) {
    const std::pair<std::wstring, std::string> cases[] = {
        {L"C:\\models\\gear.old.stl", "gear"}, {L"/home/u/Part.STL", "Part"}, {L"noext", "noext"}};
    for (const auto& [path, proposed] : cases) {
        SceneState scene;
        scene.models.push_back(ModelEntry{});
        scene.models[0].sourcePath = path;
        EXPECT_EQ(proposedSaveName(scene), proposed);
    }
    // Free space is asked for under a folder that does not exist yet, and it still comes back
    // positive.
    EXPECT_GT(GetDriveFreeKiB(std::filesystem::temp_directory_path() / "not-yet-there" / "x.pexa"), 0.0f);
}

}  // namespace
