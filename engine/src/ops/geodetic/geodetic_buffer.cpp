#include "ops/geodetic/geodetic_buffer.h"

#include <GeographicLib/Math.hpp>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "model/engine_error.h"
#include "ops/common/vertex_budget.h"
#include "ops/conversion/to_geos.h"
#include "ops/curves/curve_measure.h"
#include "ops/geodetic/buffer_plane.h"
#include "ops/geodetic/central_meridian.h"
#include "ops/geodetic/offset_curve.h"
#include "ops/geodetic/swallowed_bays.h"
#include "ops/geodetic/unrolling.h"
#include "ops/geos/geos_refusals.h"
#include "ops/planar/overlay.h"
#include "ops/rings/disjoint_rings.h"
#include "ops/rings/ring_reading.h"

namespace ops {
namespace {

using GeographicLib::Math;

// The share of the deviation spent on closing the bays a grown polygon's distance swallows: the
// offset's arcs need the square root of the rest's inverse more vertices, the bays' mouths may be
// the square root of it wider.
constexpr double kBayShare = 0.25;

[[noreturn]] void refuse(int32_t code, const std::string& message, const std::string& additional = {}) {
    throw model::EngineError(code, message, additional);
}

// The centre of the plane: the mean direction of the vertices seen from the ellipsoid's centre.
LonLat centre_of(const std::vector<LonLat>& points) {
    double x = 0, y = 0, z = 0;
    for (const auto& p : points) {
        const double phi = p.lat * M_PI / 180, lambda = p.lon * M_PI / 180;
        x += std::cos(phi) * std::cos(lambda);
        y += std::cos(phi) * std::sin(lambda);
        z += std::sin(phi);
    }
    const double n = std::sqrt(x * x + y * y + z * z);
    if (!(n > 0.1 * static_cast<double>(points.size())))
        refuse(model::kGeometryError, "The geometry is too large for a geodetic buffer.",
               "It spreads round the ellipsoid: buffer its parts one by one.");
    return {std::atan2(y, x) * 180 / M_PI, std::asin(z / n) * 180 / M_PI};
}

// Whether a ring of the plane runs clockwise.
bool clockwise(const model::Vertices& ring) { return shoelace(ring) > 0; }

// The larger side of a ring's bounding box.
double size_of(const model::Part& ring) {
    const auto [west, east] = std::ranges::minmax(ring.points, {}, &model::Vertex::x);
    const auto [south, north] = std::ranges::minmax(ring.points, {}, &model::Vertex::y);
    return std::max(east.x - west.x, north.y - south.y);
}

// How far (metres) the straight line of longitude and latitude from a to b passes from m, a point
// of the plane's chord between them, at its middle.
// The difference b - a of two longitudes the shorter way round, near enough for a measure of a
// gap (GeographicLib's exact difference costs a remainder and a rounding error sum).
double rough_lon_difference(double a, double b) {
    const double d = b - a;
    return d - 360 * std::round(d / 360);
}

// How far (metres) the straight line of longitude and latitude from a to b passes from m, a point
// of the plane's chord between them, at its middle.
double lonlat_gap(const model::Vertex& a, const model::Vertex& b, const model::Vertex& m, double radius) {
    const double lon = rough_lon_difference(a.x, m.x) - rough_lon_difference(a.x, b.x) / 2;
    const double lat = m.y - (a.y + b.y) / 2;
    const double to_metres = radius * M_PI / 180;
    return std::hypot(lon * to_metres * std::cos(m.y * M_PI / 180), lat * to_metres);
}

// Where the plane's chord from a to b meets the antimeridian, which the longitudes run on from
// a's (`a_lon`) to b's (`b_lon`) pass strictly between them: found by halving the chord, the
// longitude set to the antimeridian's own value. The fold cuts each ring there; the straight line of
// longitude and latitude it would otherwise cut along bows away from the chord near a pole, and its
// point on the antimeridian lay outside the distance.
std::optional<model::Vertex> antimeridian_crossing(const model::Vertex& a, const model::Vertex& b, double a_lon,
                                                   double b_lon, const BufferPlane& projection) {
    const double east = std::max(a_lon, b_lon);
    const double edge = 180 + 360 * std::floor((east - 180) / 360);
    if (!(std::min(a_lon, b_lon) < edge && edge < east)) return std::nullopt;
    const double a_raw = projection.reverse(a).lon;
    double low = 0, high = 1;
    LonLat at{edge, 0};
    constexpr int kHalvings = 60;
    for (int k = 0; k < kHalvings; ++k) {
        const double t = (low + high) / 2;
        const LonLat p = projection.reverse({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), model::kNaN, model::kNaN});
        const double lon = a_lon + rough_lon_difference(a_raw, p.lon);
        ((lon < edge) == (a_lon < edge) ? low : high) = t;
        at.lat = p.lat;
    }
    return model::Vertex{edge, at.lat, model::kNaN, model::kNaN};
}

// A ring of the plane in longitude and latitude, the longitudes running on without jumps, with
// points of its chords added (by halves) wherever the straight line of longitude and latitude
// between two vertices would leave the chord by more than `tolerance` metres: read as straight
// lines of longitude and latitude too, the outline keeps within the deviation and stays simple
// where the geodesics bow far from such lines (long chords, near a pole). Where a chord crosses the
// antimeridian, its point there is added too.
model::Vertices back_on_the_ellipsoid(const model::Vertices& ring, const BufferPlane& projection, LonLat centre,
                                      double tolerance) {
    constexpr int kMostHalvings = 16;
    const double radius = projection.radius();
    const auto back = [&](const model::Vertex& v) {
        const LonLat p = projection.reverse(v);
        return model::Vertex{p.lon, p.lat, model::kNaN, model::kNaN};
    };
    model::Vertices out;
    out.reserve(ring.size());
    Unrolling unrolling(360, centre.lon);
    // The chord from the point added last (in the plane) to `plane`: its crossing of the
    // antimeridian, then its end unless it closes the ring.
    model::Vertex last_plane{};
    const auto add = [&](const model::Vertex& plane, const model::Vertex& lonlat, bool closing) {
        const double lon =
            closing ? out.back().x + rough_lon_difference(out.back().x, lonlat.x) : unrolling.next(lonlat.x);
        if (!out.empty())
            if (const auto crossing = antimeridian_crossing(last_plane, plane, out.back().x, lon, projection))
                out.push_back(*crossing);
        if (!closing) out.push_back({lon, lonlat.y, model::kNaN, model::kNaN});
        last_plane = plane;
    };
    // Each edge's pieces still to look at, in the plane with their ends in longitude and latitude.
    struct Piece {
        model::Vertex a, b, a_lonlat, b_lonlat;
        int depth;
    };
    std::vector<Piece> pending;
    model::Vertices lonlat(ring.size());
    for (size_t i = 0; i < ring.size(); ++i) lonlat[i] = back(ring[i]);
    // Every edge, the closing one from the last vertex back to the first included: the ring is
    // kept without its closing vertex, and an edge left unhalved there crosses its neighbours
    // near a pole as readily as any other.
    for (size_t i = 0; i < ring.size(); ++i) {
        const size_t j = (i + 1) % ring.size();
        add(ring[i], lonlat[i], false);
        pending.push_back({ring[i], ring[j], lonlat[i], lonlat[j], 0});
        while (!pending.empty()) {
            const Piece piece = pending.back();
            pending.pop_back();
            // A piece shorter than the tolerance is left as it is: it cannot leave its chord by
            // more, read in any way that keeps it within itself (near a pole, a straight line of
            // longitude and latitude follows nothing).
            const double length = std::hypot(piece.b.x - piece.a.x, piece.b.y - piece.a.y);
            if (piece.depth < kMostHalvings && length > tolerance) {
                const model::Vertex m{(piece.a.x + piece.b.x) / 2, (piece.a.y + piece.b.y) / 2, model::kNaN,
                                      model::kNaN};
                const model::Vertex m_lonlat = back(m);
                if (!(lonlat_gap(piece.a_lonlat, piece.b_lonlat, m_lonlat, radius) <= tolerance)) {
                    pending.push_back({m, piece.b, m_lonlat, piece.b_lonlat, piece.depth + 1});
                    pending.push_back({piece.a, m, piece.a_lonlat, m_lonlat, piece.depth + 1});
                    continue;
                }
            }
            // A point inside the edge, or the edge's end, which the next edge adds (the first
            // vertex, which the closing edge meets, is there already).
            if (!pending.empty() || j == 0) add(piece.b, piece.b_lonlat, pending.empty());
        }
    }
    return out;
}

// The region a ring of the plane holds, as rings of longitude and latitude, the longitudes running
// on without jumps: the ring itself; a ring that goes once round a pole closed along that pole
// (seen from outside the ellipsoid, a clockwise ring round the north pole runs west); a ring that
// holds both poles without going round either (a circle past both poles) as a whole turn of
// longitude with the ring as its hole, since in longitude and latitude the ring alone would hold
// the other side of it.
std::vector<model::Vertices> geographic_region(model::Vertices ring, const BufferPlane& projection, LonLat centre,
                                               const model::Vertex& north, double tolerance) {
    if (ring.empty()) return {ring};
    const bool exterior = clockwise(ring);
    const bool holds_north = !std::isnan(north.x) && point_side(north, ring) == Location::Interior;
    ring = back_on_the_ellipsoid(ring, projection, centre, tolerance);
    const double turn = (ring.back().x + Math::AngDiff(ring.back().x, ring.front().x)) - ring.front().x;
    if (std::abs(turn) < 180) {
        if (!holds_north) return {ring};
        const auto [low, high] = std::ranges::minmax(ring, {}, &model::Vertex::x);
        const double west = (low.x + high.x) / 2 - 180, east = west + 360;
        const model::Vertices whole = {{west, -90, model::kNaN, model::kNaN},
                                       {west, 90, model::kNaN, model::kNaN},
                                       {east, 90, model::kNaN, model::kNaN},
                                       {east, -90, model::kNaN, model::kNaN}};
        return {whole, ring};
    }
    const double pole = (turn < 0) == exterior ? 90.0 : -90.0;
    const double start = ring.front().x;
    // The first vertex once more, a turn on, then along the pole back to where the ring began.
    ring.push_back({start + turn, ring.front().y, model::kNaN, model::kNaN});
    ring.push_back({start + turn, pole, model::kNaN, model::kNaN});
    ring.push_back({start, pole, model::kNaN, model::kNaN});
    return {ring};
}

// Holes of a grown buffer with a point nearer the geometry than the distance less the deviation.
// The raw offset curves wind round every point within the distance where the geometry's steps are
// long against it; where a path folds back on itself in steps far shorter than the distance (a
// track of centimetres buffered by metres, a detailed coast by kilometres) they can leave a gap
// just inside the outline, a hole of points all within the distance (planar buffers built the same
// way leave it too). A true hole holds points past the distance and its outline lies within the
// deviation inside it, so none of its points, its vertices included, lies nearer than the distance
// less the deviation. A point inside the hole and each of its vertices is measured on the ellipsoid
// to the point of the geometry's chords nearest it in the plane; its true distance is at most that
// and what those chords leave the geometry's curves by (the plane's bend over the longest chord,
// and the bow of curves other than the geodesic), taken off the bound. A gap whose inside point
// lies a little farther than the bound is found by its vertices. The inside point stands for the
// hole only where the buffer (`built`, which outlives this) leaves it out: a point of an island of
// the buffer within the hole (an island in a lake) lies near the geometry, the lake need not.
class CoveredHoles {
public:
    CoveredHoles(GeosPtr paths, const GEOSGeometry* built, BufferPlane projection,
                 const GeographicLib::Geodesic& geodesic, double bound)
        : paths_(std::move(paths)),
          prepared_(GEOSPrepare_r(geos(), paths_.get())),
          built_(GEOSPrepare_r(geos(), built)),
          projection_(projection),
          geodesic_(geodesic),
          bound_(bound) {}

