/*
 * The main view: a top bar of command buttons, a scene area holding the 3D stage with edit, pause
 * and preset buttons over it, and a status panel below. Clicks, shortcuts, arrow keys and messages
 * all go to the ViewController. After each one, syncPanel copies the controller's button states,
 * pause look, preset look, progress and mode labels back into the widgets. As the controller's
 * ViewHost, the view creates and closes the tool dialogs, runs the open flows, drives the timers
 * and shows the preheat and pause boxes.
 */
#include "app/ui/CtolkaView.h"

#include "app/controls/ImageButton.h"
#include "app/controls/LoadingDialog.h"
#include "app/geometry/EditDialog.h"
#include "app/geometry/StageWidget.h"
#include "app/prepare/LoadingFeedback.h"
#include "app/prepare/OpenModelFlow.h"
#include "app/prepare/PrintConfirmDialog.h"
#include "app/prepare/PrintDialog.h"
#include "app/prepare/QtOpenFlowHost.h"
#include "app/printer/CtolkaApp.h"
#include "app/ui/AutoCalibrationDialog.h"
#include "app/ui/CalibrationDialog.h"
#include "app/ui/InfoDialog.h"
#include "app/ui/QtUserPrompt.h"
#include "app/ui/QtText.h"
#include "app/ui/StatusPanel.h"
#include "app/ui/UiText.h"
#include "app/ui/UserPrompt.h"
#include "vendel/PrinterCommands.h"

#include "app/controls/HelpGuide.h"

#include <QApplication>
#include <QCoreApplication>
#include <algorithm>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// res/<name> beside the current folder first (as the program is started
// from its install folder), then beside the program.
QString resourceFile(const QString& name) {
    // Checks the current folder, then the program's folder, then its parent; the first existing
    // file wins, and an empty string means none was found.
    for (const QString& dir : {QDir::currentPath(), QCoreApplication::applicationDirPath(),
                               QCoreApplication::applicationDirPath() + "/.."}) {
        const QString path = QDir(dir).filePath("res/" + name);
        if (QFileInfo::exists(path)) return QFileInfo(path).absoluteFilePath();
    }
    return {};
}

// In view coordinates; the edit buttons are children of sceneArea_, so layoutControls subtracts
// kTopBarHeight.
constexpr int kEditBandTop = 109;   // the edit group and Pause, in view pixels
constexpr int kEditBandHeight = 25;
const QColor kButtonFace(236, 240, 239);

}  // namespace

