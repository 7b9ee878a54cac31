#include "app/printer/LaunchOptions.h"

#include <gtest/gtest.h>

TEST(LaunchOptionsTest, CommandLines) {
    struct Case {
        std::vector<std::string> args;
        const char* env;
        bool simulator;
        std::string file;
        std::string screenshot;
        int delay;
        bool quit;
        bool refused;
    };
    const Case cases[] = {
        {{}, nullptr, false, "", "", 3000, false, false},
        {{"model.stl"}, nullptr, false, "model.stl", "", 3000, false, false},
        {{}, "1", true, "", "", 3000, false, false},
        {{}, "0", false, "", "", 3000, false, false},
        {{"--simulator", "--screenshot", "a.png", "--screenshot-delay", "500", "--quit-after-screenshot"},
         nullptr, true, "", "a.png", 500, true, false},
        {{"--screenshot"}, nullptr, false, "", "", 3000, false, true},
        {{"--screenshot-delay", "soon", "--screenshot", "a.png"}, nullptr, false, "", "", 3000, false, true},
        {{"--screenshot-delay", "-5", "--screenshot", "a.png"}, nullptr, false, "", "", 3000, false, true},
        {{"--quit-after-screenshot"}, nullptr, false, "", "", 3000, true, true},
        {{"--frobnicate"}, nullptr, false, "", "", 3000, false, true},
        {{"a.stl", "b.stl"}, nullptr, false, "a.stl", "", 3000, false, true},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        LaunchOptions o = parseLaunchOptions(c.args, c.env);
        EXPECT_EQ(!o.error.empty(), c.refused) << o.error;
        if (c.refused) continue;
        EXPECT_EQ(o.simulator, c.simulator);
        EXPECT_EQ(o.startupFile, c.file);
        EXPECT_EQ(o.screenshotFile, c.screenshot);
        EXPECT_EQ(o.screenshotDelayMs, c.delay);
        EXPECT_EQ(o.quitAfterScreenshot, c.quit);
    }
}