    bool operator()(const model::Vertices& hole) const {
        if (!prepared_) return false;
        GeosPtr area = geos_polygon(geos_ring(hole), {});
        GeosPtr inside(GEOSPointOnSurface_r(geos(), area.get()));
        if (inside && GEOSisEmpty_r(geos(), inside.get()) == 0 && outside_the_buffer(inside.get()) &&
            nearer(inside.get()))
            return true;
        return std::ranges::any_of(hole, [&](const model::Vertex& v) {
            GeosPtr point = geos_point(v);
            return nearer(point.get());
        });
    }

private:
    // Whether a point of the plane lies off the buffer (not where GEOS cannot tell).
    bool outside_the_buffer(const GEOSGeometry* point) const {
        return built_ && GEOSPreparedIntersects_r(geos(), built_.get(), point) == 0;
    }

    // Whether a point of the plane lies nearer the geometry than the bound.
    bool nearer(const GEOSGeometry* point) const {
        GEOSCoordSequence* pair = GEOSPreparedNearestPoints_r(geos(), prepared_.get(), point);
        if (pair == nullptr) return false;
        model::Vertex a{}, b{};
        const bool read = GEOSCoordSeq_getXY_r(geos(), pair, 0, &a.x, &a.y) != 0 &&
                          GEOSCoordSeq_getXY_r(geos(), pair, 1, &b.x, &b.y) != 0;
        GEOSCoordSeq_destroy_r(geos(), pair);
        if (!read) return false;
        const LonLat p = projection_.reverse(a), q = projection_.reverse(b);
        double s = 0;
        geodesic_.Inverse(p.lat, p.lon, q.lat, q.lon, s);
        return s < bound_;
    }

private:
    GeosPtr paths_;
    GeosPrepared prepared_;
    GeosPrepared built_;
    BufferPlane projection_;
    const GeographicLib::Geodesic& geodesic_;
    double bound_;
};

GeometryPtr polygon_of(std::vector<model::Vertices> rings) {
    std::vector<model::Part> parts;
    for (auto& r : rings) parts.push_back(model::Part{std::move(r), {}, true, {}});
    return std::make_unique<model::Multipart>(model::GeometryKind::Polygon, std::move(parts), model::Dims{});
}

// The buffer of the plane in longitude and latitude. Where no ring holds both poles, each ring is
// brought over as it is and the rings' nesting keeps their roles. Otherwise the rings' regions
// overlap in longitude and latitude: each is folded into one turn and every polygon of the plane is
// rebuilt there as its exterior's region less its holes'.
GeometryPtr geographic_polygon(const GEOSGeometry* plane, const GeodeticFrame& frame, LonLat centre,
                               PlaneProjection kind, double distance, double deviation, const CoveredHoles* covered) {
    auto polygon = from_geos(plane, {model::GeometryKind::Polygon, {}, nullptr}, VertexAttributes());
    auto& rings = static_cast<model::Multipart&>(*polygon).parts;
    // Crumbs the union leaves between its pieces, far smaller than both the deviation and the
    // distance: no shape of the buffer, and within the deviation of their own boundary, so leaving
    // them out (with any ring inside them) keeps the result within the deviation.
    const double crumb = std::min(deviation, distance) * 1e-3;
    std::erase_if(rings, [crumb](const model::Part& ring) { return !(size_of(ring) >= crumb); });
    if (covered)
        std::erase_if(rings,
                      [&](const model::Part& ring) { return !clockwise(ring.points) && (*covered)(ring.points); });
    const BufferPlane projection(centre, frame.geodesic.EquatorialRadius(), kind);
    const double tolerance = distance > 0 ? std::min(deviation, distance) : deviation;
    const model::Vertex north = projection.forward({centre.lon, 90});
    std::vector<std::vector<model::Vertices>> regions;
    bool overlapping = false;
    for (const auto& ring : rings) {
        regions.push_back(geographic_region(ring.points, projection, centre, north, tolerance));
        overlapping = overlapping || regions.back().size() > 1;
    }
    if (!overlapping) {
        for (size_t i = 0; i < rings.size(); ++i) rings[i].points = std::move(regions[i].front());
        return polygon;
    }
    std::vector<model::Vertices> plane_rings;
    for (const auto& ring : rings) plane_rings.push_back(ring.points);
    const auto roles = read_rings(plane_rings).roles;
    const LongitudeRange one_turn{-180, 360};
    std::vector<GeometryPtr> pieces(rings.size());
    for (size_t i = 0; i < rings.size(); ++i)
        if (roles[i].exterior) pieces[i] = folded(*polygon_of(std::move(regions[i])), one_turn);
    for (size_t i = 0; i < rings.size(); ++i) {
        if (roles[i].exterior) continue;
        auto& owner = pieces[roles[i].owner];
        owner = overlay(Overlay::Difference, *owner, *folded(*polygon_of(std::move(regions[i])), one_turn));
    }
    std::vector<const model::Geometry*> all;
    for (const auto& p : pieces)
        if (p) all.push_back(p.get());
    return union_all(all);
}

// Whether a ring of the result holds no area: a sliver the union of the pieces left between
// neighbours, a line or a point once back on the ellipsoid. Its area is nothing against its size.
bool degenerate(const model::Part& ring) {
    if (!spans_area(ring.points)) return true;
    const double size = size_of(ring);
    return !(std::abs(ring_area(ring)) > 1e-10 * size * size);
}

GeometryPtr without_degenerate_rings(GeometryPtr polygon) {
    if (polygon->kind() == model::GeometryKind::Polygon)
        std::erase_if(static_cast<model::Multipart&>(*polygon).parts, degenerate);
    return polygon;
}

GeometryPtr empty_polygon(const model::Geometry& geometry) {
    return empty_geometry({model::GeometryKind::Polygon, {}, geometry.spatial_reference()});
}

void require_buffer_arguments(double distance, double max_deviation) {
    if (!std::isfinite(distance)) refuse(model::kInvalidArgument, "The buffer distance must be finite.");
    if (!(max_deviation >= 0) || !std::isfinite(max_deviation))
        refuse(model::kInvalidArgument, "The maximum deviation must be a finite number of at least 0.");
}

// Every located vertex of the geometry, by part, in its own coordinates and in longitude and
// latitude; lone points as parts of one vertex.
struct Outline {
    std::vector<model::Part> parts;
    std::vector<std::vector<LonLat>> geographic_parts;
    std::vector<LonLat> all;
};

Outline outline_of(const model::Geometry& geometry, const GeodeticFrame& frame) {
    Outline out;
    if (geometry.kind() == model::GeometryKind::Point || geometry.kind() == model::GeometryKind::Multipoint) {
        for_each_vertex(geometry, [&](const model::Vertex& v) {
            if (!std::isnan(v.x) && !std::isnan(v.y)) out.parts.push_back(model::Part{{v}, {}, false, {}});
        });
    } else {
        for_each_straight_part(geometry, [&](const model::Part& part) { out.parts.push_back(part); });
    }
    for (auto& part : out.parts) {
        std::erase_if(part.points, [](const model::Vertex& v) { return std::isnan(v.x) || std::isnan(v.y); });
        out.geographic_parts.push_back(geographic(frame, part.points));
        out.all.insert(out.all.end(), out.geographic_parts.back().begin(), out.geographic_parts.back().end());
    }
    return out;
}

// The centre of the buffer's plane, with how far the buffer reaches from it (metres) and so which
// projection the plane is; refused where the buffer would reach so far round the ellipsoid that the
// plane no longer holds it in one piece.
struct PlaneCentre {
    LonLat centre;
    double reach;
    PlaneProjection projection;  // gnomonic where the buffer lies within kGnomonicReach of the centre
};

PlaneCentre plane_centre(const GeodeticFrame& frame, const Outline& outline, double distance) {
    const LonLat centre = centre_of(outline.all);
    const double limit = 0.75 * M_PI * frame.geodesic.EquatorialRadius();
    double reach = 0;
    for (const auto& p : outline.all) {
        double s = 0;
        frame.geodesic.Inverse(centre.lat, centre.lon, p.lat, p.lon, s);
        reach = std::max(reach, s + std::abs(distance));
        if (reach > limit)
            refuse(model::kGeometryError, "The geometry is too large for a geodetic buffer.",
                   "With the distance it reaches too far round the ellipsoid: buffer its parts one by one.");
    }
    return {centre, reach,
            reach <= kGnomonicReach * frame.geodesic.EquatorialRadius() ? PlaneProjection::Gnomonic
                                                                        : PlaneProjection::AzimuthalEquidistant};
}

// The buffer in the plane about the centre (the gnomonic projection where the buffer lies within a
// radian of it, the azimuthal equidistant beyond; ops/geodetic/buffer_plane.h): the raw offset
// curve of every part (a ring as a path that ends where it began), counted and then built, and
// resolved by one noding pass (GEOS's buffer by 0 keeps what the curves wind round), with the
// polygon's own area added (a positive distance) or the bands taken from it (a negative one).
class PlaneBuffer {
public:
    PlaneBuffer(const GeodeticFrame& frame, CurveType type, const Outline& outline, const PlaneCentre& plane,
                double distance, double deviation, bool area)
        : frame_(frame),
          projection_(plane.centre, frame.geodesic.EquatorialRadius(), plane.projection),
          bay_allowance_(area && distance > 0 && plane.projection == PlaneProjection::Gnomonic
                             ? kBayShare * std::min(deviation, distance)
                             : 0),
          spacing_(offset_spacing(frame.geodesic, distance - bay_allowance_, deviation - bay_allowance_, plane.reach,
                                  plane.projection,
                                  type == CurveType::Geodesic ? SegmentCurves::Geodesic : SegmentCurves::Other)),
          distance_(distance),
          area_(area) {
        double size = 0;
        for (size_t p = 0; p < outline.parts.size(); ++p) {
            stations_.push_back(
                stations_of(frame, type, outline.parts[p], outline.geographic_parts[p], area, spacing_));
            size += static_cast<double>(stations_.back().size());
            if (distance != 0) size += offset_curve_size(stations_.back(), spacing_);
        }
        require_vertex_budget(size, "The maximum deviation is too small for the geometry.");
    }