CtolkaView::CtolkaView(CtolkaApp& app, UserPrompt& prompt, QWidget* parent)
    : QWidget(parent), app_(app), prompt_(prompt) {
    setObjectName("CtolkaView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    topBar_ = new QWidget(this);
    topBar_->setObjectName("topBar");
    topBar_->setFixedHeight(kTopBarHeight);
    topBar_->setAutoFillBackground(true);
    QPalette barPalette = topBar_->palette();
    barPalette.setColor(QPalette::Window, QColor(248, 250, 250));
    topBar_->setPalette(barPalette);
    QFont barFont = topBar_->font();
    barFont.setPixelSize(11);
    topBar_->setFont(barFont);
    layout->addWidget(topBar_);

    sceneArea_ = new QWidget(this);
    sceneArea_->setObjectName("sceneArea");
    sceneArea_->setMinimumSize(200, 200);
    sceneArea_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    sceneLayout_ = new QVBoxLayout(sceneArea_);
    sceneLayout_->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sceneArea_, 1);

    panel_ = new StatusPanel(app_.uiLanguage, this);
    layout->addWidget(panel_);

    // The stage fills the scene area, and the floating buttons are raised above it in
    // layoutControls.
    stage_ = new StageWidget(scene_, history_, prompt_, sceneArea_);
    stage_->setAccessibleName(trText(PEXA_TEXT("3D view")));
    stage_->setFocusPolicy(Qt::StrongFocus);
    sceneLayout_->addWidget(stage_);
    // A mouse press on the stage while the printer sleeps sends the wake command.
    stage_->onButtonPress = [this] {
        if (static_cast<std::uint8_t>(app_.lastStatus) == STATUS_SLEEP)
            app_.driver.injectHostCmd(vendel::CMD_WAKE);
    };
    stage_->onButtonsChanged = [this] { panelChanged(); };
    stage_->onContextMenu = [this](const QPoint& globalPos) { showModelMenu(globalPos); };
    // The filter routes the stage's arrow keys to eventFilter below.
    stage_->installEventFilter(this);

    loading_ = new pexaLoadingDialog(this);
    scene_.progressDialog = loading_;
    feedback_ = std::make_unique<LoadingFeedback>(*loading_);
    slicer_.prompt = &prompt_;
    slicer_.pumpEvents = &LoadingFeedback::pumpEvents;
    // Built after the stage, panel, loading dialog and feedback it receives; the cast passes the
    // view as the ViewHost the controller calls back.
    controller_ = std::make_unique<ViewController>(app_, scene_, history_, prompt_, slicer_, *feedback_,
                                                   static_cast<ViewHost&>(*this));
    controller_->setEstimateDisplay(panel_);
    controller_->setInchUnit(controller_->modeLabelState().inchUnit);
    controller_->setTestModelSource(resourceFile("test.stl").toStdString());
    openHost_ = std::make_unique<QtOpenFlowHost>(*this, *stage_, *loading_);
    openFlow_ = std::make_unique<OpenModelFlow>(scene_, history_, stlFile_, prompt_, *openHost_);
    // Every model opened through the flow recomputes the print estimate.
    openHost_->onEstimate = [this] { controller_->refreshEstimate(0); };

    // Must run before the first syncPanel or layout, which index buttons_ by command id.
    buildControls();
    connect(panel_->infoButton(), &QAbstractButton::clicked, this, [this] { sendMessage(UM_OPEN_INFO, 1); });
    panel_->showModeLabels(controller_->modeLabelState());

    const auto addShortcut = [this](const QKeySequence& keys, int id) {
        auto* shortcut = new QShortcut(keys, this);
        // WindowShortcut keeps these keys to the main window; the tool dialogs are separate
        // windows and do not trigger them.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, id] { command(id); });
    };
    addShortcut(QKeySequence::Open, cmd::Open);
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), cmd::Undo);
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), cmd::Redo);
    addShortcut(QKeySequence(Qt::Key_Delete), cmd::Delete);

    // A single 250 ms shot, restarted while handed files wait.
    handoverRetry_.setSingleShot(true);
    handoverRetry_.setInterval(250);
    connect(&handoverRetry_, &QTimer::timeout, this, &CtolkaView::openHandedFilesWhenFree);

    // The version and pause timers are started and stopped by the controller through
    // setVersionTimer and setPauseTimer; only the panel timer runs from the start.
    versionTimer_.setInterval(5000);
    connect(&versionTimer_, &QTimer::timeout, this, [this] { controller_->onVersionTimer(); });
    pauseTimer_.setInterval(1000);
    connect(&pauseTimer_, &QTimer::timeout, this, [this] { controller_->onPauseTimer(); });
    // The progress bar and the pause button follow the printer every second.
    panelTimer_.setInterval(1000);
    connect(&panelTimer_, &QTimer::timeout, this, [this] { controller_->onPanelTimer(); });
    panelTimer_.start();
    // First sync, so buttons and labels match the controller before the window shows.
    syncPanel();
}

CtolkaView::~CtolkaView() {
    // The preheat dialog has no parent, so it is closed here explicitly rather than left to the
    // view's children.
    showPreheat(false);
    if (confirmDialog_) delete confirmDialog_.data();
    if (infoDialog_) delete infoDialog_.data();
}

ImageButton* CtolkaView::addButton(int id, const QString& icon, const char* english, QWidget* parent,
                                   bool withText) {
    auto* b = new ImageButton(icon, trText(english), parent, withText);
    // Named button<id>, for example button3, so it can be found by object name.
    b->setObjectName(QStringLiteral("button%1").arg(id));
    // Icon-only buttons over the scene get an opaque button-face background; top-bar buttons keep
    // the bar's colour.
    if (!withText) {
        b->setAutoFillBackground(true);
        QPalette p = b->palette();
        p.setColor(QPalette::Button, kButtonFace);
        b->setPalette(p);
    }
    connect(b, &QToolButton::clicked, this, [this, id] { command(id); });
    buttons_[id] = b;
    return b;
}

