#include "app/geometry/MeshOperations.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Writes f(source facet) into destination. A destination that already owns
// a buffer of the right size is overwritten in place, so a preview redrawn
// every frame does not allocate a new copy each time.
template <typename F>
void transformPoints(Mesh& destination, const Mesh& source, bool includeNormal, F f) {
    auto apply = [&](StlFacet& t) {
        if (includeNormal) f(t.normal);
        f(t.vertex1);
        f(t.vertex2);
        f(t.vertex3);
    };
    if (&destination == &source) {
        if (source.facets.empty()) return;
        for (StlFacet& t : destination.facets.edit()) apply(t);
        return;
    }
    if (destination.facets.size() == source.facets.size() && !source.facets.empty() &&
        !destination.facets.sharesStorageWith(source.facets)) {
        std::vector<StlFacet>& out = destination.facets.edit();
        const StlFacet* in = source.facets.data();
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = in[i];
            apply(out[i]);
        }
        return;
    }
    destination.facets = source.facets;
    if (source.facets.empty()) return;
    for (StlFacet& t : destination.facets.edit()) apply(t);
}

// Same destination and source when there is nothing to change: keep sharing.
void shareOnly(Mesh& destination, const Mesh& source) {
    if (&destination != &source) destination.facets = source.facets;
}

}  // namespace

bool meshBounds(const Mesh& mesh, Vec3f& minOut, Vec3f& maxOut) {
    if (mesh.facets.empty()) return false;
    Vec3f lo = mesh.facets[0].vertex1, hi = lo;
    for (const StlFacet& t : mesh.facets) {
        for (const Vec3f* v : {&t.vertex1, &t.vertex2, &t.vertex3}) {
            lo.x = std::min(lo.x, v->x);
            lo.y = std::min(lo.y, v->y);
            lo.z = std::min(lo.z, v->z);
            hi.x = std::max(hi.x, v->x);
            hi.y = std::max(hi.y, v->y);
            hi.z = std::max(hi.z, v->z);
        }
    }
    minOut = lo;
    maxOut = hi;
    return true;
}

void translateMesh(Mesh& destination, const Mesh& source, float dx, float dy, float dz) {
    if (dx == 0 && dy == 0 && dz == 0) return shareOnly(destination, source);
    transformPoints(destination, source, false, [=](Vec3f& v) {
        v.x += dx;
        v.y += dy;
        v.z += dz;
    });
}

void scaleMesh(Mesh& destination, const Mesh& source, float percentX, float percentY,
               float percentZ) {
    if (percentX == 0 || percentY == 0 || percentZ == 0) return;
    if (percentX == 100 && percentY == 100 && percentZ == 100) return shareOnly(destination, source);
    const float fx = percentX / 100, fy = percentY / 100, fz = percentZ / 100;
    transformPoints(destination, source, true, [=](Vec3f& v) {
        v.x *= fx;
        v.y *= fy;
        v.z *= fz;
    });
}

namespace {

struct Turn {
    float c, s;
};

Turn turn(float degrees) {
    const double rad = degrees * (std::numbers::pi / 180.0);
    return {static_cast<float>(std::cos(rad)), static_cast<float>(std::sin(rad))};
}

}  // namespace

namespace {

// Turns every point in the plane of the two coordinates a and b:
// a' = a cos + b sin, b' = b cos - a sin. The three axes differ only in
// which coordinates play a and b.
void rotateInPlane(Mesh& destination, const Mesh& source, float degrees, float Vec3f::*a, float Vec3f::*b) {
    if (degrees == 0) return shareOnly(destination, source);
    const Turn r = turn(degrees);
    transformPoints(destination, source, true, [=](Vec3f& v) {
        const float na = v.*a * r.c + v.*b * r.s;
        const float nb = v.*b * r.c - v.*a * r.s;
        v.*a = na;
        v.*b = nb;
    });
}

}  // namespace

void rotateMeshAboutX(Mesh& destination, const Mesh& source, float degrees) {
    rotateInPlane(destination, source, degrees, &Vec3f::y, &Vec3f::z);
}

void rotateMeshAboutY(Mesh& destination, const Mesh& source, float degrees) {
    rotateInPlane(destination, source, degrees, &Vec3f::x, &Vec3f::z);
}

void rotateMeshAboutZ(Mesh& destination, const Mesh& source, float degrees) {
    rotateInPlane(destination, source, degrees, &Vec3f::y, &Vec3f::x);
}

Vec3f centerOffset(const Mesh& mesh) {
    Vec3f lo, hi;
    if (!meshBounds(mesh, lo, hi)) return {0, 0, 0};
    return centerOffset(lo, hi);
}

Vec3f centerOffset(const Vec3f& lo, const Vec3f& hi) {
    // Always towards the origin: a box lying wholly on the positive side
    // must move back too, or re-centring would push it further out.
    const float cx = lo.x + std::fabs(hi.x - lo.x) / 2;
    const float cy = lo.y + std::fabs(hi.y - lo.y) / 2;
    return {-cx, -cy, -lo.z};
}