    model::Vertex plane(LonLat p) const { return projection_.forward(p); }
    // Metres the geometry's chords in the plane may leave its curves by: the plane's own bend over
    // the longest of them, and the bow of curves other than the geodesic.
    double chord_bow() const {
        double longest = 0;
        for (const auto& stations : stations_)
            for (size_t k = 1; k < stations.size(); ++k) {
                const model::Vertex a = plane(stations[k - 1].at), b = plane(stations[k].at);
                longest = std::max(longest, std::hypot(b.x - a.x, b.y - a.y));
            }
        const double radius = frame_.geodesic.EquatorialRadius();
        return spacing_.plane_bend * longest * longest / (8 * radius) + spacing_.curve_bow;
    }

    // The geometry as drawn in the plane: each part through its samples, a lone point as itself.
    // Lines alone make a multilinestring, which GEOS prepares with an index of its segments for
    // the nearest points; a collection's are found by reading every segment for each point.
    GeosPtr paths() const {
        std::vector<GeosPtr> members;
        bool points = false;
        for (const auto& stations : stations_) {
            model::Vertices line;
            for (const auto& s : stations) line.push_back(plane(s.at));
            if (line.size() == 1) members.push_back(geos_point(line[0]));
            if (line.size() > 1) members.push_back(geos_line_string(line));
            points = points || line.size() == 1;
        }
        return geos_collection(points ? GEOS_GEOMETRYCOLLECTION : GEOS_MULTILINESTRING, std::move(members));
    }

