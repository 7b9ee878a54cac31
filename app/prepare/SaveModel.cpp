/*
 * Runs the Save command from the file dialog to a finished file. The chosen name decides the
 * format: an ASCII STL written straight from the scene, or a job file that
 * kvSliceManager::RunSlicer produces. The scene's meshes are exported to the work folder before
 * the format is known, so a job file can be sliced from them, and the export's error becomes the
 * reason shown if the save fails. uiFlags.saveInProgress refuses a second start while the dialog
 * is open, and every exit passes through one finish step that closes the loading dialog.
 */
#include "app/prepare/SaveModel.h"

#include "app/geometry/SceneState.h"
#include "app/geometry/SlicerMeshExport.h"
#include "app/geometry/StlFile.h"
#include "app/prepare/JobFeedback.h"
#include "app/prepare/Profile.h"
#include "app/prepare/SliceJob.h"
#include "app/ui/UiText.h"
#include "app/ui/UserPrompt.h"
#include "app/ui/WindowMessages.h"

#include <algorithm>
#include <sys/statvfs.h>

namespace fs = std::filesystem;

namespace {

// Only A to Z are lowered; bytes of multibyte UTF-8 characters pass unchanged, so such a name
// keeps its spelling.
std::string lowerAscii(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
    return text;
}

// The last component of a model path, whichever separator it uses.
std::wstring fileNameOf(const std::wstring& path) {
    // Either separator counts: "C:\m\a.stl" and "/m/a.stl" both give "a.stl"; a path with no
    // separator is returned whole.
    std::size_t cut = path.find_last_of(L"\\/");
    return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

// The dialog's filter in the form the prompt interface takes.
std::string dialogFilter() {
    // ";;" joins the two filters; their order makes index 0 the job file and index 1 STL, which
    // the extension step after the dialog relies on.
    return uiText(PEXA_TEXT("PEXA Files(*.pexa)")) + ";;" + uiText(PEXA_TEXT("stl Files(*.stl)"));
}

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string proposedSaveName(const SceneState& scene) {
    if (scene.models.empty()) return {};
    std::wstring name = fileNameOf(scene.models.front().sourcePath);
    // The cut is at the first dot, not the last: "bracket.v2.stl" gives "bracket"; a name without
    // a dot stays whole, because npos keeps the full length.
    name = name.substr(0, name.find(L'.'));
    return stlPathToFs(name).string();
}

bool CheckSaveFileName(const std::wstring& name, UserPrompt& prompt) {
    // Lead bytes of the double-byte code pages of the Korean and Chinese
    // interfaces, tested on each character's low eight bits.
    const bool wide = std::any_of(name.begin(), name.end(), [](wchar_t c) {
        unsigned low = static_cast<unsigned>(c) & 0xFF;
        return c > 0x7F && low >= 0x81 && low <= 0xFE;
    });
    if (name.size() > (wide ? 64u : 128u)) {
        prompt.ask(uiText(kCannotSave), PromptButtons::Ok, PromptIcon::Warning, uiText(PEXA_TEXT("Notice")));
        return false;
    }
    return true;
}

float GetDriveFreeKiB(const fs::path& where) {
    struct statvfs st {};
    // The path is walked up its parents until statvfs succeeds: for "/home/u/new/part.pexa" with
    // "new" missing, it stops at "/home/u". The root is its own parent, so a failure there gives
    // -1; a relative path runs out to empty and also gives -1.
    fs::path probe = where;
    // The chosen file usually does not exist yet: ask about its folder.
    while (!probe.empty() && ::statvfs(probe.c_str(), &st) != 0) {
        if (probe == probe.parent_path()) return -1;
        probe = probe.parent_path();
    }
    if (probe.empty()) return -1;
    // f_bfree counts blocks of f_frsize bytes: 1,000 free blocks of 4,096 bytes give 4,000 KiB.
    return static_cast<float>(static_cast<double>(st.f_bfree) * static_cast<double>(st.f_frsize) / 1024.0);
}

SaveOutcome SaveModelAs(kvSliceManager& slicer, const SceneState& scene, UserPrompt& prompt, JobFeedback& feedback) {
    if (uiFlags.saveInProgress) return SaveOutcome::Busy;
    uiFlags.saveInProgress = 1;
    slicer.lastFailure.clear();
    SaveOutcome outcome = SaveOutcome::Cancelled;
    // outcome is captured by reference, so each return of finish() hands back whatever was
    // assigned last. Before closing the loading dialog, finish also moves it to its end.
    auto finish = [&] {
        feedback.setPosition(100);
        uiFlags.saveInProgress = 0;
        feedback.closeLoading();
        return outcome;
    };

    FileDialogRequest request;
    request.title = uiText(PEXA_TEXT("Save As"));
    request.filter = dialogFilter();
    request.initialPath = proposedSaveName(scene);
    int filterIndex = 0;
    std::string chosen = prompt.chooseSaveFile(request, &filterIndex);
    // An empty answer means the dialog was dismissed; the result is then Cancelled.
    if (chosen.empty()) return finish();
    uiFlags.saveInProgress = 0;
    // A name typed without an extension takes the chosen filter's.
    if (fs::path(chosen).extension().empty()) chosen += filterIndex == 1 ? ".stl" : ".pexa";

    feedback.setRange(0, 100);
    feedback.showLoading(uiText(PEXA_TEXT("Creating the data to be stored...")));
    feedback.setPosition(40);
    ShowStatusText(uiText(PEXA_TEXT("Saving...")));
    feedback.pause(std::chrono::seconds(1));

    WorkFiles files = workFiles();
    // Why the save failed where it is known: shown under the fixed text.
    std::string reason = files.error;
    // reason starts as the work-folder error; when the folder exists, the mesh export's error
    // replaces it, empty on success.
    bool meshesExported = false;
    if (files.ok()) {
        const SlicerMeshResult exported = writeSlicerMesh(scene, files.meshBin);
        meshesExported = exported.ok;
        reason = exported.error;
    }
    feedback.setPosition(50);

    const std::wstring modelName = scene.models.empty() ? std::wstring() : fileNameOf(scene.models.front().sourcePath);
    // The length limit is applied to the first model's file name.
    if (!CheckSaveFileName(modelName, prompt)) {
        outcome = SaveOutcome::Failed;
        return finish();
    }

    // Names compare without regard to case; only the file name is lowered,
    // since the folders on this system are case-sensitive.
    const fs::path chosenPath(chosen);
    // For example, "/home/u/Models/Part.PEXA" becomes "/home/u/Models/part.pexa", so the ".pexa"
    // test below matches whatever case was typed.
    const std::string lowerName = lowerAscii(chosenPath.filename().string());
    const fs::path folder = chosenPath.parent_path();
    const fs::path lowerPath = folder / lowerName;

    double requiredBytes = 0;
    for (const auto& m : scene.models) requiredBytes += m.fileSize;
    // The space needed is the sum of the models' source file sizes in KiB: two files of 1,024,000
    // bytes need 2,000 KiB.
    const float required = static_cast<float>(requiredBytes * (1.0f / 1024.0f));
    const float available = GetDriveFreeKiB(chosenPath);
    // When the free space cannot be asked, the write itself will tell.
    if (available >= 0 && available < required) {
        feedback.closeLoading();
        prompt.ask(uiText(kNotEnoughSpace), PromptButtons::Ok, PromptIcon::Warning, uiText(PEXA_TEXT("Notice")));
        outcome = SaveOutcome::Failed;
        return finish();
    }

    bool saved = false;
    // Any name not ending in ".pexa" is written as ASCII STL to the lowered path.
    if (!endsWith(lowerName, ".pexa")) {
        feedback.setLoadingText(uiText(PEXA_TEXT("Saving the file in STL format.")));
        StlFile status;
        saved = writeAsciiStl(scene, status, stlPathFromFs(lowerPath), false);
        reason = saved ? std::string() : status.reason;
    } else {
        // A materials_select of "0" gives the "[P]" prefix and anything else "[W]": "part.pexa" is
        // saved as "[P]part.pexa".
        const bool pla = ReadProfileSetting("Profile", "materials_select") == "0";
        const fs::path target = folder / ((pla ? "[P]" : "[W]") + lowerName);
        std::error_code ec;
        // Declining the overwrite returns Cancelled and writes nothing; when the existence check
        // itself fails, the file counts as absent.
        if (fs::exists(target, ec) &&
            prompt.ask(uiText(kDuplicateQuestion), PromptButtons::YesNo, PromptIcon::Question,
                       uiText(kDuplicateCaption)) != PromptAnswer::Yes)
            return finish();
        feedback.setPosition(70);
        feedback.setLoadingText(uiText(PEXA_TEXT("Saving the file in PEXA format.")));
        feedback.pause(std::chrono::seconds(1));
        slicer.jobFilePath = target;
        // Without exported meshes the slicer is not run, and the save fails with the export or
        // work-folder reason.
        if (meshesExported) {
            // Cancel is offered only while the slicer runs and is withdrawn right after, so a
            // later press cannot reach the slicer.
            feedback.offerCancel([&slicer] { slicer.cancel(); });
            saved = slicer.RunSlicer(slicer.JobStatus, target);
            feedback.offerCancel({});
            reason = slicer.lastFailure;
        } else {
            slicer.JobStatus = JOB_STATUS_OPEN_FAILED;
        }
    }

    if (saved) {
        feedback.setPosition(99);
        feedback.pause(std::chrono::seconds(1));
        ShowStatusText(uiText(kFileSaved));
        prompt.ask(uiText(kFileSaved), PromptButtons::Ok, PromptIcon::Information, uiText(PEXA_TEXT("Notice")));
        outcome = SaveOutcome::Saved;
    } else {
        ShowStatusText(uiText(kCannotSave));
        std::string text = uiText(kCannotSave);
        // The fixed text comes first, then any known reason after a blank line.
        if (!reason.empty()) text += "\n\n" + reason;
        prompt.ask(text, PromptButtons::Ok, PromptIcon::Warning, uiText(PEXA_TEXT("Notice")));
        outcome = SaveOutcome::Failed;
    }
    return finish();
}
