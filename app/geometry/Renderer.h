// Fixed-function OpenGL drawing of one frame of the 3D view: camera, lights,
// stage with its depth plane, grid, axis arrows and lines, and the models in
// their colours. Meshes go to GL as client-side vertex arrays straight from
// their facet storage, so large models need neither a per-frame copy nor
// one call per vertex. Every function expects the view's context current.
#pragma once

#include "app/geometry/SceneState.h"

#include <GL/gl.h>

#include <array>
#include <cstdint>
#include <vector>

using PanVector = std::array<float, 3>;

class Renderer {
public:
    // Depth test, lights 0 and 1, normalisation and colour material.
    void initialize(const SceneState& scene);

    // Viewport and projection for a client area in device pixels; a height
    // of 0 or less changes nothing. Updates scene.aspect.
    void resize(SceneState& scene, int width, int height);

    // Identity, then the frame's perspective (fovY, aspect, zNear, zFar),
    // multiplied onto the current projection matrix.
    static void multiplyPerspective(const SceneState& scene);
    // Pan offset, then the look-at from the scene's eye (on the current matrix).
    static void applyCamera(const SceneState& scene, const PanVector& pan);

    // First half of a frame: clear, camera, stage and depth plane (only seen
    // from above), axis arrows, grid. Leaves the camera matrix pushed, so
    // the caller may read the depth buffer of the stage before finishFrame.
    void beginFrame(const SceneState& scene, const PanVector& pan, bool inchGrid);
    // Second half: axis lines, models with lighting, pop, finish.
    void finishFrame(const SceneState& scene);

    // All models in list order, each under its modelId as a selection name.
    // Without lighting (the picking pass) the colours do not matter.
    void drawModels(const SceneState& scene, bool lighting);

    // One mesh as triangles with per-facet normals from vertex arrays.
    void drawMesh(const Mesh& mesh);
    // Sends meshes one GL call per normal and vertex instead: the baseline
    // the benchmark compares the vertex arrays against.
    void setOneCallPerVertex(bool on) { oneCallPerVertex_ = on; }
    static void drawMeshImmediate(const Mesh& mesh);

    // Colour a model is drawn in with lighting, on the 0..1 scale.
    static std::array<float, 3> modelColour(const SceneState& scene, const ModelEntry& model);

private:
    void drawFixedMesh(const ModelEntry& entry);
    const GLuint* indicesFor(std::size_t facetCount);

    std::vector<GLuint> indices_;
    bool oneCallPerVertex_ = false;
};
