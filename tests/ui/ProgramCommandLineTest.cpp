// The built program's command line, without a display: --help and
// --version answer and end, an unknown option is refused with code 2.
#include "ProgramProcess.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace std::chrono_literals;

TEST(ProgramCommandLineTest, AnswersWithoutADisplay) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string stdoutStart;  // what standard output begins with
        std::string stderrHas;    // what standard error says
    };
    const Case cases[] = {
        {{"--version"}, 0, "Pexa " PEXA_VERSION "\n", ""},
        {{"-v"}, 0, "Pexa " PEXA_VERSION "\n", ""},
        {{"--help"}, 0, "Usage: Pexa [options] [model.stl]\n", ""},
        {{"--frobnicate", "model.stl"}, 2, "", "Pexa: Unknown option \"frobnicate\".\n"},
        {{"--screenshot-delay", "soon", "--screenshot", "a.png"}, 2, "", "--screenshot-delay needs milliseconds"},
        {{"a.stl", "b.stl"}, 2, "", "Only one file can be opened at start-up."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        ProgramProcess pexa;
        ASSERT_TRUE(pexa.start(builtPexa(), c.args, std::filesystem::temp_directory_path(),
                               {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"QT_QPA_PLATFORM", std::nullopt}, {"PEXA_LANG", "en"}}));
        EXPECT_EQ(pexa.waitForExit(30s), c.exitCode) << pexa.errors();
        EXPECT_EQ(pexa.output().rfind(c.stdoutStart, 0), 0u) << pexa.output();
        if (c.stderrHas.empty()) {
            EXPECT_EQ(pexa.errors(), "");
        } else {
            EXPECT_NE(pexa.errors().find(c.stderrHas), std::string::npos) << pexa.errors();
        }
        // A refused command line says which options there are.
        if (c.exitCode == 2) {
            EXPECT_NE(pexa.errors().find("--simulator"), std::string::npos);
        }
    }
}
