/*
 * Opens STL files into the scene one at a time. openFiles blocks re-entry with
 * uiFlags.openInProgress, takes paths from the caller or a file dialog and runs openOne on each.
 * It stops at the first StopLoop or EndFlow. openOne checks the model limit, the file's existence
 * and, for the Open command, memory, then loads, recolours and places the model. refreshAndRecord
 * then checks the printable area, updates the estimate, closes the loading dialog and pushes one
 * undo snapshot for the batch.
 */
#include "app/prepare/OpenModelFlow.h"

#include "app/geometry/SceneOperations.h"
#include "app/prepare/WorkFolder.h"
#include "app/ui/UiText.h"
#include "app/ui/UserPrompt.h"
#include "app/ui/WindowMessages.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>

namespace fs = std::filesystem;

// Lines look like "MemAvailable:  2048000 kB"; the 13 skips that label, and the kB figure times
// 1024 gives 2097152000 bytes.
std::optional<std::uint64_t> availablePhysicalMemory() {
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MemAvailable:", 0) != 0) continue;
        std::istringstream fields(line.substr(13));
        std::uint64_t kib = 0;
        if (fields >> kib) return kib * 1024;
        // A malformed MemAvailable line ends the search; an absent file or line also gives
        // nothing.
        return std::nullopt;
    }
    return std::nullopt;
}

namespace {

// An empty caption is passed on as is instead of being translated.
void notice(UserPrompt& prompt, const std::string& text, const std::string& caption = "Notice") {
    prompt.ask(text, PromptButtons::Ok, PromptIcon::Information,
               caption.empty() ? caption : uiText(caption.c_str()));
}

// Models on the stage that are painted red get their own colour back
// before the new arrangement is tested again.
void restoreOwnColours(SceneState& scene) {
    const auto& red = scene.outOfAreaColour;
    // The out-of-area colour is scaled by 255 for exact comparison with mesh colours, so (1, 0, 0)
    // matches a mesh colour of (255, 0, 0).
    const float r = red[0] * 255.0f, g = red[1] * 255.0f, b = red[2] * 255.0f;
    auto isRed = [&](const Mesh& m) {
        return m.colour[0] == r && m.colour[1] == g && m.colour[2] == b;
    };
    for (ModelEntry& m : scene.models) {
        // Selected models and models not painted red keep their colour.
        if (m.selected || !isRed(m.placedMesh)) continue;
        // When the work mesh is red as well, the source mesh's colour is used instead.
        const Mesh& own = isRed(m.workMesh) ? m.sourceMesh : m.workMesh;
        m.placedMesh.colour = own.colour;
    }
}

// Sum of the file sizes of the models on the stage, one term of the memory estimate.
std::uint64_t stageBytes(const SceneState& scene) {
    std::uint64_t sum = 0;
    for (const ModelEntry& m : scene.models) sum += m.fileSize;
    return sum;
}

}  // namespace

OpenModelFlow::OpenModelFlow(SceneState& scene, UndoHistory& history, StlFile& stlFile,
                             UserPrompt& prompt, OpenFlowHost& host)
    : scene_(scene), history_(history), stlFile_(stlFile), prompt_(prompt), host_(host) {}

void OpenModelFlow::OpenModelFiles() { openFiles(nullptr); }

bool OpenModelFlow::OpenHandedFiles(const std::vector<std::string>& files) { return openFiles(&files); }

bool OpenModelFlow::openFiles(const std::vector<std::string>* chosen) {
    // A second open while one runs returns false with nothing touched; otherwise the flag is
    // cleared at the end.
    if (uiFlags.openInProgress) return false;
    uiFlags.openInProgress = 1;

    std::vector<std::string> files;
    if (chosen) {
        files = *chosen;
    } else {
        FileDialogRequest request;
        request.title = uiText(PEXA_TEXT("Open"));
        request.filter = uiText(PEXA_TEXT("STL Files(*.stl)"));
        request.initialPath = "*.stl";
        request.multiple = true;
        // An empty result skips loading, but the view is still re-enabled and true is returned.
        files = prompt_.chooseOpenFiles(request);
    }

    if (!files.empty()) {
        host_.repaintView();
        host_.showLoading(uiText(PEXA_TEXT("Importing model...")));
        host_.setViewEnabled(false);
        workFolder();

        bool refresh = true;
        bool anyOpened = false;
        for (const std::string& path : files) {
            const FileResult result = openOne(path, true);
            if (result == FileResult::Opened) anyOpened = true;
            // StopLoop skips the remaining files, while Failed moves on to the next one.
            if (result == FileResult::StopLoop) break;
            if (result == FileResult::EndFlow) {
                // Models opened before the refusal still need their colours
                // and an undo step; with none, the scene is unchanged.
                refresh = anyOpened;
                break;
            }
        }
        // refresh stays true after StopLoop or failures even when nothing opened, so a snapshot is
        // pushed then too.
        if (refresh) refreshAndRecord();
    }

    uiFlags.openInProgress = 0;
    host_.setViewEnabled(true);
    host_.repaintView();
    return true;
}

