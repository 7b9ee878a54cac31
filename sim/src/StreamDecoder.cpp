#include "sim/src/StreamDecoder.h"

#include <cctype>

namespace pexasim {

namespace {

// Text bytes of a line: printable ASCII, tab, and bytes above 0x7F (names
// in slicer comments may be UTF-8). Control bytes never occur in a line.
bool isTextByte(unsigned char c) {
    return c == '\t' || (c >= 0x20 && c != 0x7F);
}

bool isUpper(char c) { return std::isupper(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// A host command as this system writes them: a letter and a digit
// ("W808", "G28", "M104") or a host macro. A scrambled stream line that
// merely happens to contain the byte '\n' almost never starts that way.
bool looksLikeCommand(const std::string& s, std::size_t from, std::size_t end) {
    if (end < from + 2) return false;
    return (isUpper(s[from]) && isDigit(s[from + 1])) || (s[from] == ';' && s[from + 1] == '@');
}

// A whole command line: a word like "W109", then arguments like "T0",
// "S230" or "H1.25" separated by single spaces. The scrambled start of a
// stream line practically never has this form up to the line end.
bool isWholeCommand(const std::string& s, std::size_t from, std::size_t end) {
    if (!looksLikeCommand(s, from, end) || s[from] == ';') return false;
    std::size_t i = from + 1;
    while (i < end && isDigit(s[i])) ++i;
    while (i < end) {
        if (s[i] != ' ' || i + 1 >= end || !isUpper(s[i + 1])) return false;
        i += 2;
        while (i < end && (isDigit(s[i]) || s[i] == '.' || s[i] == '-' || s[i] == '+')) ++i;
    }
    return true;
}

std::string commandWord(const std::string& line) {
    return line.substr(0, line.find(' '));
}

}  // namespace

std::string StreamDecoder::scramble(const std::string& line, int keyIndex) {
    const char key = kKey[keyIndex & 3];
    std::string out;
    out.reserve(line.size() + 1);
    for (char c : line) out.push_back(static_cast<char>(c ^ key));
    out.push_back(static_cast<char>('\r' ^ key));
    return out;
}

void StreamDecoder::feed(const char* data, std::size_t size, std::vector<DecodedLine>& out) {
    if (cutAt_ != std::string::npos && fed_ + size >= cutAt_) {
        const std::size_t before = cutAt_ - fed_;
        pending_.append(data, before);
        fed_ += before;
        applyCut(out);
        data += before;
        size -= before;
    }
    if (size == 0) return;
    pending_.append(data, size);
    fed_ += size;
    parse(false, out);
}

void StreamDecoder::hostPurged(std::size_t queued, std::vector<DecodedLine>& out) {
    cutExpected_ = true;
    if (queued == 0)
        applyCut(out);
    else
        cutAt_ = fed_ + queued;
}

// Lines complete before the cut stand; a line left open there is lost.
void StreamDecoder::applyCut(std::vector<DecodedLine>& out) {
    parse(true, out);
    discardFront(pending_.size());
    skipHeaderBlank_ = false;
    cutAt_ = std::string::npos;
    cutExpected_ = false;
}

void StreamDecoder::settle(std::vector<DecodedLine>& out) {
    parse(true, out);
}

void StreamDecoder::reset() {
    pending_.clear();
    cutAt_ = std::string::npos;
    streamMode_ = false;
    skipHeaderBlank_ = false;
    cutExpected_ = false;
    expectedKey_ = 0;
}

void StreamDecoder::discardFront(std::size_t count) {
    pending_.erase(0, count);
    discarded_ += count;
}

// Where a command begins in the first `end` pending bytes: at the start, or
// while a cut is expected, behind the cut-off start of a line.
std::size_t StreamDecoder::commandStart(std::size_t end) const {
    if (!cutExpected_) return looksLikeCommand(pending_, 0, end) ? 0 : std::string::npos;
    for (std::size_t from = 0; from + 1 < end; ++from)
        if (isWholeCommand(pending_, from, end)) return from;
    return std::string::npos;
}

void StreamDecoder::emitHost(std::size_t end, std::vector<DecodedLine>& out) {
    if (cutExpected_) {
        // After a purge the start of a cut-off stream line can run straight
        // into the next command ("=KZW808"): keep the command.
        const std::size_t from = commandStart(end);
        cutExpected_ = false;
        if (from != std::string::npos && from > 0) {
            discardFront(from);
            end -= from;
        }
    }
    std::string text = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    while (!text.empty() && text.back() == '\r') text.pop_back();
    if (text == kHeader) {
        // A new print stream: the blank line of the header follows, and
        // the first stream line uses key letter 0.
        streamMode_ = true;
        skipHeaderBlank_ = true;
        expectedKey_ = 0;
        out.push_back({TranscriptKind::Header, text, -1});
        return;
    }
    if (text.empty()) return;
    const std::string word = commandWord(text);
    if (word == "W101" || word == "W809") expectedKey_ = 0;  // resume handshake
    out.push_back({TranscriptKind::Host, std::move(text), -1});
}

void StreamDecoder::emitStream(std::size_t end, int key, std::vector<DecodedLine>& out) {
    std::string text(end, '\0');
    for (std::size_t i = 0; i < end; ++i) text[i] = static_cast<char>(pending_[i] ^ kKey[key]);
    pending_.erase(0, end + 1);
    expectedKey_ = (key + 1) & 3;
    out.push_back({TranscriptKind::Stream, std::move(text), key});
}

// Every candidate is followed from the first pending byte:
//  - a host line: text bytes up to a '\n';
//  - a stream line under each of the four key letters: bytes that decode
//    to text, ended by the scrambled carriage return of that letter.
// A genuine stream line ends under exactly one letter (under any other
// letter its terminator decodes to a control byte), so the letter is found
// rather than assumed. A host line is only ambiguous when its bytes also
// decode to text; it is then taken at once when it looks like a command,
// otherwise when no stream candidate survives or the line goes quiet.
void StreamDecoder::parse(bool quiet, std::vector<DecodedLine>& out) {
    while (!pending_.empty()) {
        if (skipHeaderBlank_) {
            skipHeaderBlank_ = false;
            if (pending_[0] == '\n') {
                pending_.erase(0, 1);
                continue;
            }
        }
        bool streamAlive[4];
        for (bool& a : streamAlive) a = streamMode_;
        bool hostAlive = true;
        std::size_t hostEnd = std::string::npos;
        bool decided = false;

        for (std::size_t i = 0; i < pending_.size() && !decided; ++i) {
            const auto b = static_cast<unsigned char>(pending_[i]);
            bool anyStream = false;
            for (int k = 0; k < 4; ++k) {
                if (!streamAlive[k]) continue;
                const auto d = static_cast<unsigned char>(b ^ kKey[k]);
                if (d == '\r') {
                    emitStream(i, k, out);
                    decided = true;
                    break;
                }
                if (!isTextByte(d)) streamAlive[k] = false;
                anyStream = anyStream || streamAlive[k];
            }
            if (decided) break;

            if (hostAlive && hostEnd == std::string::npos) {
                if (b == '\n') {
                    hostEnd = i;
                    if (!anyStream || i == 0 || commandStart(i) != std::string::npos) {
                        emitHost(i, out);
                        decided = true;
                        break;
                    }
                } else if (!isTextByte(b) && b != '\r') {
                    hostAlive = false;
                }
            }
            if (!anyStream) {
                if (hostEnd != std::string::npos) {
                    emitHost(hostEnd, out);
                    decided = true;
                } else if (!hostAlive) {
                    // Bytes that start no line (the tail of a line cut by a
                    // purge, noise): skip one and look again.
                    discardFront(1);
                    decided = true;
                }
            }
        }
        if (decided) continue;

        // Ran out of bytes with the first line still open.
        if (hostEnd != std::string::npos && quiet) {
            emitHost(hostEnd, out);
            continue;
        }
        if (pending_.size() > kMaxLine) {
            discardFront(1);
            continue;
        }
        return;
    }
}

}  // namespace pexasim
