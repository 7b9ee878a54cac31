// The main view: the window the poll, start-up and the tool dialogs send
// their private messages to. Its 3D area (sceneArea) takes the stage widget;
// the panels and buttons around it come with later work.
#pragma once

#include "app/geometry/SceneState.h"
#include "app/geometry/StlFile.h"
#include "app/geometry/UndoHistory.h"
#include "app/ui/PrintClock.h"
#include "app/ui/WindowMessages.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <memory>
#include <string>

class CtolkaApp;
class UserPrompt;
class QVBoxLayout;
class pexaLoadingDialog;
class StageWidget;
class OpenModelFlow;
class QtOpenFlowHost;

class CtolkaView : public QWidget, public MessageTarget {
    Q_OBJECT
public:
    CtolkaView(CtolkaApp& app, UserPrompt& prompt, QWidget* parent = nullptr);
    ~CtolkaView() override;

    // Handles one private message synchronously on the user-interface
    // thread; returns 0 as every private message does.
    std::intptr_t sendMessage(std::uint32_t message, std::uintptr_t wParam = 0,
                              std::intptr_t lParam = 0) override;

    // The area the 3D widget fills; add it with sceneLayout()->addWidget().
    QWidget* sceneArea() const { return sceneArea_; }
    QVBoxLayout* sceneLayout() const { return sceneLayout_; }

    SceneState& scene() { return scene_; }
    UndoHistory& history() { return history_; }
    StageWidget* stageWidget() const { return stage_; }

    // Model commands of the 3D view: Open (Ctrl+O), Undo (Ctrl+Z), Redo
    // (Ctrl+Y) and Delete.
    void openModels();
    // A file a second start handed over: opened as if chosen with Open,
    // once no question is open and no other load runs.
    void openHandedFile(const std::string& path);
    void undo();
    void redo();
    void deleteSelected();
    CtolkaApp& app() { return app_; }
    UserPrompt& prompt() { return prompt_; }
    const PrintClock& printClock() const { return printClock_; }
    bool preheatShown() const { return !preheat_.isNull(); }
    bool versionTimerActive() const { return versionTimer_.isActive(); }

private:
    void closeDown();
    void showPreheat();
    void closePreheat();
    void clearModels();
    void settingsClosed(std::uintptr_t how);
    void sendMaterial();
    void openStartupFile();
    void beginOpen();
    void openHandedFilesWhenFree();

    CtolkaApp& app_;
    UserPrompt& prompt_;
    SceneState scene_;
    UndoHistory history_;
    StlFile stlFile_;
    StageWidget* stage_ = nullptr;
    pexaLoadingDialog* loading_ = nullptr;
    std::unique_ptr<QtOpenFlowHost> openHost_;
    std::unique_ptr<OpenModelFlow> openFlow_;
    bool modelJustOpened_ = false;  // the estimate's notice is shown once per open
    std::deque<std::string> handedFiles_;
    QTimer handoverRetry_;
    QWidget* sceneArea_ = nullptr;
    QVBoxLayout* sceneLayout_ = nullptr;
    QPointer<pexaLoadingDialog> preheat_;
    QTimer versionTimer_;
    PrintClock printClock_;
};
