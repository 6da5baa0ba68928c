#include "ops/shape/douglas_peucker.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/engine_error.h"
#include "ops/common/scratch.h"
#include "ops/conversion/from_geos.h"
#include "ops/conversion/to_geos.h"
#include "ops/rings/exact_side.h"
#include "ops/shape/farthest_vertex.h"
#include "ops/shape/valid_rings.h"

namespace ops {

model::Vertices douglas_peucker(std::span<const model::Vertex> line, double tolerance, LineEnd end) {
    const size_t n = line.size() + (end == LineEnd::BackToFirst && !line.empty() ? 1 : 0);
    const auto at = [&](size_t k) -> const model::Vertex& { return line[k < line.size() ? k : 0]; };
    if (n < 3) {
        model::Vertices out;
        for (size_t k = 0; k < n; ++k) out.push_back(at(k));
        return out;
    }
    Scratch<model::XY> xy;
    xy.reserve(n);
    for (size_t k = 0; k < n; ++k) xy.push_back({at(k).x, at(k).y});
    FarthestVertex farthest(std::move(xy));
    Scratch<char> kept(n, 1);
    // Sections are independent (each decides only the vertices inside it), so the order they are
    // taken in changes nothing.
    Scratch<std::pair<size_t, size_t>> sections;
    sections.emplace_back(0, n - 1);
    // The farthest vertex is looked for only beyond the tolerance; a tolerance that is no number
    // keeps every vertex, as in GEOS, and must not stand as the floor, which nothing passes.
    const double floor = tolerance >= 0 ? tolerance : -1.0;
    while (!sections.empty()) {
        const auto [i, j] = sections.back();
        sections.pop_back();
        if (i + 1 == j) continue;
        const auto found = farthest.between(i, j, floor);
        if (found.distance <= tolerance) {
            std::fill(kept.begin() + static_cast<std::ptrdiff_t>(i) + 1, kept.begin() + static_cast<std::ptrdiff_t>(j),
                      0);
            continue;
        }
        sections.emplace_back(found.index, j);
        sections.emplace_back(i, found.index);
    }
    model::Vertices out;
    for (size_t k = 0; k < n; ++k)
        if (kept[k] != 0) out.push_back(at(k));
    return out;
}

namespace {

bool empty(const GEOSGeometry* g) { return GEOSisEmpty_r(geos(), g) == 1; }

GeosPtr copy_of(const GEOSGeometry* g) { return geos_check(GEOSGeom_clone_r(geos(), g), "generalize"); }

// GEOS's rule for a list of results: nothing is an empty collection, one is itself, several of one
// simple type their multi-type, anything else a collection.
GeosPtr built(std::vector<GeosPtr> members) {
    if (members.empty())
        return geos_check(GEOSGeom_createEmptyCollection_r(geos(), GEOS_GEOMETRYCOLLECTION), "generalize");
    if (members.size() == 1) return std::move(members.front());
    const int type = GEOSGeomTypeId_r(geos(), members.front().get());
    for (const auto& m : members)
        if (GEOSGeomTypeId_r(geos(), m.get()) != type)
            return geos_collection(GEOS_GEOMETRYCOLLECTION, std::move(members));
    switch (type) {
        case GEOS_POINT:
            return geos_collection(GEOS_MULTIPOINT, std::move(members));
        case GEOS_LINESTRING:
        case GEOS_LINEARRING:
            return geos_collection(GEOS_MULTILINESTRING, std::move(members));
        case GEOS_POLYGON:
            return geos_collection(GEOS_MULTIPOLYGON, std::move(members));
        default:
            return geos_collection(GEOS_GEOMETRYCOLLECTION, std::move(members));
    }
}

// Each member transformed, the empty ones left out.
template <typename Transform>
std::vector<GeosPtr> members_of(const GEOSGeometry* g, Transform transform) {
    std::vector<GeosPtr> out;
    for (int i = 0, n = GEOSGetNumGeometries_r(geos(), g); i < n; ++i) {
        GeosPtr m = transform(GEOSGetGeometryN_r(geos(), g, i));
        if (m != nullptr && !empty(m.get())) out.push_back(std::move(m));
    }
    return out;
}

// Whether the vertices all lie on one line (or at one point), so that a ring of them encloses
// nothing. Decided by exact sides, not by the area's sum, which is 0 for a figure eight whose
// lobes balance.
bool on_one_line(std::span<const model::Vertex> v) {
    const auto second =
        std::find_if(v.begin(), v.end(), [&](const model::Vertex& p) { return !model::same_xy(p, v.front()); });
    if (second == v.end()) return true;
    return std::all_of(second + 1, v.end(),
                       [&](const model::Vertex& p) { return orientation(v.front(), *second, p) == 0; });
}

// One generalization of a whole GEOS geometry.
class Pass {
public:
    Pass(double tolerance, const AreaGeneralizing& how) : tolerance_(tolerance), how_(how) {}

