// Fuzz target for the profile reader: any bytes as tolka.ini. Reading the
// keys the application uses (and one named by the input) must give a value
// of at most 79 characters or "NOT FOUND"; a value written must read back.
#include "app/prepare/Profile.h"
#include "fuzz/FuzzScratch.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

void expectReadable(const std::filesystem::path& file, const std::string& section, const std::string& key) {
    const std::string value = ReadProfileValue(file, section, key);
    if (value.size() > kProfileValueMax) std::abort();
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
