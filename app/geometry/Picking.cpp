/*
 * Picks the model under a window point by rendering in GL_SELECT mode and choosing the nearest
 * hit's name, and turns window points into world points from the depth buffer or from a ray
 * through the near and far planes. Each function reads the matrices and viewport that are current
 * when it is called.
 */
#include "app/geometry/Picking.h"

#include "app/geometry/EditPreview.h"
#include "app/geometry/Renderer.h"

#include <GL/glu.h>

namespace {
constexpr int kSelectBufferSize = 64;
}

// Each hit record is a name count, a minimum depth, a maximum depth, then that many names; `at`
// walks from one record to the next.
std::uint32_t nearestHitName(std::span<const GLuint> buffer, int hitCount) {
    std::uint32_t name = 0;
    bool found = false;
    GLuint nearest = 0;
    std::size_t at = 0;
    for (int hit = 0; hit < hitCount; ++hit) {
        if (at + 3 > buffer.size()) break;
        const GLuint names = buffer[at];
        const GLuint minDepth = buffer[at + 1];
        // Compared against the space left rather than computing at + 3 + names, which could
        // overflow. With 8 entries and at = 0, up to 5 names fit.
        if (names > buffer.size() - at - 3) break;
        // Records with no names are skipped, and the strict < keeps the first of equal depths.
        if (names > 0 && (!found || minDepth < nearest)) {
            found = true;
            nearest = minDepth;
            // drawModels keeps earlier names pushed, so only the last name is the model's own.
            name = buffer[at + 3 + names - 1];
        }
        at += 3 + names;
    }
    return name;
}

std::uint32_t pickModelIdAt(Renderer& renderer, SceneState& scene, const PanVector& panOffset, int x, int y) {
    GLuint buffer[kSelectBufferSize] = {};
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);

    glSelectBuffer(kSelectBufferSize, buffer);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glRenderMode(GL_SELECT);
    glInitNames();
    glLoadIdentity();
    // Window y runs upwards in GL, so the cursor's y is flipped against the viewport height.
    gluPickMatrix(x, viewport[3] - y, 2, 2, viewport);
    Renderer::multiplyPerspective(scene);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // This push is popped after drawing, so the modelview matrix is left as it was before the
    // pick.
    glPushMatrix();
    Renderer::applyCamera(scene, panOffset);
    glEnable(GL_LINE_SMOOTH);
    applyEditPreview(scene);
    renderer.drawModels(scene, false);
    glPopMatrix();
    glFinish();

    // Leaving GL_SELECT yields the hit count and ends the selection pass.
    const int hits = glRenderMode(GL_RENDER);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    // A negative count means the buffer overflowed: read what fits.
    return nearestHitName(buffer, hits < 0 ? kSelectBufferSize : hits);
}

std::array<double, 3> unprojectCursor(int x, int y) {
    GLdouble modelview[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int windowY = viewport[3] - y;
    GLfloat depth = 1.0f;
    glReadPixels(x, windowY, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    std::array<double, 3> world{0, 0, 0};
    gluUnProject(x, windowY, depth, modelview, projection, viewport, &world[0], &world[1], &world[2]);
    return world;
}

namespace {

struct Matrices {
    GLdouble modelview[16];
    GLdouble projection[16];
    GLint viewport[4];
};

Matrices currentMatrices() {
    Matrices m;
    glGetDoublev(GL_MODELVIEW_MATRIX, m.modelview);
    glGetDoublev(GL_PROJECTION_MATRIX, m.projection);
    glGetIntegerv(GL_VIEWPORT, m.viewport);
    return m;
}

bool insideViewport(const Matrices& m, int x, int y) {
    return x >= 0 && y >= 0 && x < m.viewport[2] && y < m.viewport[3];
}

}  // namespace

std::optional<WorldPoint> depthPointAt(int x, int y) {
    const Matrices m = currentMatrices();
    // Points outside 0..width-1 by 0..height-1 give nothing.
    if (!insideViewport(m, x, y)) return std::nullopt;
    // The pixel under the cursor, unprojected at the cursor's own point (the
    // inverse of projecting a world point to the window).
    const int windowY = m.viewport[3] - y;
    GLfloat depth = 1.0f;
    glReadPixels(x, windowY - 1, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    // A depth of 1 is the far plane, where nothing was drawn; the negated test also rejects NaN.
    if (!(depth < 1.0f)) return std::nullopt;
    WorldPoint world{};
    if (gluUnProject(x, windowY, depth, m.modelview, m.projection, m.viewport, &world[0], &world[1], &world[2]) !=
        GL_TRUE)
        return std::nullopt;
    return world;
}

std::optional<WorldPoint> planePointAt(int x, int y, double planeZ) {
    const Matrices m = currentMatrices();
    if (!insideViewport(m, x, y)) return std::nullopt;
    const int windowY = m.viewport[3] - y;
    WorldPoint nearPoint{}, farPoint{};
    // Unprojecting at depths 0 and 1 gives the cursor ray's points on the near and far planes,
    // which rayMeetsPlaneZ intersects with z = planeZ.
    if (gluUnProject(x, windowY, 0.0, m.modelview, m.projection, m.viewport, &nearPoint[0], &nearPoint[1],
                     &nearPoint[2]) != GL_TRUE ||
        gluUnProject(x, windowY, 1.0, m.modelview, m.projection, m.viewport, &farPoint[0], &farPoint[1],
                     &farPoint[2]) != GL_TRUE)
        return std::nullopt;
    return rayMeetsPlaneZ(nearPoint, farPoint, planeZ);
}