    GeosPtr of(const GEOSGeometry* g) const {
        switch (GEOSGeomTypeId_r(geos(), g)) {
            case GEOS_POINT:
            case GEOS_MULTIPOINT:
                return copy_of(g);
            case GEOS_LINESTRING:
                return empty(g) ? copy_of(g)
                                : geos_line_string(douglas_peucker(line_vertices(g, "generalize"), tolerance_));
            case GEOS_LINEARRING:
                return ring_of(g, RingHome::Alone);
            case GEOS_POLYGON:
                return repaired_area(rough_polygon(g));
            case GEOS_MULTILINESTRING: {
                auto lines = members_of(g, [&](const GEOSGeometry* member) { return of(member); });
                if (lines.empty())
                    return geos_check(GEOSGeom_createEmptyCollection_r(geos(), GEOS_MULTILINESTRING), "generalize");
                return built(std::move(lines));
            }
            case GEOS_MULTIPOLYGON:
                return repaired_polygons(members_of(g, [&](const GEOSGeometry* p) { return rough_polygon(p); }));
            case GEOS_GEOMETRYCOLLECTION:
                return geos_collection(GEOS_GEOMETRYCOLLECTION,
                                       members_of(g, [&](const GEOSGeometry* member) { return of(member); }));
            default:
                throw model::EngineError(model::kInternal, "An unknown GEOS geometry type cannot be generalized.");
        }
    }

    GeosPtr of(const PolygonRings& polygon) const {
        std::vector<GeosPtr> polygons;
        polygons.reserve(polygon.starts.size());
        // The generalized rings, open, each exterior followed by its holes as in the input, less
        // the rings that collapse: while no exterior that keeps a hole collapses, the rough
        // polygon is made of these as they stand, and they may prove it valid or not.
        std::vector<model::Vertices> kept(polygon.rings.size());
        std::vector<std::span<const model::Vertex>> left;
        std::vector<size_t> left_starts;
        bool as_left = true;
        for (size_t k = 0; k < polygon.starts.size(); ++k) {
            const size_t end = k + 1 < polygon.starts.size() ? polygon.starts[k + 1] : polygon.rings.size();
            GeosPtr shell = ring_of(polygon.rings[polygon.starts[k]], LineEnd::BackToFirst, RingHome::InPolygon,
                                    &kept[polygon.starts[k]]);
            if (shell != nullptr) {
                left_starts.push_back(left.size());
                left.emplace_back(kept[polygon.starts[k]]);
            }
            std::vector<GeosPtr> holes;
            for (size_t h = polygon.starts[k] + 1; h < end; ++h) {
                holes.push_back(ring_of(polygon.rings[h], LineEnd::BackToFirst, RingHome::InPolygon, &kept[h]));
                if (holes.back() == nullptr) continue;
                as_left = as_left && shell != nullptr;
                left.emplace_back(kept[h]);
            }
            polygons.push_back(rough_polygon(std::move(shell), std::move(holes)));
        }
        const Validity known = as_left && !left.empty() ? validity_as_given(left, left_starts) : Validity::Unknown;
        return repaired_polygons(std::move(polygons), known);
    }

private:
    // Where a ring stands: alone, it becomes a line when it collapses; in a polygon, nothing.
    enum class RingHome { Alone, InPolygon };