    GeosPtr build() const {
        if (!area_) return resolved(bands());
        const model::Multipart own = own_area();
        GeosPtr inside = to_geos(own);
        if (distance_ == 0) return unary_union(inside.get());
        // Rings apart from each other and from themselves nest as a tree, whose roles say which
        // side of each is away from the polygon's inside; other rings (a hole touching its
        // shell, a ring crossing itself) take their whole band, about the polygon repaired.
        std::vector<std::span<const model::Vertex>> rings;
        for (const auto& ring : own.parts) rings.emplace_back(ring.points);
        const bool apart = rings_apart(rings) == RingsApart::Yes;
        if (!apart) inside = make_valid(inside.get());
        if (distance_ > 0 && !apart) {
            auto members = bands();
            members.push_back(std::move(inside));
            return resolved(std::move(members));
        }
        if (distance_ > 0) {
            // An exterior that holds no hole is its offset alone, round its inside and its band at
            // once. The rest of the area takes its rings with the bays they swallow closed: the
            // noding then meets a closed coast once, along its band's inner edge, where it met
            // every station of it twice (the band's edge along the area's, coinciding). A closed
            // mouth may cross another part (an island in the bay); the noding keeps what any
            // member covers, as where bands overlap.
            const auto outer = outsides(own, true);
            const bool filled = std::ranges::any_of(
                outer, [](const auto& ring) { return ring && ring->closed.size() != ring->walked.size(); });
            auto members = sides(outer, filled);
            if (std::ranges::none_of(outer, [](const auto& ring) { return rounded(present(ring)); })) {
                members.push_back(filled ? to_geos(own_area(&outer)) : std::move(inside));
            } else if (auto rest = own_area(&outer); !rest.parts.empty()) {
                members.push_back(to_geos(rest));
            }
            return resolved(std::move(members));
        }
        GeosPtr band = resolved(apart ? sides(outsides(own, false), false) : bands());
        return with_repair(
            "geodetic buffer",
            [](const GEOSGeometry* a, const GEOSGeometry* b) { return GEOSDifference_r(geos(), a, b); }, inside.get(),
            band.get());
    }

private:
    static GeosPtr polygon(model::Vertices ring) {
        GeosPtr shell = geos_ring(ring);
        return geos_check(GEOSGeom_createPolygon_r(geos(), shell.release(), nullptr, 0), "geodetic buffer");
    }