// No re-entry guard and no memory check here; the refresh and undo step run whatever the result.
bool OpenModelFlow::OpenModelFromPath(const std::string& path) {
    host_.repaintView();
    host_.showLoading(uiText(PEXA_TEXT("Importing model...")));
    host_.setViewEnabled(false);
    workFolder();
    const FileResult result = openOne(path, false);
    refreshAndRecord();
    // The view was disabled for the load; it must take input again.
    host_.setViewEnabled(true);
    host_.repaintView();
    return result == FileResult::Opened;
}

OpenModelFlow::FileResult OpenModelFlow::openOne(const std::string& path, bool checkMemory) {
    // The limit is checked before the file is touched, and this branch leaves the loading dialog
    // as it is.
    if (scene_.models.size() >= static_cast<std::size_t>(kMaxModels)) {
        const std::string text = uiText(PEXA_TEXT("Cannot open more than 5 files."));
        ShowStatusText(text);
        notice(prompt_, text);
        return FileResult::StopLoop;
    }

    std::error_code ec;
    const fs::path fsPath(path);
    if (!fs::exists(fsPath, ec)) {
        host_.hideLoading();
        ShowStatusText(uiText(PEXA_TEXT("File not found")));
        notice(prompt_, uiText(PEXA_TEXT("File not found.\nCheck the file name and try again.")));
        return FileResult::StopLoop;
    }

    if (checkMemory) {
        // A size that cannot be read counts as 0, so the check then covers only the stage and
        // history.
        const std::uintmax_t size = fs::file_size(fsPath, ec);
        const std::uint64_t fileBytes = ec ? 0 : static_cast<std::uint64_t>(size);
        // Example: 40 MB on the stage, 60 MB in history and a 100 MB file need 40 + 60 + 300 = 400
        // MB.
        const std::uint64_t required =
            stageBytes(scene_) + history_.totalLoadedBytes() + 3 * fileBytes;
        // With no query or no answer, the file opens unchecked.
        const auto available = memoryQuery ? memoryQuery() : std::nullopt;
        if (available && *available < required) {
            notice(prompt_, uiText(PEXA_TEXT("Cannot open the file. Not enough memory.")), "");
            host_.finishLoading();
            return FileResult::EndFlow;
        }
    }

    // Shown again, since an earlier file's failure may have hidden it.
    host_.showLoading(uiText(PEXA_TEXT("Importing model...")));
    bool loaded = false;
    try {
        // Reader exceptions are caught, so one bad file gives Failed and the batch goes on.
        loaded = loadModelFromStl(scene_, stlFile_, stlPathFromFs(fsPath));
    } catch (const std::bad_alloc&) {
        // The reader ran out of memory: the model is not added.
        host_.hideLoading();
        host_.repaintView();
        notice(prompt_, uiText(PEXA_TEXT("Cannot open the file. Not enough memory.")));
        return FileResult::Failed;
    } catch (const std::exception&) {
        host_.hideLoading();
        host_.repaintView();
        notice(prompt_, uiText(PEXA_TEXT("Cannot open the file.")));
        return FileResult::Failed;
    }
    if (!loaded) {
        host_.hideLoading();
        host_.repaintView();
        reportLoadFailure(path);
        return FileResult::Failed;
    }
    restoreOwnColours(scene_);
    placeNewModels(scene_, prompt_);
    host_.repaintView();
    ShowStatusText(uiText(PEXA_TEXT("The model has been opened.")));
    return FileResult::Opened;
}

// stlFile_.error tells why the load failed; any unlisted code shows no message at all.
void OpenModelFlow::reportLoadFailure(const std::string& path) {
    std::string text;
    switch (stlFile_.error) {
    case STL_ERR_EXTENSION: text = uiText(PEXA_TEXT("Cannot open this file.")); break;
    case STL_ERR_OPEN: text = uiText(PEXA_TEXT("Unable to open the file.")); break;
    case STL_ERR_CORRUPT: {
        std::error_code ec;
        // The absolute path is shown, or the path as given when it cannot be made absolute.
        const fs::path full = fs::absolute(fs::path(path), ec);
        text = (ec ? path : full.string()) + uiText(PEXA_TEXT(" file is corrupted."));
        break;
    }
    case STL_ERR_READ: text = uiText(PEXA_TEXT("Cannot open the file.")); break;
    case STL_ERR_NO_FACETS:
        text = uiText(PEXA_TEXT("The file contains no facets, so there is no model to open."));
        break;
    case STL_ERR_NOT_FINITE:
        text = uiText(PEXA_TEXT("The model has coordinates that are not numbers or are infinite, so it cannot be opened."));
        break;
    default: return;
    }
    ShowStatusText(text);
    notice(prompt_, text);
}

// One snapshot after the whole batch, so one undo takes back every model from the same Open.
void OpenModelFlow::refreshAndRecord() {
    checkPrintableArea(scene_);
    host_.updatePrintEstimate();
    host_.finishLoading();
    history_.pushUndoSnapshot(scene_);
    host_.repaintView();
}
