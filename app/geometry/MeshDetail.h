// A coarser version of a large mesh, drawn while the camera or a model is
// moving when the whole scene would take too long to draw. Vertices are
// snapped to a grid of cells (one vertex per cell); facets that collapse
// or repeat are dropped, so the shape keeps its outline with far fewer
// facets.
#pragma once

#include "app/geometry/FacetArray.h"

#include <cstddef>
#include <vector>

// About targetFacets facets (never more than the mesh has; a mesh already
// that small comes back unchanged). Normals are those of the new facets.
std::vector<StlFacet> reducedDetail(const FacetArray& facets, std::size_t targetFacets);
