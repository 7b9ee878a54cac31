// Opening a 1,000,000-facet binary STL file through the open flow (read,
// placement, printable-area test, undo snapshot), against one plain read of
// the same file into a buffer, in the same run.
#include "bench/StlBenchSupport.h"

#include "app/prepare/OpenModelFlow.h"
#include "app/ui/ScriptedPrompt.h"

using namespace stlbench;

namespace {

// The window around the flow does nothing: only the flow is timed.
struct QuietHost : OpenFlowHost {
    void repaintView() override {}
    void setViewEnabled(bool) override {}
    void showLoading(const std::string&) override {}
    void hideLoading() override {}
    void finishLoading() override {}
    void updatePrintEstimate() override {}
};

// The benchmark mesh shrunk to stand on the stage, so placement asks nothing.
bool writeStageSizedFile(const std::filesystem::path& path) {
    Mesh mesh = benchMesh();
    for (StlFacet& f : mesh.facets.edit())
        for (Vec3f* v : {&f.vertex1, &f.vertex2, &f.vertex3}) *v = {v->x * 0.4f, v->y * 0.4f, v->z * 0.4f};
    StlFile status;
    if (writeAsciiStl({&mesh}, status, stlPathFromFs(path), true, nullptr)) return true;
    std::fprintf(stderr, "cannot write the test file: %s\n", status.reason.c_str());
    return false;
}

}  // namespace

int main() {
    ScratchFolder folder;
    const auto path = folder / "million.stl";
    if (!writeStageSizedFile(path)) return 1;
    const auto size = std::filesystem::file_size(path);
    warmUp(path);

    const int runs = 7;
    const double plainRead = plainReadSeconds(path, runs);

    bool opened = true;
    const double open = bestOf(runs, [&] {
        SceneState scene;
        UndoHistory history;
        StlFile stlFile;
        ScriptedPrompt prompt;
        QuietHost host;
        OpenModelFlow flow(scene, history, stlFile, prompt, host);
        opened = flow.OpenModelFromPath(path.string()) && opened && scene.models.size() == 1 &&
                 scene.models[0].placedMesh.facets.size() == static_cast<std::size_t>(kFacets) &&
                 history.size() == 1 && prompt.asked.empty();
    });
    if (!opened) {
        std::fprintf(stderr, "the open flow did not open the model as expected\n");
        return 1;
    }

    const double ratio = open / plainRead;
    std::printf("open flow: %d-facet binary STL, %.1f MB (best of %d)\n", kFacets, size / 1e6, runs);
    std::printf("  plain read into a buffer : %8.1f ms\n", plainRead * 1e3);
    std::printf("  open flow (read, place,  : %8.1f ms\n", open * 1e3);
    std::printf("   area test, undo step)\n");
    std::printf("  ratio open / plain read  : %8.2f  (limit 3.00: %s)\n", ratio, verdict(ratio <= 3.0));
    return ratio <= 3.0 ? 0 : 2;
}
