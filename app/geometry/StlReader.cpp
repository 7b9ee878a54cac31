// The two STL readers. Both stream the file in fixed-size chunks, so memory
// stays at the mesh's own size plus one buffer whatever the file's size.
#include "app/geometry/StlFile.h"

#include "app/geometry/StlIo.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

// Reports positions 0..100 only when they change, so a large file costs at
// most a hundred repaints.
class ProgressReporter {
public:
    explicit ProgressReporter(ProgressSink* sink) : sink_(sink) {
        if (sink_) {
            sink_->setRange(0, 100);
            sink_->setPosition(0);
        }
    }
    void report(std::uint64_t done, std::uint64_t total) {
        if (!sink_ || total == 0) return;
        int position = static_cast<int>(std::min<std::uint64_t>(done * 100 / total, 100));
        set(position);
    }
    void finish() { set(100); }

private:
    void set(int position) {
        if (!sink_ || position == last_) return;
        last_ = position;
        sink_->setPosition(position);
    }
    ProgressSink* sink_;
    int last_ = 0;
};

// Carry into the sign bit for a float whose exponent bits are all set (NaN
// or infinity), and for no other: ORed over a facet's vertices while the
// facet is at hand, it tells whether the model can be placed at all.
inline std::uint32_t nonFiniteCarries(const StlFacet& facet) {
    std::uint32_t carries = 0;
    const float* v = &facet.vertex1.x;
    for (int k = 0; k < 9; ++k) carries |= (std::bit_cast<std::uint32_t>(v[k]) & 0x7F800000u) + 0x00800000u;
    return carries & 0x80000000u;
}

// Growth of a facet array being filled: by half its capacity, at least one.
inline void appendFacet(std::vector<StlFacet>& facets, const StlFacet& facet) {
    if (facets.size() == facets.capacity()) [[unlikely]]
        facets.reserve(facets.capacity() + std::max<std::size_t>(facets.capacity() / 2, 1));
    facets.push_back(facet);
}

// ---------------------------------------------------------------- ASCII --

struct WhitespaceTable {
    bool value[256] = {};
    constexpr WhitespaceTable() {
        // The C locale's white space, as formatted input skips it.
        for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) value[c] = true;
    }
};
constexpr WhitespaceTable kWhitespace;

inline bool isSpace(char c) { return kWhitespace.value[static_cast<unsigned char>(c)]; }

// First index from i below end whose byte is (or, with wantSpace false, is
// not) white space; end when there is none. A plain byte loop: the runs are
// short and regular, which branch prediction learns (wider compares measured
// slower here).
inline std::size_t findSpace(const char* data, std::size_t i, std::size_t end, bool wantSpace) {
    while (i < end && isSpace(data[i]) != wantSpace) ++i;
    return i;
}

bool tokenToFloat(const char* begin, const char* end, float& value);

