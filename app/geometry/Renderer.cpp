#include "app/geometry/Renderer.h"

#include "app/geometry/CameraControl.h"
#include "app/geometry/EditPreview.h"
#include "app/geometry/StageGrid.h"

#include <GL/glu.h>

#include <chrono>
#include <cmath>

namespace {

// Light 2 follows the camera transform, so it is set where the models are drawn.
constexpr GLfloat kLight2Diffuse[] = {0.2f, 0.3f, 0.4f, 1};
constexpr GLfloat kLight2Specular[] = {0.8f, 0.8f, 0.8f, 1};
constexpr GLfloat kLight2Position[] = {100, 100, 10, 1};

// The plane just under the stage top that hides whatever lies below it.
constexpr float kDepthPlaneZ = -0.7f;
constexpr float kDepthPlaneHalf = 7000;

constexpr float kAxisLineLength = 70;

// Light 0 keeps its default place, shining along the view from the eye. The
// stage plate faces it more the higher the eye; past the start view's
// height (the plate facing it by 0.42) its lit grey would run into white,
// so the plate gets no more of it than there.
constexpr float kPlateHeadlightShare = 0.45f;

// How squarely the plate faces the eye: the cosine between its normal (+Z)
// and the direction from the target to the eye.
float plateFacing(const SceneState& scene) {
    const float dx = scene.eye.x - scene.target.x, dy = scene.eye.y - scene.target.y, dz = scene.eye.z - scene.target.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    return length > 0 ? dz / length : 0;
}

}  // namespace

void Renderer::initialize(const SceneState& scene, QOpenGLFunctions* gl) {
    buffers_.initialize(gl);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHT1);
    glEnable(GL_NORMALIZE);
    glEnable(GL_COLOR_MATERIAL);
    const GLfloat ambient[] = {scene.lightAmbient[0], scene.lightAmbient[1], scene.lightAmbient[2],
                               scene.lightAmbient[3]};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT1, GL_AMBIENT, ambient);
    const GLfloat spotDirection[] = {20, 20, 2000, 1};
    glLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, spotDirection);
    const GLfloat light1Position[] = {0, -2000, 0, 1};
    glLightfv(GL_LIGHT1, GL_POSITION, light1Position);
}

