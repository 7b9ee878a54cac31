#include "app/prepare/SmartOrient.h"

#include "app/geometry/MeshOperations.h"
#include "app/geometry/SceneState.h"
#include "app/prepare/JobFeedback.h"
#include "app/prepare/Profile.h"
#include "app/prepare/SliceJob.h"
#include "app/ui/UiText.h"
#include "app/ui/UserPrompt.h"
#include "app/ui/WindowMessages.h"

#include <array>
#include <filesystem>
#include <limits>

namespace {

struct Candidate {
    float aboutX, aboutY;  // degrees; one of them is 0
};
constexpr std::array<Candidate, 7> kCandidates{{
    {0, 0}, {90, 0}, {180, 0}, {270, 0}, {0, 90}, {0, 180}, {0, 270}}};
// Loading dialog position after each of the first six trials.
constexpr std::array<int, 6> kTrialPositions{30, 40, 50, 60, 90, 90};

void turn(Mesh& destination, const Mesh& work, const Candidate& c) {
    if (c.aboutX != 0) rotateMeshAboutX(destination, work, c.aboutX);
    else if (c.aboutY != 0) rotateMeshAboutY(destination, work, c.aboutY);
    else destination = work;
}

}  // namespace

SmartOrientResult SmartOrient(kvSliceManager& slicer, SceneState& scene, UserPrompt& prompt, JobFeedback& feedback) {
    SmartOrientResult result;
    // The trials only compare the sizes of their G-code; none goes to the printer.
    struct OutputCheckOff {
        kvSliceManager& slicer;
        bool was = slicer.checkOutput;
        ~OutputCheckOff() { slicer.checkOutput = was; }
    } outputCheckOff{slicer};
    slicer.checkOutput = false;
    const bool switchedSupportOn = ReadProfileSetting("Profile", "support") != "1";
    if (switchedSupportOn) WriteProfileValue("Profile", "support", "1");

    for (auto& model : scene.models) {
        if (!model.selected) continue;
        if (model.workMesh.facets.size() > kSmartOrientFacetLimit) {
            feedback.closeLoading();
            prompt.ask(uiText(kSmartModeRefused), PromptButtons::Ok, PromptIcon::Information,
                       uiText(PEXA_TEXT("Notice")));
            ++result.refused;
            continue;
        }
        model.placedMesh = model.workMesh;
        feedback.setPosition(20);
        feedback.setLoadingText(uiText(kSmartModeRunning));
        ShowStatusText(uiText(kSmartModeRunning));

        const auto gcode = workFiles().resultGcode;
        std::size_t best = kCandidates.size();
        std::uintmax_t bestSize = std::numeric_limits<std::uintmax_t>::max();
        for (std::size_t i = 0; i < kCandidates.size(); ++i) {
            turn(model.placedMesh, model.workMesh, kCandidates[i]);
            // Each trial stands on the stage: the slicer ignores whatever
            // lies below it, which would make half a model look cheap.
            Vec3f lo, hi;
            if (meshBounds(model.placedMesh, lo, hi) && lo.z != 0)
                translateMesh(model.placedMesh, model.placedMesh, 0, 0, -lo.z);
            slicer.JobStatus = JOB_STATUS_OK;
            feedback.offerCancel([&slicer] { slicer.cancel(); });
            const bool sliced = slicer.PrepareSliceJob(scene);
            feedback.offerCancel({});
            if (!sliced && slicer.JobStatus == JOB_STATUS_WRITE_FAILED) {
                // The slicer cannot be started (already reported), the job was
                // refused, ran out of time or was cancelled: the other trials
                // would only repeat it.
                break;
            }
            std::error_code ec;
            const std::uintmax_t size = std::filesystem::file_size(gcode, ec);
            // A failed trial never wins, whatever G-code an earlier trial
            // left; on equal sizes the earlier candidate does.
            if (sliced && !ec && size < bestSize) {
                bestSize = size;
                best = i;
            }
            if (i < kTrialPositions.size()) feedback.setPosition(kTrialPositions[i]);
            if (i == 0) {
                feedback.setLoadingText(uiText(kSmartModeRunning));
                ShowStatusText(uiText(kSmartModeRunning));
            }
        }
        model.placedMesh = model.workMesh;
        if (best == kCandidates.size()) {
            ++result.failed;
            continue;
        }

        const Candidate& chosen = kCandidates[best];
        model.dialogRotation.x = chosen.aboutX;
        model.dialogRotation.y = chosen.aboutY;
        turn(model.placedMesh, model.workMesh, chosen);
        model.workMesh = model.placedMesh;
        Vec3f lo, hi;
        if (meshBounds(model.placedMesh, lo, hi)) model.position.z = -lo.z;
        translateMesh(model.placedMesh, model.workMesh, model.position.x, model.position.y, model.position.z);
        ShowStatusText(uiText(kSmartModeApplied));
        feedback.pause(std::chrono::milliseconds(200));
        ++result.oriented;
    }

    if (switchedSupportOn) WriteProfileValue("Profile", "support", "0");
    if (result.failed > 0)
        prompt.ask(uiText(PEXA_TEXT("fail")), PromptButtons::Ok, PromptIcon::Information, uiText(PEXA_TEXT("Notice")));
    feedback.setPosition(100);
    feedback.closeLoading();
    return result;
}
