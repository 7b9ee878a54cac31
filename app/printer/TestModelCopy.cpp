#include "app/printer/TestModelCopy.h"

bool copyTestModel(const std::filesystem::path& source, const std::filesystem::path& folder) {
    std::error_code ec;
    const auto target = folder / "test.stl";
    if (std::filesystem::exists(target, ec)) return true;
    std::filesystem::create_directories(folder, ec);
    // Copy beside the target first so a half-written copy is never taken
    // for the sample model.
    const auto partial = folder / ".test.stl.partial";
    if (!std::filesystem::copy_file(source, partial, std::filesystem::copy_options::overwrite_existing, ec)) {
        std::filesystem::remove(partial, ec);
        return false;
    }
    std::filesystem::rename(partial, target, ec);
    if (ec) {
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}