    std::function<model::Vertex(LonLat)> placing() const {
        return [this](LonLat p) { return plane(p); };
    }

    // The whole band about every part: the points within the distance of a path.
    std::vector<GeosPtr> bands() const {
        const auto place = placing();
        std::vector<GeosPtr> members;
        for (const auto& stations : stations_)
            if (!stations.empty())
                members.push_back(polygon(raw_offset_curve(frame_.geodesic, stations, spacing_, place)));
        return members;
    }

    // A ring whose band is only its offset outside its own inside: its stations walked with that
    // side on the left, and those with the bays the distance swallows closed.
    struct OutsideRing {
        std::vector<Station> walked, closed;
        bool reversed;
        bool holds_hole;  // an exterior with a hole of its own (offset outward)
    };

    // Whether a part's band and own area are its ring's offset alone (ops/geodetic/offset_curve.h).
    static bool rounded(const OutsideRing* ring) { return ring != nullptr && !ring->holds_hole; }

    // The ring offset alone on its outside, where a part has one: read through this, checked once.
    static const OutsideRing* present(const std::optional<OutsideRing>& ring) { return ring ? &*ring : nullptr; }

    // For each part, its ring where the side that counts (outside the polygon, `outward`, or
    // inside it) is the ring's own outside; none for other rings, and rings without area (no role
    // to read), which take their whole band.
    std::vector<std::optional<OutsideRing>> outsides(const model::Multipart& own, bool outward) const {
        std::vector<model::Vertices> rings;
        for (const auto& ring : own.parts) rings.push_back(ring.points);
        const auto roles = read_rings(rings).roles;
        std::vector<bool> holds_hole(rings.size(), false);
        for (const auto& role : roles)
            if (!role.exterior && role.owner >= 0) holds_hole[static_cast<size_t>(role.owner)] = true;
        std::vector<std::optional<OutsideRing>> out(stations_.size());
        size_t r = 0;
        for (size_t p = 0; p < stations_.size(); ++p) {
            const auto& stations = stations_[p];
            if (stations.size() < 4) continue;  // fewer than three distinct vertices
            // Only a side outside the ring's own inside is offset alone (an exterior's away from the
            // polygon, a hole's into the polygon): an offset into a ring's inside turns inside out
            // where the ring is narrower than twice the distance, and its curve then winds round
            // the wrong region. The outside of a ring lies on the left of it run clockwise.
            const double turn = shoelace(rings[r]);
            const bool outside = roles[r].exterior == outward;
            const bool holed = roles[r].exterior && holds_hole[r];
            ++r;
            if (turn == 0 || !outside) continue;
            auto walked = turn > 0 ? stations : reversed(stations);
            auto closed = with_bays_closed(walked);
            out[p] = OutsideRing{std::move(walked), std::move(closed), turn <= 0, holed};
        }
        return out;
    }

