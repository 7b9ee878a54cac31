// The lines of a print job, held compactly: one buffer with every line's
// bytes and one offset per line, instead of a string object per line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace vendel {

class PrintLines {
public:
    enum class LoadResult { Ok, TooLarge, ReadFailed };

    // Reads the stream to its end. Lines end at line feeds; a carriage
    // return before the line feed is dropped, as a text-mode read does; a
    // last line without a line feed counts when it is not empty.
    LoadResult load(std::istream& in);

    std::size_t size() const { return starts_.empty() ? 0 : starts_.size() - 1; }
    bool empty() const { return size() == 0; }
    std::string_view operator[](std::size_t i) const {
        // Every line ends in a line feed in the buffer; a carriage return
        // right before it belongs to the line end too.
        std::size_t begin = starts_[i];
        std::size_t end = starts_[i + 1] - 1;
        if (end > begin && bytes_[end - 1] == '\r') --end;
        return std::string_view(bytes_.data() + begin, end - begin);
    }
    // Bytes held for the lines, capacity included.
    std::size_t memoryUsed() const { return bytes_.capacity() + starts_.capacity() * sizeof(std::uint32_t); }

    void swap(PrintLines& other) noexcept {
        bytes_.swap(other.bytes_);
        starts_.swap(other.starts_);
    }

private:
    std::string bytes_;                 // the file as read, a line feed added after a last unterminated line
    std::vector<std::uint32_t> starts_; // line i starts at starts_[i]; the last entry is the end
};

}  // namespace vendel
