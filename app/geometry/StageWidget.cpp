#include "app/geometry/StageWidget.h"

#include "app/geometry/CameraControl.h"
#include "app/geometry/EditPreview.h"
#include "app/geometry/ModelSizeText.h"
#include "app/geometry/Picking.h"
#include "app/geometry/SceneOperations.h"
#include "app/geometry/StlFile.h"
#include "app/prepare/Profile.h"
#include "app/ui/UiText.h"
#include "app/ui/UserPrompt.h"
#include "app/ui/WindowMessages.h"

#include <QMouseEvent>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QWheelEvent>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace {

// A pending edit of a model not yet taken into its workMesh: the first
// corner moved in x or y, or the colour changed.
bool placedDiffersFromWork(const ModelEntry& m) {
    const auto& pc = m.placedMesh.colour;
    const auto& wc = m.workMesh.colour;
    if (pc[0] != wc[0] || pc[1] != wc[1] || pc[2] != wc[2]) return true;
    if (m.placedMesh.facets.empty() || m.workMesh.facets.empty())
        return m.placedMesh.facets.size() != m.workMesh.facets.size();
    const Vec3f& p = m.placedMesh.facets[0].vertex1;
    const Vec3f& w = m.workMesh.facets[0].vertex1;
    return p.x != w.x || p.y != w.y;
}

}  // namespace

namespace {

QSurfaceFormat stageSurfaceFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(0);
    format.setSamples(0);
    return format;
}

}  // namespace

StageWidget::StageWidget(SceneState& scene, UndoHistory& history, UserPrompt& prompt, QWidget* parent)
    : QOpenGLWidget(parent), scene_(scene), history_(history), prompt_(prompt) {
    // Also set here, so the widget gets its context even when the
    // application did not set the default format first.
    setFormat(stageSurfaceFormat());
    inchGrid_ = ReadProfileSetting("Profile", "metric") != "0";
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 200);
    // The mouse counts as resting once no move came for this long.
    restTimer_.setSingleShot(true);
    restTimer_.setInterval(150);
    connect(&restTimer_, &QTimer::timeout, this, [this] {
        moving_ = false;
        update();
    });
}

StageWidget::~StageWidget() {
    releaseGl();
    // The base class destroys the context after this object is gone.
    if (context()) disconnect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &StageWidget::releaseGl);
}

void StageWidget::releaseGl() {
    if (!context()) return;
    makeCurrent();
    renderer_.releaseBuffers();
    doneCurrent();
}


void StageWidget::setDefaultSurfaceFormat() {
    QSurfaceFormat::setDefaultFormat(stageSurfaceFormat());
}

void StageWidget::setInchGrid(bool inches) {
    inchGrid_ = inches;
    update();
}

void StageWidget::setPanOffset(const PanVector& pan) {
    pan_ = pan;
    update();
}

void StageWidget::applyViewPreset(int preset) {
    const camera::PresetView view = camera::presetView(preset);
    const float d = scene_.orbitDistance;
    scene_.eye = {view.eye.x * d, view.eye.y * d, view.eye.z * d};
    scene_.up = view.up;
    // A later orbit drag continues from the nearest orbit angles.
    scene_.orbitAzimuth = std::atan2(view.eye.y, view.eye.x);
    if (scene_.orbitAzimuth < 0) scene_.orbitAzimuth += 6.2831853f;
    scene_.orbitPolar = std::clamp(std::acos(std::clamp(-view.eye.z, -1.0f, 1.0f)), camera::kPolarMin, camera::kPolarMax);
    setPanOffset({camera::kViewPresetPan[0], camera::kViewPresetPan[1], camera::kViewPresetPan[2]});
}

int StageWidget::toDevice(int logical) const {
    return qRound(logical * devicePixelRatioF());
}

void StageWidget::initializeGL() {
    // The context goes away when the widget moves to another window: its
    // buffers must be freed while it still exists.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &StageWidget::releaseGl, Qt::UniqueConnection);
    renderer_.initialize(scene_, context()->functions());
}

