/*
 * Tests PrintSettingsSession, which reads the current choices from the profile into `opening` and
 * `current`. accept() writes `current` back to the profile, and cancel() either closes without
 * writing or asks whether to save. Both paths end by sending UM_SETTINGS_CLOSED to the view, and
 * its wParam tells the close apart. Each test runs on a fresh default profile from PrepareTestEnv.
 */
#include "app/prepare/PrintSettings.h"
#include "app/ui/ScriptedPrompt.h"
#include "tests/prepare/PrepareTestEnv.h"

#include <utility>

namespace {

// Keeps each message together with its wParam, because the close code is carried in wParam.
class RecordingView : public MessageTarget {
public:
    std::vector<std::pair<std::uint32_t, std::uintptr_t>> sent;
    std::intptr_t sendMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t) override {
        sent.emplace_back(message, wParam);
        return 0;
    }
};

using Sent = std::pair<std::uint32_t, std::uintptr_t>;
// Builds the expected close message for a given wParam.
Sent closed(std::uintptr_t how) { return {UM_SETTINGS_CLOSED, how}; }

class PrintSettingsTest : public PrepareTestEnv {
protected:
    RecordingView view;
    ScriptedPrompt prompt;
};

TEST_F(PrintSettingsTest, FillDensityReadsIntoFiveLevels) {
    // Densities 0 to 40 in steps of 10 map to levels 0 to 4; any other text, including a missing
    // key, reads as the top level.
    const std::pair<const char*, int> cases[] = {{"0", 0}, {"10", 1}, {"20", 2}, {"30", 3}, {"40", 4},
                                                 {"25", 4}, {"NOT FOUND", 4}};
    for (const auto& [density, level] : cases) {
        WriteProfileValue("Profile", "fill_density", density);
        EXPECT_EQ(readPrintChoices().fill, level) << density;
    }
}

TEST_F(PrintSettingsTest, HandEditedFillIsWrittenBackAsTheTopLevel) {
    WriteProfileValue("Profile", "fill_density", "25");
    PrintSettingsSession session(view, prompt);
    // The session read "25" as level 4, so accept() writes that level's value, "40", in place of
    // the hand-edited one.
    session.accept();
    EXPECT_EQ(ReadProfileValue("Profile", "fill_density"), "40");
}

TEST_F(PrintSettingsTest, OkWritesTheChoicesAndTellsTheViewTheSafeMode) {
    PrintSettingsSession session(view, prompt);
    session.current.fill = 4;
    session.current.support = 0;
    session.current.safeMode = 1;
    session.current.unit = 1;
    session.accept();
    EXPECT_EQ(ReadProfileValue("Profile", "fill_density"), "40");
    EXPECT_EQ(ReadProfileValue("Profile", "support"), "1");
    EXPECT_EQ(ReadProfileValue("Profile", "safemode"), "0");
    EXPECT_EQ(ReadProfileValue("Profile", "metric"), "1");
    ASSERT_EQ(view.sent.size(), 1u);
    // Safe-mode choice 1 is stored as "0" in the profile, and OK then sends wParam 3; in the
    // second session, choice 0 sends 2.
    EXPECT_EQ(view.sent[0], closed(3));

    PrintSettingsSession again(view, prompt);
    again.current.safeMode = 0;
    again.accept();
    EXPECT_EQ(view.sent.back(), closed(2));
}

TEST_F(PrintSettingsTest, WoodGetsItsOneSpeedEvenAfterHighForPla) {
    PrintSettingsSession session(view, prompt);
    session.current.speed = 1;
    session.accept();
    EXPECT_EQ(ReadProfileValue("material1", "print_speed"), "110");
    EXPECT_EQ(ReadProfileValue("material1", "retraction_Speed"), "110");

    PrintSettingsSession wood(view, prompt);
    // The 110 written by the first session reads back as speed choice 1.
    EXPECT_EQ(wood.opening.speed, 1);
    wood.current.filament = 1;
    wood.accept();
    EXPECT_EQ(ReadProfileValue("Profile", "materials_select"), "1");
    for (const char* key : {"print_speed", "infill_Speed", "inset_0_Speed", "inset_X_Speed", "move_Speed",
                            "retraction_Speed"})
        EXPECT_EQ(ReadProfileValue("material2", key), "60") << key;
    EXPECT_EQ(ReadProfileValue("material2", "layer_height"), "300");
    EXPECT_EQ(ReadProfileValue("material2", "initial_layer_speed"), "20");
    // Wood's speed of 60 reads back as speed choice 0, even though choice 1 was chosen before.
    EXPECT_EQ(readPrintChoices().speed, 0) << "wood at 60 reads as normal speed";
}

TEST_F(PrintSettingsTest, CancelAsksOnlyAboutRealChanges) {
    const std::string before = readAll(profilePath());
    PrintSettingsSession unchanged(view, prompt);
    // With no changes, cancel() closes with wParam 1 and asks nothing.
    unchanged.cancel();
    EXPECT_TRUE(prompt.asked.empty());
    EXPECT_EQ(view.sent.back(), closed(1));

    PrintSettingsSession unitOnly(view, prompt);
    unitOnly.current.unit = 1;
    prompt.answers.push_back(PromptAnswer::Cancel);
    // Changing only the unit is enough for cancel() to ask; the scripted Cancel answer discards
    // the change.
    unitOnly.cancel();
    ASSERT_EQ(prompt.messages(), std::vector<std::string>{"Do you want to save the change?"});
    EXPECT_EQ(readAll(profilePath()), before) << "Cancel leaves the profile as it was";
    EXPECT_EQ(view.sent.back(), closed(1));

    PrintSettingsSession saved(view, prompt);
    saved.current.unit = 1;
    prompt.answers.push_back(PromptAnswer::Ok);
    // An Ok answer saves the change the way accept() would, so the close code is not the
    // plain-cancel 1.
    saved.cancel();
    EXPECT_EQ(ReadProfileValue("Profile", "metric"), "1");
    EXPECT_EQ(view.sent.back().first, UM_SETTINGS_CLOSED);
    EXPECT_NE(view.sent.back().second, 1u) << "saved like OK";
}

}  // namespace
