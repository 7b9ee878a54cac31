// Fuzz target for the profile reader: any bytes as tolka.ini. Reading the
// keys the application uses (and one named by the input) must give a value
// of at most 79 characters (UTF-8) or "NOT FOUND"; a value written must read back.
#include "app/prepare/Profile.h"
#include "fuzz/FuzzScratch.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

// Characters of a UTF-8 text: every byte that does not continue a sequence.
std::size_t characters(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

void expectReadable(const std::filesystem::path& file, const std::string& section, const std::string& key) {
    const std::string value = ReadProfileValue(file, section, key);
    if (characters(value) > kProfileValueMax) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::writeInput("tolka.ini", data, size);
    static const std::pair<const char*, const char*> kKeys[] = {
        {"Profile", "fwv"},       {"Profile", "materials_select"}, {"Profile", "metric"},
        {"material1", "print_speed"}, {"material2", "print_speed"}, {"Profile", "support"},
    };
    for (const auto& [section, key] : kKeys) expectReadable(file, section, key);
    // A section and key named by the input's first bytes.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = size / 2;
    expectReadable(file, text.substr(0, std::min<std::size_t>(cut, 12)), text.substr(cut, 12));

    if (WriteProfileValue(file, "Profile", "fwv", "1.2.3") &&
        ReadProfileValue(file, "Profile", "fwv") != "1.2.3")
        std::abort();
    return 0;
}
