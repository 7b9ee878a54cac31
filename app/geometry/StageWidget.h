// The 3D area of the main view: draws the scene with fixed-function GL and
// turns the mouse into selection, model drags, orbit, pan and zoom. The
// scene and its undo history belong to the view that embeds this widget.
#pragma once

#include "app/geometry/DragPlane.h"
#include "app/geometry/Renderer.h"
#include "app/geometry/SceneState.h"
#include "app/geometry/UndoHistory.h"

#include <QOpenGLWidget>
#include <QPoint>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class UserPrompt;

class StageWidget : public QOpenGLWidget {
    Q_OBJECT
public:
    StageWidget(SceneState& scene, UndoHistory& history, UserPrompt& prompt,
                QWidget* parent = nullptr);
    ~StageWidget() override;

    // A 2.1 compatibility context without multisampling (depth reads need a
    // single-sample buffer). Must run before the QApplication exists.
    static void setDefaultSurfaceFormat();

    // Where pan offset starts and where the view presets put it.
    static constexpr PanVector kStartPan{0, -0.5f, -20.5f};

    // Selection-mode pick at a point in widget pixels (y downwards):
    // selects the model hit, or clears the selection when none is.
    void pickAt(int x, int y);
    // World point under a widget point, read from the depth buffer of the
    // stage, axis arrows and grid (models excluded).
    std::array<double, 3> unprojectCursor(int x, int y);
    void selectModelById(std::uint32_t id);
    void deselectAll();

    // Draws a frame now (after any change to the scene).
    void drawScene();
    Renderer& renderer() { return renderer_; }

    bool inchGrid() const { return inchGrid_; }
    void setInchGrid(bool inches);
    const PanVector& panOffset() const { return pan_; }
    void setPanOffset(const PanVector& pan);
    // Looks from view preset i's direction at the same distance, with the
    // presets' pan offset.
    void applyViewPreset(int preset);

    bool leftDown() const { return leftDown_; }
    bool rightDown() const { return rightDown_; }
    bool modelSelected() const { return modelSelected_; }
    // Undo, redo and deletion clear it.
    void setModelSelected(bool selected) { modelSelected_ = selected; }
    // Ends a mouse drag without committing it, before undo, redo or
    // deletion change the scene under it: a model being dragged goes back
    // to where the drag started, and the moves up to the release do nothing.
    void endDrag();
    int wheelSteps() const { return wheelSteps_; }
    // Size text of the last model selected, for the status panel.
    const std::string& selectedSizeText() const { return sizeText_; }

    // Hooks for the embedding view, all optional.
    std::function<void()> onButtonPress;          // before any button is handled (wakes a sleeping printer)
    std::function<void()> onButtonsChanged;       // the view's buttons need refreshing
    std::function<void(const std::string&)> onSizeText;
    std::function<void(const QPoint& globalPos)> onContextMenu;
    std::function<void()> onEditFieldsReset;      // the edit dialog's fields go back to 0, 0, 100, 0, 0, 0
    std::function<void()> onFixedMeshesMissing;   // res meshes could not be read

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void onLeftButtonDown(int x, int y);
    void onLeftButtonUp(int x, int y);
    void onRightButtonDown(int x, int y);
    void onRightButtonUp(int x, int y, const QPoint& globalPos);
    void onMouseMove(int x, int y);
    // The camera is above the stage: it is drawn, and models can be dragged on it.
    bool stageVisible() const;
    // The point a model drag starts from: on a model or the stage under the
    // widget point, else on the stage plane; nothing when neither shows there.
    std::optional<WorldPoint> dragStartPointAt(int x, int y);
    // Where the cursor's ray meets the plane z = planeZ, if it shows it.
    std::optional<WorldPoint> planePointUnder(int x, int y, double planeZ);
    void moveDraggedModels(int x, int y);
    // The picture changed under the mouse: draw fast until the mouse rests.
    void markMoving();
    void releaseGl();
    void eyeFromOrbit();
    void commitDrag();
    void commitEditOnPress();
    void settleEditOnRelease();
    int toDevice(int logical) const;

    SceneState& scene_;
    UndoHistory& history_;
    UserPrompt& prompt_;
    Renderer renderer_;

    PanVector pan_ = kStartPan;
    bool inchGrid_ = false;
    bool fixedMeshesLoaded_ = false;

    bool leftDown_ = false;
    bool rightDown_ = false;
    bool modelSelected_ = false;
    bool captured_ = false;
    QPoint lastMouse_{0, 0};
    QPoint pressPoint_{0, 0};
    QPoint currentPoint_{0, 0};
    // A model drag: where it started (its plane is z = pressWorld z), the
    // last point the cursor showed on that plane, and whether it moved.
    std::optional<WorldPoint> pressWorld_;
    WorldPoint currentWorld_{};
    bool modelDragged_ = false;
    bool moving_ = false;
    QTimer restTimer_;
    int wheelSteps_ = 0;
    std::string sizeText_;
};