    // The band along each ring on the side that counts (`outer`, from outsides). A band along a
    // ring with its bays closed holds those bays, closing along the ring as walked, unless the
    // area it is joined with holds them (`filled`).
    std::vector<GeosPtr> sides(const std::vector<std::optional<OutsideRing>>& outer, bool filled) const {
        const auto place = placing();
        std::vector<GeosPtr> members;
        for (size_t p = 0; p < stations_.size(); ++p) {
            if (stations_[p].empty()) continue;
            const OutsideRing* side = present(outer[p]);
            if (side == nullptr) {
                members.push_back(polygon(raw_offset_curve(frame_.geodesic, stations_[p], spacing_, place)));
                continue;
            }
            const auto& ring = *side;
            if (rounded(side)) {
                members.push_back(polygon(round_ring(frame_.geodesic, ring.closed, spacing_, place)));
                continue;
            }
            members.push_back(polygon(
                one_side_of_ring(frame_.geodesic, ring.closed, filled ? ring.closed : ring.walked, spacing_, place)));
        }
        return members;
    }

    // The ring (its outside on the left) with the bays the distance swallows closed, where that
    // leaves it apart from itself; as it is where a closed bay's mouth would cross the ring.
    std::vector<Station> with_bays_closed(const std::vector<Station>& ring) const {
        if (!(bay_allowance_ > 0)) return ring;
        model::Vertices places;
        places.reserve(ring.size());
        for (const auto& s : ring) places.push_back(plane(s.at));
        auto closed = bays_closed(frame_.geodesic, ring, places, spacing_, bay_allowance_);
        if (closed.size() == ring.size()) return closed;
        model::Vertices kept;
        for (size_t k = 0; k + 1 < closed.size(); ++k) kept.push_back(plane(closed[k].at));
        const std::span<const model::Vertex> only[] = {kept};
        return rings_apart(only) == RingsApart::Yes ? closed : ring;
    }

