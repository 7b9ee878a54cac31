// How fast the printer simulator tells host lines from scrambled stream
// lines. A session of about 6 MB (stream lines with a command every 100
// lines) is fed in 128-byte reads, as the pty hands it over. The baseline,
// measured in this run, is the least any reader must do: unscramble every
// byte and split at the line ends. Also printed: the decoding rate as a
// multiple of the 115200-baud line rate (11,520 bytes/s) the printer sees.
#include "sim/src/StreamDecoder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string makeSession(std::size_t& lines) {
    std::string bytes = "W996 S6000000\nW109 T0 S230\npexa 3d printer\n\n";
    int key = 0;
    lines = 0;
    for (int i = 0; bytes.size() < 6'000'000; ++i) {
        std::string line = i % 50 == 0 ? ";LAYER:" + std::to_string(i / 50)
                                       : "G1 X" + std::to_string(40 + i % 60) + ".125 Y" +
                                             std::to_string(60 + i % 30) + ".5 E" + std::to_string(i) + ".0418";
        bytes += pexasim::StreamDecoder::scramble(line, key);
        key = (key + 1) & 3;
        ++lines;
        if (i % 100 == 99) {
            bytes += "W930 F0\n";
            ++lines;
        }
    }
    bytes += pexasim::StreamDecoder::scramble("M801", key);
    ++lines;
    return bytes;
}

double secondsOf(const Clock::duration& d) {
    return std::chrono::duration<double>(d).count();
}

// The least work: undo the scramble of every byte and split at CR.
std::size_t baselinePass(const std::string& bytes) {
    static constexpr char kKey[4] = {'v', 'q', 'm', 'z'};
    std::size_t lines = 0;
    int key = 0;
    std::string line;
    for (char c : bytes) {
        const char d = static_cast<char>(c ^ kKey[key]);
        if (d == '\r') {
            ++lines;
            key = (key + 1) & 3;
            line.clear();
        } else {
            line.push_back(d);
        }
    }
    return lines;
}

std::size_t decoderPass(const std::string& bytes) {
    pexasim::StreamDecoder decoder;
    std::vector<pexasim::DecodedLine> out;
    std::size_t lines = 0;
    for (std::size_t at = 0; at < bytes.size(); at += 128) {
        decoder.feed(bytes.data() + at, std::min<std::size_t>(128, bytes.size() - at), out);
        lines += out.size();
        out.clear();
    }
    decoder.settle(out);
    return lines + out.size();
}

template <typename F>
double bestOf(int runs, F pass, std::size_t& result) {
    double best = 1e30;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = Clock::now();
        result = pass();
        best = std::min(best, secondsOf(Clock::now() - t0));
    }
    return best;
}

}  // namespace

int main() {
    std::size_t expected = 0;
    const std::string session = makeSession(expected);
    std::size_t baseLines = 0, decodedLines = 0;
    const double base = bestOf(5, [&] { return baselinePass(session); }, baseLines);
    const double decode = bestOf(5, [&] { return decoderPass(session); }, decodedLines);
    const double mb = static_cast<double>(session.size()) / 1e6;
    std::printf("session: %.1f MB, %zu lines (%zu decoded)\n", mb, expected + 3, decodedLines);
    std::printf("baseline (unscramble and split): %.1f MB/s\n", mb / base);
    std::printf("stream decoder:                  %.1f MB/s\n", mb / decode);
    std::printf("decoder time / baseline time:    %.2fx\n", decode / base);
    std::printf("decoder rate / 115200-baud line: %.0fx\n", static_cast<double>(session.size()) / decode / 11520.0);
    if (decodedLines != expected + 3) {
        std::printf("FAILED: expected %zu lines\n", expected + 3);
        return 1;
    }
    return 0;
}
