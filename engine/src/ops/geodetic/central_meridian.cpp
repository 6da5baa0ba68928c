#include "ops/geodetic/central_meridian.h"

#include <proj.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>
#include <string>

#include "model/engine_error.h"
#include "model/extent.h"
#include "model/multipart.h"
#include "model/spatial_reference_data.h"
#include "ops/common/vertices.h"
#include "ops/conversion/to_geos.h"
#include "ops/curves/affine.h"
#include "ops/curves/curve_measure.h"
#include "ops/geodetic/unrolling.h"
#include "ops/planar/overlay.h"
#include "ops/projection/projection.h"

namespace ops {
namespace {

using model::proj::ObjectPtr;
using model::proj::Session;

// Folding clips the geometry once per turn of longitude it spans, and unites the pieces of a
// polygon a turn wide or wider (narrower ones lie apart once moved): the work grows as the turns
// times the vertices, the pieces of a polygon costing more. A geometry narrower than a turn spans
// two at most and is always folded; past these, a path that winds round the earth many times
// would take more than seconds, and coordinates of billions of degrees are no place on the
// ellipsoid and cannot be folded.
constexpr double kMaxPathFoldWork = 3e5;
constexpr double kMaxPolygonFoldWork = 3e4;
constexpr double kHighest = std::numeric_limits<double>::max();
// How much wider than a strip, in turns on either side, a polygon is cut down to before GEOS
// clips it to the strip (within_band).
constexpr double kBandMargin = 0x1p-20;

// The central meridian of a Mercator projection in degrees; none for other projections.
std::optional<double> mercator_central_meridian(const Session& session, PJ* crs) {
    ObjectPtr conversion(proj_crs_get_coordoperation(session.context(), crs));
    if (!conversion) return std::nullopt;
    const char* method = nullptr;
    if (!proj_coordoperation_get_method_info(session.context(), conversion.get(), &method, nullptr, nullptr) ||
        method == nullptr || std::strstr(method, "Mercator") == nullptr ||
        std::strstr(method, "Transverse") != nullptr || std::strstr(method, "Oblique") != nullptr)
        return std::nullopt;
    const int index =
        proj_coordoperation_get_param_index(session.context(), conversion.get(), "Longitude of natural origin");
    if (index < 0) return 0.0;
    double value = 0, to_radians = 0;
    proj_coordoperation_get_param(session.context(), conversion.get(), index, nullptr, nullptr, nullptr, &value,
                                  nullptr, &to_radians, nullptr, nullptr, nullptr, nullptr);
    return value * to_radians * 180.0 / M_PI;
}

// The turns of the range from the one holding the geometry's west end to the one holding its east
// end; none for a geometry without located vertices.
std::optional<std::pair<double, double>> turns_spanned(const model::Geometry& geometry, const LongitudeRange& range) {
    const auto extent = model::extent_of(geometry);
    if (extent->empty()) return std::nullopt;
    return std::pair{std::floor((extent->xy.xmin - range.west) / range.period),
                     std::floor((extent->xy.xmax - range.west) / range.period)};
}

// Whether folding the geometry stays within the work it may take.
bool foldable(const model::Geometry& geometry, const LongitudeRange& range) {
    // Points move by whole turns; an envelope spans at most two turns or, a turn wide, folds whole.
    if (geometry.kind() == model::GeometryKind::Point || geometry.kind() == model::GeometryKind::Multipoint ||
        geometry.kind() == model::GeometryKind::Envelope)
        return true;
    const auto turns = turns_spanned(geometry, range);
    if (!turns) return true;
    const auto extent = model::extent_of(geometry);
    if (extent->xy.xmax - extent->xy.xmin < range.period) return true;
    double vertices = 0;
    for_each_vertex(geometry, [&](const model::Vertex&) { ++vertices; });
    const double budget = geometry.kind() == model::GeometryKind::Polyline ? kMaxPathFoldWork : kMaxPolygonFoldWork;
    return (turns->second - turns->first + 1) * vertices <= budget;
}

// Folded about the range's centre by remainder, which is exact: about a centre of 0 (every
// geographic reference, most Mercator ones) x keeps every digit. A value rounded onto either edge
// is the west one, the east edge being the west edge a turn on.
double wrapped(double x, const LongitudeRange& r) {
    if (std::isnan(x) || (x >= r.west && x < r.west + r.period)) return x;
    const double centre = r.west + r.period / 2;
    const double folded = centre + std::remainder(x - centre, r.period);
    return folded <= r.west || folded >= r.west + r.period ? r.west : folded;
}

GeometryPtr folded_points(const model::Geometry& geometry, const LongitudeRange& range) {
    auto result = geometry.clone();
    for_each_vertex(*result, [&](model::Vertex& v) { v.x = wrapped(v.x, range); });
    return result;
}

// Where the edge a -> b meets the vertical line at x, which it crosses: x itself, the rest in
// proportion.
model::Vertex meeting(const model::Vertex& a, const model::Vertex& b, double x) {
    const double t = (x - a.x) / (b.x - a.x);
    return {x, a.y + t * (b.y - a.y), a.z + t * (b.z - a.z), a.m + t * (b.m - a.m)};
}

// The ring's region within the band of x from `west` to `east`, its runs outside replaced by runs
// along the band's edges, in one pass (the band's two sides in turn, with an edge that crosses
// the band met at both). The band is unbounded in y, so a ring goes from one side to the other
// only across it.
void keep_within(std::span<const model::Vertex> ring, double west, double east, model::Vertices& out) {
    out.clear();
    out.reserve(ring.size());
    // -1 west of the band, 0 within, 1 east of it.
    const auto side = [&](const model::Vertex& v) { return v.x < west ? -1 : v.x > east ? 1 : 0; };
    const auto edge = [&](int s) { return s < 0 ? west : east; };
    int before = side(ring.back());
    const model::Vertex* a = &ring.back();
    for (const model::Vertex& b : ring) {
        const int now = side(b);
        if (now != before) {
            if (before != 0) out.push_back(meeting(*a, b, edge(before)));
            if (now != 0) out.push_back(meeting(*a, b, edge(now)));
        }
        if (now == 0) out.push_back(b);
        before = now;
        a = &b;
    }
}

// The polygon cut down to the band of x from `west` to `east` before GEOS clips it to the strip
// inside that band. GEOS's overlay clips each ring that reaches past the strip's box itself, one
// side of the box after another, each into an array grown a coordinate at a time from nothing: on
// a ring of 10^5 vertices that was most of the fold's time, and fresh pages faulted in on every
// call, so that the time per vertex changed with the size and with what the heap held. Cut here
// in one pass, each ring reaches GEOS within its clipping box and is clipped no more. The band is
// wider than the strip, so the runs along its edges lie outside the strip and leave the strip's
// piece as it was. None where the polygon has curves or a vertex without a finite place, or the
// band's edges would not lie outside the strip's.
std::unique_ptr<model::Multipart> within_band(const model::Multipart& polygon, double west, double east,
                                              const model::Envelope& strip) {
    if (!(west < strip.xy.xmin && east > strip.xy.xmax)) return nullptr;
    for (const auto& part : polygon.parts)
        if (model::has_curves(part) || !std::all_of(part.points.begin(), part.points.end(), [](const auto& v) {
                return std::isfinite(v.x) && std::isfinite(v.y);
            }))
            return nullptr;
    auto cut =
        std::make_unique<model::Multipart>(model::GeometryKind::Polygon, std::vector<model::Part>{}, polygon.dims);
    cut->set_spatial_reference(polygon.spatial_reference());
    model::Vertices within;
    for (const auto& part : polygon.parts) {
        const auto [low, high] = std::minmax_element(part.points.begin(), part.points.end(),
                                                     [](const auto& a, const auto& b) { return a.x < b.x; });
        if (part.points.size() < 3 || high->x < west || low->x > east) continue;
        const bool whole = low->x >= west && high->x <= east;
        if (!whole) {
            keep_within(part.points, west, east, within);
            if (within.size() < 3 || shoelace(within) == 0) continue;
        }
        // Storage of the size it is filled to, which a part as large may have left for it.
        model::Part ring{model::reused_vertex_storage(), {}, true, part.dims};
        const model::Vertices& kept = whole ? part.points : within;
        ring.points.assign(kept.begin(), kept.end());
        cut->parts.push_back(std::move(ring));
    }
    return cut;
}

// The piece moved by dx: a straight piece (the clip's result, owned by no one else) in place, so
// that a fold of millions of vertices copies none of them again; one with curves by the affine map.
GeometryPtr moved(GeometryPtr piece, double dx) {
    const auto* parts = piece->kind() == model::GeometryKind::Polyline || piece->kind() == model::GeometryKind::Polygon
                            ? &static_cast<const model::Multipart&>(*piece).parts
                            : nullptr;
    if (parts == nullptr || std::any_of(parts->begin(), parts->end(), model::has_curves))
        return transformed(*piece, Affine::translation(dx, 0));
    for_each_vertex(*piece, [&](model::Vertex& v) { v.x += dx; });
    return piece;
}

}  // namespace

std::optional<LongitudeRange> longitude_range(const model::SpatialReferenceData& sr) {
    Session session;
    PJ* crs = sr.crs();
    ObjectPtr horizontal;
    if (proj_get_type(crs) == PJ_TYPE_COMPOUND_CRS) {
        horizontal.reset(proj_crs_get_sub_crs(session.context(), crs, 0));
        crs = horizontal.get();
    }
    const PJ_TYPE type = proj_get_type(crs);
    if (type == PJ_TYPE_GEOGRAPHIC_2D_CRS || type == PJ_TYPE_GEOGRAPHIC_3D_CRS) return LongitudeRange{-180.0, 360.0};
    if (type != PJ_TYPE_PROJECTED_CRS) return std::nullopt;
    const auto centre = mercator_central_meridian(session, crs);
    if (!centre) return std::nullopt;
    // Mercator x grows evenly with longitude: a quarter turn from the central meridian sets the scale.
    model::Vertices probe = {{*centre, 0, model::kNaN, model::kNaN}, {*centre - 90, 0, model::kNaN, model::kNaN}};
    geographic_operation(sr, Direction::FromGeographic)->run(probe);
    const double period = 4 * (probe[0].x - probe[1].x);
    if (!(period > 0) || !std::isfinite(period) || !std::isfinite(probe[0].x)) return std::nullopt;
    return LongitudeRange{probe[0].x - period / 2, period};
}

void unroll(model::Vertices& line, const LongitudeRange& range) {
    if (line.empty()) return;
    Unrolling unrolling(range.period, line.front().x);
    for (auto& v : line) v.x = unrolling.next(v.x);
}

GeometryPtr folded(const model::Geometry& geometry, const LongitudeRange& range) {
    if (geometry.kind() == model::GeometryKind::Point || geometry.kind() == model::GeometryKind::Multipoint)
        return folded_points(geometry, range);
    if (geometry.kind() == model::GeometryKind::Envelope) {
        // An envelope a turn wide or wider holds every longitude: its fold is the whole turn.
        const auto& e = static_cast<const model::Envelope&>(geometry);
        if (std::abs(e.xy.xmax - e.xy.xmin) >= range.period) {
            GeometryPtr band = envelope_polygon(
                model::Envelope({range.west, e.xy.ymin, range.west + range.period, e.xy.ymax}, e.z, e.m, e.dims));
            band->set_spatial_reference(e.spatial_reference());
            return band;
        }
    }
    const auto extent = model::extent_of(geometry);
    const auto turns = turns_spanned(geometry, range);  // none where the extent is empty
    if (!turns || (extent->xy.xmin >= range.west && extent->xy.xmax < range.west + range.period))
        return geometry.clone();
    const bool polygon = geometry.kind() != model::GeometryKind::Polyline;
    const auto [first_turn, last_turn] = *turns;
    const auto first = static_cast<int64_t>(first_turn);
    const auto last = static_cast<int64_t>(last_turn);
    Geometries pieces;
    for (int64_t k = first; k <= last; ++k) {
        const double west = range.west + static_cast<double>(k) * range.period;
        // Taller than the geometry, so that a horizontal line is no edge case of the clip.
        const model::Envelope strip(
            {west, std::max(-kHighest, extent->xy.ymin - 1 - std::abs(extent->xy.ymin)), west + range.period,
             std::min(kHighest, extent->xy.ymax + 1 + std::abs(extent->xy.ymax))},
            {}, {}, {});
        const double margin = range.period * kBandMargin;
        const auto band = geometry.kind() == model::GeometryKind::Polygon
                              ? within_band(static_cast<const model::Multipart&>(geometry), strip.xy.xmin - margin,
                                            strip.xy.xmax + margin, strip)
                              : nullptr;
        auto piece = clip(band ? *band : geometry, strip);
        if (!is_empty(*piece)) pieces.push_back(moved(std::move(piece), -static_cast<double>(k) * range.period));
    }
    // Pieces of a geometry narrower than a turn lie apart once moved: each holds a range of x that
    // the others' do not reach (the one from the turn on its west end runs to the range's east
    // edge, the next from its west edge to short of where the first begins). Their parts make the
    // fold as they are; only pieces of a polygon a turn wide or wider can overlap and are united
    // (and an envelope's, which are envelopes).
    if (polygon &&
        (geometry.kind() == model::GeometryKind::Envelope || extent->xy.xmax - extent->xy.xmin >= range.period)) {
        std::vector<const model::Geometry*> all;
        for (const auto& p : pieces) all.push_back(p.get());
        return union_all(all);
    }
    auto result =
        std::make_unique<model::Multipart>(polygon ? model::GeometryKind::Polygon : model::GeometryKind::Polyline,
                                           std::vector<model::Part>{}, geometry.dims);
    result->set_spatial_reference(geometry.spatial_reference());
    for (auto& p : pieces)
        for (auto& part : static_cast<model::Multipart&>(*p).parts) result->parts.push_back(std::move(part));
    return result;
}

GeometryPtr normalized_central_meridian(const model::Geometry& geometry) {
    if (is_empty(geometry)) return nullptr;
    if (!geometry.spatial_reference() || !finite_coordinates(geometry)) return geometry.clone();
    std::optional<LongitudeRange> range;
    try {
        range = longitude_range(*geometry.spatial_reference());
    } catch (const model::EngineError&) {
        return geometry.clone();  // a projection PROJ cannot run has no turn of longitude to fold into
    }
    if (!range || !foldable(geometry, *range)) return geometry.clone();
    try {
        return folded(geometry, *range);
    } catch (const model::EngineError&) {
        return geometry.clone();  // GEOS could not cut it: this call has no error to give
    }
}

}  // namespace ops