void StageWidget::resizeGL(int width, int height) {
    if (height <= 0) return;
    renderer_.resize(scene_, toDevice(width), toDevice(height));
    if (!fixedMeshesLoaded_) {
        fixedMeshesLoaded_ = true;
        if (scene_.stageEntry.sourceMesh.facets.empty()) {
            // Beside the program first, then in the folder it was started from.
            StlFile file;
            const std::array<Mesh*, 4> targets{&scene_.stageEntry.sourceMesh, &scene_.xAxisEntry.sourceMesh,
                                               &scene_.yAxisEntry.sourceMesh, &scene_.zAxisEntry.sourceMesh};
            std::error_code ec;
            const bool loaded = loadFixedMeshes(scene_, file) ||
                                loadFixedMeshes(targets, file, std::filesystem::current_path(ec));
            if (!loaded && onFixedMeshesMissing) onFixedMeshesMissing();
        }
    }
}

void StageWidget::paintGL() {
    // Undo may have brought back another aspect; the projection follows the window.
    if (height() > 0) scene_.aspect = static_cast<float>(width()) / static_cast<float>(height());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    Renderer::multiplyPerspective(scene_);
    glMatrixMode(GL_MODELVIEW);
    applyEditPreview(scene_);
    renderer_.drawFrame(scene_, pan_, inchGrid_, moving_);
    // The background is cleared with alpha 0 and smoothed lines leave
    // partial alpha; Qt composes the widget with that alpha, which washes the
    // picture out against the window. Make the finished frame opaque.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void StageWidget::drawScene() {
    update();
}

void StageWidget::pickAt(int x, int y) {
    makeCurrent();
    const std::uint32_t id = pickModelIdAt(renderer_, scene_, pan_, toDevice(x), toDevice(y));
    doneCurrent();
    if (id != 0) {
        selectModelById(id);
        modelSelected_ = true;
    } else {
        deselectAll();
        modelSelected_ = false;
    }
    update();
}

std::array<double, 3> StageWidget::unprojectCursor(int x, int y) {
    makeCurrent();
    renderer_.beginFrame(scene_, pan_, inchGrid_);
    const auto world = ::unprojectCursor(toDevice(x), toDevice(y));
    glPopMatrix();
    doneCurrent();
    // The framebuffer now holds the stage alone: draw the whole frame again.
    update();
    return world;
}

bool StageWidget::stageVisible() const {
    return camera::stageVisibleFrom(camera::cameraHeight(scene_.eye, scene_.target, scene_.up, pan_));
}

std::optional<WorldPoint> StageWidget::dragStartPointAt(int x, int y) {
    if (!stageVisible()) return std::nullopt;
    makeCurrent();
    renderer_.drawDragTargets(scene_, pan_);
    const int dx = toDevice(x), dy = toDevice(y);
    std::optional<WorldPoint> point = depthPointAt(dx, dy);
    if (!point) point = planePointAt(dx, dy, 0);
    glPopMatrix();
    doneCurrent();
    // The framebuffer holds the depth pass now: draw the frame again.
    update();
    return point;
}

std::optional<WorldPoint> StageWidget::planePointUnder(int x, int y, double planeZ) {
    makeCurrent();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    Renderer::applyCamera(scene_, pan_);
    const std::optional<WorldPoint> point = planePointAt(toDevice(x), toDevice(y), planeZ);
    glPopMatrix();
    doneCurrent();
    return point;
}

void StageWidget::selectModelById(std::uint32_t id) {
    const auto& sel = scene_.selectedColour;
    for (ModelEntry& m : scene_.models) {
        if (m.modelId != id) continue;
        m.displayColour = {sel[0], sel[1], sel[2], m.displayColour[3]};
        if (m.selected) continue;
        m.selected = 1;
        sizeText_ = modelSizeText(m.placedMesh);
        if (onSizeText) onSizeText(sizeText_);
        update();
    }
}

void StageWidget::deselectAll() {
    ::deselectAll(scene_);
    update();
}

void StageWidget::eyeFromOrbit() {
    scene_.eye = camera::eyeFromOrbit(scene_.orbitAzimuth, scene_.orbitPolar, scene_.orbitDistance);
    scene_.up = {0, 0, 1};  // a view preset may have turned it
}

void StageWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        onLeftButtonDown(p.x(), p.y());
    } else if (event->button() == Qt::RightButton) {
        onRightButtonDown(p.x(), p.y());
    }
    event->accept();
}

void StageWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        onLeftButtonUp(p.x(), p.y());
    } else if (event->button() == Qt::RightButton) {
        onRightButtonUp(p.x(), p.y(), event->globalPosition().toPoint());
    }
    event->accept();
}

void StageWidget::markMoving() {
    moving_ = true;
    restTimer_.start();
}

void StageWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    onMouseMove(p.x(), p.y());
    event->accept();
}

void StageWidget::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    event->accept();
    if (delta == 0) return;
    wheelSteps_ += delta > 0 ? 1 : -1;
    if (!camera::zoomBy(scene_.orbitDistance, delta)) return;
    eyeFromOrbit();
    markMoving();
    update();
}

void StageWidget::onLeftButtonDown(int x, int y) {
    if (onButtonPress) onButtonPress();
    if (!camera::insideButtonArea(y, height())) return;
    if (camera::eyeAboveStage(scene_.eye.z)) pickAt(x, y);
    leftDown_ = true;
    lastMouse_ = pressPoint_ = QPoint(x, y);
    // The drag starts here, whatever the pointer did before the press.
    currentPoint_ = pressPoint_;
    modelDragged_ = false;
    pressWorld_.reset();
    if (modelSelected_ && camera::eyeAboveStage(scene_.eye.z)) {
        pressWorld_ = dragStartPointAt(x, y);
        if (pressWorld_) currentWorld_ = *pressWorld_;
    }
    if (onButtonsChanged) onButtonsChanged();
    captured_ = true;
    if (uiFlags.editDialogOpen) commitEditOnPress();
}

void StageWidget::commitEditOnPress() {
    scene_.EditMode = EDIT_NONE;
    for (std::size_t i = 0; i < scene_.models.size(); ++i) {
        if (!scene_.models[i].selected || !placedDiffersFromWork(scene_.models[i])) continue;
        resetTransformParameters(scene_);
        dropModelsToStage(scene_);
        checkPrintableArea(scene_);
        history_.pushUndoSnapshot(scene_);
        scene_.models[i].selected = 0;
        leftDown_ = false;
    }
    update();
}

void StageWidget::onMouseMove(int x, int y) {
    if (!captured_) {
        currentPoint_ = QPoint(x, y);
        return;
    }
    if (modelSelected_ && leftDown_ && camera::eyeAboveStage(scene_.eye.z)) {
        moveDraggedModels(x, y);
        return;
    }
    bool moved = false;
    if (leftDown_) {
        camera::orbitBy(scene_.orbitAzimuth, scene_.orbitPolar, x - lastMouse_.x(), y - lastMouse_.y());
        eyeFromOrbit();
        moved = true;
    }
    if (rightDown_) {
        pan_[1] += static_cast<float>(lastMouse_.y() - y) * camera::kPanPerPixel;
        pan_[0] += static_cast<float>(x - lastMouse_.x()) * camera::kPanPerPixel;
        moved = true;
    }
    if (moved) {
        lastMouse_ = QPoint(x, y);
        markMoving();
        update();
    }
}

void StageWidget::moveDraggedModels(int x, int y) {
    // No point to start from (the stage is not seen): the drag moves nothing.
    if (!pressWorld_) return;
    currentPoint_ = QPoint(x, y);
    // Outside the view, or where the cursor shows no point of the drag's
    // plane, the models stay at the last point it showed.
    if (const auto point = planePointUnder(x, y, (*pressWorld_)[2])) currentWorld_ = *point;
    const float dx = static_cast<float>(currentWorld_[0] - (*pressWorld_)[0]);
    const float dy = static_cast<float>(currentWorld_[1] - (*pressWorld_)[1]);
    for (ModelEntry& m : scene_.models)
        if (m.selected) m.position = {dx, dy, 0};
    scene_.EditMode = EDIT_MOVE;
    modelDragged_ = true;
    applyEditPreview(scene_);
    checkPrintableArea(scene_);
    markMoving();
    update();
}

