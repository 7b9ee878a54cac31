// Splits the bytes the host sends into plain host command lines and
// scrambled print-stream lines. The two share one byte stream, and a pty
// may split or merge writes, so nothing here assumes one read = one line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "pexasim/PrinterSimulator.h"

namespace pexasim {

struct DecodedLine {
    TranscriptKind kind;
    std::string text;  // without terminator
    int keyIndex;      // key letter of a stream line, -1 otherwise
};

class StreamDecoder {
public:
    static constexpr char kKey[4] = {'v', 'q', 'm', 'z'};
    static constexpr const char* kHeader = "pexa 3d printer";
    // A line longer than this cannot be a real command or G-code line.
    static constexpr std::size_t kMaxLine = 4096;

    // Append bytes and emit every line that can be decided now.
    void feed(const char* data, std::size_t size, std::vector<DecodedLine>& out);
    // No more bytes are coming for now: a complete host line that could
    // still have been the start of a stream line is taken as a host line.
    void settle(std::vector<DecodedLine>& out);
    // The host purged its output. The `queued` bytes still on their way
    // arrive; right after them a line may have been cut short, and what
    // follows starts a fresh line. Should the count be off, the command
    // written after the purge is still found behind a cut-off start.
    void hostPurged(std::size_t queued, std::vector<DecodedLine>& out);
    // A new connection: forget the stream and any partial line.
    void reset();

    bool streamMode() const { return streamMode_; }
    bool hasPending() const { return !pending_.empty(); }
    // Key letter the next stream line should use (0 after the header and
    // after a resume handshake).
    int expectedKey() const { return expectedKey_; }
    std::size_t discardedBytes() const { return discarded_; }

    // Scramble one stream line as the host does (line plus carriage
    // return, every byte XORed with the key letter).
    static std::string scramble(const std::string& line, int keyIndex);

private:
    void parse(bool quiet, std::vector<DecodedLine>& out);
    void applyCut(std::vector<DecodedLine>& out);
    std::size_t commandStart(std::size_t end) const;
    void emitHost(std::size_t end, std::vector<DecodedLine>& out);
    void emitStream(std::size_t end, int key, std::vector<DecodedLine>& out);
    void discardFront(std::size_t count);

    std::string pending_;
    bool streamMode_ = false;
    bool skipHeaderBlank_ = false;
    bool cutExpected_ = false;
    std::size_t fed_ = 0;                  // bytes fed so far
    std::size_t cutAt_ = std::string::npos;  // where a purge cut the input
    int expectedKey_ = 0;
    std::size_t discarded_ = 0;
};

}  // namespace pexasim
