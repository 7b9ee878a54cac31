#include "app/ui/CtolkaView.h"

#include "app/controls/LoadingDialog.h"
#include "app/geometry/SceneOperations.h"
#include "app/geometry/StageWidget.h"
#include "app/prepare/OpenModelFlow.h"
#include "app/prepare/PrintEstimate.h"
#include "app/prepare/QtOpenFlowHost.h"
#include "app/prepare/Profile.h"
#include "app/printer/CtolkaApp.h"
#include "app/ui/FirmwareVersionCheck.h"
#include "app/ui/UiText.h"
#include "app/ui/UserPrompt.h"
#include "vendel/PrinterCommands.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The maker's homepage, offered when the firmware is out of step.
constexpr char kHomepage[] = "https://www.pexa3d.com";

std::int64_t nowSeconds() { return QDateTime::currentSecsSinceEpoch(); }

}  // namespace

CtolkaView::CtolkaView(CtolkaApp& app, UserPrompt& prompt, QWidget* parent)
    : QWidget(parent), app_(app), prompt_(prompt) {
    setObjectName("CtolkaView");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    sceneArea_ = new QWidget(this);
    sceneArea_->setObjectName("sceneArea");
    sceneArea_->setMinimumSize(200, 200);
    sceneArea_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    sceneLayout_ = new QVBoxLayout(sceneArea_);
    sceneLayout_->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sceneArea_, 1);

    // The 3D stage fills the scene area; the loading dialog shows the
    // readers' progress while models open.
    stage_ = new StageWidget(scene_, history_, prompt_, sceneArea_);
    sceneLayout_->addWidget(stage_);
    stage_->onButtonPress = [this] {
        if (static_cast<std::uint8_t>(app_.lastStatus) == STATUS_SLEEP)
            app_.driver.injectHostCmd(vendel::CMD_WAKE);
    };
    loading_ = new pexaLoadingDialog(this);
    scene_.progressDialog = loading_;
    openHost_ = std::make_unique<QtOpenFlowHost>(*this, *stage_, *loading_);
    openFlow_ = std::make_unique<OpenModelFlow>(scene_, history_, stlFile_, prompt_, *openHost_);
    openHost_->onEstimate = [this] {
        EstimateContext context;
        context.prompt = &prompt_;
        context.modelJustOpened = &modelJustOpened_;
        context.inchUnit = stage_->inchGrid();
        UpdatePrintEstimate(0, scene_, context);
    };
    const auto addShortcut = [this](const QKeySequence& keys, void (CtolkaView::*command)()) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, command);
    };
    addShortcut(QKeySequence::Open, &CtolkaView::openModels);
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), &CtolkaView::undo);
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y), &CtolkaView::redo);
    addShortcut(QKeySequence(Qt::Key_Delete), &CtolkaView::deleteSelected);

    handoverRetry_.setSingleShot(true);
    handoverRetry_.setInterval(250);
    connect(&handoverRetry_, &QTimer::timeout, this, &CtolkaView::openHandedFilesWhenFree);

    // Version check every 5 s until the printer's version is known.
    versionTimer_.setInterval(5000);
    connect(&versionTimer_, &QTimer::timeout, this, [this] {
        const std::string fwv = ReadProfileSetting("Profile", "fwv");
        switch (checkFirmwareVersion(fwv, app_.firmwareVersionShown)) {
        case FirmwareCheck::Unknown:
            app_.versionDetailWanted = 0;
            break;
        case FirmwareCheck::Matches:
            app_.versionDetailWanted = 0;
            versionTimer_.stop();
            break;
        case FirmwareCheck::Differs: {
            app_.versionDetailWanted = 1;
            versionTimer_.stop();
            std::string text = uiText(PEXA_TEXT(
                "Update to the latest firmware.\nSome features may not work properly with older "
                "firmware versions.\n(Please use the Firmware version %s)\nDo you want to go to the "
                "homepage(%s)?"));
            for (const std::string& value : {fwv, std::string(kHomepage)}) {
                std::size_t at = text.find("%s");
                if (at != std::string::npos) text.replace(at, 2, value);
            }
            if (prompt_.ask(text, PromptButtons::YesNo, PromptIcon::Question) == PromptAnswer::Yes)
                QDesktopServices::openUrl(QUrl(QString::fromLatin1(kHomepage)));
            break;
        }
        }
    });
}