// Adds the run of decimal digits at p to mantissa (mantissa x 10 + digit per
// digit; it wraps silently past 19 digits, which callers refuse) and returns
// where the run ends. Eight bytes are looked at together: number runs are
// short and of varying length, which a byte loop mispredicts.
inline const char* readDigits(const char* p, const char* end, std::uint64_t& mantissa) {
    static constexpr std::uint64_t kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000,
                                               100000000};
    if constexpr (std::endian::native == std::endian::little) {
        while (end - p >= 8) {
            std::uint64_t chunk;
            std::memcpy(&chunk, p, 8);
            // Digits become 0..9; the first byte that is no digit gets its
            // top bit set (bytes after it do not matter).
            std::uint64_t x = chunk - 0x3030303030303030ull;
            std::uint64_t nonDigit = ((x + 0x7676767676767676ull) | x) & 0x8080808080808080ull;
            unsigned n = nonDigit ? static_cast<unsigned>(__builtin_ctzll(nonDigit)) / 8 : 8;
            if (n == 0) return p;
            if (n < 8) x <<= 8 * (8 - n);  // the n digits, led by zeros
            x = x * 10 + (x >> 8);
            x = (((x & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
                 (((x >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >> 32;
            mantissa = mantissa * kPow10[n] + static_cast<std::uint32_t>(x);
            p += n;
            if (n < 8) return p;
        }
    }
    while (p < end && static_cast<unsigned>(*p - '0') < 10) mantissa = mantissa * 10 + unsigned(*p++ - '0');
    return p;
}

// The common decimal forms ("-1.234567e+01", "0.5", "12") with at most
// 24 bits of digits and a small power of ten: one correctly rounded float
// operation gives the exact result. Returns where the number ended, or null
// when the text needs the full parser.
const char* parseSimpleFloat(const char* p, const char* end, float& value) {
    static constexpr float kPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                       1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
    bool negative = false;
    if (p < end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    std::uint64_t mantissa = 0;
    const char* digitsStart = p;
    p = readDigits(p, end, mantissa);
    int digits = static_cast<int>(p - digitsStart);
    int exponent = 0;
    if (p < end && *p == '.') {
        const char* fraction = ++p;
        p = readDigits(p, end, mantissa);
        exponent = -static_cast<int>(p - fraction);
        digits -= exponent;
    }
    if (digits == 0 || digits > 19) return nullptr;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p < end && (*p == '-' || *p == '+')) negativeExponent = *p++ == '-';
        const char* expStart = p;
        int e = 0;
        while (p < end && static_cast<unsigned>(*p - '0') < 10 && e < 10000) e = e * 10 + (*p++ - '0');
        if (p == expStart) return nullptr;
        exponent += negativeExponent ? -e : e;
    }
    if (mantissa > (1u << 24) || exponent < -10 || exponent > 10) {
        if (mantissa != 0) return nullptr;
        exponent = 0;
    }
    float v = static_cast<float>(mantissa);
    v = exponent < 0 ? v / kPow10[-exponent] : v * kPow10[exponent];
    value = negative ? -v : v;
    return p;
}

// Whitespace-separated tokens of a file, read through one fixed buffer. A
// token can be looked at without being consumed, which is how a number scan
// that meets a word leaves that word for the next scan.
class TokenStream {
public:
    static constexpr std::size_t kBufferSize = 1 << 20;

    explicit TokenStream(int fd) : fd_(fd), buffer_(new char[kBufferSize]) {}

    // The next token, left in place; false at the end of the input. Every
    // word of a facet passes here: the usual case, a token that ends inside
    // the buffer, stays inline and the rest goes to peekAcrossRefill().
    [[gnu::always_inline]] bool peek(const char*& begin, const char*& end) {
        if (!oversized_) [[likely]] {
            const char* data = buffer_.get();
            const std::size_t b = findSpace(data, pos_, len_, false);
            const std::size_t e = findSpace(data, b, len_, true);
            if (e < len_) [[likely]] {
                pos_ = b;
                begin = data + b;
                end = data + e;
                tokenEnd_ = e;
                return true;
            }
        }
        return peekAcrossRefill(begin, end);
    }

    // Consumes the token that peek() returned.
    void consume() {
        if (oversized_) {
            oversized_ = false;
            return;
        }
        pos_ = tokenEnd_;
    }

private:
    [[gnu::noinline]] bool peekAcrossRefill(const char*& begin, const char*& end) {
        if (oversized_) {
            begin = kOversizedToken;
            end = kOversizedToken + 1;
            return true;
        }
        if (!skipSpace()) return false;
        std::size_t e = pos_;
        for (;;) {
            e = findSpace(buffer_.get(), e, len_, true);
            if (e < len_ || eof_) break;
            std::size_t offset = e - pos_;
            if (pos_ == 0 && len_ == kBufferSize) {
                skipOversizedToken();
                return peekAcrossRefill(begin, end);
            }
            refill();  // moves the token to the buffer's start
            e = pos_ + offset;
        }
        begin = buffer_.get() + pos_;
        end = buffer_.get() + e;
        tokenEnd_ = e;
        return true;
    }

public:

    // Reads the next token as a number; a token that is not one stays unread.
    bool number(float& value) {
        if (!oversized_) {
            if (!skipSpace()) return false;
            if (len_ - pos_ < kLookahead && !eof_) refill();
            const char* begin = buffer_.get() + pos_;
            const char* end = buffer_.get() + len_;
            const char* stop = parseSimpleFloat(begin, end, value);
            if (stop && (stop < end ? isSpace(*stop) : eof_)) {
                pos_ = static_cast<std::size_t>(stop - buffer_.get());
                return true;
            }
        }
        const char* b;
        const char* e;
        if (!peek(b, e) || !tokenToFloat(b, e, value)) return false;
        consume();
        return true;
    }

    std::uint64_t consumed() const { return offset_ + pos_; }
    bool failed() const { return failed_; }

private:
    static constexpr const char* kOversizedToken = "\x01";

    // Moves to the next non-blank byte; false at the end of the input.
    bool skipSpace() {
        for (;;) {
            pos_ = findSpace(buffer_.get(), pos_, len_, false);
            if (pos_ < len_) return true;
            if (!refill()) return false;
        }
    }
    static constexpr std::size_t kLookahead = 64;

    // Keeps the unread rest and reads more behind it; false once nothing
    // more arrives.
    bool refill() {
        if (eof_) return false;
        std::size_t rest = len_ - pos_;
        if (pos_ > 0) {
            std::memmove(buffer_.get(), buffer_.get() + pos_, rest);
            offset_ += pos_;
            pos_ = 0;
        }
        len_ = rest;
        long long n = readFull(fd_, buffer_.get() + len_, kBufferSize - len_);
        if (n <= 0) {
            eof_ = true;
            if (n < 0) failed_ = true;
            return false;
        }
        len_ += static_cast<std::size_t>(n);
        return true;
    }

    // A token longer than the whole buffer is no number anyone wrote; it is
    // passed over and stands for one word that nothing can convert.
    void skipOversizedToken() {
        for (;;) {
            offset_ += len_;
            pos_ = len_ = 0;
            if (!refill()) break;
            std::size_t e = findSpace(buffer_.get(), 0, len_, true);
            if (e < len_) {
                pos_ = e;
                break;
            }
            pos_ = len_;
        }
        oversized_ = true;
    }

    int fd_;
    std::unique_ptr<char[]> buffer_;
    std::size_t len_ = 0;
    std::size_t pos_ = 0;
    std::size_t tokenEnd_ = 0;
    std::uint64_t offset_ = 0;  // file offset of buffer_[0]
    bool eof_ = false;
    bool failed_ = false;
    bool oversized_ = false;
};

// One token as a float, the way "%f" reads it: an optional sign, decimal or
// "inf"/"nan" forms; values beyond float's range become infinity or zero.
// The whole token must be the number.
bool tokenToFloat(const char* begin, const char* end, float& value) {
    const char* p = begin;
    if (p != end && *p == '+') {
        ++p;
        if (p == end || *p == '-' || *p == '+') return false;
    }
    auto [ptr, ec] = std::from_chars(p, end, value);
    if (ptr != end) return false;
    if (ec == std::errc()) return true;
    if (ec != std::errc::result_out_of_range) return false;
    double wide = 0;
    auto wideResult = std::from_chars(p, end, wide);
    bool negative = *p == '-';
    if (wideResult.ec == std::errc()) {
        if (std::fabs(wide) > std::numeric_limits<float>::max())
            value = negative ? -std::numeric_limits<float>::infinity()
                             : std::numeric_limits<float>::infinity();
        else
            value = static_cast<float>(wide);
        return true;
    }
    // Out of double's range as well: a huge or a tiny magnitude.
    std::string_view text(p, static_cast<std::size_t>(end - p));
    std::size_t exponent = text.find_first_of("eE");
    bool tiny = exponent != std::string_view::npos && exponent + 1 < text.size() &&
                text[exponent + 1] == '-';
    if (tiny)
        value = negative ? -0.0f : 0.0f;
    else
        value = negative ? -std::numeric_limits<float>::infinity()
                         : std::numeric_limits<float>::infinity();
    return true;
}

// Up to `count` numbers; a token that is not a number stays unread.
int scanNumbers(TokenStream& in, float* out, int count) {
    for (int i = 0; i < count; ++i)
        if (!in.number(out[i])) return i;
    return count;
}

// True when the token [begin, end) is `lower` in any case: other programs
// write the keywords in capitals too. `lower` holds only lower-case letters,
// whose upper-case forms OR 0x20 folds onto them. The usual lower-case
// spelling is one fixed-size compare.
template <std::size_t N>
inline bool isWord(const char* begin, const char* end, const char (&lower)[N]) {
    if (static_cast<std::size_t>(end - begin) != N - 1) return false;
    if (std::memcmp(begin, lower, N - 1) == 0) return true;
    for (std::size_t i = 0; i + 1 < N; ++i)
        if ((begin[i] | 0x20) != lower[i]) return false;
    return true;
}

// How reading one facet ended. NotAFacet: the word "facet" was followed by
// none of a facet's words (a name or comment that uses it); nothing after
// it was read.
enum class FacetRead { Complete, NotAFacet, CutOff, Malformed };

// Reads the rest of a facet after its "facet" word, following the keywords:
// [normal n n n] [outer loop] vertex x y z (three times) [endloop] endfacet.
// CutOff when the input ends inside the facet between its words; Malformed
// with `problem` set when a word is not what a facet holds or a normal or
// vertex has fewer than three numbers (also when the file ends there).
FacetRead readFacet(TokenStream& in, StlFacet& facet, std::string& problem) {
    const char* b;
    const char* e;
    if (!in.peek(b, e)) return FacetRead::CutOff;
    if (isWord(b, e, "normal")) {
        in.consume();
        float n[3];
        if (scanNumbers(in, n, 3) < 3) {
            problem = "a facet normal does not have three numbers";
            return FacetRead::Malformed;
        }
        facet.normal = {n[0], n[1], n[2]};
        if (!in.peek(b, e)) return FacetRead::CutOff;
    } else if (!isWord(b, e, "outer") && !isWord(b, e, "vertex")) {
        return FacetRead::NotAFacet;
    }
    if (isWord(b, e, "outer")) {
        in.consume();
        if (!in.peek(b, e)) return FacetRead::CutOff;
        if (isWord(b, e, "loop")) in.consume();
    }
    for (Vec3f* v : {&facet.vertex1, &facet.vertex2, &facet.vertex3}) {
        if (!in.peek(b, e)) return FacetRead::CutOff;
        if (!isWord(b, e, "vertex")) {
            problem = "a facet has fewer than three vertices";
            return FacetRead::Malformed;
        }
        in.consume();
        float xyz[3];
        if (scanNumbers(in, xyz, 3) < 3) {
            problem = "a vertex does not have three numbers";
            return FacetRead::Malformed;
        }
        *v = {xyz[0], xyz[1], xyz[2]};
    }
    if (!in.peek(b, e)) return FacetRead::CutOff;
    if (isWord(b, e, "endloop")) {
        in.consume();
        if (!in.peek(b, e)) return FacetRead::CutOff;
    }
    if (!isWord(b, e, "endfacet")) {
        problem = isWord(b, e, "vertex") ? "a facet has more than three vertices"
                                         : "a facet is not closed by \"endfacet\"";
        return FacetRead::Malformed;
    }
    in.consume();
    return FacetRead::Complete;
}

// Opens the file for a reader; a failure sets the open error and its reason.
bool openForParse(StlFile& file, UniqueFd& fd, std::uint64_t& size) {
    if (!openRegularForRead(stlPathToFs(file.path), fd, size, file.reason)) {
        file.error = STL_ERR_OPEN;
        return false;
    }
    file.reason.clear();
    file.nonFiniteVertex = false;
    return true;
}

bool parseAscii(StlFile& file, Mesh& mesh, ProgressSink* sink) {
    UniqueFd fd;
    std::uint64_t size = 0;
    if (!openForParse(file, fd, size)) return false;
    ProgressReporter progress(sink);
    std::vector<StlFacet>& facets = mesh.facets.edit();
    const std::size_t firstFacet = facets.size();
    // Reserving from the density of the first facets avoids most regrowth
    // on large files; the bound keeps a reservation within what the file's
    // size can hold (a facet takes at least 40 bytes of text).
    constexpr std::size_t kEstimateAfter = 4096;
    const std::uint64_t maxFacets = size / 40 + 1;

    TokenStream in(fd.get());
    std::uint32_t carries = 0;
    // Everything outside a facet is passed over word by word: "solid" and
    // "endsolid" with their names, blank lines, comments, stray words.
    std::string problem;
    const char* wordBegin;
    const char* wordEnd;
    while (in.peek(wordBegin, wordEnd)) {
        in.consume();
        if (!isWord(wordBegin, wordEnd, "facet")) continue;
        StlFacet facet;
        const FacetRead read = readFacet(in, facet, problem);
        if (read == FacetRead::NotAFacet) continue;
        if (read == FacetRead::CutOff) break;  // a facet the file ends inside is not kept
        if (read == FacetRead::Malformed) {
            file.reason = problem + " (after " + std::to_string(facets.size() - firstFacet) + " facets)";
            return false;
        }
        carries |= nonFiniteCarries(facet);
        appendFacet(facets, facet);
        std::size_t count = facets.size() - firstFacet;
        if (count == kEstimateAfter && in.consumed() > 0) {
            std::uint64_t estimate = size / in.consumed() * count + count;
            estimate = std::min(estimate + estimate / 16, maxFacets);
            if (estimate > count) facets.reserve(firstFacet + static_cast<std::size_t>(estimate));
        }
        if ((count & 63) == 0 || size <= 65536) progress.report(in.consumed(), size);
    }
    if (in.failed()) {
        file.reason = "read error";
        return false;
    }
    file.nonFiniteVertex = carries != 0;
    progress.finish();
    return true;
}

// --------------------------------------------------------------- binary --

constexpr std::size_t kHeaderSize = 80;
constexpr std::size_t kRecordSize = 50;
constexpr std::size_t kRecordsPerChunk = 4096;

inline float leFloat(const unsigned char* p) {
    std::uint32_t bits;
    std::memcpy(&bits, p, 4);
    if constexpr (std::endian::native == std::endian::big) bits = __builtin_bswap32(bits);
    return std::bit_cast<float>(bits);
}

}  // namespace

bool parseAsciiStl(StlFile& file, Mesh& mesh) { return parseAscii(file, mesh, nullptr); }

bool parseAsciiStlWithProgress(StlFile& file, Mesh& mesh, ProgressSink* progress) {
    return parseAscii(file, mesh, progress);
}

bool parseBinaryStl(StlFile& file, Mesh& mesh, ProgressSink* sink) {
    UniqueFd fd;
    std::uint64_t size = 0;
    if (!openForParse(file, fd, size)) return false;
    unsigned char countBytes[4];
    if (preadFull(fd.get(), countBytes, 4, kHeaderSize) != 4) {
        file.reason = "the file is too short to hold a facet count";
        return false;
    }
    const std::uint64_t declared = std::uint64_t(countBytes[0]) | std::uint64_t(countBytes[1]) << 8 |
                                   std::uint64_t(countBytes[2]) << 16 |
                                   std::uint64_t(countBytes[3]) << 24;
    ProgressReporter progress(sink);
    if (declared == 0) {
        progress.finish();
        return true;
    }
    // The declared count is only a claim: reserve no more than the file holds.
    const std::uint64_t held = (size - std::min<std::uint64_t>(size, 84)) / kRecordSize;
    std::vector<StlFacet>& facets = mesh.facets.edit();
    const std::size_t firstFacet = facets.size();
    facets.reserve(firstFacet + static_cast<std::size_t>(std::min(declared, held)));

    auto chunk = std::make_unique<unsigned char[]>(kRecordsPerChunk * kRecordSize);
    if (::lseek(fd.get(), 84, SEEK_SET) < 0) {
        file.reason = errnoText(errno);
        return false;
    }
    std::uint64_t remaining = declared;
    std::uint32_t carries = 0;
    while (remaining > 0) {
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(remaining, kRecordsPerChunk));
        long long got = readFull(fd.get(), chunk.get(), want * kRecordSize);
        if (got < 0) {
            file.reason = errnoText(errno);
            return false;
        }
        std::size_t records = static_cast<std::size_t>(got) / kRecordSize;
        const unsigned char* p = chunk.get();
        for (std::size_t r = 0; r < records; ++r, p += kRecordSize) {
            StlFacet facet;
            if constexpr (std::endian::native == std::endian::little) {
                std::memcpy(&facet, p, sizeof facet);
            } else {
                float* f = &facet.normal.x;
                for (int k = 0; k < 12; ++k) f[k] = leFloat(p + 4 * k);
            }
            carries |= nonFiniteCarries(facet);
            appendFacet(facets, facet);  // the attribute word is not kept
        }
        remaining -= records;
        if (records < want) {
            file.reason = "the file ends after " + std::to_string(declared - remaining) + " of " +
                          std::to_string(declared) + " declared facets";
            return false;
        }
        progress.report(84 + (declared - remaining) * kRecordSize, size);
    }
    file.nonFiniteVertex = carries != 0;
    progress.finish();
    return true;
}
