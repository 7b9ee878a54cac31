// The slicer's output read before it goes to the printer: one small file
// per fault.
#include "app/prepare/GcodeCheck.h"
#include "tests/prepare/PrepareTestEnv.h"

namespace {

class GcodeCheckTest : public PrepareTestEnv {
protected:
    std::string check(const std::string& body) {
        const auto file = work / "result.gcode";
        // Two lines of start code (with a priming move off the stage) and
        // one of end code around the body.
        writeAll(file, "G1 X147 Y139 F2500\nM106\n" + body + "M801\n");
        return checkSlicedGcode(file, 2, 1);
    }
};

TEST_F(GcodeCheckTest, APrintableJobPasses) {
    EXPECT_EQ(check(";LAYER:0\nG0 F3600 X60 Y60 Z0.3\nG1 F1200 X80 Y60 E1.5 ;wall\nG1 X140 Y0 E2\n;LAYER:1\n"), "");
}

TEST_F(GcodeCheckTest, FaultsAreNamed) {
    struct Case {
        const char* body;
        const char* says;
    };
    const Case cases[] = {
        {"G1 X60 Y60 E1\n", "no layers"},
        {";LAYER_COUNT:0\n", "no layers"},
        {";LAYER:0\nG1 FINF X60 Y60 E1\n", "not a finite number (line 4: G1 FINF X60 Y60 E1)"},
        {";LAYER:0\nG1 X-nan Y60\n", "not a finite number"},
        {";LAYER:0\nG0 Z1e400\n", "not a finite number"},
        {";LAYER:0\nG1 X-450.0 Y60 E1\n", "off the 140 x 140 mm stage (line 4: G1 X-450.0 Y60 E1)"},
        {";LAYER:0\nG0 X70 Y590\n", "off the 140 x 140 mm stage"},
        {";LAYER:0\nG1 X140.5 Y60\n", "off the 140 x 140 mm stage"},
    };
    for (const Case& c : cases) {
        const std::string message = check(c.body);
        EXPECT_NE(message.find(c.says), std::string::npos) << c.body << " -> " << message;
    }
}

TEST_F(GcodeCheckTest, MissingOutputIsSaid) {
    EXPECT_NE(checkSlicedGcode(work / "none.gcode", 0, 0), "");
}

}  // namespace