void CtolkaView::buildControls() {
    addButton(cmd::Open, "open", PEXA_TEXT("Open"), topBar_, true);
    addButton(cmd::Save, "save", PEXA_TEXT("Save"), topBar_, true);
    addButton(cmd::Edit, "edit", PEXA_TEXT("Edit"), topBar_, true);
    addButton(cmd::Smart, "smart", PEXA_TEXT("Smart mode"), topBar_, true);
    addButton(cmd::Print, "print", PEXA_TEXT("Print"), topBar_, true);
    addButton(cmd::Help, "help", PEXA_TEXT("Help"), topBar_, true);
    addButton(cmd::Settings, "settings", PEXA_TEXT("Settings"), topBar_, true);
    addButton(cmd::LoadFilament, "load-filament", PEXA_TEXT("Load filament"), topBar_, true);
    addButton(cmd::UnloadFilament, "unload-filament", PEXA_TEXT("Unload filament"), topBar_, true);
    addButton(cmd::TestPrint, "test-print", PEXA_TEXT("Test print"), topBar_, true);
    addButton(cmd::Undo, "undo", PEXA_TEXT("Undo"), sceneArea_, false);
    addButton(cmd::Redo, "redo", PEXA_TEXT("Redo"), sceneArea_, false);
    addButton(cmd::Delete, "delete", PEXA_TEXT("Delete"), sceneArea_, false);
    addButton(cmd::Pause, "pause", PEXA_TEXT("Pause"), sceneArea_, false);
    addButton(cmd::ViewPresets, "view-presets", PEXA_TEXT("View presets"), sceneArea_, false);
    // One English name for each preset, indexed from ViewPreset0.
    static const char* const kPresetNames[cmd::kViewPresetCount] = {
        PEXA_TEXT("View preset 0"), PEXA_TEXT("View preset 1"), PEXA_TEXT("View preset 2"),
        PEXA_TEXT("View preset 3"), PEXA_TEXT("View preset 4"), PEXA_TEXT("View preset 5"),
        PEXA_TEXT("View preset 6")};
    for (int i = 0; i < cmd::kViewPresetCount; ++i) {
        ImageButton* b = addButton(cmd::ViewPreset0 + i, QStringLiteral("view-%1").arg(i), kPresetNames[i],
                                   sceneArea_, false);
        // Presets stay hidden until showViewPresets shows them.
        b->hide();
    }
    layoutControls();
}

ImageButton* CtolkaView::button(int id) const {
    auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

// Main buttons from the left of the top bar, tools from its right; the
// edit group and Pause share the band under it; the presets pop out above
// the status panel. Everything follows the window's size.
void CtolkaView::layoutControls() {
    // Each group as wide as its widest button needs (names differ by
    // language); when both do not fit, both give up the same share.
    const auto widest = [&](int first, int count) {
        int w = 0;
        for (int id = first; id < first + count; ++id) w = std::max(w, buttons_[id]->sizeHint().width());
        return w;
    };
    // Main buttons occupy the ids from Open onward and tools the ids from Help onward, each group
    // in contiguous ids.
    int mainW = widest(cmd::Open, cmd::kMainCount);
    int toolW = widest(cmd::Help, cmd::kToolCount);
    // The room is the width less the left and right margins and a 4-pixel gap per button. When the
    // need exceeds it, both widths are scaled by room/need; for example, room 600 and need 800
    // shrink a 100-pixel width to 75.
    const int room = width() - 16 - 8 - (cmd::kMainCount + cmd::kToolCount) * 4;
    const int need = cmd::kMainCount * mainW + cmd::kToolCount * toolW;
    if (need > room) {
        mainW = mainW * room / need;
        toolW = toolW * room / need;
    }
    const int barH = kTopBarHeight - 4;
    int x = 8;
    for (int id = cmd::Open; id < cmd::Open + cmd::kMainCount; ++id, x += mainW + 4)
        buttons_[id]->setGeometry(x, 2, mainW, barH);
    // The tools are right-aligned 4 pixels from the edge, but never start less than 8 pixels after
    // the last main button.
    x = std::max(x + 8, width() - cmd::kToolCount * (toolW + 4) - 4);
    for (int id = cmd::Help; id < cmd::Help + cmd::kToolCount; ++id, x += toolW + 4)
        buttons_[id]->setGeometry(x, 2, toolW, barH);

    // Converts the band's view y into scene-area coordinates.
    const int bandY = kEditBandTop - kTopBarHeight;
    x = 10;
    for (int id : {cmd::Undo, cmd::Redo, cmd::Delete}) {
        ImageButton* b = buttons_[id];
        // A button without an icon shows its text and so gets 58 pixels instead of 34.
        const int w = b->icon().isNull() ? 58 : 34;
        b->setGeometry(x, bandY, w, kEditBandHeight);
        x += w + 4;
    }
    ImageButton* pause = buttons_[cmd::Pause];
    // Pause sits 16 pixels past the edit group; without an icon it is 64 wide.
    pause->setGeometry(x + 16, bandY, pause->icon().isNull() ? 64 : 34, kEditBandHeight);

    // Preset row: 168 to 118 pixels above the view's bottom edge.
    const int presetY = height() - 168 - kTopBarHeight;
    buttons_[cmd::ViewPresets]->setGeometry(50, presetY, 50, 50);
    for (int i = 0; i < cmd::kViewPresetCount; ++i)
        buttons_[cmd::ViewPreset0 + i]->setGeometry(110 + 60 * i, presetY, 50, 50);
    // Raised so the buttons stay above their sibling, the stage.
    for (auto& [id, b] : buttons_)
        if (b->parentWidget() == sceneArea_) b->raise();
}

void CtolkaView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutControls();
}