CtolkaView::~CtolkaView() { closePreheat(); }

std::intptr_t CtolkaView::sendMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t) {
    switch (message) {
    case WM_CLOSE:
        closeDown();
        break;
    case UM_OPEN_STARTUP_FILE:
        openStartupFile();
        break;
    case UM_SHOW_PREHEAT:
        showPreheat();
        break;
    case UM_CLOSE_PREHEAT:
        closePreheat();
        break;
    case UM_CLEAR_MODELS:
        clearModels();
        break;
    case UM_RESTORE_CONTROLS:
        update();
        break;
    case UM_START_VERSION_TIMER:
        versionTimer_.start();
        break;
    case UM_RESET_PAUSE:
        uiFlags.printPaused = 0;
        app_.driver.setRmin();
        app_.driver.setPermitOK();
        break;
    case UM_PRINT_CLOCK_START:
        printClock_.start(nowSeconds());
        uiFlags.printClockRunning = 1;
        break;
    case UM_PRINT_CLOCK_STOP:
        printClock_.stop(nowSeconds());
        uiFlags.printClockRunning = 0;
        break;
    case UM_SEND_MATERIAL:
        sendMaterial();
        break;
    case UM_PRINTER_BUSY:
        app_.printerIdle = 0;
        break;
    case UM_PRINTER_READY:
        app_.printerIdle = 1;
        ShowStatusText(uiText(PEXA_TEXT("Ready to print.")));
        app_.driver.injectHostCmd(vendel::CMD_WAKE);
        break;
    case UM_SETTINGS_CLOSED:
        settingsClosed(wParam);
        break;
    case UM_INFO_CLOSED:
        uiFlags.infoDialogOpen = 0;
        break;
    default:
        break;
    }
    return 0;
}

// The view's close entry only settles the busy flags; the view itself stays.
void CtolkaView::closeDown() {
    uiFlags.openInProgress = 0;
    uiFlags.saveInProgress = 0;
    uiFlags.loadFilamentBusy = 0;
    uiFlags.unloadFilamentBusy = 0;
    uiFlags.confirmDialogOpen = 0;
    app_.zCalibStarted = 0;
}

void CtolkaView::showPreheat() {
    if (preheat_) return;
    preheat_ = new pexaLoadingDialog(nullptr);
    preheat_->setAttribute(Qt::WA_DeleteOnClose);
    preheat_->setModal(false);
    preheat_->start(QString::fromStdString(uiText(
        PEXA_TEXT("Preheating...\nPC Sleep mode is not active while printer is running."))));
    // An empty range makes the bar run as a marquee.
    preheat_->setRange(0, 0);
}

void CtolkaView::closePreheat() {
    if (preheat_) {
        preheat_->close();
        delete preheat_.data();
    }
    preheat_.clear();
}

void CtolkaView::clearModels() {
    if (stage_) stage_->endDrag();
    scene_.models.clear();
    if (stage_) stage_->update();
    update();
}

void CtolkaView::beginOpen() {
    if (!scene_.models.empty())
        prompt_.ask(uiText(PEXA_TEXT("If you open multiple models, default value is the status of the "
                                     "last model which has been opend.")),
                    PromptButtons::Ok);
    modelJustOpened_ = true;
}

void CtolkaView::openModels() {
    beginOpen();
    openFlow_->OpenModelFiles();
}

void CtolkaView::openHandedFile(const std::string& path) {
    handedFiles_.push_back(path);
    openHandedFilesWhenFree();
}

