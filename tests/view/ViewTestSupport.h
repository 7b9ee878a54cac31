// Helpers for driving the stage widget in tests and screenshots: a scene
// with a stage, two placed cubes, projection of world points to widget
// points, and synthetic mouse and wheel events.
#pragma once

#include "app/geometry/Renderer.h"
#include "app/geometry/SceneOperations.h"
#include "app/geometry/StageWidget.h"
#include "app/geometry/StlFile.h"
#include "app/ui/ScriptedPrompt.h"
#include "tests/geometry/SceneTestSupport.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>

#include <GL/glu.h>

#include <cmath>
#include <filesystem>

namespace viewtest {

// The picture meshes from res/ when they are there, else a plain slab as the stage.
inline void loadPictureMeshes(SceneState& scene, const std::filesystem::path& sourceDir) {
    StlFile file;
    std::array<Mesh*, 4> targets{&scene.stageEntry.sourceMesh, &scene.xAxisEntry.sourceMesh,
                                 &scene.yAxisEntry.sourceMesh, &scene.zAxisEntry.sourceMesh};
    if (loadFixedMeshes(targets, file, sourceDir)) return;
    scene.stageEntry.sourceMesh = scenetest::boxMesh({-70, -70, -4}, {70, 70, 0});
    scene.stageEntry.sourceMesh.colour = kFixedMeshes[0].colour;
}

// Two 50 mm cubes opened together: the first at x 19.5..69.5, the second
// at x -50.5..-0.5, both at y 19.5..69.5.
inline void addTwoCubes(SceneState& scene) {
    scenetest::addBoxModel(scene, {50, 50, 50});
    scenetest::addBoxModel(scene, {50, 50, 50});
    ScriptedPrompt prompt;
    placeNewModels(scene, prompt);
    checkPrintableArea(scene);
}

// Framebuffer point (device pixels, y down) where a world point is seen.
inline QPointF projectDevice(StageWidget& w, const SceneState& scene, Vec3f p) {
    w.makeCurrent();
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    Renderer::multiplyPerspective(scene);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    Renderer::applyCamera(scene, w.panOffset());
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glPopMatrix();
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble x = 0, y = 0, z = 0;
    gluProject(p.x, p.y, p.z, modelview, projection, viewport, &x, &y, &z);
    w.doneCurrent();
    return QPointF(x, viewport[3] - y);
}

// Widget point (logical pixels, y down) where a world point is seen.
inline QPoint project(StageWidget& w, const SceneState& scene, Vec3f p) {
    const QPointF device = projectDevice(w, scene, p);
    const double dpr = w.devicePixelRatioF();
    return QPoint(static_cast<int>(std::lround(device.x() / dpr)),
                  static_cast<int>(std::lround(device.y() / dpr)));
}

// The colour a frame shows at a world point.
inline QColor shownAt(StageWidget& w, const SceneState& scene, const QImage& frame, Vec3f p) {
    const QPointF device = projectDevice(w, scene, p);
    return frame.pixelColor(static_cast<int>(device.x()), static_cast<int>(device.y()));
}

inline void mouse(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button,
                  Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), QPointF(w.mapToGlobal(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

inline void press(QWidget& w, QPoint at, Qt::MouseButton b = Qt::LeftButton) {
    mouse(w, QEvent::MouseButtonPress, at, b, b);
}
inline void moveTo(QWidget& w, QPoint at, Qt::MouseButtons held = Qt::LeftButton) {
    mouse(w, QEvent::MouseMove, at, Qt::NoButton, held);
}
inline void release(QWidget& w, QPoint at, Qt::MouseButton b = Qt::LeftButton) {
    mouse(w, QEvent::MouseButtonRelease, at, b, Qt::NoButton);
}
inline void click(QWidget& w, QPoint at) {
    press(w, at);
    release(w, at);
}

// A drag in a few steps, as a real mouse sends it.
inline void drag(QWidget& w, QPoint from, QPoint to, int steps = 4) {
    press(w, from);
    for (int i = 1; i <= steps; ++i)
        moveTo(w, from + (to - from) * i / steps);
    release(w, to);
}

inline void wheel(QWidget& w, QPoint at, int delta) {
    QWheelEvent event(QPointF(at), QPointF(w.mapToGlobal(at)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &event);
}

// Shows the widget and waits until its GL context is up and sized.
inline void showAndWait(StageWidget& w, int width = 800, int height = 600) {
    w.resize(width, height);
    w.show();
    for (int i = 0; i < 50 && !w.isValid(); ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
    w.grabFramebuffer();  // makes sure initializeGL and resizeGL have run
}

}  // namespace viewtest