void CtolkaView::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(193, 193, 193));
    // One grey line marks the top bar's bottom edge.
    painter.drawLine(0, kTopBarHeight - 1, width(), kTopBarHeight - 1);
}

void CtolkaView::command(int id) {
    // A drag in progress ends before the scene changes under it.
    if (id == cmd::Undo || id == cmd::Redo || id == cmd::Delete) stage_->endDrag();
    // Each command is followed by a sync, so button states reflect its effect.
    controller_->onCommand(id);
    syncPanel();
}

std::intptr_t CtolkaView::sendMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    // A drag ends before the controller clears the models it may be moving.
    if (message == UM_CLEAR_MODELS) stage_->endDrag();
    const std::intptr_t result = controller_->sendMessage(message, wParam, lParam);
    syncPanel();
    return result;
}

void CtolkaView::syncPanel() {
    // A sync started while another runs, for example through the stage's onButtonsChanged
    // callback, returns at once.
    if (syncing_) return;
    syncing_ = true;
    controller_->panelUpdate();
    for (auto& [id, b] : buttons_) {
        const bool on = controller_->buttonEnabled(id);
        // Only buttons whose state changed are touched.
        if (b->isEnabled() != on) b->setEnabled(on);
    }
    ImageButton* pause = buttons_[cmd::Pause];
    const bool resume = controller_->pauseLook() == PauseLook::Resume;
    const QString look = resume ? QStringLiteral("resume") : QStringLiteral("pause");
    // Look, text, tooltip and accessible name switch together, and only when the pause state
    // flips.
    if (pause->look() != look) {
        pause->setLook(look);
        const QString name = resume ? trText(PEXA_TEXT("Resume")) : trText(PEXA_TEXT("Pause"));
        pause->setText(name);
        pause->setToolTip(name);
        pause->setAccessibleName(name);
    }
    const bool presetsOpen = controller_->viewPresetsShown();
    ImageButton* toggle = buttons_[cmd::ViewPresets];
    const QString toggleLook = presetsOpen ? QStringLiteral("view-presets-open") : QStringLiteral("view-presets");
    if (toggle->look() != toggleLook) toggle->setLook(toggleLook);
    if (panel_->progress() != controller_->progressBar()) panel_->setProgress(controller_->progressBar());
    panel_->showModeLabels(controller_->modeLabelState());
    syncing_ = false;
}

bool CtolkaView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        ViewController::Arrow arrow;
        switch (key->key()) {
        case Qt::Key_Left: arrow = ViewController::Arrow::Left; break;
        case Qt::Key_Right: arrow = ViewController::Arrow::Right; break;
        case Qt::Key_Up: arrow = ViewController::Arrow::Up; break;
        case Qt::Key_Down: arrow = ViewController::Arrow::Down; break;
        default: return QWidget::eventFilter(watched, event);
        }
        // Auto-repeated presses also arrive here and reach arrowKeyDown each time.
        if (event->type() == QEvent::KeyPress) {
            controller_->arrowKeyDown(arrow);
        } else if (!key->isAutoRepeat()) {
            // The window system repeats a held key as release and press
            // pairs: only the real release ends the move.
            controller_->arrowKeyUp(arrow);
        }
        syncPanel();
        // Arrow keys are consumed so the stage does not handle them as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Cut, Copy and Paste act on the selected models; changing the stage waits
