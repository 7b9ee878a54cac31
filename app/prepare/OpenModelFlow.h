// Opening STL files onto the stage: the Open command (file dialog, several
// files) and the file named on the command line. Checks each file against
// the five-model limit, its existence and the free memory, hands it to the
// STL reader and the scene, reports every failure to the user, and leaves
// the models placed, coloured and recorded as one undo step.
#pragma once

#include "app/geometry/SceneState.h"
#include "app/geometry/StlFile.h"
#include "app/geometry/UndoHistory.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class UserPrompt;

// What the flow needs from the window around it.
class OpenFlowHost {
public:
    virtual ~OpenFlowHost() = default;
    virtual void repaintView() = 0;
    // The view takes no input while files load.
    virtual void setViewEnabled(bool enabled) = 0;
    // The loading dialog: shown with its bar at 0, hidden, or run to 100
    // and closed once everything is loaded.
    virtual void showLoading(const std::string& text) = 0;
    virtual void hideLoading() = 0;
    virtual void finishLoading() = 0;
    // Recomputes the print estimate for the models now on the stage.
    virtual void updatePrintEstimate() = 0;
};

// Bytes of memory the system can still hand out (MemAvailable), or nothing
// when it cannot be told.
std::optional<std::uint64_t> availablePhysicalMemory();

class OpenModelFlow {
public:
    OpenModelFlow(SceneState& scene, UndoHistory& history, StlFile& stlFile, UserPrompt& prompt,
                  OpenFlowHost& host);

    // The Open command: asks for one or more files and opens them in order.
    void OpenModelFiles();
    // Opens files chosen elsewhere (handed over by a second start) exactly as
    // if they had been chosen in the Open command's dialog. False, with
    // nothing done, while another open is in progress.
    bool OpenHandedFiles(const std::vector<std::string>& files);
    // Opens one given file (the start-up file). True when a model was added.
    bool OpenModelFromPath(const std::string& path);

    // Replaces the memory query (tests).
    std::function<std::optional<std::uint64_t>()> memoryQuery = availablePhysicalMemory;

private:
    enum class FileResult { Opened, Failed, StopLoop, EndFlow };
    // The Open command's flow; asks for the files when chosen is null.
    bool openFiles(const std::vector<std::string>* chosen);
    FileResult openOne(const std::string& path, bool checkMemory);
    void reportLoadFailure(const std::string& path);
    void refreshAndRecord();

    SceneState& scene_;
    UndoHistory& history_;
    StlFile& stlFile_;
    UserPrompt& prompt_;
    OpenFlowHost& host_;
};
