// Fuzz target for the job-file reader: any bytes as a .pexa file must be
// read or refused without harm, and any bytes as G-code must come back
// unchanged from a job file written from them.
#include "app/prepare/JobFile.h"
#include "fuzz/FuzzScratch.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path job = fuzz::writeInput("input.pexa", data, size);
    std::string gcode;
    if (readJobFile(job, gcode) && gcode.size() + kJobFileHeaderSize != size) std::abort();

    const std::filesystem::path plain = fuzz::writeInput("input.gcode", data, size);
    const std::filesystem::path written = fuzz::scratch() / "written.pexa";
    std::int32_t status = 0;
    if (!WriteJobFile(status, plain, written)) std::abort();
    std::string back;
    if (!readJobFile(written, back)) std::abort();
    if (back != std::string(reinterpret_cast<const char*>(data), size)) std::abort();
    return 0;
}
