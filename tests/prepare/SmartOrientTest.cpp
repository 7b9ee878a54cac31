/*
 * Runs SmartOrient against a fake slicer script whose runs each produce an output of a scripted
 * size, so each test decides which trial orientation wins by choosing those sizes. SetUp points
 * the slicer at the fixture's prompt and at root/bin. scriptSizes installs the script there
 * together with its size list, and orient() hands the shared slicer, scene, prompt and feedback to
 * SmartOrient. The script leaves files under root that the checks read back: a run counter (runs),
 * a copy of each trial's mesh (lowestZ) and one on/off line per run for support. Each test must
 * script the sizes before calling orient().
 */
#include "app/geometry/SlicerMeshExport.h"
#include "app/prepare/SliceJob.h"
#include "app/prepare/SmartOrient.h"
#include "app/ui/ScriptedPrompt.h"
#include "tests/prepare/PrepareTestEnv.h"

#include <cstring>

namespace {

class SmartOrientTest : public PrepareTestEnv {
protected:
    // The base setup runs first. The slicer is then bound to this fixture's scripted prompt and
    // looks for its program in root/bin, the folder scriptSizes fills.
    void SetUp() override {
        PrepareTestEnv::SetUp();
        slicer.prompt = &prompt;
        slicer.programFolder = root / "bin";
    }
    // A stand-in slicer whose n-th run writes sizes[n] bytes ("-": fails),
    // and keeps each run's mesh file and whether support was on.
    void scriptSizes(const std::vector<std::string>& sizes) {
        // One size per line, so line n of the sizes file belongs to run n, which the script reads
        // with sed.
        std::string list;
        for (const auto& s : sizes) list += s + "\n";
        writeAll(root / "sizes", list);
        const std::string r = root.string();
        // The script takes the argument after -b as the mesh, bumps the counter in root/count and
        // copies the mesh to mesh.<n>. It logs on when the arguments contain supportAngle=60 and
        // off otherwise. It then exits 1 for a size of - or writes that many zero bytes as its
        // output.
        installFakeSlicer(root / "bin",
                          "for a in \"$@\"; do [ \"$p\" = -b ] && mesh=$a; p=$a; done\n"
                          "n=$(cat '" + r + "/count' 2>/dev/null || echo 0); n=$((n+1)); echo $n > '" + r + "/count'\n"
                          "cp \"$mesh\" '" + r + "/mesh.'$n\n"
                          "case \"$*\" in *supportAngle=60*) echo on;; *) echo off;; esac >> '" + r + "/support'\n"
                          "size=$(sed -n \"${n}p\" '" + r + "/sizes')\n"
                          "[ \"$size\" = - ] && exit 1\n"
                          "head -c \"$size\" /dev/zero > \"$out\"\n");
    }
    // Number of slicer runs so far. A missing counter file means none, as after the count file is
    // removed between phases.
    int runs() { return std::filesystem::exists(root / "count") ? std::stoi(readAll(root / "count")) : 0; }
    // Lowest z of the vertices in a mesh file.
    float lowestZ(const std::filesystem::path& meshFile) {
        const std::string bytes = readAll(meshFile);
        float lowest = 1e9f;
        // Reads one 4-byte float every 12 bytes, starting 8 bytes past a 4-byte lead. If vertices
        // are stored as three floats after that lead, each read is a vertex's z. An empty or short
        // file leaves 1e9.
        for (std::size_t at = 4 + 8; at + 4 <= bytes.size(); at += 12) {
            float z;
            std::memcpy(&z, bytes.data() + at, 4);
            lowest = std::min(lowest, z);
        }
        return lowest;
    }
    SmartOrientResult orient() { return SmartOrient(slicer, scene, prompt, feedback); }

