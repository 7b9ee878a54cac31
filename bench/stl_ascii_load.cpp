// Loading the 1,000,000-facet mesh as ASCII STL (about 270 MB): throughput
// against `admesh -c`, and the loader's peak memory against the mesh's size.
// The memory is measured in a fresh process (this program run with
// --measure <file>), so nothing the benchmark itself holds is counted.
#include "bench/StlBenchSupport.h"

#include <cstring>

using namespace stlbench;

namespace {

// Finds the first line of /proc/self/status that begins with the field name, then parses the
// number after the name and its colon; atol skips the spaces and stops at " kB". Returns -1 if the
// field is missing.
long statusKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, length, field) == 0) return std::atol(line.c_str() + length + 1);
    return -1;
}

// Child mode: load the file and print resident KiB before, peak KiB after, facets.
int measure(const char* file) {
    // VmHWM is the peak resident size since the process started, so peak minus this value is the
    // growth caused by loading.
    long before = statusKiB("VmRSS");
    Mesh mesh;
    // On a failed load nothing is printed, and the parent's read of three values then fails.
    if (!loadStl(file, mesh)) return 1;
    long peak = statusKiB("VmHWM");
    std::printf("%ld %ld %zu\n", before, peak, mesh.facets.size());
    return 0;
}

// The token-by-token formatted-input reader the fast reader replaces, for
// comparison: fscanf on a stdio stream.
std::size_t fscanfLoad(const std::filesystem::path& path) {
    FILE* in = std::fopen(path.c_str(), "r");
    if (!in) return 0;
    // This loop skips the first line, the solid header.
    for (int c = std::fgetc(in); c != EOF && c != '\n'; c = std::fgetc(in)) {
    }
    std::vector<StlFacet> facets;
    while (!std::feof(in)) {
        StlFacet f;
        // A line whose normal cannot be read as three numbers is skipped; the loop ends when the
        // stream reaches end of file.
        if (std::fscanf(in, "%*s %*s %f %f %f\n", &f.normal.x, &f.normal.y, &f.normal.z) < 3) continue;
        if (std::fscanf(in, "%*s %*s") < 0) break;
        bool ok = true;
        for (Vec3f* v : {&f.vertex1, &f.vertex2, &f.vertex3})
            ok = ok && std::fscanf(in, "%*s %f %f %f\n", &v->x, &v->y, &v->z) == 3;
        if (!ok) break;
        // A facet is kept only after both closing words have been read.
        if (std::fscanf(in, "%*s") < 0 || std::fscanf(in, "%*s") < 0) break;
        facets.push_back(f);
    }
    std::fclose(in);
    return facets.size();
}

}  // namespace

int main(int argc, char** argv) {
    // In child mode, the program only measures the load and prints three numbers for the parent.
    if (argc == 3 && std::strcmp(argv[1], "--measure") == 0) return measure(argv[2]);

    ScratchFolder folder;
    const auto path = folder / "million-ascii.stl";
    if (!writeBenchFile(path, false)) return 1;
    const double megabytes = std::filesystem::file_size(path) / 1e6;
    warmUp(path);

    const int runs = 3;
    const std::optional<double> loaded = bestLoadSeconds(path, runs);
    if (!loaded) return 1;
    const double load = *loaded;
    // For example, 270 MB loaded in 0.5 s gives 540 MB/s, which clears the 350 MB/s floor.
    const double speed = megabytes / load;
    std::printf("ASCII STL load: %d facets, %.1f MB (best of %d)\n", kFacets, megabytes, runs);
    std::printf("  load into a Mesh         : %8.1f ms  (%.0f MB/s, floor 350 MB/s: %s)\n", load * 1e3,
                speed, verdict(speed >= 350));
    bool ok = speed >= 350;
    std::size_t fscanfFacets = 0;
    // The fscanf reader runs once and is only reported; it does not affect the result.
    double naive = seconds([&] { fscanfFacets = fscanfLoad(path); });
    std::printf("  naive fscanf reader      : %8.1f ms  (%.0f MB/s, %zu facets); speed ratio %.2f\n",
                naive * 1e3, megabytes / naive, fscanfFacets, naive / load);
    // The admesh comparison joins the pass check only when admesh is installed.
    if (auto admesh = admeshSeconds(path, 2)) {
        double admeshSpeed = megabytes / *admesh;
        std::printf("  admesh -c                : %8.1f ms  (%.0f MB/s)\n", *admesh * 1e3, admeshSpeed);
        std::printf("  speed / admesh speed     : %8.2f  (floor 3.00: %s)\n", speed / admeshSpeed,
                    verdict(speed / admeshSpeed >= 3.0));
        ok = ok && speed / admeshSpeed >= 3.0;
    } else {
        std::printf("  admesh -c                : not installed, comparison skipped\n");
    }

    // The program starts its own executable through /proc/self/exe in --measure mode; both paths
    // are single-quoted for the shell.
    std::string command = "'" + std::filesystem::read_symlink("/proc/self/exe").string() +
                          "' --measure '" + path.string() + "'";
    FILE* child = ::popen(command.c_str(), "r");
    long before = 0, peak = 0;
    std::size_t childFacets = 0;
    // If popen fails or the child does not print three values, the program exits with 1.
    if (!child || std::fscanf(child, "%ld %ld %zu", &before, &peak, &childFacets) != 3) {
        std::fprintf(stderr, "memory measurement failed\n");
        return 1;
    }
    ::pclose(child);
    const double meshMB = childFacets * sizeof(StlFacet) / 1048576.0;
    // Growth is converted from KiB to MiB: 100,000 KiB is about 97.7 MiB. It must stay within the
    // mesh's own size plus 64 MiB.
    const double growthMB = (peak - before) / 1024.0;
    std::printf("  peak memory of the load  : %8.1f MiB  (mesh %.1f MiB + %.1f MiB; limit mesh + 64 MiB: %s)\n",
                growthMB, meshMB, growthMB - meshMB, verdict(growthMB <= meshMB + 64));
    ok = ok && growthMB <= meshMB + 64;
    // A missed limit gives exit code 2, which is kept apart from setup failures that return 1.
    return ok ? 0 : 2;
}
