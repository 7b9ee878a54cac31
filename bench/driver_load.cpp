// A 50 MB G-code file handed to start3Dprint: memory held for its lines and
// load time, against one plain read of the whole file into one buffer.
#include "vendel/BraxDriver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>
#include <thread>
#include <unistd.h>

using Clock = std::chrono::steady_clock;

namespace {

// Bytes in use from ordinary heap blocks plus bytes in separately mapped large blocks; each
// mallinfo2() call takes its own snapshot.
std::size_t heapInUse() { return mallinfo2().uordblks + mallinfo2().hblkhd; }

// Writes lines until size reaches target, so the result can exceed target by up to one line. Every
// 500th line is a layer comment (i = 500 gives ";LAYER:1\n"), every other 50th is a travel move,
// and the rest are extrusion moves.
std::size_t makeFile(const std::string& path, std::size_t target) {
    std::ofstream out(path, std::ios::binary);
    std::size_t size = 0;
    std::string line;
    for (long i = 0; size < target; ++i) {
        if (i % 500 == 0) line = ";LAYER:" + std::to_string(i / 500) + "\n";
        else if (i % 50 == 0) line = "G0 F7200 X" + std::to_string(30 + i % 80) + ".4 Y" + std::to_string(40 + i % 60) + ".2\n";
        else
            line = "G1 X" + std::to_string(30 + i % 80) + ".412 Y" + std::to_string(40 + i % 60) + ".237 E" +
                   std::to_string(i / 10) + "." + std::to_string(10000 + i % 9000) + "\n";
        out << line;
        size += line.size();
    }
    return size;
}

}  // namespace

int main() {
    ::unsetenv("VENDEL_PORTS");
    const std::string path = "/tmp/driver_load_" + std::to_string(::getpid()) + ".gcode";
    // 50u << 20 is 52,428,800 bytes.
    const std::size_t size = makeFile(path, 50u << 20);
    constexpr int kRuns = 3;

    // 1e9 s is above any real time, so the first run's time replaces it.
    double plain = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        auto t0 = Clock::now();
        std::ifstream in(path, std::ios::binary);
        in.seekg(0, std::ios::end);
        // The buffer is sized from the end position, so one read fills it.
        std::string buffer(static_cast<std::size_t>(in.tellg()), '\0');
        in.seekg(0);
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        plain = std::min(plain, std::chrono::duration<double>(Clock::now() - t0).count());
    }

    BraxDriver driver;  // not connected: the print thread ends at once
    double load = 1e9;
    std::size_t held = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Reset before each run because the same driver takes all three calls.
        driver.streaming = 0;
        // Heap is measured around the call; only the first run's growth is kept as held.
        std::size_t before = heapInUse();
        auto t0 = Clock::now();
        std::ifstream in(path);
        bool started = driver.start3Dprint(in);
        // The time covers only the start3Dprint call, not the close or the sleep after it.
        load = std::min(load, std::chrono::duration<double>(Clock::now() - t0).count());
        if (!started) std::puts("start3Dprint refused the file");
        in.close();
        // Gives the print thread time to finish before the heap is read.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The first run measures what the lines hold; later runs replace them.
        if (run == 0) held = heapInUse() - before;
    }
    std::remove(path.c_str());

    std::printf("50 MB G-code in start3Dprint: file %zu bytes\n", size);
    // Held bytes over file size: for example, 60 MB held for a 52.4 MB file prints 1.14x.
    std::printf("  memory held for the lines: %zu bytes = %.3fx the file size (target <= 1.5x)\n", held,
                static_cast<double>(held) / static_cast<double>(size));
    std::printf("  load time %.1f ms; baseline plain read into one buffer %.1f ms; ratio %.2fx (target <= 3x)\n",
                load * 1000, plain * 1000, load / plain);
    // Always 0: the targets are printed but not enforced.
    return 0;
}
