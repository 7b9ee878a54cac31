// Fuzz target for the printer's reply reader: any bytes from the printer,
// handed over in reads of 1 to 128 bytes (sizes taken from the input) the
// way the reader thread receives them. Every pass is split into lines and
// each line classified and widened; the lines must be exactly the pass's
// non-empty runs between line feeds.
#include "driver/src/DriverState.h"
#include "driver/src/ReplyClassifier.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::uint32_t sizes = data[0];  // seeds the read sizes
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    while (!rest.empty()) {
        sizes = sizes * 1103515245u + 12345u;
        const std::size_t want = 1 + (sizes >> 16) % 128;
        const std::string_view read = rest.substr(0, want);
        rest.remove_prefix(read.size());
        // The reader treats one read as a zero-terminated text.
        const std::string_view pass(read.data(), ::strnlen(read.data(), read.size()));

        std::string joined;
        for (std::string_view line : vendel::splitReplyLines(pass)) {
            if (line.empty() || line.find('\n') != std::string_view::npos) std::abort();
            if (line.data() < pass.data() || line.data() + line.size() > pass.data() + pass.size())
                std::abort();
            const vendel::ReplyAction action = vendel::classifyReply(line);
            if (action.rule < 0) std::abort();
            if (action.text != vendel::ReplyText::None && vendel::widen(line).empty()) std::abort();
            vendel::leadingInteger(line);
            vendel::beforeFirstDot(line);
            joined += line;
        }
        std::string expected;
        for (char c : pass)
            if (c != '\n') expected += c;
        if (joined != expected) std::abort();
    }
    return 0;
}
