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
            if (size > kMaxBytes) return LoadResult::TooLarge;
            bytes.resize(size);
            in.read(bytes.data(), static_cast<std::streamsize>(size));
            bytes.resize(static_cast<std::size_t>(in.gcount()));
        }
    } else {
        in.clear();
    }
    // Whatever is left (a stream without a known size, or one that grew).
    for (;;) {
        if (!in.good()) break;
        std::size_t old = bytes.size();
        if (old > kMaxBytes) return LoadResult::TooLarge;
        bytes.resize(old + kChunk);
        in.read(bytes.data() + old, static_cast<std::streamsize>(kChunk));
        bytes.resize(old + static_cast<std::size_t>(in.gcount()));
        if (in.gcount() == 0) break;
    }
    if (in.bad()) return LoadResult::ReadFailed;
    if (bytes.size() > kMaxBytes) return LoadResult::TooLarge;

    // Compact in place: drop each line feed (and a carriage return before
    // it) and remember where every line starts.
    std::vector<std::uint32_t> starts;
    starts.reserve(bytes.size() / 24 + 2);
    std::size_t write = 0;
    std::size_t read = 0;
    const std::size_t total = bytes.size();
    char* data = bytes.data();
    while (read < total) {
        starts.push_back(static_cast<std::uint32_t>(write));
        const void* nl = std::memchr(data + read, '\n', total - read);
        std::size_t end = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - data) : total;
        std::size_t len = end - read;
        if (nl && len > 0 && data[end - 1] == '\r') --len;
        if (write != read) std::memmove(data + write, data + read, len);
        write += len;
        read = nl ? end + 1 : total;
    }
    starts.push_back(static_cast<std::uint32_t>(write));
    bytes.resize(write);
    bytes.shrink_to_fit();
    starts.shrink_to_fit();

    bytes_.swap(bytes);
    starts_.swap(starts);
    return LoadResult::Ok;
}

}  // namespace vendel
