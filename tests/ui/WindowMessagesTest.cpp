/*
 * These tests check the window-message layer: a status text reaches a registered main window as
 * message 1034, carrying the text in wParam, and nothing happens without one. They also check that
 * message numbers and names stay fixed and that translated texts keep their formatted values.
 */
#include "app/ui/UiText.h"
#include "app/ui/WindowMessages.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Each message number is stored together with wParam read as a C string, or an empty string when
// wParam is 0.
struct RecordingWindow : MessageTarget {
    std::vector<std::pair<std::uint32_t, std::string>> got;
    std::intptr_t sendMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t) override {
        got.emplace_back(message, wParam ? reinterpret_cast<const char*>(wParam) : "");
        return 0;
    }
};
}  // namespace

TEST(WindowMessagesTest, StatusTextGoesToTheMainWindowOnceItExists) {
    setMainWindow(nullptr);
    ShowStatusText("Ready to print.");  // nothing to show it in: nothing happens

    RecordingWindow frame;
    setMainWindow(&frame);
    ShowStatusText("Ready to print.");
    setMainWindow(nullptr);
    ASSERT_EQ(frame.got.size(), 1u);
    EXPECT_EQ(frame.got[0].first, 1034u);
    EXPECT_EQ(frame.got[0].second, "Ready to print.");
}

TEST(WindowMessagesTest, CatalogueNumbers) {
    EXPECT_EQ(UM_STATUS_TEXT, 1034u);
    // UM_CALIBRATION_STEP shares 1034 with UM_STATUS_TEXT, so `messageName`'s second argument
    // picks which name is returned.
    EXPECT_EQ(UM_CALIBRATION_STEP, UM_STATUS_TEXT);
    EXPECT_EQ(UM_OPEN_INFO, 1085u);
    EXPECT_EQ(UM_CLEAR_MODELS, 1124u);
    EXPECT_EQ(UM_SEND_MATERIAL, 1134u);
    EXPECT_EQ(UM_SHOW_AUTO_CALIBRATION, 1140u);
    EXPECT_STREQ(messageName(1034, false), "UM_STATUS_TEXT");
    EXPECT_STREQ(messageName(1034, true), "UM_CALIBRATION_STEP");
}

TEST(WindowMessagesTest, TranslatedTextsKeepTheirValues) {
    setTextTranslator([](const char* english) -> std::string {
        // Only one English text is translated and all others pass through. `uiText` fills in the
        // value after translating, and resetting the translator to nullptr brings back the
        // English.
        return std::string(english) == "Use the SW %s version." ? "SW %s 버전을 사용하세요." : english;
    });
    EXPECT_EQ(uiText("Use the SW %s version.", "2.0.3"), "SW 2.0.3 버전을 사용하세요.");
    EXPECT_EQ(uiText("Ready to print."), "Ready to print.");
    setTextTranslator(nullptr);
    EXPECT_EQ(uiText("Use the SW %s version.", "2.0.3"), "Use the SW 2.0.3 version.");
}
