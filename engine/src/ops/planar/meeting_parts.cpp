#include "ops/planar/meeting_parts.h"

#include <optional>
#include <vector>

#include "model/multipart.h"
#include "ops/conversion/geos_form.h"
#include "ops/conversion/planar.h"
#include "ops/conversion/to_geos.h"
#include "ops/planar/chains.h"
#include "ops/planar/line_meets_area.h"
#include "ops/rings/crossing_counter.h"

namespace ops {
namespace {

using model::Vertex;

// Whether p lies inside or on the ring (an open ring, its closing edge implied).
bool within_ring(const Vertex& p, std::span<const Vertex> ring) {
    CrossingCounter k(p);
    for (size_t i = 0, n = ring.size(); i < n; ++i)
        if (!k.edge(ring[i], ring[i + 1 == n ? 0 : i + 1])) return true;
    return k.location() == Location::Interior;
}

bool holds_point(const Bounds& box, const Vertex& p) { return box.meets({p.x, p.y, p.x, p.y}); }

// Whether the exterior is certainly apart from the chains of the other geometry: no edge meets
// theirs, it does not lie inside their area (where they are a polygon), and the first vertex of
// none of their chains lies inside it or on it. (An exterior round a hole of the other is kept: it
// is not known apart.)
bool exterior_apart(std::span<const Vertex> ring, const Bounds& box, const Chains& theirs, const FiledEdges& filed,
                    const AreaPlaces* area) {
    const Chain own{ring, box, true};
    if (filed.met_by({&own, 1})) return false;
    if (area != nullptr && area->any_inside({&own, 1}) != false) return false;
    for (const Chain& chain : theirs.chains) {
        const Vertex& start = chain.vertices.front();
        if (holds_point(box, start) && within_ring(start, ring)) return false;
    }
    return true;
}

}  // namespace

const GEOSGeometry* intersection_form(const model::Geometry& g, const model::Geometry& other, GeosPtr& held) {
    using model::GeometryKind;
    const bool chained = other.kind() == GeometryKind::Polygon || other.kind() == GeometryKind::Polyline;
    if (g.kind() != GeometryKind::Polygon || g.geos_form.made() != nullptr || !chained)
        return form_near(g, other, held);
    const auto& polygon = static_cast<const model::Multipart&>(g);
    const auto& multipart = static_cast<const model::Multipart&>(other);
    const Classified c = classified(polygon, Overlaps::Crossing);
    if (c.reading.overlapping) return form_near(g, other, held);
    Chains theirs = other.kind() == GeometryKind::Polygon ? rings_of(multipart) : paths_of(multipart);
    const auto own = finite_box(g);
    if (!own || !finite_box(other) || theirs.chains.empty()) return form_near(g, other, held);
    std::optional<FiledEdges> filed;
    std::optional<AreaPlaces> area;
    std::vector<bool> keep(c.rings.size());
    bool every = true;
    for (size_t i = 0; i < c.rings.size(); ++i) {
        const Bounds& box = c.shapes[i].box;
        keep[i] = box.meets(theirs.box);
        if (keep[i] && c.reading.roles[i].exterior) {
            if (!filed) {
                filed.emplace(theirs.chains, *own);
                if (other.kind() == GeometryKind::Polygon) area.emplace(theirs);
            }
            keep[i] = !exterior_apart(c.rings[i], box, theirs, *filed, area ? &*area : nullptr);
        }
        every = every && keep[i];
    }
    if (every) return geos_form(g);
    held = polygons_of(c, keep);
    return held.get();
}

}  // namespace ops