    // A ring generalized (closed first where `end` says): a ring while four vertices remain, else a
    // line, or nothing inside a polygon, which drops the rings that collapse (and keeps those left
    // without area, for the repair to drop).
    GeosPtr ring_of(std::span<const model::Vertex> ring, LineEnd end, RingHome home,
                    model::Vertices* open = nullptr) const {
        const bool in_polygon = home == RingHome::InPolygon;
        auto vertices = douglas_peucker(ring, tolerance_, end);
        if (in_polygon && how_.collapsed != nullptr && (vertices.size() < 4 || on_one_line(vertices)))
            how_.collapsed->push_back(collapsed_ring(ring, vertices));
        if (vertices.size() >= 4) {
            vertices.pop_back();  // geos_ring closes it again
            GeosPtr out = geos_ring(vertices);
            if (open != nullptr) *open = std::move(vertices);
            return out;
        }
        return in_polygon ? nullptr : geos_line_string(vertices);
    }

    GeosPtr ring_of(const GEOSGeometry* ring, RingHome home) const {
        if (empty(ring)) return copy_of(ring);
        return ring_of(line_vertices(ring, "generalize"), LineEnd::AsGiven, home);
    }

    // A collapsed ring as the part it stays: a ring needs three vertices, so one collapsed onto
    // its start keeps the vertex farthest from it as well (what Douglas-Peucker keeps first), and
    // the part keeps its reach.
    static model::Vertices collapsed_ring(std::span<const model::Vertex> all, model::Vertices kept) {
        if (kept.size() >= 3) return kept;
        const auto far = std::max_element(all.begin(), all.end(), [&](const auto& a, const auto& b) {
            return std::hypot(a.x - all[0].x, a.y - all[0].y) < std::hypot(b.x - all[0].x, b.y - all[0].y);
        });
        return {all.front(), *far, all.front()};
    }

    // A polygon of generalized rings, before any repair: a polygon while its exterior stays a
    // ring, else whatever of its holes remain.
    static GeosPtr rough_polygon(GeosPtr shell, std::vector<GeosPtr> generalized_holes) {
        std::vector<GeosPtr> holes;
        for (auto& hole : generalized_holes)
            if (hole != nullptr && !empty(hole.get())) holes.push_back(std::move(hole));
        if (shell == nullptr || empty(shell.get())) {
            if (shell != nullptr) holes.insert(holes.begin(), std::move(shell));
            return built(std::move(holes));
        }
        return geos_polygon(std::move(shell), std::move(holes));
    }

    GeosPtr rough_polygon(const GEOSGeometry* polygon) const {
        GeosPtr shell = ring_of(GEOSGetExteriorRing_r(geos(), polygon), RingHome::InPolygon);
        std::vector<GeosPtr> holes;
        for (int k = 0, n = GEOSGetNumInteriorRings_r(geos(), polygon); k < n; ++k)
            holes.push_back(ring_of(GEOSGetInteriorRingN_r(geos(), polygon, k), RingHome::InPolygon));
        return rough_polygon(std::move(shell), std::move(holes));
    }

    // The polygons of a multipolygon generalized and repaired together, not one by one; `known`,
    // what their rings proved of their validity.
    GeosPtr repaired_polygons(std::vector<GeosPtr> polygons, Validity known = Validity::Unknown) const {
        std::erase_if(polygons, [](const GeosPtr& p) { return p == nullptr || empty(p.get()); });
        if (polygons.empty())
            return geos_check(GEOSGeom_createEmptyCollection_r(geos(), GEOS_MULTIPOLYGON), "generalize");
        return repaired_area(built(std::move(polygons)), known);
    }

    // The area as it is when it is one and valid, else repaired.
    GeosPtr repaired_area(GeosPtr rough, Validity known = Validity::Unknown) const {
        if (GEOSGeom_getDimensions_r(geos(), rough.get()) == 2 && known != Validity::Invalid &&
            (known == Validity::Valid || GEOSisValid_r(geos(), rough.get()) == 1))
            return rough;
        geos_reset_error();
        if (how_.repair) return how_.repair(std::move(rough));
        return geos_check(GEOSBuffer_r(geos(), rough.get(), 0.0, 8), "generalize");
    }

    double tolerance_;
    const AreaGeneralizing& how_;
};

}  // namespace

GeosPtr douglas_peucker(const GEOSGeometry* g, double tolerance) { return Pass(tolerance, {}).of(g); }

GeosPtr douglas_peucker(const GEOSGeometry* g, double tolerance, const AreaGeneralizing& how) {
    return Pass(tolerance, how).of(g);
}

GeosPtr douglas_peucker(const PolygonRings& polygon, double tolerance, const AreaGeneralizing& how) {
    return Pass(tolerance, how).of(polygon);
}

}  // namespace ops
