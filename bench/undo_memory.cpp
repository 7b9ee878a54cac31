// Memory held by the undo history: five models of 200,000 facets each are
// placed and snapshotted, then one model is moved and committed six times.
// Prints the peak heap in use against one copy of all the models' facets
// (the baseline, measured in this run), and what whole deep copies of every
// snapshot would need.
#include "app/geometry/MeshOperations.h"
#include "app/geometry/SceneOperations.h"
#include "app/geometry/UndoHistory.h"
#include "app/ui/ScriptedPrompt.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <vector>

namespace {

std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};

void noteAlloc(void* p) {
    if (!p) return;
    const long long now = g_live += static_cast<long long>(malloc_usable_size(p));
    long long peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
}

void noteFree(void* p) {
    if (p) g_live -= static_cast<long long>(malloc_usable_size(p));
}

}  // namespace

// Every allocation of this program is counted: new takes its memory from
// malloc, so delete hands it back to free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    noteAlloc(p);
    return p;
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept {
    noteFree(p);
    std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

constexpr int kModels = 5;
constexpr std::size_t kFacets = 200'000;
constexpr int kCommits = 6;

// A model of kFacets facets with irregular coordinates inside a 40 mm box.
Mesh makeModel(unsigned seed) {
    Mesh m;
    auto& f = m.facets.edit();
    f.reserve(kFacets);
    unsigned s = seed * 2654435761u + 1;
    auto next = [&] {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1 << 24) * 40.0f;
    };
    for (std::size_t i = 0; i < kFacets; ++i) {
        StlFacet t;
        t.normal = {0, 0, 1};
        t.vertex1 = {next(), next(), next()};
        t.vertex2 = {next(), next(), next()};
        t.vertex3 = {next(), next(), next()};
        f.push_back(t);
    }
    return m;
}

double mb(long long bytes) { return static_cast<double>(bytes) / 1e6; }

}  // namespace

int main() {
    const long long before = g_live.load();
    SceneState scene;
    UndoHistory history;
    for (int i = 0; i < kModels; ++i)
        scene.models.push_back(makeModelEntry(makeModel(static_cast<unsigned>(i)), L"/bench/model.stl", 9'600'084));
    // One copy of every model's facets, as actually allocated.
    const long long oneCopy = g_live.load() - before;

    ScriptedPrompt prompt;
    placeNewModels(scene, prompt);
    checkPrintableArea(scene);
    history.pushUndoSnapshot(scene);  // the open flow's snapshot

    // Time baseline: one plain copy of the moved model's facets.
    double copyMs = 0;
    {
        const auto c0 = std::chrono::steady_clock::now();
        std::vector<StlFacet> copy(scene.models[0].placedMesh.facets.begin(), scene.models[0].placedMesh.facets.end());
        const auto c1 = std::chrono::steady_clock::now();
        copyMs = std::chrono::duration<double, std::milli>(c1 - c0).count();
        if (copy.size() != kFacets) return 2;
    }
    const auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < kCommits; ++k) {
        // A move preview of the first model by 1 mm, then its commit.
        ModelEntry& m = scene.models[0];
        m.selected = 1;
        scene.EditMode = EDIT_MOVE;
        m.position = {1, 0.5f, 0};
        translateMesh(m.placedMesh, m.workMesh, m.position.x, m.position.y, m.position.z);
        commitEdits(scene, history);
    }
    const auto t1 = std::chrono::steady_clock::now();
    // Walk the whole history back and forth, as a user would.
    while (history.undo(scene) == HistoryStep::Moved) {
    }
    while (history.redo(scene) == HistoryStep::Moved) {
    }
    const auto t2 = std::chrono::steady_clock::now();

    const long long peak = g_peak.load() - before;
    const long long held = g_live.load() - before;
    const long long deep = oneCopy * 3 * static_cast<long long>(history.size() + 1);
    const double ratio = static_cast<double>(peak) / static_cast<double>(oneCopy);
    std::printf("models: %d x %zu facets, commits: %d, snapshots kept: %zu\n", kModels, kFacets, kCommits,
                history.size());
    std::printf("baseline (one copy of all model facets): %.1f MB\n", mb(oneCopy));
    std::printf("peak heap in use:                      %.1f MB\n", mb(peak));
    std::printf("heap in use at the end:                %.1f MB\n", mb(held));
    std::printf("whole deep copies would hold:          %.1f MB (%.1fx)\n", mb(deep),
                static_cast<double>(deep) / static_cast<double>(oneCopy));
    const double commitMs = std::chrono::duration<double, std::milli>(t1 - t0).count() / kCommits;
    const double stepMs = std::chrono::duration<double, std::milli>(t2 - t1).count() /
                          static_cast<double>(2 * (history.size() - 1));
    std::printf("one plain copy of a model's facets (time baseline): %.2f ms\n", copyMs);
    std::printf("per move + commit: %.2f ms (%.1fx the copy), per undo or redo: %.2f ms (%.1fx)\n", commitMs,
                commitMs / copyMs, stepMs, stepMs / copyMs);
    std::printf("ratio peak / baseline: %.2f (target at most 2.00) %s\n", ratio, ratio <= 2.0 ? "PASS" : "FAIL");
    return ratio <= 2.0 ? 0 : 1;
}
