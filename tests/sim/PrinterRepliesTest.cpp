/*
 * Checks that statusOf maps each kind of reply line from the printer to its status code, and to
 * nullopt for lines it does not classify.
 */
#include "sim/src/PrinterReplies.h"

#include <gtest/gtest.h>

#include "driver/include/vendel/BraxDriver.h"

namespace pexasim::reply {
namespace {

TEST(PrinterRepliesTest, StatusOfEachKindOfReply) {
    struct Case {
        const char* line;
        std::optional<std::uint8_t> status;
    };
    // Several lines share a prefix with a shorter reply, so each must map to its own code. The
    // bare numbers show that 45.0 and 100.0 count as progress while 2048.0 counts as a file size.
    const Case cases[] = {
        {"PEXA 3D PRINTER", STATUS_BANNER},
        {"Version : 3.7", STATUS_VERSION},
        {"Version Failed", STATUS_VERSION_FAILED},  // not the shorter "Ver"
        {"Required:2.0.3.0", STATUS_REQUIRED},
        {"Status:0x10", STATUS_CODE_10},             // not "Status:0x1"
        {"SD_UL_EMotor_S", STATUS_SD_UL_EMOTOR_S},   // not "UL_EMotor_S" nor "L_EMotor_S"
        {"UL_mode_S", STATUS_UL_MODE_S},
        {"MZ_mode_E", STATUS_MZ_MODE_E},
        {"Initial Door Open State", STATUS_INITIAL_DOOR_OPEN},
        {"Rmin:9.0", STATUS_RMIN},
        {"45.0", STATUS_PROGRESS},
        {"100.0", STATUS_PROGRESS},
        {"2048.0", STATUS_FILE_SIZE},
        {"Resume permit", std::nullopt},
        {"Pause permit", std::nullopt},
        {"hello", std::nullopt},
    };
    // The line itself is added to the failure message to show which case broke.
    for (const Case& c : cases) EXPECT_EQ(statusOf(c.line), c.status) << c.line;
}

}  // namespace
}  // namespace pexasim::reply
