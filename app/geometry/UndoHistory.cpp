/*
 * Keeps a bounded list of scene snapshots in which each model's placed facets are stored as a
 * recipe: a float translation of its source mesh, a translation of the same model's placed facets
 * in the snapshot before, or the facets kept whole. pushUndoSnapshot picks the recipe through
 * findTranslation, which accepts an offset only after checking it bit for bit. placedFacets and
 * rebuild replay the recipes through translated, so the result matches the pushed scene exactly.
 * Before the oldest snapshot is dropped, keepWhole rewrites the recipes of the next one that point
 * back to it. undo and redo move historyIndex_ and restore a rebuilt scene.
 */
#include "app/geometry/UndoHistory.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace {

// The scene becomes a snapshot; the live progress sink stays, since the
// dialog a snapshot remembers may no longer exist.
void restore(SceneState& scene, SceneState snapshot) {
    // The sink is saved before the assignment because stored snapshots carry a null
    // progressDialog, which would otherwise overwrite the live one.
    ProgressSink* sink = scene.progressDialog;
    scene = std::move(snapshot);
    scene.progressDialog = sink;
}

// Compares bit patterns rather than using ==, so 0 and -0 count as different; a rebuild must
// reproduce the stored floats exactly, not just equal ones.
bool sameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool sameBits(const Vec3f& a, const Vec3f& b) {
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

// The one way a kept translation is applied, so rebuilding repeats exactly
// the arithmetic that was verified.
FacetArray translated(const FacetArray& from, const Vec3f& d) {
    // An offset of all positive zeros returns the input as it is.
    if (sameBits(d, Vec3f{0, 0, 0})) return from;
    FacetArray out = from;
    for (StlFacet& t : out.edit()) {
        for (Vec3f* v : {&t.vertex1, &t.vertex2, &t.vertex3}) {
            v->x += d.x;
            v->y += d.y;
            v->z += d.z;
        }
    }
    return out;
}

// Values of d for which float(p + d) is k, narrowed vertex by vertex, per
// axis. A bound is inside when a sum landing exactly on it rounds to k
// (ties go to the even neighbour).
struct Range {
    // Both bounds start unbounded, and each narrow call can only tighten them.
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
    bool loInside = false;
    bool hiInside = false;

    bool contains(double d) const {
        return (d > lo || (d == lo && loInside)) && (d < hi || (d == hi && hiInside));
    }
    bool narrow(float p, float k) {
        if (!std::isfinite(p) || !std::isfinite(k)) return false;
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(k);
        const bool even = (bits & 1u) == 0;
        // Distance to the neighbouring floats below and above k.
        const std::uint32_t exponent = (bits >> 23) & 0xFFu;
        // Spacing of floats in k's binade is 2^(exponent-150); zero and subnormals use the
        // smallest spacing, 2^-149. For k = 1.0f the exponent is 127, so ulp = 2^-23.
        const double ulp = exponent == 0 ? 0x1p-149 : std::ldexp(1.0, static_cast<int>(exponent) - 150);
        // For a power of two the float below lies in the lower binade at half the spacing. At
        // exponent 1 the float below is subnormal with the same spacing, hence exponent > 1.
        const bool powerOfTwo = (bits & 0x7FFFFFu) == 0 && exponent > 1;
        const double towardZero = powerOfTwo ? ulp / 2 : ulp;
        // For negative k the mirror applies: the float below is farther from zero and so a full
        // ulp away. A zero of either sign uses a full ulp on both sides.
        const bool negative = (bits >> 31) != 0 && k != 0;
        const double below = negative ? ulp : (k == 0 ? ulp : towardZero);
        const double above = negative ? towardZero : ulp;
        const double kd = k;
        // Sums within half a gap of k round to k. Example: p = 0, k = 1.0f gives lo = 1 - 2^-25
        // and hi = 1 + 2^-24, both inside because 1.0f has an even mantissa.
        const double newLo = kd - below / 2 - p;
        const double newHi = kd + above / 2 - p;
        // A tighter bound replaces the old one along with its tie flag; an equal bound stays
        // inside only if both say so.
        if (newLo > lo) {
            lo = newLo;
            loInside = even;
        } else if (newLo == lo) {
            loInside = loInside && even;
        }
        if (newHi < hi) {
            hi = newHi;
            hiInside = even;
        } else if (newHi == hi) {
            hiInside = hiInside && even;
        }
        // The range is still usable while it is non-empty; a single point counts only if both ends
        // include it.
        return lo < hi || (lo == hi && loInside && hiInside);
    }
    std::optional<float> pick() const {
        constexpr float inf = std::numeric_limits<float>::infinity();
        // Candidates are the midpoint, the bounds rounded to float, and the next floats inward. A
        // range narrower than the float spacing can yield none.
        const float mid = static_cast<float>((lo + hi) / 2);
        const float flo = static_cast<float>(lo);
        const float fhi = static_cast<float>(hi);
        for (float d : {mid, flo, fhi, std::nextafter(flo, inf), std::nextafter(fhi, -inf)})
            if (std::isfinite(d) && contains(d)) return d;
        return std::nullopt;
    }
};

// The offset that turns `from` into `to` exactly (same normals, every vertex
// moved by one float offset), or nothing.
std::optional<Vec3f> findTranslation(const FacetArray& from, const FacetArray& to) {
    if (from.size() != to.size() || from.empty()) return std::nullopt;
    Range rx, ry, rz;
    for (std::size_t i = 0; i < from.size(); ++i) {
        const StlFacet& a = from[i];
        const StlFacet& b = to[i];
        // Translation never changes normals, so they must already match bitwise.
        if (!sameBits(a.normal, b.normal)) return std::nullopt;
        for (auto [p, k] : {std::pair{&a.vertex1, &b.vertex1}, std::pair{&a.vertex2, &b.vertex2},
                            std::pair{&a.vertex3, &b.vertex3}}) {
            if (!rx.narrow(p->x, k->x) || !ry.narrow(p->y, k->y) || !rz.narrow(p->z, k->z))
                return std::nullopt;
        }
    }
    const auto dx = rx.pick(), dy = ry.pick(), dz = rz.pick();
    if (!dx || !dy || !dz) return std::nullopt;
    const Vec3f d{*dx, *dy, *dz};
    // The range arithmetic only proposes; this check decides.
    for (std::size_t i = 0; i < from.size(); ++i) {
        const StlFacet& a = from[i];
        const StlFacet& b = to[i];
        for (auto [p, k] : {std::pair{&a.vertex1, &b.vertex1}, std::pair{&a.vertex2, &b.vertex2},
                            std::pair{&a.vertex3, &b.vertex3}}) {
            // This is the same float addition translated performs, so an accepted offset rebuilds
            // `to` exactly.
            if (!sameBits(Vec3f{p->x + d.x, p->y + d.y, p->z + d.z}, *k)) return std::nullopt;
        }
    }
    return d;
}

}  // namespace