// while a tool dialog holds the view.
void CtolkaView::showModelMenu(const QPoint& globalPos) {
    QMenu menu(this);
    menu.setAccessibleName(trText(PEXA_TEXT("Edit")));
    const bool selected = std::any_of(scene_.models.begin(), scene_.models.end(),
                                      [](const ModelEntry& m) { return m.selected != 0; });
    // Cut and Paste change the stage and wait while a tool dialog is open; Copy only reads it.
    const bool free = !toolDialogOpen(uiFlags);
    QAction* cut = menu.addAction(trText(PEXA_TEXT("Cut")));
    QAction* copy = menu.addAction(trText(PEXA_TEXT("Copy")));
    QAction* paste = menu.addAction(trText(PEXA_TEXT("Paste")));
    cut->setEnabled(selected && free);
    copy->setEnabled(selected);
    paste->setEnabled(!clipboard_.empty() && free);
    // exec blocks until a choice; it returns null when the menu is dismissed.
    QAction* chosen = menu.exec(globalPos);
    if (!chosen) return;
    if (chosen == copy) {
        clipboard_.copy(scene_);
        return;
    }
    const ModelClipboard::Result result =
        chosen == cut ? clipboard_.cut(scene_, history_) : clipboard_.paste(scene_, history_);
    // A TooManyModels result shows a notice.
    if (result == ModelClipboard::Result::TooManyModels)
        prompt_.ask(uiText(PEXA_TEXT("Cannot open more than 5 files.")), PromptButtons::Ok,
                    PromptIcon::Information, uiText(PEXA_TEXT("Notice")));
    // After a cut, the stage's selection is cleared.
    if (chosen == cut) stage_->setModelSelected(false);
    // Cut and paste both recompute the estimate and redraw.
    controller_->refreshEstimate(0);
    redraw();
}

// ------------------------------------------------------------ ViewHost

void CtolkaView::redraw() {
    syncPanel();
    update();
    stage_->update();
}

void CtolkaView::redrawScene() { stage_->update(); }

void CtolkaView::panelChanged() { syncPanel(); }

void CtolkaView::runOpenFlow() { openFlow_->OpenModelFiles(); }

void CtolkaView::runHandedOpenFlow(const std::string& path) { openFlow_->OpenHandedFiles({path}); }

void CtolkaView::openHandedFile(const std::string& path) {
    // Handed files queue in order of arrival; each pass opens at most one.
    handedFiles_.push_back(path);
    openHandedFilesWhenFree();
}

void CtolkaView::openHandedFilesWhenFree() {
    if (handedFiles_.empty()) return;
    // Opening inside another question or load would run two flows at once
    // on one scene; the file waits until the user is done there.
    if (QApplication::activeModalWidget() || uiFlags.openInProgress || loading_->isVisible()) {
        // Tries again in 250 ms; the queue is kept as it is.
        handoverRetry_.start();
        return;
    }
    const std::string path = handedFiles_.front();
    handedFiles_.pop_front();
    controller_->openHandedFile(path);
    // The next file waits for a later pass, so it goes through the busy check again after this
    // open.
    if (!handedFiles_.empty()) handoverRetry_.start();
}

void CtolkaView::runOpenFlow(const std::string& path) {
    // A missing file gets a warning naming its path, and no flow runs.
    if (!QFileInfo::exists(QString::fromStdString(path))) {
        prompt_.ask(uiText(PEXA_TEXT("The file could not be found:")) + "\n" + path, PromptButtons::Ok,
                    PromptIcon::Warning);
        return;
    }
    openFlow_->OpenModelFromPath(path);
}

QWidget* CtolkaView::dialogWidget(ViewDialog dialog) const {
    switch (dialog) {
    case ViewDialog::Confirm: return confirmDialog_.data();
    case ViewDialog::Info: return infoDialog_.data();
    case ViewDialog::Edit: return editDialog_.data();
    case ViewDialog::Settings: return settingsDialog_.data();
    case ViewDialog::Calibration: return calibrationDialog_.data();
    case ViewDialog::AutoCalibration: return autoCalibrationDialog_.data();
    }
    // Reached only for a value outside the listed dialogs.
    return nullptr;
}

