/*
 * Maps one printer reply line to a ReplyAction by searching it for the keywords of an ordered rule
 * table, and falls back to reading the line as a number. classifyReply stops at the first rule
 * whose keyword appears anywhere in the line and copies that rule's status and flags into the
 * action; for the Rmin rule it also parses the number after the colon. A line that matches no rule
 * becomes progress when its number is at most 100, and file size otherwise. splitReplyLines cuts
 * one read into lines before they are classified.
 */
#include "driver/src/ReplyClassifier.h"

#include "vendel/BraxDriver.h"

#include <climits>

namespace vendel {

namespace {

// Each rule combines these bits, and classifyReply turns each bit into one ReplyAction field.
enum Flag : unsigned {
    kReply = 1u << 0,
    kPurge = 1u << 1,
    kPauseReader = 1u << 2,
    kHeaterReady = 1u << 3,
    kStopSet = 1u << 4,
    kStopClear = 1u << 5,
    kFirmwareText = 1u << 6,
    kRequirementText = 1u << 7,
    kNoStatus = 1u << 8,
    kRmin = 1u << 9,
};

struct Rule {
    const char* keyword;
    std::uint8_t status;
    unsigned flags;
    // Rules that leave these out keep 0, which means no new permission code.
    std::int32_t resumeOK = 0;
    std::int32_t permitOK = 0;
};

// Order matters where one keyword contains another: the longer one first.
constexpr Rule kRules[] = {
    {"PEXA", STATUS_BANNER, 0},
    {"Version Guaranteed", STATUS_VERSION_GUARANTEED, 0},
    {"Version Failed", STATUS_VERSION_FAILED, 0},
    {"Required", STATUS_REQUIRED, kRequirementText},
    {"Ver", STATUS_VERSION, kFirmwareText},
    {"Status:0x10", STATUS_CODE_10, 0},
    {"Status:0x20", STATUS_CODE_20, 0},
    {"Status:0x40", STATUS_READY, kPurge},
    {"Status:0x84", STATUS_READY, kPurge},
    {"Status:0x94", STATUS_READY, kPurge},
    {"Status:0x1", STATUS_CODE_1, 0},
    {"Status:0x2", STATUS_CODE_2, 0},
    {"Status:0x4", STATUS_READY, kPurge},
    {"Status:0x8", STATUS_READY, kPurge},
    {"Initial State", STATUS_INITIAL, 0},
    {"Sleep State", STATUS_SLEEP, 0},
    {"Wake up State", STATUS_WAKE_UP, 0},
    {"Ready State", STATUS_READY, kStopClear | kPurge},
    {"Heater Ready", STATUS_HEATER_READY, kHeaterReady},
    {"PC Printing State", STATUS_PC_PRINTING, kReply},
    {"Heating State", STATUS_HEATING, 0},
    {"SDCard Printing State", STATUS_SD_PRINTING, kReply},
    {"Initial Door Open State", STATUS_INITIAL_DOOR_OPEN, 0},
    {"Door Open State", STATUS_DOOR_OPEN, 0},
    {"Error State", STATUS_ERROR, kPurge},
    {"Material Output State", STATUS_MATERIAL_OUTPUT, 0},
    {"Printing Stop", STATUS_PRINTING_STOP, kStopSet | kPurge},
    {"UL_mode_S", STATUS_UL_MODE_S, kReply},
    {"Material Unload State", STATUS_MATERIAL_UNLOAD, kReply},
    {"SD_UL_EMotor_S", STATUS_SD_UL_EMOTOR_S, kReply},
    {"UL_EMotor_S", STATUS_UL_EMOTOR_S, kReply},
    {"UL_mode_E", STATUS_UL_MODE_E, kReply | kPurge},
    {"Material Load Clear", STATUS_MATERIAL_LOAD_CLEAR, kReply | kPurge},
    {"L_mode_S", STATUS_L_MODE_S, kReply},
    {"Material Load State", STATUS_MATERIAL_LOAD, kReply},
    {"SD_L_EMotor_S", STATUS_SD_L_EMOTOR_S, kReply},
    {"L_EMotor_S", STATUS_L_EMOTOR_S, kReply},
    {"L_mode_E", STATUS_L_MODE_E, kReply | kPurge},
    {"Meterial Load Clear", STATUS_METERIAL_LOAD_CLEAR, kReply | kPurge},
    {"MZ_mode_S", STATUS_MZ_MODE_S, kReply},
    {"MZ_mode_MTR_STOP", STATUS_MZ_MODE_MTR_STOP, kReply},
    {"MZ_mode_E", STATUS_MZ_MODE_E, kReply},
    {"Z_mode_S", STATUS_Z_MODE_S, kReply | kPauseReader},
    {"Z_mode_MTR_STOP", STATUS_Z_MODE_MTR_STOP, kReply},
    {"Z_mode_E", STATUS_Z_MODE_E, kReply},
    {"P_mode_S", STATUS_P_MODE_S, kReply},
    {"P_mode_E", STATUS_P_MODE_E, kReply | kPurge},
    {"Log Off", STATUS_LOG_OFF, 0},
    {"Resume protect", 0, kNoStatus, RESUME_PROTECT},
    {"Resume permit", 0, kNoStatus | kPurge, RESUME_PERMIT},
    {"Pause protect", 0, kNoStatus, 0, PAUSE_PROTECT},
    {"Pause permit", 0, kNoStatus, 0, PAUSE_PERMIT},
    {"MA_mode_S", STATUS_MA_MODE_S, kReply | kPauseReader},
    {"MA_mode_MTR_STOP", STATUS_MA_MODE_MTR_STOP, kReply},
    {"MA_mode_E", STATUS_MA_MODE_E, kReply},
    {"A_mode_S", STATUS_A_MODE_S, kReply | kPauseReader},
    {"A_mode_MTR_STOP", STATUS_A_MODE_MTR_STOP, kReply},
    {"A_mode_E", STATUS_A_MODE_E, kReply},
    {"B_mode_S", STATUS_B_MODE_S, kReply},
    {"B_mode_MTR_STOP", STATUS_B_MODE_MTR_STOP, kReply},
    {"B_mode_E", STATUS_B_MODE_E, kReply},
    {"Rmin:", STATUS_RMIN, kRmin},
    {"Filament Guaranteed", STATUS_FILAMENT_GUARANTEED, 0},
    {"Filament Failed", STATUS_FILAMENT_FAILED, 0},
};

// The number fallback takes the position just past the table (64 rules plus one), and the assert
// ties the table length to that 65.
constexpr int kNumberRule = static_cast<int>(std::size(kRules)) + 1;
static_assert(kNumberRule == 65);

}  // namespace

std::int32_t leadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n' ||
                               text[i] == '\v' || text[i] == '\f'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The value is capped at INT_MAX + 1 so that a negative number can still reach INT_MIN; a
        // positive result is cut back to INT_MAX below. Example: "-3000000000" gives INT_MIN and
        // "3000000000" gives INT_MAX.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<std::int32_t>(value);
}

