// The GL buffer objects that hold the meshes the view draws: each mesh's
// facets are uploaded once per change of its contents (keyed by the facet
// array's content stamp), with a reduced-detail copy for large meshes, and
// freed once a frame no longer draws them. Every function expects the
// view's context current.
#pragma once

#include "app/geometry/FacetArray.h"

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class QOpenGLFunctions;

class MeshBuffers {
public:
    // Meshes with more facets than this get a reduced-detail copy.
    static constexpr std::size_t kReducedFacets = 20000;

    enum class Detail { Full, Reduced };

    // Takes the context's functions; buffers of an earlier context must
    // have been released.
    void initialize(QOpenGLFunctions* gl);

    // Draws the facets as flat-shaded triangles from their buffer object,
    // uploading them first when their contents are new.
    void draw(const FacetArray& facets, Detail detail);

    // Frees the buffers that no draw used since the last call.
    void sweepUnused();
    // Frees every buffer (before the context goes away).
    void release();

    std::size_t bufferCount() const { return entries_.size(); }

    // Indices that draw facetCount facets from the facet layout (see
    // drawBuffer), for the buffer and for client-side arrays alike.
    const GLuint* indicesFor(std::size_t facetCount);

private:
    struct Buffer {
        GLuint name = 0;
        std::size_t facets = 0;
    };
    struct Entry {
        Buffer full;
        Buffer reduced;  // empty for small meshes
        bool reducedTried = false;
        bool used = false;
    };

    Buffer upload(const StlFacet* facets, std::size_t count);
    void drawBuffer(const Buffer& buffer);
    void ensureIndices(std::size_t facetCount);
    void deleteBuffer(Buffer& buffer);

    QOpenGLFunctions* gl_ = nullptr;
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::vector<GLuint> indices_;
    GLuint indexBuffer_ = 0;
    std::size_t indexFacets_ = 0;
};
