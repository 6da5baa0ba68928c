#include "ops/planar/relation.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "model/engine_error.h"
#include "model/extent.h"
#include "model/multipart.h"
#include "model/point.h"
#include "ops/common/spatial_references.h"
#include "ops/conversion/geos_form.h"
#include "ops/conversion/results.h"
#include "ops/geos/geos_bounds.h"
#include "ops/geos/geos_refusals.h"
#include "ops/planar/certain_inside.h"
#include "ops/planar/line_meets_area.h"
#include "ops/planar/meeting_parts.h"
#include "ops/planar/point_location.h"

namespace ops {
namespace {

bool is_empty(const GEOSGeometry* g) { return GEOSisEmpty_r(geos(), g) == 1; }

// A GEOS form made ready for a relation test: GEOS's relate fails past kGeosMagnitude, where its
// orientation products overflow, and leaks the graph it was building when it does. A polygon's
// form is a multipolygon; one of a single member is tested as that polygon (the same point set),
// so that GEOS's own shortcuts for rectangles apply.
const GEOSGeometry* relatable(const GEOSGeometry* form) {
    check_magnitude(form, "relation test");
    GEOSContextHandle_t ctx = geos();
    if (GEOSGeomTypeId_r(ctx, form) == GEOS_MULTIPOLYGON && GEOSGetNumGeometries_r(ctx, form) == 1)
        return GEOSGetGeometryN_r(ctx, form, 0);
    return form;
}

const GEOSGeometry* relatable_form(const model::Geometry& g) { return relatable(geos_form(g)); }

// Equal means the same kind of geometry occupying the same space; two empties of one kind are
// equal (GEOS finds no matrix for them).
bool equals(const model::Geometry& a, const model::Geometry& b) {
    if (!compatible_spatial_references(a, b) || a.kind() != b.kind()) return false;
    const GEOSGeometry *ga = relatable_form(a), *gb = relatable_form(b);
    if (is_empty(ga) || is_empty(gb)) return is_empty(ga) && is_empty(gb);
    return geos_predicate(
        retried_on_repair([](const GEOSGeometry* x, const GEOSGeometry* y) { return GEOSEquals_r(geos(), x, y); }, ga,
                          gb),
        "equals");
}

char test(Relation r, const GEOSGeometry* a, const GEOSGeometry* b) {
    switch (r) {
        case Relation::Contains:
            return GEOSContains_r(geos(), a, b);
        case Relation::Crosses:
            return GEOSCrosses_r(geos(), a, b);
        case Relation::Disjoint:
            return GEOSDisjoint_r(geos(), a, b);
        case Relation::Intersects:
            return GEOSIntersects_r(geos(), a, b);
        case Relation::Overlaps:
            return GEOSOverlaps_r(geos(), a, b);
        case Relation::Touches:
            return GEOSTouches_r(geos(), a, b);
        case Relation::Within:
            return GEOSWithin_r(geos(), a, b);
        case Relation::Equals:
            break;
    }
    return 2;
}

void check_pattern(const char* pattern) {
    if (pattern == nullptr) throw model::EngineError(model::kInvalidArgument, "Null relation pattern.");
    const std::string_view p(pattern, strnlen(pattern, 10));
    if (p.size() != 9 || p.find_first_not_of("TF*012") != std::string_view::npos)
        throw model::EngineError(model::kInvalidArgument, "Invalid relation pattern.",
                                 "A pattern is nine characters, each one of T, F, *, 0, 1 and 2.");
}

// Whether the two are known apart by their bounds alone: then no shape of one meets the other, and
// GEOS need not be given the second (the items of a collection's tests mostly lie apart).
bool apart(const model::Geometry& a, const model::Geometry& b) {
    const auto ba = finite_box(a);
    if (!ba) return false;
    const auto bb = finite_box(b);
    return bb && boxes_apart(*ba, *bb);
}

bool is_area(const GEOSGeometry* g) {
    const int type = GEOSGeomTypeId_r(geos(), g);
    return type == GEOS_POLYGON || type == GEOS_MULTIPOLYGON;
}

// The point of `g` when it is one GEOS can take (a located point within kGeosMagnitude).
std::optional<model::Vertex> lone_point(const model::Geometry& g) {
    if (g.kind() != model::GeometryKind::Point) return std::nullopt;
    const model::Vertex& v = static_cast<const model::Point&>(g).vertex;
    if (!(std::abs(v.x) <= kGeosMagnitude && std::abs(v.y) <= kGeosMagnitude)) return std::nullopt;
    return v;
}

// Where `p` lies against `area`: from its rings the first time it is asked, from its GEOS form,
// made once, every later time (the fixed geometry of a collection's tests, whose rings would
// otherwise be read again for every item).
Location located_in(const model::Geometry& area, const model::Vertex& p) {
    if (area.kind() == model::GeometryKind::Polygon && !area.geos_form.mark_asked()) {
        const Location where = location_in_polygon(static_cast<const model::Multipart&>(area), p);
        if (where != Location::Unknown) return where;
    }
    const GEOSGeometry* form = relatable_form(area);
    return is_area(form) ? location_in_geos_area(form, p) : Location::Unknown;
}

// A point against an area (either way round), from where the point lies: a point has no
// boundary, so only its interior meets the area's interior, boundary or exterior. Crossing needs
// the point both inside and outside, overlapping the same dimension: neither holds.
std::optional<bool> point_and_area(Relation r, const model::Geometry& a, const model::Geometry& b) {
    const auto is_area_kind = [](const model::Geometry& g) {
        return g.kind() == model::GeometryKind::Polygon || g.kind() == model::GeometryKind::Envelope;
    };
    const auto pa = lone_point(a), pb = lone_point(b);
    const bool point_first = pa && is_area_kind(b);
    if (!point_first && !(pb && is_area_kind(a))) return std::nullopt;
    const Location where = located_in(point_first ? b : a, point_first ? *pa : *pb);
    switch (where == Location::Unknown ? Relation::Equals : r) {
        case Relation::Contains:
            return !point_first && where == Location::Interior;
        case Relation::Within:
            return point_first && where == Location::Interior;
        case Relation::Intersects:
            return where != Location::Exterior;
        case Relation::Disjoint:
            return where == Location::Exterior;
        case Relation::Touches:
            return where == Location::Boundary;
        case Relation::Crosses:
        case Relation::Overlaps:
            return false;
        case Relation::Equals:
            break;
    }
    return std::nullopt;
}

// Whether a polyline and a polygon (either way round), or two polygons, meet, found from their
// vertices: on the first question asked of each, which one pass answers without GEOS's form of
// either. One asked again (the fixed geometry of a collection's tests) is answered by its
// prepared GEOS form, made once for all its items. Nothing for any other pair.
std::optional<bool> shapes_met(const model::Geometry& a, const model::Geometry& b) {
    if (!meeting_told_by_edges(a, b)) return std::nullopt;
    // Both are marked as asked, whichever was asked before.
    const bool a_before = a.geos_form.mark_asked(), b_before = b.geos_form.mark_asked();
    if (a_before || b_before || a.geos_form.made() != nullptr || b.geos_form.made() != nullptr) return std::nullopt;
    return shapes_meet(a, b);
}

// Which of a pair GEOS's prepared form is made of for intersects and disjoint: one asked again (its
// GEOS form made by an earlier test: the fixed geometry of a collection's tests), whose index then
// serves every later item; else the smaller, whose index costs least while the larger is only
// scanned once (a line across 40,000 parcels).
bool prepare_first_to_meet(const GEOSGeometry* ga, bool a_form_made, const GEOSGeometry* gb, bool b_form_made) {
    if (a_form_made != b_form_made) return a_form_made;
    GEOSContextHandle_t ctx = geos();
    return GEOSGetNumCoordinates_r(ctx, ga) <= GEOSGetNumCoordinates_r(ctx, gb);
}

// GEOS's prepared form answers these without building the intersection graph: contains, within
// (as contains turned round), intersects and disjoint. Touches, crosses and overlaps it answers
// through relate itself, so they are not asked of it. Nothing when the form is in another
// thread's use or GEOS refuses the pair.
std::optional<bool> prepared(Relation r, const model::Geometry& a, const GEOSGeometry* ga, const model::Geometry& b,
                             const GEOSGeometry* gb, bool prepare_first_to_meet) {
    GEOSContextHandle_t ctx = geos();
    const bool meets = r == Relation::Intersects || r == Relation::Disjoint;
    if (!meets && r != Relation::Contains && r != Relation::Within) return std::nullopt;
    const bool first = meets ? prepare_first_to_meet : r != Relation::Within;
    const model::Geometry& held = first ? a : b;
    const GEOSGeometry *form = first ? ga : gb, *other = first ? gb : ga;
    // A prepared point or line answers contains through relate; and a prepared multipolygon
    // places a point on the edge two of its polygons share on their boundary, where relate places
    // it inside (point_and_area leaves that to relate).
    const int other_type = GEOSGeomTypeId_r(ctx, other);
    if (!meets && (!is_area(form) || other_type == GEOS_POINT || other_type == GEOS_MULTIPOINT)) return std::nullopt;
    PreparedForm p(held, form);
    if (!p) return std::nullopt;
    const char answer =
        meets ? GEOSPreparedIntersects_r(ctx, p.get(), other) : GEOSPreparedContains_r(ctx, p.get(), other);
    if (refused(answer)) {
        geos_reset_error();
        return std::nullopt;
    }
    return r == Relation::Disjoint ? answer == 0 : answer == 1;
}

}  // namespace

bool relation(Relation r, const model::Geometry& a, const model::Geometry& b) {
    if (r == Relation::Equals) return equals(a, b);
    common_spatial_reference(a, b);
    if (apart(a, b)) return r == Relation::Disjoint;
    if (const auto answer = point_and_area(r, a, b)) return *answer;
    // Apart, the pair holds no relation but disjoint (most neighbours whose boxes overlap lie apart).
    if (const auto meet = shapes_met(a, b)) {
        if (r == Relation::Intersects || r == Relation::Disjoint) return *meet == (r == Relation::Intersects);
        if (!*meet) return false;
    }
    const bool a_form_made = a.geos_form.made() != nullptr, b_form_made = b.geos_form.made() != nullptr;
    // Whether two touch is decided where they share points: a polygon's parts that lie apart from
    // the other are left out of GEOS's graph (an island off the border of its neighbour). The
    // other relations read the exteriors too, and the prepared forms serve whole geometries.
    GeosPtr held_a, held_b;
    const bool near_only = r == Relation::Touches;
    const GEOSGeometry* ga = relatable(near_only ? meeting_form(a, b, held_a) : geos_form(a));
    const GEOSGeometry* gb = relatable(near_only ? meeting_form(b, a, held_b) : geos_form(b));
    // A vertex of one inside the other settles these two without GEOS's intersection graph (most
    // overlapping pairs are found so).
    if ((r == Relation::Intersects || r == Relation::Disjoint) && certainly_meet(ga, gb))
        return r == Relation::Intersects;
    if (const auto answer = prepared(r, a, ga, b, gb, prepare_first_to_meet(ga, a_form_made, gb, b_form_made)))
        return *answer;
    // GEOS's graph gives up on some invalid polygons (a side location conflict): they are then
    // tested repaired, as the overlays work on them.
    return geos_predicate(
        retried_on_repair([r](const GEOSGeometry* x, const GEOSGeometry* y) { return test(r, x, y); }, ga, gb),
        "relation test");
}

bool relate(const model::Geometry& a, const model::Geometry& b, const char* pattern) {
    check_pattern(pattern);
    common_spatial_reference(a, b);
    return geos_predicate(
        retried_on_repair([pattern](const GEOSGeometry* x,
                                    const GEOSGeometry* y) { return GEOSRelatePattern_r(geos(), x, y, pattern); },
                          relatable_form(a), relatable_form(b)),
        "relate");
}

}  // namespace ops
