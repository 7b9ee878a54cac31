// What one reply line of the printer means. Pure: the reader applies the
// result to the status model and the port.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vendel {

enum class ReplyText { None, Firmware, SoftwareRequirement };

struct ReplyAction {
    int rule = 0;                         // 1-based position in the rule list; 65 = number line
    std::optional<std::uint8_t> status;   // new status byte, if the line sets one
    bool reply = false;                   // the operation-reply byte follows the status
    bool purge = false;                   // drop both directions of the port
    bool pauseReader = false;             // the reader rests 1000 ms after this line
    bool heaterReady = false;             // call the heater-ready callback
    std::optional<bool> stopRequested;    // set (true) or clear (false) the stop flag
    std::int32_t resumeOK = 0;            // non-zero: new resume permission code
    std::int32_t permitOK = 0;            // non-zero: new pause permission code
    std::optional<std::int32_t> rmin;
    std::optional<std::int32_t> progress;
    std::optional<std::int32_t> fileSize;
    ReplyText text = ReplyText::None;     // the whole line becomes this version text
};

ReplyAction classifyReply(std::string_view line);

// Lines of one pass: split at line feeds, empty lines skipped; a carriage
// return stays part of its line.
std::vector<std::string_view> splitReplyLines(std::string_view bytes);

// Optional blanks, optional sign and digits, as far as they go; 0 when
// there is no number. Saturates at the 32-bit range.
std::int32_t leadingInteger(std::string_view text);

// Text before the first '.', empty when there is none.
std::string_view beforeFirstDot(std::string_view text);

}  // namespace vendel
