#include "app/geometry/Renderer.h"

#include "app/geometry/CameraControl.h"
#include "app/geometry/EditPreview.h"
#include "app/geometry/StageGrid.h"

#include <GL/glu.h>

namespace {

// Light 2 follows the camera transform, so it is set where the models are drawn.
constexpr GLfloat kLight2Diffuse[] = {0.2f, 0.3f, 0.4f, 1};
constexpr GLfloat kLight2Specular[] = {0.8f, 0.8f, 0.8f, 1};
constexpr GLfloat kLight2Position[] = {100, 100, 10, 1};

// The plane just under the stage top that hides whatever lies below it.
constexpr float kDepthPlaneZ = -0.7f;
constexpr float kDepthPlaneHalf = 7000;

constexpr float kAxisLineLength = 70;

}  // namespace

void Renderer::initialize(const SceneState& scene) {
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

void Renderer::beginFrame(const SceneState& scene, const PanVector& pan, bool inchGrid) {
    const auto& bg = scene.backgroundColour;
    glClearColor(bg[0], bg[1], bg[2], bg[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    applyCamera(scene, pan);
    glEnable(GL_LINE_SMOOTH);

    if (camera::stageVisibleFrom(scene.eye.z)) {
        drawFixedMesh(scene.stageEntry);
        // Alpha 0 with (src alpha, one) keeps the colour but fills the depth
        // buffer, hiding everything below the stage.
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
    }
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

void Renderer::finishFrame(const SceneState& scene) {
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

    drawModels(scene, true);

    glPopMatrix();
    glFinish();
}

std::array<float, 3> Renderer::modelColour(const SceneState& scene, const ModelEntry& model) {
    if (model.selected && scene.EditMode != EDIT_COLOUR)
        return {model.displayColour[0], model.displayColour[1], model.displayColour[2]};
    const auto& c = model.placedMesh.colour;
    return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f};
}

void Renderer::drawModels(const SceneState& scene, bool lighting) {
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
        drawMesh(model.placedMesh);
    }
}

void Renderer::drawFixedMesh(const ModelEntry& entry) {
    const auto& c = entry.sourceMesh.colour;
    glColor3f(c[0], c[1], c[2]);
    drawMesh(entry.sourceMesh);
}

const GLuint* Renderer::indicesFor(std::size_t facetCount) {
    // The pattern depends only on the facet index, so one growing array
    // serves every mesh. Facet k uses array elements 4k..4k+2 (see drawMesh),
    // its first corner last so that it is the provoking vertex.
    const std::size_t have = indices_.size() / 3;
    if (have < facetCount) {
        indices_.resize(facetCount * 3);
        for (std::size_t k = have; k < facetCount; ++k) {
            const auto base = static_cast<GLuint>(4 * k);
            indices_[3 * k] = base + 1;
            indices_[3 * k + 1] = base + 2;
            indices_[3 * k + 2] = base;
        }
    }
    return indices_.data();
}

void Renderer::drawMesh(const Mesh& mesh) {
    const std::size_t n = mesh.facets.size();
    if (n == 0) return;
    if (oneCallPerVertex_) {
        drawMeshImmediate(mesh);
        return;
    }
    // A facet is twelve floats: normal, then three corners. Seen as an array
    // of float triples, element i of the vertex array (starting one triple in)
    // is triple i + 1 and element i of the normal array is triple i. For
    // facet k the elements 4k, 4k+1, 4k+2 are its corners 1, 2, 3, and the
    // normal of element 4k is the facet's normal. Drawn flat with element 4k
    // as provoking vertex, each facet is lit by its own normal, as if sent
    // as one normal and three vertices.
    const auto* floats = reinterpret_cast<const GLfloat*>(mesh.facets.data());
    const GLuint* indices = indicesFor(n);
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
