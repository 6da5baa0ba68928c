#include "ops/geodetic/geodetic_measures.h"

#include <GeographicLib/PolygonArea.hpp>

#include <algorithm>
#include <cmath>
#include <span>

#include "model/engine_error.h"
#include "model/multipart.h"
#include "ops/common/vertex_budget.h"
#include "ops/geodetic/geodetic_plane.h"
#include "ops/geodetic/local_area.h"
#include "ops/geodetic/unrolling.h"

namespace ops {
namespace {

// The smaller of the two regions a ring parts the ellipsoid into, signed: positive when it lies
// left of the ring as it runs, its edges through `points` (longitude and latitude). GeographicLib
// measures it directly, so a small region keeps every digit of its own (as A less the other side
// it would keep only those of A, 1/16 m² on the earth).
//
// Along a pole longitude is no place but the way round it, and an edge there runs as written; each
// such edge of half a turn or more (less whole turns, which hold no area) is given to GeographicLib
// in steps of at most a quarter turn, since it takes every step the shorter way, and a step of half
// a turn either way.
template <typename Area>
double smaller_region(Area area, const std::vector<LonLat>& points) {
    for (size_t i = 0, n = points.size(); i < n; ++i) {
        const LonLat& p = points[i];
        const LonLat& next = points[i + 1 == n ? 0 : i + 1];
        area.AddPoint(p.lat, p.lon);
        if (std::abs(p.lat) != 90 || next.lat != p.lat) continue;
        const double step = std::fmod(next.lon - p.lon, 360.0);
        if (!(std::abs(step) >= 180)) continue;
        const double pieces = std::ceil(std::abs(step) / 90);
        for (double k = 1; k < pieces; ++k) area.AddPoint(p.lat, p.lon + step * k / pieces);
    }
    double perimeter = 0, value = 0;
    area.Compute(false, true, perimeter, value);
    return value;
}

// The ring's points along which GeographicLib's geodesics follow its edges.
std::vector<LonLat> geodesic_points(const GeodeticFrame& frame, CurveType type, const model::Vertices& own,
                                    const std::vector<LonLat>& points) {
    std::vector<LonLat> fine;
    for (size_t i = 0; i < points.size(); ++i) {
        const size_t j = (i + 1) % points.size();
        auto piece = GeodeticSegment(frame, type, own[i], own[j], points[i], points[j]).fine_points();
        fine.insert(fine.end(), piece.begin(), piece.end() - 1);
    }
    return fine;
}

// The area of a ring's region, in [0, A) for an ellipsoid of area A. The plane proposes a side and
// about how much it holds; the edges as they run on the ellipsoid may bow past the vertices and
// wind the other way than the plane does (a sliver along a parallel, whose geodesics run
// poleward of it), so the plane's size decides where it is clear: a region the plane reads as
// under a quarter of the ellipsoid is the smaller side, one over three quarters the larger, and
// between them the plane's side holds. A ring with no side in the plane takes the smaller.
double region_area(int side, PlaneShare share, double smaller_signed, double whole) {
    const double smaller = std::abs(smaller_signed);
    if (side == 0 || share == PlaneShare::UnderQuarter) return smaller;
    if (share == PlaneShare::OverThreeQuarters) return whole - smaller;
    const bool plane_side_smaller = (smaller_signed >= 0) == (side > 0);
    return plane_side_smaller ? smaller : whole - smaller;
}

struct MeasuredRing {
    model::Vertices own;  // kept only for the curve types followed by geodesic pieces
    std::vector<LonLat> points;
    int side;
    PlaneShare share;
};

// The vertices added along one segment: where they stand in the result and among the added
// ones, and the segment's ends in the part.
struct AddedRun {
    size_t result, added, a, b;
};

// The x of the vertices added along segment a -> b (`run`, in the reference's coordinates, made
// from `along`, the same vertices in longitude and latitude as the curve runs from a) written as
// the input writes the segment (ops::SegmentWriting): a map draws the densified line where it drew
// the input.
void write_as_input(const GeodeticFrame& frame, CurveType type, const model::Vertices& own,
                    const std::vector<LonLat>& lonlat, const model::Vertices& along, const AddedRun& at,
                    std::span<model::Vertex> run) {
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): asked only of a frame with a turn
    const LongitudeRange& turn = *frame.turn;
    if (frame.from_geographic) {
        // A projection may write an added vertex whole turns off the curve: its steps in longitude
        // tell by how many.
        Unrolling unrolling(turn.period, own[at.a].x);
        double lon = lonlat[at.a].lon;
        for (size_t k = 0; k < run.size(); ++k) {
            run[k].x = unrolling.next(run[k].x, (along[at.added + k].x - lon) * turn.period / 360);
            lon = along[at.added + k].x;
        }
    }
    // The shape-preserving line runs as its ends are written; the others take the shorter way.
    const double b = own[at.b].x, last = run.back().x;
    const double end = type == CurveType::ShapePreserving ? b : last + std::remainder(b - last, turn.period);
    const SegmentWriting writing(own[at.a].x, b, end, turn.west, turn.period);
    for (auto& v : run) v.x = writing(v.x);
}

}  // namespace

