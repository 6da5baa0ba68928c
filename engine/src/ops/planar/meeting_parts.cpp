#include "ops/planar/meeting_parts.h"

#include <optional>
#include <vector>

#include "model/multipart.h"
#include "ops/conversion/geos_form.h"
#include "ops/conversion/to_geos.h"
#include "ops/geos/geos_bounds.h"
#include "ops/planar/chains.h"
#include "ops/planar/line_meets_area.h"
#include "ops/planar/point_location.h"
#include "ops/rings/box_tree.h"

namespace ops {
namespace {

using model::Vertex;

// The other geometry's chains, against which each exterior is asked; each index is made when
// first needed (most exteriors are settled by the first question).
class Other {
public:
    Other(Chains chains, bool area, const Bounds& near) : theirs_(std::move(chains)), is_area_(area), near_(near) {}
    Other(const Other&) = delete;
    Other& operator=(const Other&) = delete;

    const Chains& chains() const { return theirs_; }

    // Whether the exterior is certainly apart from the other geometry: no edge meets theirs, the
    // first vertex of none of their chains lies inside it or on it, and it does not lie inside
    // their area (where they are a polygon). (An exterior round a hole of the other is kept: it is
    // not known apart.)
    bool apart(std::span<const Vertex> ring, const Bounds& box) {
        const Chain own{ring, box, true};
        if (!filed_) filed_.emplace(theirs_.chains, near_);
        if (filed_->met_by({&own, 1})) return false;
        if (holds_a_start(ring, box)) return false;
        if (!is_area_) return true;
        if (!area_) area_.emplace(theirs_);
        return area_->any_inside({&own, 1}) == false;
    }

private:
    bool holds_a_start(std::span<const Vertex> ring, const Bounds& box) {
        if (!starts_) {
            Scratch<Bounds> points;
            Scratch<uint32_t> ids;
            for (const Chain& chain : theirs_.chains) {
                const Vertex& p = chain.vertices.front();
                ids.push_back(static_cast<uint32_t>(points.size()));
                points.push_back({p.x, p.y, p.x, p.y});
            }
            starts_.emplace(points, std::move(ids));
        }
        return !starts_->each(MeetsBox{box}, [&](uint32_t k) {
            // Inside, on it, or not known: not proven apart.
            return location_in_ring(ring, box, theirs_.chains[k].vertices.front()) == Location::Exterior;
        });
    }

    Chains theirs_;
    bool is_area_;
    Bounds near_;
    std::optional<FiledEdges> filed_;
    std::optional<BoxTree> starts_;  // their chains' first vertices
    std::optional<AreaPlaces> area_;
};

// The form of `g` where only the boxes decide: a polygon reaching past other's box, whose form is
// not made yet, gives only its rings whose boxes meet that box (made into `held`); any other
// geometry its whole form, kept in it. The rings left out lie apart from `other`.
const GEOSGeometry* form_near(const model::Geometry& g, const model::Geometry& other, GeosPtr& held) {
    if (g.kind() != model::GeometryKind::Polygon || g.geos_form.made() != nullptr) return geos_form(g);
    const auto near = finite_box(other), own = finite_box(g);
    if (!near || !own || near->holds(*own)) return geos_form(g);
    held = polygon_form(static_cast<const model::Multipart&>(g), &*near).geometry;
    return held.get();
}

}  // namespace

const GEOSGeometry* meeting_form(const model::Geometry& g, const model::Geometry& other, GeosPtr& held) {
    using model::GeometryKind;
    const bool chained = other.kind() == GeometryKind::Polygon || other.kind() == GeometryKind::Polyline;
    if (g.kind() != GeometryKind::Polygon || g.geos_form.made() != nullptr || !chained)
        return form_near(g, other, held);
    const auto& polygon = static_cast<const model::Multipart&>(g);
    const auto& multipart = static_cast<const model::Multipart&>(other);
    if (polygon.parts.size() < 2) return form_near(g, other, held);  // one ring, no island
    const Classified c = classified(polygon, Overlaps::Crossing);
    if (c.reading.overlapping) return form_near(g, other, held);
    const auto own = finite_box(g), near = finite_box(other);
    if (!own || !near) return form_near(g, other, held);
    // With one exterior there is no island to leave out, and asking whether it meets the other would
    // read and index the other's edges near it: for a small polygon against a large one, time and
    // memory beyond GEOS's own work on the two. Its rings are kept as their boxes decide.
    size_t exteriors = 0;
    for (const RingRole& role : c.reading.roles) exteriors += role.exterior ? 1 : 0;
    const bool area = other.kind() == GeometryKind::Polygon;
    std::optional<Other> theirs;
    if (exteriors > 1) {
        theirs.emplace(area ? rings_of(multipart) : paths_of(multipart), area, *own);
        if (theirs->chains().chains.empty()) return form_near(g, other, held);
    }
    std::vector<bool> keep(c.rings.size());
    bool every = true;
    for (size_t i = 0; i < c.rings.size(); ++i) {
        const Bounds& box = c.shapes[i].box;
        keep[i] = box.meets(theirs ? theirs->chains().box : *near) &&
                  !(theirs && c.reading.roles[i].exterior && theirs->apart(c.rings[i], box));
        every = every && keep[i];
    }
    if (every) return geos_form(g);
    held = polygons_of(c, keep);
    return held.get();
}

}  // namespace ops
