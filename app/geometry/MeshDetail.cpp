#include "app/geometry/MeshDetail.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

std::uint64_t mix(std::uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ULL;
    k ^= k >> 33;
    return k;
}

// Open addressing over 64-bit keys (key 0 is never used: keys carry +1).
class KeyTable {
public:
    explicit KeyTable(std::size_t expected) {
        std::size_t size = 64;
        while (size < 2 * expected) size *= 2;
        keys_.assign(size, 0);
        values_.assign(size, 0);
        mask_ = size - 1;
    }
    // The slot of key, and whether it was already there.
    std::pair<std::uint32_t*, bool> insert(std::uint64_t key) {
        for (std::size_t i = mix(key) & mask_;; i = (i + 1) & mask_) {
            if (keys_[i] == key) return {&values_[i], true};
            if (keys_[i] == 0) {
                keys_[i] = key;
                return {&values_[i], false};
            }
        }
    }

private:
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> values_;
    std::size_t mask_ = 0;
};

Vec3f cross(Vec3f a, Vec3f b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// One clustering pass with `cells` cells along the longest side.
std::vector<StlFacet> cluster(const FacetArray& facets, Vec3f lo, float cellSize) {
    const std::size_t n = facets.size();
    KeyTable cellIds(std::min<std::size_t>(3 * n, 1u << 22));
    std::vector<Vec3f> representatives;
    auto clusterOf = [&](const Vec3f& v) -> std::uint32_t {
        const auto cell = [&](float c, float origin) {
            return static_cast<std::uint64_t>(std::max(0.0f, std::floor((c - origin) / cellSize)));
        };
        const std::uint64_t key = ((cell(v.x, lo.x) << 42) | (cell(v.y, lo.y) << 21) | cell(v.z, lo.z)) + 1;
        auto [slot, known] = cellIds.insert(key);
        if (!known) {
            *slot = static_cast<std::uint32_t>(representatives.size());
            representatives.push_back(v);
        }
        return *slot;
    };
    KeyTable seen(n / 4 + 16);
    std::vector<StlFacet> out;
    for (const StlFacet& f : facets) {
        const std::uint32_t a = clusterOf(f.vertex1), b = clusterOf(f.vertex2), c = clusterOf(f.vertex3);
        if (a == b || b == c || a == c) continue;
        // The same three cells in any order are one facet.
        std::uint64_t ids[3] = {a, b, c};
        std::sort(ids, ids + 3);
        if (seen.insert(((ids[0] << 42) | (ids[1] << 21) | ids[2]) + 1).second) continue;
        const Vec3f p = representatives[a];
        Vec3f q = representatives[b], r = representatives[c];
        Vec3f normal = cross({q.x - p.x, q.y - p.y, q.z - p.z}, {r.x - p.x, r.y - p.y, r.z - p.z});
        if (normal.x == 0 && normal.y == 0 && normal.z == 0) continue;
        // Snapping can fold a small facet over; keep it facing the way the
        // facet it came from faced, or it is lit from behind.
        if (normal.x * f.normal.x + normal.y * f.normal.y + normal.z * f.normal.z < 0) {
            std::swap(q, r);
            normal = {-normal.x, -normal.y, -normal.z};
        }
        out.push_back({normal, p, q, r});
    }
    return out;
}

}  // namespace

std::vector<StlFacet> reducedDetail(const FacetArray& facets, std::size_t targetFacets) {
    const std::size_t n = facets.size();
    if (n <= targetFacets || targetFacets == 0) return {facets.begin(), facets.end()};
    Vec3f lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
             std::numeric_limits<float>::max()};
    Vec3f hi{-lo.x, -lo.y, -lo.z};
    for (const StlFacet& f : facets)
        for (const Vec3f* v : {&f.vertex1, &f.vertex2, &f.vertex3}) {
            lo = {std::min(lo.x, v->x), std::min(lo.y, v->y), std::min(lo.z, v->z)};
            hi = {std::max(hi.x, v->x), std::max(hi.y, v->y), std::max(hi.z, v->z)};
        }
    const float longest = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    if (!(longest > 0) || !std::isfinite(longest)) return {facets.begin(), facets.end()};
    // A closed surface keeps roughly 2 pi k^2 facets with k cells along its
    // longest side; start finer than that and coarsen until it fits.
    double cells = std::sqrt(static_cast<double>(targetFacets) / 2.0);
    std::vector<StlFacet> out;
    for (int attempt = 0; attempt < 4; ++attempt) {
        cells = std::min(cells, 2000000.0);
        out = cluster(facets, lo, static_cast<float>(longest / cells) * 1.0001f);
        if (out.size() <= targetFacets + targetFacets / 4) break;
        cells *= std::sqrt(static_cast<double>(targetFacets) / static_cast<double>(out.size()));
    }
    return out;
}