bool CtolkaView::openDialog(ViewDialog dialog) {
    // Confirm and Info fall through to the shared placement below; the tool dialogs show
    // themselves and return.
    QWidget* created = nullptr;
    switch (dialog) {
    case ViewDialog::Confirm:
        confirmDialog_ = created = new tolkaConDialog(app_, *this, prompt_, app_.uiLanguage, this);
        created->resize(305, 495);
        break;
    case ViewDialog::Info:
        infoDialog_ = created = new pexaInfo(app_, *this, controller_->printClock().printTimeText(), this);
        break;
    case ViewDialog::Edit:
        // The tool dialogs place themselves (edit at 10, 10; calibration at 50, 50).
        editDialog_ = new tolkaEditDialog(this, *this, prompt_);
        editDialog_->show();
        return true;
    case ViewDialog::Settings:
        settingsDialog_ = new tolkaPrintDialog(this, *this, prompt_, app_);
        settingsDialog_->move(mapToGlobal(QPoint(10, 10)));
        settingsDialog_->show();
        return true;
    case ViewDialog::Calibration:
        calibrationDialog_ = new tolkaEditTab1(this, *this, app_);
        calibrationDialog_->show();
        return true;
    case ViewDialog::AutoCalibration:
        autoCalibrationDialog_ = new tolkaEditTab6(this, *this, app_, prompt_);
        autoCalibrationDialog_->show();
        return true;
    }
    // Turns the child into its own top-level window, placed at 10, 10 from the view's corner.
    created->setWindowFlag(Qt::Window);
    created->move(mapToGlobal(QPoint(10, 10)));
    created->show();
    return true;
}

void CtolkaView::raiseDialog(ViewDialog dialog) {
    if (QWidget* w = dialogWidget(dialog)) {
        w->show();
        w->raise();
        w->activateWindow();
    }
}

void CtolkaView::closeDialog(ViewDialog dialog) {
    if (QWidget* w = dialogWidget(dialog)) {
        w->hide();
        // deleteLater rather than delete, so a call made from inside one of the dialog's own
        // handlers does not destroy it mid-call.
        w->deleteLater();
    }
}

void CtolkaView::enableDialogControls(ViewDialog dialog, bool enabled) {
    // The calibration dialogs switch their step controls; the window stays usable.
    if (auto* manual = qobject_cast<tolkaEditTab1*>(dialogWidget(dialog)))
        manual->setStepEnabled(enabled);
    else if (auto* automatic = qobject_cast<tolkaEditTab6*>(dialogWidget(dialog)))
        automatic->setControlsEnabled(enabled);
    else if (QWidget* w = dialogWidget(dialog))
        w->setEnabled(enabled);
}

void CtolkaView::openHelp() {
    openHelpGuide(this);
}

void CtolkaView::openUrl(const std::string& url) { QDesktopServices::openUrl(QUrl(QString::fromStdString(url))); }

void CtolkaView::setPauseTimer(bool running) {
    if (running) pauseTimer_.start();
    else pauseTimer_.stop();
}

void CtolkaView::setVersionTimer(bool running) {
    if (running) versionTimer_.start();
    else versionTimer_.stop();
}

void CtolkaView::showPreheat(bool shown) {
    if (shown) {
        // Showing it again while it is shown changes nothing.
        if (preheat_) return;
        // Without a parent it is a top-level window of its own.
        preheat_ = new pexaLoadingDialog(nullptr);
        preheat_->setAttribute(Qt::WA_DeleteOnClose);
        preheat_->setModal(false);
        preheat_->start(QString::fromStdString(
            uiText(PEXA_TEXT("Preheating...\nPC Sleep mode is not active while printer is running."))));
        // An empty range makes the bar run as a marquee.
        preheat_->setRange(0, 0);
        return;
    }
    if (preheat_) {
        preheat_->close();
        delete preheat_.data();
    }
    // Clears the pointer whether or not a dialog existed.
    preheat_.clear();
}

PromptAnswer CtolkaView::askPauseBox(const std::string& text, PromptButtons buttons) {
    return pauseBox_.show(text, uiText(PEXA_TEXT("Notice")), buttons);
}

void CtolkaView::closePauseBox() { pauseBox_.close(); }

void CtolkaView::showViewPresets(bool shown) {
    // Shows or hides every preset button, then lays them out again.
    for (int i = 0; i < cmd::kViewPresetCount; ++i) buttons_[cmd::ViewPreset0 + i]->setVisible(shown);
    layoutControls();
}

void CtolkaView::applyViewPreset(int preset) { stage_->applyViewPreset(preset); }

bool CtolkaView::modelPicked() const { return stage_->modelSelected(); }

void CtolkaView::setModelPicked(bool picked) { stage_->setModelSelected(picked); }

void CtolkaView::focusPauseButton() { buttons_[cmd::Pause]->setFocus(); }

std::int64_t CtolkaView::nowSeconds() { return QDateTime::currentSecsSinceEpoch(); }

// A local loop runs for ms milliseconds, handling timers and other events but holding user input
// back until it returns.
void CtolkaView::waitMs(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