    kvSliceManager slicer;
    SceneState scene;
    ScriptedPrompt prompt;
    RecordingFeedback feedback;
};

// Sizes 50, 30, 30, 40, 30, 60, 70 put the smallest output, 30, at runs 2, 3 and 5. A later tie
// does not replace the earlier best, so run 2's pose, X 90, is kept.
TEST_F(SmartOrientTest, SmallestGcodeWinsAndTheEarlierCandidateOnATie) {
    scriptSizes({"50", "30", "30", "40", "30", "60", "70"});
    Mesh tall;
    // A 4 x 6 x 30 box standing upright. Turning it 90 degrees about X swaps its 6 mm y extent
    // with its height, hence the 6 mm height checked below.
    addBox(tall, -2, -3, 0, 2, 3, 30);
    scene.models.push_back(modelOf(tall));
    const auto result = orient();
    EXPECT_EQ(result.oriented, 1);
    EXPECT_EQ(runs(), 7);
    const ModelEntry& m = scene.models[0];
    EXPECT_EQ(m.dialogRotation.x, 90);  // X 90 beats X 180 and Y 90
    EXPECT_EQ(m.dialogRotation.y, 0);
    Vec3f lo, hi;
    ASSERT_TRUE(meshBounds(m.placedMesh, lo, hi));
    EXPECT_NEAR(hi.z - lo.z, 6, 1e-4);  // lying on its 4 x 30 side
    EXPECT_NEAR(lo.z, 0, 1e-4);
    // Twelve triangles, two per box face: the winning pose rotates the mesh without adding or
    // dropping facets.
    EXPECT_EQ(m.workMesh.facets.size(), 12u);
    // Progress goes through the feedback as these steps, with a single 200 ms pause and one close
    // for the whole run.
    EXPECT_EQ(feedback.positions, (std::vector<int>{20, 30, 40, 50, 60, 90, 90, 100}));
    EXPECT_EQ(feedback.pausesMs, std::vector<long long>{200});
    EXPECT_EQ(feedback.closes, 1);
    // Every trial stood on the stage.
    for (int n = 1; n <= 7; ++n) EXPECT_NEAR(lowestZ(root / ("mesh." + std::to_string(n))), 0, 1e-4) << n;
}

TEST_F(SmartOrientTest, AllEqualKeepsTheModelAsItIsAndDropsItToTheStage) {
    // Seven equal sizes: no trial is smaller than the first, so the unrotated pose stays.
    scriptSizes(std::vector<std::string>(7, "100"));
    Mesh lifted;
    addBox(lifted, 5, -15, 5, 15, -5, 25);  // lifted 5 mm above the stage
    scene.models.push_back(modelOf(lifted));
    orient();
    const ModelEntry& m = scene.models[0];
    EXPECT_EQ(m.dialogRotation.x, 0);
    EXPECT_EQ(m.dialogRotation.y, 0);
    Vec3f lo, hi;
    ASSERT_TRUE(meshBounds(m.placedMesh, lo, hi));
    // x and y keep the box's 5..15 and -15..-5. Only z moves, by 5 mm, so the box spans 0..20.
    EXPECT_EQ(lo.x, 5);
    EXPECT_EQ(lo.y, -15);
    EXPECT_EQ(hi.x, 15);
    EXPECT_EQ(hi.y, -5);
    EXPECT_NEAR(lo.z, 0, 1e-5);
    EXPECT_NEAR(hi.z, 20, 1e-5);
    // The drop is kept in the model's position: 5 mm down gives z -5.
    EXPECT_EQ(m.position.z, -5);
}

TEST_F(SmartOrientTest, FailedTrialsNeverWin) {
    // Runs 3 and 5 are the only ones that succeed. 90 beats 100, and run 5's pose turns the cube
    // about Y. No message is shown when any trial worked.
    scriptSizes({"-", "-", "100", "-", "90", "-", "-"});
    scene.models.push_back(modelOf(cubeMesh()));
    orient();
    EXPECT_EQ(scene.models[0].dialogRotation.y, 90);
    EXPECT_TRUE(prompt.asked.empty());

    // Restarting the counter makes the next runs read the new sizes file from its first line.
    std::filesystem::remove(root / "count");
    scriptSizes(std::vector<std::string>(7, "-"));
    scene.models[0] = modelOf(cubeMesh());
    scene.models[0].dialogRotation = {10, 20, 30};
    // Every trial fails: the model keeps its rotation and mesh, the result counts one failure and
    // the user gets a single message.
    const auto result = orient();
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(scene.models[0].dialogRotation, (Vec3f{10, 20, 30}));
    EXPECT_TRUE(scene.models[0].placedMesh.facets == cubeMesh().facets);
    EXPECT_EQ(prompt.messages(), std::vector<std::string>{"fail"});

    // No slicer at all: one start failure is reported, not seven.
    slicer.programFolder = root / "nowhere";
    // PATH may be unset, in which case it is saved as empty.
    const char* path = std::getenv("PATH");
    const std::string savedPath = path ? path : "";
    ::setenv("PATH", (root / "nowhere").c_str(), 1);
    prompt.asked.clear();
    // The slicer is missing from both the program folder and PATH. PATH is put back right after
    // this call, before any ASSERT can end the test early.
    orient();
    ::setenv("PATH", savedPath.c_str(), 1);
    ASSERT_EQ(prompt.messages().size(), 2u);
    EXPECT_NE(prompt.messages()[0].find("CuraEngine was not found"), std::string::npos) << prompt.messages()[0];
    EXPECT_EQ(prompt.messages()[1], "fail");
}

TEST_F(SmartOrientTest, FacetLimitAndSupportSwitch) {
    scriptSizes(std::vector<std::string>(14, "100"));
    Mesh big = cubeMesh();
    auto& facets = big.facets.edit();
    while (facets.size() < 5001) facets.push_back(facets[facets.size() % 12]);
    scene.models.push_back(modelOf(big));
    scene.models[0].dialogRotation = {10, 20, 30};
    const auto refused = orient();
    EXPECT_EQ(refused.refused, 1);
    EXPECT_EQ(runs(), 0);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, "This model cannot use the Smart mode.");
    EXPECT_EQ(prompt.asked[0].icon, PromptIcon::Information);
    EXPECT_EQ(scene.models[0].dialogRotation, (Vec3f{10, 20, 30}));
    // A refused model leaves the support setting as it was.
    EXPECT_EQ(ReadProfileValue("Profile", "support"), "0");

