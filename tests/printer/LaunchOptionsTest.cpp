/*
 * Checks parseLaunchOptions on a table of command lines. Each row gives the arguments and the
 * simulator environment value, then either the expected simulator flag, startup file, screenshot
 * file, delay and quit flag, or that the line is refused with an error. Defaults are no file, no
 * screenshot and a 3000 ms delay. Further tests check that help and version override the other
 * arguments, that the usage text lists the options but not the window system's, and that an
 * unknown option is named in the error without its dashes.
 */
#include "app/printer/LaunchOptions.h"

#include <gtest/gtest.h>

namespace {

// The program path goes first as argv[0]. env is passed through as given, with null meaning unset.
LaunchOptions parse(const std::vector<const char*>& args, const char* env = nullptr) {
    QStringList list{"/usr/lib/pexa/Pexa"};
    for (const char* a : args) list << QString::fromUtf8(a);
    return parseLaunchOptions(list, env);
}

}  // namespace

TEST(LaunchOptionsTest, CommandLines) {
    struct Case {
        std::vector<const char*> args;
        const char* env;
        bool simulator;
        std::string file;
        std::string screenshot;
        int delay;
        bool quit;
        bool refused;
    };
    // Refused rows are a missing or non-numeric value, a negative delay, a zero time scale,
    // --quit-after-screenshot alone, an unknown option and a second file.
    const Case cases[] = {
        {{}, nullptr, false, "", "", 3000, false, false},
        {{"model.stl"}, nullptr, false, "model.stl", "", 3000, false, false},
        {{}, "1", true, "", "", 3000, false, false},
        {{}, "0", false, "", "", 3000, false, false},
        {{"--simulator", "--screenshot", "a.png", "--screenshot-delay", "500", "--quit-after-screenshot"},
         nullptr, true, "", "a.png", 500, true, false},
        // The window system's own options are left for QApplication.
        {{"-platform", "offscreen", "-style", "fusion", "-reverse", "m.stl"}, nullptr, false, "m.stl", "", 3000, false, false},
        // A file whose name starts with a dash, after "--".
        {{"--", "-odd.stl"}, nullptr, false, "-odd.stl", "", 3000, false, false},
        {{"--screenshot"}, nullptr, false, "", "", 3000, false, true},
        {{"--screenshot-delay", "soon", "--screenshot", "a.png"}, nullptr, false, "", "", 3000, false, true},
        {{"--screenshot-delay", "-5", "--screenshot", "a.png"}, nullptr, false, "", "", 3000, false, true},
        {{"--simulator-time-scale", "0"}, nullptr, false, "", "", 3000, false, true},
        {{"--quit-after-screenshot"}, nullptr, false, "", "", 3000, true, true},
        {{"--frobnicate"}, nullptr, false, "", "", 3000, false, true},
        {{"a.stl", "b.stl"}, nullptr, false, "a.stl", "", 3000, false, true},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const char* a : c.args) line += std::string(a) + " ";
        SCOPED_TRACE(line);
        LaunchOptions o = parse(c.args, c.env);
        // None of these lines asks for help or the version.
        EXPECT_FALSE(o.showHelp || o.showVersion);
        EXPECT_EQ(!o.error.empty(), c.refused) << o.error;
        // A refused line's other fields are not checked.
        if (c.refused) continue;
        EXPECT_EQ(o.simulator, c.simulator);
        EXPECT_EQ(o.startupFile, c.file);
        EXPECT_EQ(o.screenshotFile, c.screenshot);
        EXPECT_EQ(o.screenshotDelayMs, c.delay);
        EXPECT_EQ(o.quitAfterScreenshot, c.quit);
    }
}

TEST(LaunchOptionsTest, HelpAndVersionWinOverTheRest) {
    for (const char* help : {"-h", "--help"}) {
        // Help is taken even after a file and before --simulator, with no error.
        const LaunchOptions o = parse({"model.stl", help, "--simulator"});
        EXPECT_TRUE(o.showHelp) << help;
        EXPECT_TRUE(o.error.empty());
    }
    for (const char* version : {"-v", "--version"}) EXPECT_TRUE(parse({version}).showVersion) << version;

    // The usage names the program by its base name, not by the full path passed in.
    const std::string usage = launchUsage("/usr/lib/pexa/Pexa");
    EXPECT_EQ(usage.rfind("Usage: Pexa [options] [model.stl]", 0), 0u) << usage;
    for (const char* option : {"--help", "--version", "--simulator", "--simulator-time-scale <X>", "--screenshot <FILE>",
                               "--screenshot-delay <MS>", "--quit-after-screenshot", "--status-log"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    EXPECT_EQ(usage.find("-platform"), std::string::npos) << "the window system's options stay hidden";
}

TEST(LaunchOptionsTest, UnknownOptionIsNamed) {
    // The option is named without its leading dashes, for both the one-dash and two-dash forms.
    EXPECT_EQ(parse({"--frobnicate"}).error, "Unknown option \"frobnicate\".");
    EXPECT_EQ(parse({"-x", "model.stl"}).error, "Unknown option \"x\".");
}
