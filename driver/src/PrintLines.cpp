#include "driver/src/PrintLines.h"

#include <cstring>
#include <limits>

namespace vendel {

namespace {

constexpr std::size_t kMaxBytes = std::numeric_limits<std::uint32_t>::max();
constexpr std::size_t kChunk = 1 << 20;

}  // namespace

PrintLines::LoadResult PrintLines::load(std::istream& in) {
    std::string bytes;
    // Read everything in one go when the size is known, in chunks otherwise.
    std::streampos here = in.tellg();
    if (here != std::streampos(-1) && in.seekg(0, std::ios::end)) {
        std::streampos end = in.tellg();
        in.seekg(here);
        if (end != std::streampos(-1) && end >= here) {
            std::size_t size = static_cast<std::size_t>(end - here);
            if (size >= kMaxBytes) return LoadResult::TooLarge;
            bytes.reserve(size + 1);  // room for a closing line feed without a copy
            bytes.resize(size);
            in.read(bytes.data(), static_cast<std::streamsize>(size));
            bytes.resize(static_cast<std::size_t>(in.gcount()));
        }
    } else {
        in.clear();
    }
    // Whatever is left (a stream without a known size, or one that grew).
    for (;;) {
        if (!in.good() || in.peek() == std::char_traits<char>::eof()) break;
        std::size_t old = bytes.size();
        if (old > kMaxBytes) return LoadResult::TooLarge;
        bytes.resize(old + kChunk);
        in.read(bytes.data() + old, static_cast<std::streamsize>(kChunk));
        bytes.resize(old + static_cast<std::size_t>(in.gcount()));
        if (in.gcount() == 0) break;
    }
    if (in.bad()) return LoadResult::ReadFailed;
    if (bytes.size() > kMaxBytes) return LoadResult::TooLarge;

    // The file's bytes stay as they are; only where each line starts is
    // recorded, so loading costs one scan beyond the read.
    if (!bytes.empty() && bytes.back() != '\n') {
        if (bytes.size() >= kMaxBytes) return LoadResult::TooLarge;
        bytes.push_back('\n');
    }
    std::vector<std::uint32_t> starts;
    starts.reserve(bytes.size() / 20 + 2);
    const char* data = bytes.data();
    const std::size_t total = bytes.size();
    std::size_t pos = 0;
    while (pos < total) {
        starts.push_back(static_cast<std::uint32_t>(pos));
        const void* nl = std::memchr(data + pos, '\n', total - pos);
        pos = static_cast<std::size_t>(static_cast<const char*>(nl) - data) + 1;
    }
    starts.push_back(static_cast<std::uint32_t>(total));
    // Give back what the estimate over-reserved, or the read over-allocated,
    // only when it is worth a copy.
    if (starts.capacity() > starts.size() + starts.size() / 4) starts.shrink_to_fit();
    if (bytes.capacity() > bytes.size() + bytes.size() / 8) bytes.shrink_to_fit();

    bytes_.swap(bytes);
    starts_.swap(starts);
    return LoadResult::Ok;
}

}  // namespace vendel