    // The polygon's rings in the plane, through their samples along their curves; one for each
    // part of at least three distinct vertices, in order, each the way it runs. With `outer`, the
    // rings offset alone on their outside with their bays closed, and without those whose offset
    // is their area too.
    model::Multipart own_area(const std::vector<std::optional<OutsideRing>>* outer = nullptr) const {
        std::vector<model::Part> rings;
        for (size_t p = 0; p < stations_.size(); ++p) {
            const OutsideRing* side = outer != nullptr ? present((*outer)[p]) : nullptr;
            const auto& stations = side != nullptr ? side->closed : stations_[p];
            if (stations_[p].size() < 4 || rounded(side)) continue;
            model::Part ring{{}, {}, true, {}};
            for (size_t k = 0; k + 1 < stations.size(); ++k) ring.points.push_back(plane(stations[k].at));
            if (side != nullptr && side->reversed) {
                // The walk ran the other way from the same first station: back to the ring's own way.
                std::reverse(ring.points.begin() + 1, ring.points.end());
            }
            rings.push_back(std::move(ring));
        }
        return model::Multipart(model::GeometryKind::Polygon, std::move(rings), {});
    }

    static GeosPtr resolved(std::vector<GeosPtr> members) {
        GeosPtr all = geos_collection(GEOS_GEOMETRYCOLLECTION, std::move(members));
        return geos_check(GEOSBuffer_r(geos(), all.get(), 0.0, 8), "geodetic buffer");
    }