void StageWidget::endDrag() {
    if (modelDragged_ && scene_.EditMode == EDIT_MOVE) {
        for (ModelEntry& m : scene_.models) {
            if (!m.selected) continue;
            m.position = {0, 0, 0};
            m.placedMesh.facets = m.workMesh.facets;
        }
        scene_.EditMode = EDIT_NONE;
        checkPrintableArea(scene_);
    }
    leftDown_ = false;
    modelDragged_ = false;
    pressWorld_.reset();
    captured_ = rightDown_;
    update();
}

void StageWidget::onLeftButtonUp(int x, int y) {
    if (uiFlags.editDialogOpen) settleEditOnRelease();
    if (captured_ && !rightDown_) captured_ = false;
    // A drag that moved a model commits once, whatever the right button did
    // meanwhile; one that came back to where it started leaves no step.
    if (leftDown_ && modelDragged_ && camera::eyeAboveStage(scene_.eye.z)) {
        if (QPoint(x, y) != pressPoint_) commitDrag();
        else endDrag();
    }
    leftDown_ = false;
    modelDragged_ = false;
    pressWorld_.reset();
    // The mouse rests: the full picture at once.
    moving_ = false;
    restTimer_.stop();
    update();
    if (onButtonsChanged) onButtonsChanged();
}

void StageWidget::commitDrag() {
    for (ModelEntry& m : scene_.models) {
        if (!m.selected) continue;
        const auto colour = m.workMesh.colour;
        m.workMesh = m.placedMesh;
        m.workMesh.colour = colour;
    }
    scene_.EditMode = EDIT_NONE;
    history_.pushUndoSnapshot(scene_);
    update();
}

void StageWidget::settleEditOnRelease() {
    for (ModelEntry& m : scene_.models) {
        if (m.selected) continue;
        // A colour picked in the dialog (0..255 scale) becomes the model's own.
        if (checkPrintableArea(scene_) && m.displayColour[0] >= 10.0f) {
            m.placedMesh.colour = {m.displayColour[0], m.displayColour[1], m.displayColour[2],
                                   m.placedMesh.colour[3]};
        }
    }
    scene_.EditMode = EDIT_NONE;
    // By index: the question runs an event loop, and a message handled
    // meanwhile may change the list of models.
    for (std::size_t i = 0; i < scene_.models.size(); ++i) {
        if (scene_.models[i].selected || !placedDiffersFromWork(scene_.models[i])) continue;
        const PromptAnswer answer = prompt_.ask(
            uiText(PEXA_TEXT("The file has been edited. Do you want to apply the changes?\n"
                             "If you select \"No\", changes will be discarded.")),
            PromptButtons::YesNo, PromptIcon::Question, uiText(PEXA_TEXT("Do you want to apply?")));
        if (i >= scene_.models.size()) break;
        ModelEntry& m = scene_.models[i];
        if (answer == PromptAnswer::Yes) {
            resetTransformParameters(scene_);
            dropModelsToStage(scene_);
            checkPrintableArea(scene_);
            history_.pushUndoSnapshot(scene_);
        } else {
            m.placedMesh = m.workMesh;
            m.displayColour = m.workMesh.colour;
            resetTransformParameters(scene_);
            dropModelsToStage(scene_);
        }
        update();
    }
    if (onEditFieldsReset) onEditFieldsReset();
    update();
}

void StageWidget::onRightButtonDown(int x, int y) {
    if (onButtonPress) onButtonPress();
    rightDown_ = true;
    lastMouse_ = QPoint(x, y);
    captured_ = true;
}

void StageWidget::onRightButtonUp(int, int, const QPoint& globalPos) {
    // No menu in the middle of a left drag: it would take the mouse away.
    if (onContextMenu && !leftDown_) onContextMenu(globalPos);
    rightDown_ = false;
    if (!captured_) return;
    if (!leftDown_) captured_ = false;
    // A left drag commits its own move when the left button comes up.
    if (scene_.EditMode == EDIT_MOVE && !leftDown_) {
        for (ModelEntry& m : scene_.models)
            if (m.selected) m.workMesh = m.placedMesh;
        resetTransformParameters(scene_);
        scene_.EditMode = EDIT_NONE;
        history_.pushUndoSnapshot(scene_);
        update();
    }
}
