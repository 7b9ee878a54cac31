// Fixed-function OpenGL drawing of one frame of the 3D view: camera, lights,
// stage with its depth plane, grid, axis arrows and lines, and the models in
// their colours. Meshes live in GL buffer objects, uploaded once per change
// (MeshBuffers); while the picture moves and a full frame is slow, large
// models are drawn at reduced detail. Every function expects the view's
// context current.
#pragma once

#include "app/geometry/MeshBuffers.h"
#include "app/geometry/SceneState.h"

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <vector>

using PanVector = std::array<float, 3>;

class QOpenGLFunctions;

class Renderer {
public:
    // Where meshes come from when drawn: buffer objects, or the baselines
    // the benchmark compares them against (client-side arrays sent every
    // frame, one GL call per normal and vertex).
    enum class MeshSource { BufferObjects, ClientArrays, OneCallPerVertex };

    // A full frame slower than this makes moving frames use reduced detail.
    static constexpr double kMovingFrameBudgetMs = 30;

    // Depth test, lights 0 and 1, normalisation and colour material.
    void initialize(const SceneState& scene, QOpenGLFunctions* gl);
    // Frees the buffer objects (before the context goes away).
    void releaseBuffers() { buffers_.release(); }

    // Viewport and projection for a client area in device pixels; a height
    // of 0 or less changes nothing. Updates scene.aspect.
    void resize(SceneState& scene, int width, int height);

    // Identity, then the frame's perspective (fovY, aspect, zNear, zFar),
    // multiplied onto the current projection matrix.
    static void multiplyPerspective(const SceneState& scene);
    // Pan offset, then the look-at from the scene's eye (on the current matrix).
    static void applyCamera(const SceneState& scene, const PanVector& pan);

    // A whole frame as paintGL draws it; moving says the mouse is moving
    // the picture (an orbit, pan, zoom or drag in progress). Frees the
    // buffers of meshes no longer drawn.
    void drawFrame(const SceneState& scene, const PanVector& pan, bool inchGrid, bool moving);

    // First half of a frame: clear, camera, stage and depth plane (only seen
    // from above), axis arrows, grid. Leaves the camera matrix pushed, so
    // the caller may read the depth buffer of the stage before finishFrame.
    void beginFrame(const SceneState& scene, const PanVector& pan, bool inchGrid);
    // Second half: axis lines, models with lighting, pop, finish.
    void finishFrame(const SceneState& scene, MeshBuffers::Detail detail = MeshBuffers::Detail::Full);

    // Depth only of what a drag may start on: the stage (seen from above)
    // and the models, in full detail. Leaves the camera matrix pushed.
    void drawDragTargets(const SceneState& scene, const PanVector& pan);

    // All models in list order, each under its modelId as a selection name.
    // Without lighting (the picking pass) the colours do not matter.
    void drawModels(const SceneState& scene, bool lighting,
                    MeshBuffers::Detail detail = MeshBuffers::Detail::Full);

    // One mesh as triangles with per-facet normals.
    void drawMesh(const Mesh& mesh, MeshBuffers::Detail detail = MeshBuffers::Detail::Full);
    void setMeshSource(MeshSource source) { source_ = source; }
    static void drawMeshImmediate(const Mesh& mesh);

    // How long the last frame drawn in full detail took, in milliseconds.
    double lastFullFrameMs() const { return lastFullFrameMs_; }
    const MeshBuffers& buffers() const { return buffers_; }

    // Colour a model is drawn in with lighting, on the 0..1 scale.
    static std::array<float, 3> modelColour(const SceneState& scene, const ModelEntry& model);

private:
    void drawStage(const SceneState& scene, const PanVector& pan);
    void drawFixedMesh(const ModelEntry& entry);
    void drawClientArrays(const Mesh& mesh);

    MeshBuffers buffers_;
    MeshSource source_ = MeshSource::BufferObjects;
    double lastFullFrameMs_ = 0;
};