    // 5000 facets are accepted, and seven trials run.
    facets.pop_back();
    scene.models[0] = modelOf(big);
    EXPECT_EQ(orient().oriented, 1);
    EXPECT_EQ(runs(), 7);
    // Support was on for every trial and is off again afterwards.
    EXPECT_EQ(readAll(root / "support"), "on\non\non\non\non\non\non\n");
    EXPECT_EQ(ReadProfileValue("Profile", "support"), "0");

    // With support already on and no model selected, nothing runs and the setting stays at 1.
    ASSERT_TRUE(WriteProfileValue("Profile", "support", "1"));
    scene.models[0].selected = 0;
    orient();
    // Still 7 from the previous phase, because the counter file was not reset.
    EXPECT_EQ(runs(), 7);  // nothing selected, nothing sliced
    EXPECT_EQ(ReadProfileValue("Profile", "support"), "1");
}

#ifdef PEXA_TEST_CURA_DEFINITIONS
// Built only when a Cura definitions folder is given at build time, and uses the real CuraEngine
// from the build tree. A 6 x 6 x 40 pillar should end up lying down, 6 mm tall.
TEST_F(SmartOrientTest, TallThinPartLiesDownWithTheRealSlicer) {
    ::setenv("PEXA_CURA_DEFINITIONS", PEXA_TEST_CURA_DEFINITIONS, 1);
    slicer.programFolder = PEXA_BINARY_DIR "/bin";
    ASSERT_TRUE(std::filesystem::exists(slicer.programFolder / "CuraEngine")) << "build the slicer bridge first";
    Mesh tall;
    addBox(tall, -3, -3, 0, 3, 3, 40);
    scene.models.push_back(modelOf(tall));
    EXPECT_EQ(orient().oriented, 1);
    Vec3f lo, hi;
    ASSERT_TRUE(meshBounds(scene.models[0].placedMesh, lo, hi));
    EXPECT_NEAR(hi.z - lo.z, 6, 1e-3);
    EXPECT_NEAR(lo.z, 0, 1e-4);
    EXPECT_TRUE(prompt.asked.empty());
    ::unsetenv("PEXA_CURA_DEFINITIONS");
}
#endif

}  // namespace