    const GeodeticFrame& frame_;
    BufferPlane projection_;
    // The share of the deviation a grown polygon's outline may move out by where bays it swallows
    // are closed (ops/geodetic/swallowed_bays.h); the offset is made that much inside the distance
    // and within the rest of the deviation. Only in the gnomonic plane, whose straight lines follow
    // the geodesics.
    double bay_allowance_;
    OffsetSpacing spacing_;
    double distance_;
    bool area_;
    std::vector<std::vector<Station>> stations_;
};

// Whether a polygon or multipolygon of GEOS has a hole.
bool has_holes(const GEOSGeometry* g) {
    const int n = GEOSGetNumGeometries_r(geos(), g);
    for (int i = 0; i < n; ++i) {
        const GEOSGeometry* polygon = GEOSGetGeometryN_r(geos(), g, i);
        if (GEOSGeomTypeId_r(geos(), polygon) == GEOS_POLYGON && GEOSGetNumInteriorRings_r(geos(), polygon) > 0)
            return true;
    }
    return false;
}

// The buffer of the plane back in the geometry's own coordinates, folded into one turn where they
// run round it, without the rings that hold no area.
GeometryPtr on_the_ellipsoid(const GEOSGeometry* plane, const model::Geometry& geometry, const GeodeticFrame& frame,
                             const PlaneCentre& centre, double distance, double deviation,
                             const CoveredHoles* covered) {
    auto polygon =
        geographic_polygon(plane, frame, centre.centre, centre.projection, std::abs(distance), deviation, covered);
    polygon->set_spatial_reference(geometry.spatial_reference());
    const auto range = longitude_range(*geometry.spatial_reference());
    for (auto& ring : static_cast<model::Multipart&>(*polygon).parts) {
        if (!frame.from_geographic) continue;
        frame.from_geographic->run(ring.points);
        // The projection wraps longitudes past the antimeridian; the ring must run on.
        if (range) unroll(ring.points, *range);
    }
    return without_degenerate_rings(range ? folded(*polygon, *range) : std::move(polygon));
}

}  // namespace

double default_max_deviation(double distance) {
    return distance == 0 ? 1.0 : std::min(std::abs(distance) / 1000.0, 1000.0);
}

// The stages: the geometry's vertices on the ellipsoid, the plane about their centre, the buffer
// counted and then built there, and brought back to the ellipsoid and the geometry's own coordinates.
GeometryPtr geodetic_buffer(const model::Geometry& geometry, CurveType type, double distance, double max_deviation) {
    require_buffer_arguments(distance, max_deviation);
    const auto frame = frame_of(geometry);
    const bool area = dimension_of(geometry.kind()) == 2;
    if (is_empty(geometry) || (!area && distance <= 0)) return empty_polygon(geometry);
    const double deviation = max_deviation == 0 ? default_max_deviation(distance) : max_deviation;
    const Outline outline = outline_of(geometry, *frame);
    const PlaneCentre plane = plane_centre(*frame, outline, distance);
    const PlaneBuffer buffer(*frame, type, outline, plane, distance, deviation, area);
    const GeosPtr built = buffer.build();
    std::optional<CoveredHoles> covered;
    if (distance > 0 && has_holes(built.get()))
        covered.emplace(buffer.paths(), built.get(),
                        BufferPlane(plane.centre, frame->geodesic.EquatorialRadius(), plane.projection),
                        frame->geodesic, distance - std::min(deviation, distance) - buffer.chord_bow());
    return on_the_ellipsoid(built.get(), geometry, *frame, plane, distance, deviation, covered ? &*covered : nullptr);
}

Geometries geodetic_buffers(const std::vector<const model::Geometry*>& geometries, const std::vector<double>& distances,
                            CurveType type, double max_deviation, BufferResults results) {
    if (!geometries.empty() && distances.empty())
        refuse(model::kInvalidArgument, "No buffer distances were given for the geometries.");
    Geometries out;
    for (size_t i = 0; i < geometries.size(); ++i)
        out.push_back(
            geodetic_buffer(*geometries[i], type, distances[std::min(i, distances.size() - 1)], max_deviation));
    if (results == BufferResults::Each || out.empty()) return out;
    std::vector<const model::Geometry*> all;
    for (const auto& g : out) all.push_back(g.get());
    Geometries united;
    united.push_back(without_degenerate_rings(union_all(all)));
    return united;
}

}  // namespace ops