double geodetic_area(const model::Geometry& geometry, CurveType type) {
    if (geometry.kind() != model::GeometryKind::Polygon && geometry.kind() != model::GeometryKind::Envelope) return 0.0;
    const auto frame = frame_of(geometry);
    const bool pieces = type != CurveType::Geodesic && type != CurveType::Loxodrome;
    std::vector<MeasuredRing> rings;
    // Exteriors add and holes take away, their roles read by the ring reading on the rings as their
    // edges run, so that a ring's role does not hang on how its longitudes were written.
    std::vector<model::Vertices> runs;
    for_each_straight_part(geometry, [&](const model::Part& ring) {
        if (ring.points.size() < 3) {
            rings.push_back({{}, {}, 0, PlaneShare::Unread});
            runs.push_back(ring.points);
            return;
        }
        auto points = geographic(*frame, ring.points);
        PlaneRing plane = plane_ring(*frame, type, ring.points, points);
        rings.push_back({pieces ? ring.points : model::Vertices{}, std::move(points), plane.side, plane.share});
        runs.push_back(std::move(plane.run));
    });
    const std::vector<bool> exterior = plane_exteriors(*frame, std::move(runs));
    const double whole = frame->geodesic.EllipsoidArea();
    double total = 0;
    for (size_t r = 0; r < rings.size(); ++r) {
        const MeasuredRing& ring = rings[r];
        if (ring.points.empty()) continue;
        double smaller = 0;
        if (type == CurveType::Loxodrome) {
            smaller = smaller_region(GeographicLib::PolygonAreaRhumb(frame->rhumb), ring.points);
            if (const auto local = local_region(*frame, type, ring.points, smaller)) smaller = *local;
        } else {
            const std::vector<LonLat> fine =
                type == CurveType::Geodesic ? ring.points : geodesic_points(*frame, type, ring.own, ring.points);
            smaller = smaller_region(GeographicLib::PolygonArea(frame->geodesic), fine);
            if (const auto local = local_region(*frame, CurveType::Geodesic, fine, smaller)) smaller = *local;
        }
        const double a = region_area(ring.side, ring.share, smaller, whole);
        total += exterior[r] ? a : -a;
    }
    return std::max(total, 0.0);
}

double geodetic_length(const model::Geometry& geometry, CurveType type) {
    if (geometry.kind() == model::GeometryKind::Point || geometry.kind() == model::GeometryKind::Multipoint) return 0.0;
    const auto frame = frame_of(geometry);
    double total = 0;
    for_each_straight_part(geometry, [&](const model::Part& part) {
        const size_t segments = model::segment_count(part);
        if (segments == 0) return;
        const auto points = geographic(*frame, part.points);
        for (size_t i = 0; i < segments; ++i) {
            const size_t j = (i + 1) % points.size();
            const LonLat a = points[i], b = points[j];
            double s = 0;
            if (type == CurveType::Geodesic) {
                frame->geodesic.Inverse(a.lat, a.lon, b.lat, b.lon, s);
            } else {
                s = GeodeticSegment(*frame, type, part.points[i], part.points[j], a, b).length();
            }
            total += s;
        }
    });
    return total;
}

