// The main view: the 3D stage with the control surface around it (the top
// bar with the main and tool buttons, the edit group and the pause button,
// the view-preset pop-out, and the status panel). It is the window the
// poll, start-up and the tool dialogs send their private messages to; the
// decisions are ViewController's, this class shows them.
#pragma once

#include "app/controls/CMsgBox.h"
#include "app/geometry/SceneState.h"
#include "app/geometry/UndoHistory.h"
#include "app/prepare/SliceJob.h"
#include "app/ui/ModelClipboard.h"
#include "app/ui/ViewController.h"
#include "app/ui/WindowMessages.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <map>
#include <memory>

class CtolkaApp;
class UserPrompt;
class QVBoxLayout;
class QMessageBox;
class pexaLoadingDialog;
class StageWidget;
class OpenModelFlow;
class QtOpenFlowHost;
class LoadingFeedback;
class ImageButton;
class StatusPanel;

class CtolkaView : public QWidget, public MessageTarget, private ViewHost {
    Q_OBJECT
public:
    static constexpr int kTopBarHeight = 85;

    CtolkaView(CtolkaApp& app, UserPrompt& prompt, QWidget* parent = nullptr);
    ~CtolkaView() override;

    // Handles one private message synchronously on the user-interface
    // thread; returns 0 as every private message does.
    std::intptr_t sendMessage(std::uint32_t message, std::uintptr_t wParam = 0,
                              std::intptr_t lParam = 0) override;
    // A button's command (WM_COMMAND), through the tool-dialog gate.
    void command(int id);

    QWidget* sceneArea() const { return sceneArea_; }
    QVBoxLayout* sceneLayout() const { return sceneLayout_; }

    SceneState& scene() { return scene_; }
    UndoHistory& history() { return history_; }
    StageWidget* stageWidget() const { return stage_; }
    ViewController& controller() { return *controller_; }
    ImageButton* button(int id) const;
    StatusPanel* statusPanel() const { return panel_; }

    void openModels() { command(cmd::Open); }
    void undo() { command(cmd::Undo); }
    void redo() { command(cmd::Redo); }
    void deleteSelected() { command(cmd::Delete); }
    // A file a second start handed over: opened as if chosen with Open,
    // once no question is open and no other load runs.
    void openHandedFile(const std::string& path);
    CtolkaApp& app() { return app_; }
    UserPrompt& prompt() { return prompt_; }
    const PrintClock& printClock() const { return controller_->printClock(); }
    bool preheatShown() const override { return !preheat_.isNull(); }
    bool versionTimerActive() const { return versionTimer_.isActive(); }

    // Brings the panel's widgets in step with the controller's state.
    void syncPanel();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ViewHost
    void redraw() override;
    void redrawScene() override;
    void panelChanged() override;
    void runOpenFlow() override;
    void runOpenFlow(const std::string& path) override;
    void runHandedOpenFlow(const std::string& path) override;
    bool openDialog(ViewDialog dialog) override;
    void raiseDialog(ViewDialog dialog) override;
    void closeDialog(ViewDialog dialog) override;
    void enableDialogControls(ViewDialog dialog, bool enabled) override;
    void openHelp() override;
    void openUrl(const std::string& url) override;
    void setPauseTimer(bool running) override;
    void setVersionTimer(bool running) override;
    void showPreheat(bool shown) override;
    PromptAnswer askPauseBox(const std::string& text, PromptButtons buttons) override;
    void closePauseBox() override;
    void showViewPresets(bool shown) override;
    void applyViewPreset(int preset) override;
    bool modelPicked() const override;
    void setModelPicked(bool picked) override;
    void focusPauseButton() override;
    std::int64_t nowSeconds() override;
    void waitMs(int ms) override;

    ImageButton* addButton(int id, const QString& icon, const char* english, QWidget* parent, bool withText);
    void buildControls();
    void layoutControls();
    void showModelMenu(const QPoint& globalPos);
    QWidget* dialogWidget(ViewDialog dialog) const;
    void openHandedFilesWhenFree();

    CtolkaApp& app_;
    UserPrompt& prompt_;
    SceneState scene_;
    UndoHistory history_;
    StlFile stlFile_;
    kvSliceManager slicer_;
    StageWidget* stage_ = nullptr;
    pexaLoadingDialog* loading_ = nullptr;
    std::unique_ptr<LoadingFeedback> feedback_;
    std::unique_ptr<QtOpenFlowHost> openHost_;
    std::unique_ptr<OpenModelFlow> openFlow_;
    std::unique_ptr<ViewController> controller_;
    QWidget* topBar_ = nullptr;
    QWidget* sceneArea_ = nullptr;
    QVBoxLayout* sceneLayout_ = nullptr;
    StatusPanel* panel_ = nullptr;
    std::map<int, ImageButton*> buttons_;
    ModelClipboard clipboard_;
    QPointer<pexaLoadingDialog> preheat_;
    QPointer<QWidget> confirmDialog_;
    QPointer<QWidget> infoDialog_;
    QPointer<QWidget> editDialog_;
    QPointer<QWidget> settingsDialog_;
    QPointer<QWidget> calibrationDialog_;
    QPointer<QWidget> autoCalibrationDialog_;
    CMsgBox pauseBox_{prompt_};  // the Pause question, closed by the poll
    QTimer versionTimer_;
    QTimer pauseTimer_;
    QTimer panelTimer_;
    std::deque<std::string> handedFiles_;
    QTimer handoverRetry_;
    bool syncing_ = false;
};