// Follows FromPrevious links back through earlier snapshots. This needs snapshotIndex >= 1, which
// keepWhole keeps true before the front snapshot is erased.
FacetArray UndoHistory::placedFacets(std::size_t snapshotIndex, std::size_t model) const {
    const Stored& st = snapshots_[snapshotIndex];
    const PlacedRecipe& r = st.recipes[model];
    const ModelEntry& m = st.scene.models[model];
    switch (r.kind) {
    case PlacedRecipe::FromSource: return translated(m.sourceMesh.facets, r.offset);
    case PlacedRecipe::FromPrevious: return translated(placedFacets(snapshotIndex - 1, r.previousModel), r.offset);
    case PlacedRecipe::Kept: break;
    }
    return m.placedMesh.facets;
}

SceneState UndoHistory::rebuild(std::size_t snapshotIndex) const {
    SceneState s = snapshots_[snapshotIndex].scene;
    const auto& recipes = snapshots_[snapshotIndex].recipes;
    // Kept models already hold their facets in the copied scene.
    for (std::size_t j = 0; j < s.models.size(); ++j) {
        if (recipes[j].kind == PlacedRecipe::Kept) continue;
        s.models[j].placedMesh.facets = placedFacets(snapshotIndex, j);
        // Restores the work mesh that the push found sharing the placed facets and cleared with
        // them.
        if (recipes[j].workIsPlaced) s.models[j].workMesh.facets = s.models[j].placedMesh.facets;
    }
    return s;
}

// Before the snapshot in front of it goes, a snapshot that was rebuilt from
// it takes its own facets (or a translation of its own source mesh).
void UndoHistory::keepWhole(std::size_t snapshotIndex) {
    // Runs while the snapshot before still exists, since placedFacets may read it.
    Stored& st = snapshots_[snapshotIndex];
    for (std::size_t j = 0; j < st.scene.models.size(); ++j) {
        PlacedRecipe& r = st.recipes[j];
        if (r.kind != PlacedRecipe::FromPrevious) continue;
        ModelEntry& m = st.scene.models[j];
        FacetArray whole = placedFacets(snapshotIndex, j);
        // A translation of its own source is preferred, so no facets need to be stored.
        if (auto d = findTranslation(m.sourceMesh.facets, whole)) {
            r.kind = PlacedRecipe::FromSource;
            r.offset = *d;
            continue;
        }
        r.kind = PlacedRecipe::Kept;
        m.placedMesh.facets = whole;
        if (r.workIsPlaced) m.workMesh.facets = whole;
    }
}