std::string_view beforeFirstDot(std::string_view text) {
    std::size_t dot = text.find('.');
    // Example: "42.5" gives "42". Text with no dot gives empty text, which leadingInteger reads as
    // 0.
    return dot == std::string_view::npos ? std::string_view{} : text.substr(0, dot);
}

ReplyAction classifyReply(std::string_view line) {
    ReplyAction action;
    for (std::size_t i = 0; i < std::size(kRules); ++i) {
        const Rule& rule = kRules[i];
        // This is a substring match and the first hit wins. "Status:0x10" is tried before
        // "Status:0x1", so a line holding the former gets STATUS_CODE_10, not STATUS_CODE_1.
        if (line.find(rule.keyword) == std::string_view::npos) continue;
        action.rule = static_cast<int>(i) + 1;
        // The permission rules carry kNoStatus and leave status empty.
        if (!(rule.flags & kNoStatus)) action.status = rule.status;
        action.reply = rule.flags & kReply;
        action.purge = rule.flags & kPurge;
        action.pauseReader = rule.flags & kPauseReader;
        action.heaterReady = rule.flags & kHeaterReady;
        // Only the stop-set and stop-clear rules touch stopRequested; every other rule leaves it
        // empty.
        if (rule.flags & kStopSet) action.stopRequested = true;
        if (rule.flags & kStopClear) action.stopRequested = false;
        action.resumeOK = rule.resumeOK;
        action.permitOK = rule.permitOK;
        if (rule.flags & kFirmwareText) action.text = ReplyText::Firmware;
        if (rule.flags & kRequirementText) action.text = ReplyText::SoftwareRequirement;
        if (rule.flags & kRmin) {
            std::size_t colon = line.find(':');
            // A matched line contains "Rmin:", so there is a colon. Example: "Rmin:25.0" gives 25,
            // but "Rmin:25" has no dot and gives 0.
            action.rmin = leadingInteger(beforeFirstDot(line.substr(colon + 1)));
        }
        return action;
    }
    action.rule = kNumberRule;
    // Example: "57.3" gives progress 57, and "1048576." gives file size 1048576. A line without a
    // dot, such as "57", reads as 0 and so becomes progress 0.
    std::int32_t number = leadingInteger(beforeFirstDot(line));
    if (number <= 100) {
        action.status = STATUS_PROGRESS;
        action.progress = number;
    } else {
        action.status = STATUS_FILE_SIZE;
        action.fileSize = number;
    }
    return action;
}

std::vector<std::string_view> splitReplyLines(std::string_view bytes) {
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        // Empty lines from a leading line feed or two in a row are dropped. The views point into
        // bytes and are valid only while that buffer is.
        if (!line.empty()) lines.push_back(line);
        // Text after the last line feed is kept as a line even though it has no terminator.
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace vendel
