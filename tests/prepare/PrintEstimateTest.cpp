/*
 * Tests the print estimate for a 10 mm cube: computePrintEstimate turns a scene, four profile
 * strings and a progress percentage into volume, strand length, seconds, minutes, weight and
 * display texts. UpdatePrintEstimate does the same from the profile on disk and then drives a
 * PrintEstimateDisplay and a prompt through an EstimateContext. Tests that use UpdatePrintEstimate
 * point XDG_CONFIG_HOME at a scratch folder and create the default profile first, and they unset
 * it at the end.
 */
#include "app/prepare/PrintEstimate.h"
#include "app/prepare/Profile.h"
#include "app/ui/ScriptedPrompt.h"
#include "tests/geometry/SceneTestSupport.h"
#include "tests/geometry/StlTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// The `inward` flag makes the box's facets face inwards, which the inward test checks through a
// negative signed volume.
SceneState cubeScene(bool inward = false) {
    SceneState scene;
    scene.models.push_back(
        makeModelEntry(scenetest::boxMesh({0, 0, 0}, {10, 10, 10}, inward), L"/cube.stl", 684));
    return scene;
}

// Keeps every time, weight and size triple in call order, so a test can count the updates and read
// back each label.
struct RecordingDisplay : PrintEstimateDisplay {
    std::vector<std::array<std::string, 3>> shown;
    void showEstimate(const std::string& t, const std::string& w, const std::string& s) override {
        shown.push_back({t, w, s});
    }
};

}  // namespace

TEST(PrintEstimate, TenMillimetreCube) {
    const SceneState scene = cubeScene();
    struct Case {
        int progress;
        const char* time;
        const char* weight;
    };
    // A report past 100 % counts as the end, not as a broken model.
    for (const Case& c : {Case{0, "  8", "  2"}, Case{50, "  4", "  1"}, Case{100, "0", "1"}, Case{150, "0", "1"}}) {
        SCOPED_TRACE(c.progress);
        // The default settings give the same V, L, T, M and W for every progress value; only the
        // two texts shrink as progress grows, for example from "  8" at 0 % to "  4" at 50 %.
        const PrintEstimate e = computePrintEstimate(scene, EstimateSettings{}, c.progress);
        EXPECT_NEAR(e.V, 400, 1e-3);
        EXPECT_NEAR(e.L, 400 / (0.765625 * M_PI), 1e-3);
        // Worked example: L is about 166.3, and 166 × 100 / 40 + 120 gives 535 seconds, so M is
        // 535 / 60 truncated to 8.
        EXPECT_EQ(e.T, 535);
        EXPECT_EQ(e.M, 8);
        EXPECT_NEAR(e.W, 2.376, 1e-3);
        EXPECT_EQ(e.timeText, c.time);
        EXPECT_EQ(e.weightText, c.weight);
        EXPECT_FALSE(e.noModelInformation);
    }
}

TEST(PrintEstimate, ProfileFactorsAndSpeed) {
    const SceneState scene = cubeScene();
    struct Case {
        EstimateSettings settings;
        float volume;
        std::int64_t minutes;
    };
    // From these rows, volume starts at 200 and grows by 100 for each 10 % of fill, and "NOT
    // FOUND" reads like 40; setting the second field raises 500 to 600, and the third raises 600
    // to 630.
    const Case cases[] = {
        {{"0", "0", "0", "40"}, 200, 5},
        {{"10", "0", "0", "40"}, 300, 7},
        {{"30", "1", "0", "40"}, 600, 12},
        {{"40", "0", "1", "40"}, 630, 12},
        {{"NOT FOUND", "1", "1", "60"}, 756, 10},
        // Speeds that cannot be used leave the fixed two minutes.
        {{"20", "0", "0", "0"}, 400, 2},
        {{"20", "0", "0", "abc"}, 400, 2},
        {{"20", "0", "0", "-40"}, 400, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings.fillDensity + "/" + c.settings.printSpeed);
        const PrintEstimate e = computePrintEstimate(scene, c.settings, 0);
        EXPECT_NEAR(e.V, c.volume, 1e-3);
        // Fill 0 traced: V = 200, L is about 83.1, and 83 × 100 / 40 + 120 gives 327 seconds,
        // which is 5 minutes.
        EXPECT_EQ(e.M, c.minutes);
    }
}

TEST(PrintEstimate, InwardWoundModelShowsZerosAndOneNotice) {
    stltest::ScratchDir dir;
    ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    ASSERT_TRUE(CreateDefaultProfile());

    const SceneState scene = cubeScene(true);
    EXPECT_LT(signedVolume(scene.models[0].placedMesh), 0);
    ScriptedPrompt prompt;
    RecordingDisplay display;
    bool justOpened = true;
    // The display, the prompt, the first-show flag and the inch flag, in that order.
    EstimateContext context{&display, &prompt, &justOpened, false};

    for (int progress : {0, 30}) {
        const PrintEstimate e = UpdatePrintEstimate(progress, scene, context);
        EXPECT_TRUE(e.noModelInformation);
        EXPECT_EQ(e.timeText, "0");
        EXPECT_EQ(e.weightText, "0");
    }
    // Both updates shared one context, yet the notice was asked only once, and the flag is cleared
    // after that first showing.
    EXPECT_FALSE(justOpened);
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0].text, kNoModelInformationText);
    EXPECT_EQ(prompt.asked[0].caption, "Notice");
    ASSERT_EQ(display.shown.size(), 2u);
    EXPECT_EQ(display.shown[0][0], "0 min");
    EXPECT_EQ(display.shown[0][1], "0 g");
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST(PrintEstimate, LabelsFollowTheProfileAndTheUnit) {
    stltest::ScratchDir dir;
    ::setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    ASSERT_TRUE(CreateDefaultProfile());
    ASSERT_TRUE(WriteProfileValue("Profile", "materials_select", "1"));  // wood, 60 mm/s

    RecordingDisplay display;
    EstimateContext context{&display, nullptr, nullptr, false};
    const PrintEstimate e = UpdatePrintEstimate(0, cubeScene(), context);
    // Wood's 60 mm/s replaces the default 40: 166 × 100 / 60 + 120 gives 396 seconds, shown as "
    // 6 min".
    EXPECT_EQ(e.T, 166 * 100 / 60 + 120);
    EXPECT_EQ(lastPrintEstimate().T, e.T);
    ASSERT_EQ(display.shown.size(), 1u);
    EXPECT_EQ(display.shown[0][0], "  6 min");
    EXPECT_EQ(display.shown[0][1], "  2 g");
    EXPECT_EQ(display.shown[0][2].substr(display.shown[0][2].size() - 3), " mm");

    context.inchUnit = true;
    UpdatePrintEstimate(0, SceneState{}, context);
    EXPECT_EQ(display.shown.back(), (std::array<std::string, 3>{"0 min", "0 g", "0 inch"}));
    ::unsetenv("XDG_CONFIG_HOME");
}