void UndoHistory::pushUndoSnapshot(const SceneState& scene) {
    // The oldest goes; index 1 becomes the new front and must no longer depend on it.
    if (snapshots_.size() >= kMaxSnapshots) {
        if (snapshots_.size() > 1) keepWhole(1);
        snapshots_.erase(snapshots_.begin());
    }
    Stored st{scene, std::vector<PlacedRecipe>(scene.models.size())};
    // A stored snapshot holds no dialog pointer; restore puts back the live one.
    st.scene.progressDialog = nullptr;
    const Stored* previous = snapshots_.empty() ? nullptr : &snapshots_.back();

    for (std::size_t j = 0; j < st.scene.models.size(); ++j) {
        ModelEntry& m = st.scene.models[j];
        PlacedRecipe& r = st.recipes[j];
        FacetArray& placed = m.placedMesh.facets;
        // These stay Kept with their facets as they are.
        if (placed.empty() || placed.sharesStorageWith(m.sourceMesh.facets)) continue;
        // Same model in the snapshot before: same identifier, same place first.
        std::optional<std::size_t> before;
        if (previous) {
            const auto& pm = previous->scene.models;
            // Same index is tried first, then a scan by modelId.
            if (j < pm.size() && pm[j].modelId == m.modelId) before = j;
            for (std::size_t p = 0; !before && p < pm.size(); ++p)
                if (pm[p].modelId == m.modelId) before = p;
            // A Kept model in the snapshot before that shares this storage needs nothing new.
            if (before && previous->recipes[*before].kind == PlacedRecipe::Kept &&
                pm[*before].placedMesh.facets.sharesStorageWith(placed))
                continue;  // unchanged and already shared
        }
        r.workIsPlaced = m.workMesh.facets.sharesStorageWith(placed);
        if (auto d = findTranslation(m.sourceMesh.facets, placed)) {
            r.kind = PlacedRecipe::FromSource;
            r.offset = *d;
        } else if (before) {
            // snapshots_.size() - 1 is the snapshot before, since st is not yet pushed.
            if (auto d2 = findTranslation(placedFacets(snapshots_.size() - 1, *before), placed)) {
                r.kind = PlacedRecipe::FromPrevious;
                r.offset = *d2;
                r.previousModel = *before;
            }
        }
        // Facets described by a recipe are dropped here and rebuilt on demand.
        if (r.kind != PlacedRecipe::Kept) {
            placed.clear();
            if (r.workIsPlaced) m.workMesh.facets.clear();
        }
    }
    snapshots_.push_back(std::move(st));
    historyIndex_ = snapshots_.size() - 1;
}

SceneState UndoHistory::snapshot(std::size_t i) const { return rebuild(i); }

HistoryStep UndoHistory::undo(SceneState& scene, bool editDialogOpen) {
    // Refused while an edit dialog is open or nothing has been pushed; AtEnd at the oldest
    // snapshot.
    if (editDialogOpen || snapshots_.empty()) return HistoryStep::Refused;
    if (historyIndex_ == 0) return HistoryStep::AtEnd;
    --historyIndex_;
    restore(scene, rebuild(historyIndex_));
    return HistoryStep::Moved;
}

HistoryStep UndoHistory::redo(SceneState& scene, bool editDialogOpen) {
    if (editDialogOpen || snapshots_.empty()) return HistoryStep::Refused;
    // AtEnd when already at the newest snapshot.
    if (historyIndex_ + 1 >= snapshots_.size()) return HistoryStep::AtEnd;
    ++historyIndex_;
    restore(scene, rebuild(historyIndex_));
    return HistoryStep::Moved;
}

// A model present in several snapshots is counted once per snapshot.
std::uint64_t UndoHistory::totalLoadedBytes() const {
    std::uint64_t total = 0;
    for (const Stored& s : snapshots_)
        for (const ModelEntry& m : s.scene.models) total += m.fileSize;
    return total;
}

void UndoHistory::clear() {
    snapshots_.clear();
    historyIndex_ = 0;
}