std::unique_ptr<model::Geometry> geodetic_densify(const model::Geometry& geometry, CurveType type, double max_length) {
    if (!(max_length > 0) || !std::isfinite(max_length))
        throw model::EngineError(model::kInvalidArgument, "The maximum segment length must be positive and finite.");
    if (geometry.kind() == model::GeometryKind::Point || geometry.kind() == model::GeometryKind::Multipoint)
        return geometry.clone();
    const auto frame = frame_of(geometry);
    // The whole result is counted before any of it is built: pieces per segment, in part order.
    std::vector<double> pieces;
    double vertices = 0;
    for_each_straight_part(geometry, [&](const model::Part& part) {
        const size_t segments = model::segment_count(part);
        const auto points = geographic(*frame, part.points);
        vertices += static_cast<double>(part.points.size());
        for (size_t i = 0; i < segments; ++i) {
            const size_t j = (i + 1) % part.points.size();
            const GeodeticSegment segment(*frame, type, part.points[i], part.points[j], points[i], points[j]);
            pieces.push_back(piece_count(segment.length() / max_length, kMaxResultVertices + 1));
            vertices += pieces.back() - 1;
        }
    });
    require_vertex_budget(vertices);
    std::vector<model::Part> parts;
    size_t next_piece = 0;
    for_each_straight_part(geometry, [&](const model::Part& part) {
        model::Part result;
        result.ring = part.ring;
        result.dims = part.dims;
        const size_t segments = model::segment_count(part);
        const auto points = geographic(*frame, part.points);
        // Added vertices are made in longitude and latitude and brought back together at the end.
        std::vector<AddedRun> runs;
        model::Vertices added;
        for (size_t i = 0; i < part.points.size(); ++i) {
            result.points.push_back(part.points[i]);
            if (i >= segments) continue;
            const double n = pieces[next_piece++];
            if (!(n > 1)) continue;
            const size_t j = (i + 1) % part.points.size();
            const GeodeticSegment segment(*frame, type, part.points[i], part.points[j], points[i], points[j]);
            std::vector<double> distances;
            for (double k = 1; k < n; ++k) distances.push_back(segment.length() * k / n);
            const auto between = segment.at_distances(distances);
            const auto& a = part.points[i];
            const auto& b = part.points[j];
            runs.push_back({result.points.size(), added.size(), i, j});
            for (size_t k = 0; k < between.size(); ++k) {
                const double t = static_cast<double>(k + 1) / n;
                added.push_back({between[k].lon, between[k].lat, model::kNaN, model::kNaN});
                result.points.push_back({model::kNaN, model::kNaN, a.z + (b.z - a.z) * t, a.m + (b.m - a.m) * t});
            }
        }
        model::Vertices along;
        if (frame->from_geographic) {
            along = added;
            frame->from_geographic->run(added);
        }
        for (size_t r = 0; r < runs.size(); ++r) {
            const size_t end = r + 1 < runs.size() ? runs[r + 1].added : added.size();
            const std::span run(added.data() + runs[r].added, end - runs[r].added);
            if (frame->turn) write_as_input(*frame, type, part.points, points, along, runs[r], run);
            for (size_t k = 0; k < run.size(); ++k) {
                result.points[runs[r].result + k].x = run[k].x;
                result.points[runs[r].result + k].y = run[k].y;
            }
        }
        parts.push_back(std::move(result));
    });
    const auto kind = geometry.kind() == model::GeometryKind::Envelope ? model::GeometryKind::Polygon : geometry.kind();
    auto result = std::make_unique<model::Multipart>(kind, std::move(parts), geometry.dims);
    result->set_spatial_reference(geometry.spatial_reference());
    return result;
}

}  // namespace ops