void CtolkaView::openHandedFilesWhenFree() {
    if (handedFiles_.empty()) return;
    // Opening inside another question or load would run two flows at once
    // on one scene; the file waits until the user is done there.
    if (QApplication::activeModalWidget() || uiFlags.openInProgress || loading_->isVisible()) {
        handoverRetry_.start();
        return;
    }
    const std::string path = handedFiles_.front();
    handedFiles_.pop_front();
    beginOpen();
    openFlow_->OpenHandedFiles({path});
    if (!handedFiles_.empty()) handoverRetry_.start();
}

// A drag in progress ends before the scene changes under it.
void CtolkaView::undo() {
    if (!uiFlags.editDialogOpen && history_.canUndo()) stage_->endDrag();
    if (history_.undo(scene_, uiFlags.editDialogOpen) == HistoryStep::Moved)
        stage_->setModelSelected(false);
    stage_->update();
}

void CtolkaView::redo() {
    if (!uiFlags.editDialogOpen && history_.canRedo()) stage_->endDrag();
    if (history_.redo(scene_, uiFlags.editDialogOpen) == HistoryStep::Moved)
        stage_->setModelSelected(false);
    stage_->update();
}

void CtolkaView::deleteSelected() {
    if (!uiFlags.editDialogOpen && anyModelSelected(scene_)) stage_->endDrag();
    if (!deleteSelectedModels(scene_, history_, uiFlags.editDialogOpen)) return;
    stage_->setModelSelected(false);
    stage_->update();
    ShowStatusText(uiText(PEXA_TEXT("Deleted.")));
}

void CtolkaView::settingsClosed(std::uintptr_t how) {
    if (uiFlags.settingsDialogOpen &&
        !(uiFlags.infoDialogOpen && uiFlags.calibrationDialogOpen && uiFlags.autoCalibrationDialogOpen))
        uiFlags.settingsDialogOpen = 0;
    if (uiFlags.confirmDialogOpen) {
        uiFlags.confirmDialogOpen = 0;
        if (app_.printRequested) {
            app_.printRequested = 0;
            app_.pcPrintActive = 0;
            sendMessage(UM_CLEAR_MODELS);
        }
        app_.printerIdle = 1;
        if (static_cast<std::uint8_t>(app_.lastStatus) != STATUS_SLEEP)
            app_.driver.injectHostCmd(vendel::CMD_PRINT_REQUEST_END);
    }
    uiFlags.openInProgress = 0;
    uiFlags.saveInProgress = 0;
    uiFlags.loadFilamentBusy = 0;
    uiFlags.unloadFilamentBusy = 0;
    const std::int32_t progress = app_.driver.getProgress();
    const auto last = static_cast<std::uint8_t>(app_.lastStatus);
    const bool printing = (progress >= 1 && progress <= 99) || last == STATUS_HEATING ||
                          last == STATUS_PC_PRINTING || last == STATUS_SD_PRINTING;
    if (!printing) {
        if (how == 2) app_.driver.injectHostCmd(vendel::CMD_SAFE_MODE_ON);
        if (how == 3) app_.driver.injectHostCmd(vendel::CMD_SAFE_MODE_OFF);
    }
    update();
}

void CtolkaView::sendMaterial() {
    const std::string material = ReadProfileSetting("Profile", "materials_select");
    if (material == "0") app_.driver.injectHostCmd(vendel::CMD_MATERIAL_PLA);
    else if (material == "1") app_.driver.injectHostCmd(vendel::CMD_MATERIAL_WOOD);
}

void CtolkaView::openStartupFile() {
    const std::string& path = app_.startupFile;
    if (path.empty()) return;
    if (!QFileInfo::exists(QString::fromStdString(path))) {
        prompt_.ask(uiText(PEXA_TEXT("The file could not be found:")) + "\n" + path,
                    PromptButtons::Ok, PromptIcon::Warning);
        return;
    }
    modelJustOpened_ = true;
    openFlow_->OpenModelFromPath(path);
}
