// Fuzz target for the STL readers: any bytes, as a file named *.stl, go
// through detection and both readers. Whatever the readers keep must also
// survive a write and a second read with the same number of facets, and
// progress must stay within 0..100 without going back.
#include "app/geometry/StlFile.h"
#include "fuzz/FuzzScratch.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

class CheckingSink : public ProgressSink {
public:
    void setRange(int minimum, int maximum) override {
        if (minimum != 0 || maximum != 100) std::abort();
    }
    void setPosition(int position) override {
        if (position < last_ || position > 100) std::abort();
        last_ = position;
    }

private:
    int last_ = 0;
};

// Writes the mesh in the given form and reads it back: nothing may be lost.
void roundTrip(const Mesh& mesh, bool binary) {
    const std::filesystem::path path = fuzz::scratch() / (binary ? "again-bin.stl" : "again.stl");
    StlFile status;
    if (!writeAsciiStl({&mesh}, status, stlPathFromFs(path), binary, nullptr)) std::abort();
    StlFile file;
    file.path = stlPathFromFs(path);
    Mesh back;
    bool ok = detectStlFormat(file) &&
              (file.format == STL_FORMAT_BINARY ? parseBinaryStl(file, back, nullptr)
                                                : parseAsciiStl(file, back));
    if (!ok || back.facets.size() != mesh.facets.size()) std::abort();
    if (binary && !(back.facets == mesh.facets)) {
        // Binary keeps every bit, except that NaN payloads compare unequal.
        for (std::size_t i = 0; i < mesh.facets.size(); ++i)
            if (std::memcmp(&back.facets[i], &mesh.facets[i], sizeof(StlFacet)) != 0) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path path = fuzz::writeInput("input.stl", data, size);

    StlFile file;
    file.path = stlPathFromFs(path);
    detectStlFormat(file);

    Mesh ascii;
    CheckingSink asciiProgress;
    if (parseAsciiStlWithProgress(file, ascii, &asciiProgress) && ascii.facets.size() <= 64)
        roundTrip(ascii, false);

    Mesh binary;
    CheckingSink binaryProgress;
    if (parseBinaryStl(file, binary, &binaryProgress) && binary.facets.size() <= 64)
        roundTrip(binary, true);
    return 0;
}
