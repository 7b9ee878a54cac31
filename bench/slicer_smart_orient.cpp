// Wall time of a whole Smart orientation of a 5,000-facet model (seven
// slicing jobs through the bridge and the engine), against one slicing job.
#include "app/prepare/JobFeedback.h"
#include "app/prepare/SliceJob.h"
#include "app/prepare/SmartOrient.h"
#include "app/ui/ScriptedPrompt.h"
#include "bench/slicer_bench_support.h"

using namespace slicerbench;

namespace {
// Every JobFeedback callback does nothing, so progress and loading updates cost nothing, and the
// function given to offerCancel is dropped, so no cancel is ever triggered.
class QuietFeedback : public JobFeedback {
public:
    void setRange(int, int) override {}
    void setPosition(int) override {}
    void showLoading(const std::string&) override {}
    void setLoadingText(const std::string&) override {}
    void closeLoading() override {}
    void pause(std::chrono::milliseconds) override {}
    void offerCancel(std::function<void()>) override {}
};
}  // namespace

int main() {
    const auto root = setUpFolders();
    ::setenv("PEXA_CURA_DEFINITIONS", PEXA_BENCH_DEFINITIONS, 1);
    kvSliceManager slicer;
    ScriptedPrompt prompt;
    // PrepareSliceJob is given the scripted prompt and the bench binary folder, so any question is
    // answered without a user and the bridge is found there.
    slicer.prompt = &prompt;
    slicer.programFolder = PEXA_BENCH_BIN;
    QuietFeedback feedback;

    // An egg: taller than wide, so the orientations differ.
    Mesh egg = sphere(5000, 12);
    // Every vertex's z is multiplied by 1.8, so the model becomes 1.8 times as tall as it is wide.
    for (auto& f : egg.facets.edit())
        for (Vec3f* v : {&f.vertex1, &f.vertex2, &f.vertex3}) v->z *= 1.8f;
    SceneState scene;
    scene.models.push_back(modelOf(egg));
    std::printf("model: %zu facets\n", egg.facets.size());

    // Support is switched on only for the three baseline jobs and back off before SmartOrient
    // runs.
    WriteProfileValue("Profile", "support", "1");
    std::vector<double> single;
    for (int i = 0; i < 3; ++i) {
        auto start = std::chrono::steady_clock::now();
        // A failed job prints its JobStatus and exits with 1, so no partial time is reported.
        if (!slicer.PrepareSliceJob(scene)) {
            std::fprintf(stderr, "slicing failed (status %d)\n", slicer.JobStatus);
            return 1;
        }
        single.push_back(seconds(start));
    }
    WriteProfileValue("Profile", "support", "0");

    auto start = std::chrono::steady_clock::now();
    SmartOrientResult result = SmartOrient(slicer, scene, prompt, feedback);
    const double whole = seconds(start);
    const double one = median(single);
    std::printf("one slicing job with support (baseline):  %8.3f s\n", one);
    std::printf("whole Smart orientation (7 jobs):         %8.3f s\n", whole);
    std::printf("ratio to one job:                         %8.2f\n", whole / one);
    std::printf("chosen rotation: X %.0f, Y %.0f\n", scene.models[0].dialogRotation.x,
                scene.models[0].dialogRotation.y);
    std::filesystem::remove_all(root);
    // The exit code depends only on whether one model was oriented; the time ratio is printed but
    // not checked.
    return result.oriented == 1 ? 0 : 1;
}
