#include "app/geometry/MeshBuffers.h"

#include "app/geometry/MeshDetail.h"

#include <QOpenGLFunctions>

void MeshBuffers::initialize(QOpenGLFunctions* gl) {
    gl_ = gl;
    entries_.clear();
    indexBuffer_ = 0;
    indexFacets_ = 0;
}

MeshBuffers::Buffer MeshBuffers::upload(const StlFacet* facets, std::size_t count) {
    Buffer buffer;
    buffer.facets = count;
    gl_->glGenBuffers(1, &buffer.name);
    gl_->glBindBuffer(GL_ARRAY_BUFFER, buffer.name);
    gl_->glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(StlFacet)), facets, GL_STATIC_DRAW);
    gl_->glBindBuffer(GL_ARRAY_BUFFER, 0);
    return buffer;
}

const GLuint* MeshBuffers::indicesFor(std::size_t facetCount) {
    // The pattern depends only on the facet index, so one growing array
    // serves every mesh. Facet k uses array elements 4k..4k+2 (see
    // drawBuffer), its first corner last so that it is the provoking vertex.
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

void MeshBuffers::ensureIndices(std::size_t facetCount) {
    if (indexBuffer_ != 0 && indexFacets_ >= facetCount) return;
    const GLuint* indices = indicesFor(facetCount);
    if (indexBuffer_ == 0) gl_->glGenBuffers(1, &indexBuffer_);
    gl_->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    gl_->glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(facetCount * 3 * sizeof(GLuint)), indices,
                      GL_STATIC_DRAW);
    gl_->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    indexFacets_ = facetCount;
}

void MeshBuffers::draw(const FacetArray& facets, Detail detail) {
    if (facets.empty() || !gl_) return;
    Entry& entry = entries_[facets.contentStamp()];
    if (entry.full.name == 0) entry.full = upload(facets.data(), facets.size());
    entry.used = true;
    // The reduced copy is made the first time a moving frame asks for it,
    // so opening a model does not wait for it.
    if (detail == Detail::Reduced && !entry.reducedTried) {
        entry.reducedTried = true;
        if (facets.size() > 2 * kReducedFacets) {
            const std::vector<StlFacet> reduced = reducedDetail(facets, kReducedFacets);
            entry.reduced = upload(reduced.data(), reduced.size());
        }
    }
    drawBuffer(detail == Detail::Reduced && entry.reduced.name != 0 ? entry.reduced : entry.full);
}

void MeshBuffers::drawBuffer(const Buffer& buffer) {
    const std::size_t n = buffer.facets;
    if (n == 0) return;
    ensureIndices(n);
    // A facet is twelve floats: normal, then three corners. Seen as an array
    // of float triples, element i of the vertex array (starting one triple in)
    // is triple i + 1 and element i of the normal array is triple i. For
    // facet k the elements 4k, 4k+1, 4k+2 are its corners 1, 2, 3, and the
    // normal of element 4k is the facet's normal. Drawn flat with element 4k
    // as provoking vertex, each facet is lit by its own normal, as if sent
    // as one normal and three vertices.
    constexpr GLsizei stride = 3 * sizeof(GLfloat);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    gl_->glBindBuffer(GL_ARRAY_BUFFER, buffer.name);
    gl_->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, stride, reinterpret_cast<const void*>(stride));
    glNormalPointer(GL_FLOAT, stride, nullptr);
    glShadeModel(GL_FLAT);
    glDrawRangeElements(GL_TRIANGLES, 0, static_cast<GLuint>(4 * n - 2), static_cast<GLsizei>(3 * n),
                        GL_UNSIGNED_INT, nullptr);
    glShadeModel(GL_SMOOTH);
    gl_->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    gl_->glBindBuffer(GL_ARRAY_BUFFER, 0);
    glPopClientAttrib();
}

void MeshBuffers::deleteBuffer(Buffer& buffer) {
    if (buffer.name != 0) gl_->glDeleteBuffers(1, &buffer.name);
    buffer = {};
}

void MeshBuffers::sweepUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.used) {
            deleteBuffer(it->second.full);
            deleteBuffer(it->second.reduced);
            it = entries_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

void MeshBuffers::release() {
    if (!gl_) return;
    for (auto& [stamp, entry] : entries_) {
        deleteBuffer(entry.full);
        deleteBuffer(entry.reduced);
    }
    entries_.clear();
    if (indexBuffer_ != 0) gl_->glDeleteBuffers(1, &indexBuffer_);
    indexBuffer_ = 0;
    indexFacets_ = 0;
}
