/*
 * Tests StartPrintJob against a shell-script slicer that writes one layer and echoes each of its
 * arguments as ";"-prefixed lines. The fixture builds a slice manager aimed at that script and a
 * scene with one cube. start() passes both, along with the recording view and the print-started
 * byte, through a PrintStartContext. Each printer command and each pause is collected into one log
 * in call order, so a test can compare the exact sequence sent. Failure cases check that the log
 * stays empty and that the prompt carries the reason.
 */
#include "app/prepare/JobFile.h"
#include "app/prepare/PrintStart.h"
#include "app/prepare/SliceJob.h"
#include "app/ui/ScriptedPrompt.h"
#include "tests/prepare/PrepareTestEnv.h"

namespace {

class PrintStartTest : public PrepareTestEnv {
protected:
    // The base SetUp must run first, since it creates `root`, sets the profile and work folders
    // and writes the default profile.
    void SetUp() override {
        PrepareTestEnv::SetUp();
        // The stand-in slicer writes one layer and, as comment lines, the
        // arguments it was given.
        installFakeSlicer(root / "bin", "{ echo ';LAYER:0'; for a in \"$@\"; do printf '%s\\n' \"$a\"; done | "
                                        "sed 's/^/;/'; } > \"$out\"\n");
        slicer.programFolder = root / "bin";
        slicer.prompt = &prompt;
        scene.models.push_back(modelOf(cubeMesh()));
    }
    // Pauses are logged as "pause <ms>" among the commands, so their place in the sequence is
    // checked too.
    std::vector<std::string> start() {
        std::vector<std::string> log;
        PrintStartContext context{slicer, scene, &view, &printStarted,
                                  [&](std::chrono::milliseconds d) { log.push_back("pause " + std::to_string(d.count())); }};
        started = StartPrintJob(context, [&](const std::string& command) { log.push_back(command); });
        return log;
    }
    kvSliceManager slicer;
    SceneState scene;
    ScriptedPrompt prompt;
    WindowRecorder view;
    std::uint8_t printStarted = 0;
    bool started = false;
};

TEST_F(PrintStartTest, SlicesWithoutTheFirmwareHeaderAndAnnouncesTheJob) {
    const auto log = start();
    ASSERT_TRUE(started);
    const auto size = std::filesystem::file_size(work / "result.pexa");
    // Worked order for the default profile: mode command, the job's size in bytes, a one-second
    // pause, then W28 and the heat command with the profile's 230.
    EXPECT_EQ(log, (std::vector<std::string>{"W988", "W996 S" + std::to_string(size), "pause 1000", "W28",
                                             "W109 T0 S230"}));
    EXPECT_EQ(view.messages, std::vector<std::uint32_t>{UM_PRINT_CLOCK_START});
    EXPECT_EQ(printStarted, 1);

    std::string gcode;
    ASSERT_TRUE(readJobFile(work / "result.pexa", gcode));
    // The slicer got a start code argument spanning two lines; the script's sed turned each of
    // those lines into its own ";" comment line.
    EXPECT_NE(gcode.find(";startCode=M107\n;G90\n"), std::string::npos);
    EXPECT_EQ(gcode.find("W998"), std::string::npos);
    // The slice left the manager's header flag as it found it.
    EXPECT_FALSE(slicer.skipFirmwareHeader);
}

TEST_F(PrintStartTest, ModeAndTemperatureComeFromTheProfile) {
    struct Case {
        const char* safemode;
        const char* material;
        const char* temperature;  // nullptr: the key is missing
        const char* expectedMode;
        const char* expectedHeat;
    };
    const Case cases[] = {
        {"0", "0", "230", "W987", "W109 T0 S230"},
        {"1", "1", "215", "W988", "W109 T0 S215"},
        {"2", "1", nullptr, "W987", "W109 T0 S230"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expectedHeat);
        // Deleting the profile makes each case start again from the default text.
        std::filesystem::remove(config / "Pexa" / "tolka.ini");
        ASSERT_TRUE(CreateDefaultProfile());
        ASSERT_TRUE(WriteProfileValue("Profile", "safemode", c.safemode));
        ASSERT_TRUE(WriteProfileValue("Profile", "materials_select", c.material));
        const std::string section = std::string(c.material) == "0" ? "material1" : "material2";
        if (c.temperature) {
            ASSERT_TRUE(WriteProfileValue(section, "temperature", c.temperature));
        } else {
            std::string text = readAll(config / "Pexa" / "tolka.ini");
            // The last "temperature=230" line goes, 17 bytes with its CRLF, so the selected
            // material section lacks the key and the heat command falls back to 230.
            const std::size_t at = text.rfind("temperature=230\r\n");
            ASSERT_NE(at, std::string::npos);
            text.erase(at, 17);
            writeAll(config / "Pexa" / "tolka.ini", text);
        }
        const auto log = start();
        ASSERT_EQ(log.size(), 5u);
        EXPECT_EQ(log.front(), c.expectedMode);
        EXPECT_EQ(log.back(), c.expectedHeat);
    }
}

TEST_F(PrintStartTest, NothingIsAnnouncedWhenSlicingFailed) {
    // The slicer's exit code and its last error lines reach the user.
    installFakeSlicer(root / "bin", "echo 'loading the mesh' >&2; echo 'no printable layers' >&2; exit 3\n");
    // A job from an earlier print is already in place, yet a failed slice announces nothing and
    // sends nothing.
    writeAll(work / "result.pexa", "job of an earlier print");
    const auto log = start();
    EXPECT_FALSE(started);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(prompt.messages(),
              std::vector<std::string>{"The print could not be prepared.\n\n"
                                       "The slicer stopped with exit code 3.\nloading the mesh\nno printable layers"});
}

// A temperature the nozzle must never get (or no number at all) stops the
// start before anything reaches the slicer or the printer.
TEST_F(PrintStartTest, OutOfRangeTemperatureSendsNothing) {
    for (const char* value : {"99999", "abc", "", "-5"}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(WriteProfileValue("material1", "temperature", value));
        // Prompts from earlier iterations are cleared, so each value must produce exactly one
        // message of its own.
        prompt.asked.clear();
        const auto log = start();
        EXPECT_FALSE(started);
        EXPECT_TRUE(log.empty());
        ASSERT_EQ(prompt.messages().size(), 1u);
        EXPECT_NE(prompt.messages()[0].find("temperature"), std::string::npos) << prompt.messages()[0];
        EXPECT_NE(prompt.messages()[0].find("from 180 to 250"), std::string::npos) << prompt.messages()[0];
    }
}

}  // namespace