void Renderer::resize(SceneState& scene, int width, int height) {
    if (height <= 0) return;
    glViewport(0, 0, width, height);
    scene.aspect = static_cast<float>(width) / static_cast<float>(height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    multiplyPerspective(scene);
    glMatrixMode(GL_MODELVIEW);
}

void Renderer::multiplyPerspective(const SceneState& scene) {
    gluPerspective(scene.fovY, scene.aspect, scene.zNear, scene.zFar);
}

void Renderer::applyCamera(const SceneState& scene, const PanVector& pan) {
    glTranslatef(pan[0], pan[1], pan[2]);
    gluLookAt(scene.eye.x, scene.eye.y, scene.eye.z, scene.target.x, scene.target.y, scene.target.z,
              scene.up.x, scene.up.y, scene.up.z);
}

void Renderer::drawFrame(const SceneState& scene, const PanVector& pan, bool inchGrid, bool moving) {
    const auto start = std::chrono::steady_clock::now();
    const bool reduced = moving && lastFullFrameMs_ > kMovingFrameBudgetMs;
    beginFrame(scene, pan, inchGrid);
    finishFrame(scene, reduced ? MeshBuffers::Detail::Reduced : MeshBuffers::Detail::Full);
    // Only a frame drawn from the buffers tells which of them are still needed.
    if (source_ == MeshSource::BufferObjects) buffers_.sweepUnused();
    if (!reduced)
        lastFullFrameMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void Renderer::drawStage(const SceneState& scene, const PanVector& pan) {
    if (!camera::stageVisibleFrom(camera::cameraHeight(scene.eye, scene.target, scene.up, pan))) return;
    // The grid lies in the plane of the stage's top face: push the stage's
    // depth back a little so that the grid lines always win the depth test.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 2.0f);
    const float facing = plateFacing(scene);
    const GLfloat share = facing > kPlateHeadlightShare ? kPlateHeadlightShare / facing : 1.0f;
    const GLfloat plateLight[] = {share, share, share, 1};
    const GLfloat fullLight[] = {1, 1, 1, 1};  // light 0's own diffuse colour
    glLightfv(GL_LIGHT0, GL_DIFFUSE, plateLight);
    drawFixedMesh(scene.stageEntry);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, fullLight);
    // Alpha 0 with (src alpha, one) keeps the colour but fills the depth
    // buffer, hiding everything below the stage.
    const auto& bg = scene.backgroundColour;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glColor4f(bg[0], bg[1], bg[2], bg[3]);
    glNormal3f(0, 0, 1);
    glBegin(GL_QUADS);
    glVertex3f(kDepthPlaneHalf, -kDepthPlaneHalf, kDepthPlaneZ);
    glVertex3f(kDepthPlaneHalf, kDepthPlaneHalf, kDepthPlaneZ);
    glVertex3f(-kDepthPlaneHalf, kDepthPlaneHalf, kDepthPlaneZ);
    glVertex3f(-kDepthPlaneHalf, -kDepthPlaneHalf, kDepthPlaneZ);
    glEnd();
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::beginFrame(const SceneState& scene, const PanVector& pan, bool inchGrid) {
    const auto& bg = scene.backgroundColour;
    glClearColor(bg[0], bg[1], bg[2], bg[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    applyCamera(scene, pan);
    glEnable(GL_LINE_SMOOTH);

    drawStage(scene, pan);
    drawFixedMesh(scene.xAxisEntry);
    drawFixedMesh(scene.yAxisEntry);
    drawFixedMesh(scene.zAxisEntry);

    glLineWidth(0.2f);
    glColor3f(scene.gridColour[0], scene.gridColour[1], scene.gridColour[2]);
    glNormal3f(0, 0, 1);
    glBegin(GL_LINES);
    for (const GridLine& line : stageGridLines(inchGrid, scene.stageWidth / 2)) {
        glVertex3f(line.x1, line.y1, 0);
        glVertex3f(line.x2, line.y2, 0);
    }
    glEnd();
}

void Renderer::drawDragTargets(const SceneState& scene, const PanVector& pan) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    applyCamera(scene, pan);
    drawStage(scene, pan);
    drawModels(scene, false);
}

void Renderer::finishFrame(const SceneState& scene, MeshBuffers::Detail detail) {
    glNormal3f(0, 0, 1);
    glLineWidth(2);
    glBegin(GL_LINES);
    glColor3f(1, 0, 0);
    glVertex3f(0, 0, 0);
    glVertex3f(kAxisLineLength, 0, 0);
    glColor3f(0, 1, 0);
    glVertex3f(0, 0, 0);
    glVertex3f(0, kAxisLineLength, 0);
    glEnd();
    glLineWidth(1);
    glBegin(GL_LINES);
    glColor3f(0, 0, 1);
    glVertex3f(0, 0, 0);
    glVertex3f(0, 0, scene.stageHeight);
    glEnd();

    drawModels(scene, true, detail);

    glPopMatrix();
    glFinish();
}

std::array<float, 3> Renderer::modelColour(const SceneState& scene, const ModelEntry& model) {
    if (model.selected && scene.EditMode != EDIT_COLOUR)
        return {model.displayColour[0], model.displayColour[1], model.displayColour[2]};
    const auto& c = model.placedMesh.colour;
    return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f};
}

void Renderer::drawModels(const SceneState& scene, bool lighting, MeshBuffers::Detail detail) {
    glEnable(GL_LIGHT2);
    glLightfv(GL_LIGHT2, GL_DIFFUSE, kLight2Diffuse);
    glLightfv(GL_LIGHT2, GL_SPECULAR, kLight2Specular);
    glLightfv(GL_LIGHT2, GL_POSITION, kLight2Position);
    for (const ModelEntry& model : scene.models) {
        // Names stay pushed: the n-th model's hit carries n names, the last its own.
        glPushName(model.modelId);
        if (lighting) {
            const auto c = modelColour(scene, model);
            glColor3f(c[0], c[1], c[2]);
        } else {
            glColor3f(model.displayColour[0] / 255.0f, model.displayColour[1] / 255.0f,
                      model.displayColour[2] / 255.0f);
        }
        if (previewHidesModel(scene, model)) continue;
        if (scene.EditMode == EDIT_MOVE && model.selected) {
            // The move preview is workMesh translated by position: drawn
            // from workMesh's buffer, a drag uploads nothing per frame.
            glPushMatrix();
            glTranslatef(model.position.x, model.position.y, model.position.z);
            drawMesh(model.workMesh, detail);
            glPopMatrix();
            continue;
        }
        drawMesh(model.placedMesh, detail);
    }
}

void Renderer::drawFixedMesh(const ModelEntry& entry) {
    const auto& c = entry.sourceMesh.colour;
    glColor3f(c[0], c[1], c[2]);
    drawMesh(entry.sourceMesh);
}

void Renderer::drawMesh(const Mesh& mesh, MeshBuffers::Detail detail) {
    switch (source_) {
    case MeshSource::BufferObjects: buffers_.draw(mesh.facets, detail); break;
    case MeshSource::ClientArrays: drawClientArrays(mesh); break;
    case MeshSource::OneCallPerVertex: drawMeshImmediate(mesh); break;
    }
}

void Renderer::drawClientArrays(const Mesh& mesh) {
    const std::size_t n = mesh.facets.size();
    if (n == 0) return;
    // The same layout and index pattern as the buffer objects (MeshBuffers).
    const auto* floats = reinterpret_cast<const GLfloat*>(mesh.facets.data());
    const GLuint* indices = buffers_.indicesFor(n);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, 3 * sizeof(GLfloat), floats + 3);
    glNormalPointer(GL_FLOAT, 3 * sizeof(GLfloat), floats);
    glShadeModel(GL_FLAT);
    glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(4 * n - 2), static_cast<GLsizei>(3 * n),
                        GL_UNSIGNED_INT, indices);
    glShadeModel(GL_SMOOTH);
    glPopClientAttrib();
}

void Renderer::drawMeshImmediate(const Mesh& mesh) {
    glBegin(GL_TRIANGLES);
    for (const StlFacet& f : mesh.facets) {
        glNormal3d(f.normal.x, f.normal.y, f.normal.z);
        glVertex3d(f.vertex1.x, f.vertex1.y, f.vertex1.z);
        glVertex3d(f.vertex2.x, f.vertex2.y, f.vertex2.z);
        glVertex3d(f.vertex3.x, f.vertex3.y, f.vertex3.z);
    }
    glEnd();
}
