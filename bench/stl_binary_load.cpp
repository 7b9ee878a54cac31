// Loading a 1,000,000-facet binary STL file (50 MB) into a Mesh, against
// one plain read of the same file into a buffer and against `admesh -c`.
#include "bench/StlBenchSupport.h"

using namespace stlbench;

int main() {
    ScratchFolder folder;
    const auto path = folder / "million.stl";
    if (!writeBenchFile(path, true)) return 1;
    const auto size = std::filesystem::file_size(path);
    warmUp(path);

    // The same seven-run count is passed to both the plain read and the load timing.
    const int runs = 7;
    const double plainRead = plainReadSeconds(path, runs);
    const std::optional<double> loaded = bestLoadSeconds(path, runs);
    if (!loaded) return 1;
    const double load = *loaded;

    std::printf("binary STL load: %d facets, %.1f MB (best of %d)\n", kFacets, size / 1e6, runs);
    std::printf("  plain read into a buffer : %8.1f ms\n", plainRead * 1e3);
    std::printf("  load into a Mesh         : %8.1f ms  (%.0f MB/s)\n", load * 1e3, size / load / 1e6);
    // For example, a 60 ms load against a 40 ms plain read gives 1.50, within the 2.00 limit.
    double toRead = load / plainRead;
    std::printf("  ratio load / plain read  : %8.2f  (limit 2.00: %s)\n", toRead, verdict(toRead <= 2.0));
    bool ok = toRead <= 2.0;
    // The admesh comparison counts toward the result only when admesh is installed.
    if (auto admesh = admeshSeconds(path, 3)) {
        double toAdmesh = load / *admesh;
        std::printf("  admesh -c                : %8.1f ms\n", *admesh * 1e3);
        std::printf("  ratio load / admesh -c   : %8.2f  (limit 0.70: %s)\n", toAdmesh, verdict(toAdmesh <= 0.7));
        ok = ok && toAdmesh <= 0.7;
    } else {
        std::printf("  admesh -c                : not installed, comparison skipped\n");
    }
    // A missed limit gives exit code 2, while a file or load failure returns 1.
    return ok ? 0 : 2;
}
