#include "ops/geodetic/offset_curve.h"

#include <GeographicLib/GeodesicLine.hpp>
#include <GeographicLib/Math.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "ops/common/vertex_budget.h"

namespace ops {
namespace {

using GeographicLib::Math;

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
// How far towards the vertex the closing segments of an inward turn reach (as GEOS's offset curves
// do): loops through the vertex itself cross every offset near it, and the noding pays for each.
constexpr double kClosingShare = 1.0 / 81.0;
constexpr const char* kTooFine = "The maximum deviation is too small for the geometry.";

// The sizes below are worked out on the sphere of the equatorial radius; the ellipsoid's curvature
// differs from it by under 0.7%, and the bows are taken this much larger to cover it.
constexpr double kEllipsoidMargin = 1.1;
// The bend of geodesics in the plane is known exactly only where a geodesic passes nearest the
// centre; along the rest of it, it is taken as at most twice that.
constexpr double kBendMargin = 2.0;

// The curvature (times the radius) of a geodesic's image in the azimuthal equidistant plane where it
// passes nearest the centre, at `rho` radians from it: (rho - sin rho cos rho) / rho², which grows
// with rho to its greatest near 1.6 rad and falls beyond; 2 rho / 3 near the centre.
double plane_bend(double rho) {
    rho = std::min(rho, 1.6);
    if (rho < 1e-4) return 2 * rho / 3;
    return (rho - std::sin(rho) * std::cos(rho)) / (rho * rho);
}

// How far (radians) a geodesic chord spanning `angle` radians at the centre of a small circle of
// angular radius `alpha` (up to pi/2: a great circle, which its chords follow) leaves the circle.
double chord_bow(double alpha, double angle) {
    return std::max(0.0, alpha - std::atan(std::tan(alpha) * std::cos(angle / 2)));
}

// The largest angle whose chord of that circle leaves it by at most `bow` radians (at most pi).
double chord_angle(double alpha, double bow) {
    if (!(alpha > bow)) return M_PI;
    const double c = std::tan(alpha - bow) / std::tan(alpha);
    return 2 * std::acos(std::clamp(c, -1.0, 1.0));
}

// A point of a sampled segment with the direction of its curve there.
struct Sample {
    LonLat at;
    double azimuth;
};

double mean_azimuth(double a, double b) { return a + Math::AngDiff(a, b) / 2.0; }

// The segment from vertex i to vertex j sampled at most `spacing` apart along a curve other than the
// geodesic, each sample with the curve's direction (at the ends, the direction of the segment
// itself, inside the mean of the chords' on either side).
std::vector<Sample> sampled(const GeodeticSegment& segment, LonLat a, LonLat b, const GeodeticFrame& frame,
                            double spacing) {
    const double pieces = piece_count(segment.length() / spacing, kMaxResultVertices);
    std::vector<double> distances;
    for (double k = 0; k <= pieces; ++k) distances.push_back(segment.length() * k / pieces);
    auto at = segment.at_distances(distances);
    at.front() = a;
    at.back() = b;
    std::vector<double> forward(at.size() - 1), backward(at.size() - 1);
    for (size_t k = 0; k + 1 < at.size(); ++k) {
        double s = 0;
        frame.geodesic.Inverse(at[k].lat, at[k].lon, at[k + 1].lat, at[k + 1].lon, s, forward[k], backward[k]);
    }
    std::vector<Sample> samples;
    for (size_t k = 0; k < at.size(); ++k) {
        const double azimuth = k == 0               ? forward[0]
                               : k + 1 == at.size() ? backward[k - 1]
                                                    : mean_azimuth(backward[k - 1], forward[k]);
        samples.push_back({at[k], azimuth});
    }
    return samples;
}

// Where segment a-b crosses segment c-d, if it does.
std::optional<model::Vertex> crossing_of(const model::Vertex& a, const model::Vertex& b, const model::Vertex& c,
                                         const model::Vertex& d) {
    const double rx = b.x - a.x, ry = b.y - a.y, sx = d.x - c.x, sy = d.y - c.y;
    const double denominator = rx * sy - ry * sx;
    if (!(denominator != 0)) return std::nullopt;
    const double qx = c.x - a.x, qy = c.y - a.y;
    const double t = (qx * sy - qy * sx) / denominator;
    const double u = (qx * ry - qy * rx) / denominator;
    if (!(t >= 0 && t <= 1 && u >= 0 && u <= 1)) return std::nullopt;
    return model::Vertex{a.x + t * rx, a.y + t * ry, model::kNaN, model::kNaN};
}

// The walk round the stations, each offset point placed in the plane as it is made.
class Walk {
public:
    Walk(const GeographicLib::Geodesic& geodesic, const OffsetSpacing& spacing,
         const std::function<model::Vertex(LonLat)>& place)
        : geodesic_(geodesic), spacing_(spacing), place_(place) {}

    void point(LonLat p, double azimuth) {
        LonLat q;
        geodesic_.Direct(p.lat, p.lon, azimuth, spacing_.offset, q.lat, q.lon);
        ring_.push_back(place_(q));
    }

    // Points from `from` clockwise through `turn` degrees, both ends included.
    void arc(LonLat p, double from, double turn) {
        const double n = std::max(1.0, std::ceil(turn / spacing_.arc_step));
        for (double j = 0; j <= n; ++j) point(p, from + turn * j / n);
    }

    // The left side at a station where the direction turns from `in` to `out`: an arc where it turns
    // outward (right), the vertex itself between the two offset points where it turns inward, so
    // that the curve winds round no point outside the buffer.
    void turn(LonLat p, double in, double out) {
        const double t = Math::AngDiff(in, out);
        if (t > 0) {
            arc(p, in - 90, t);
        } else if (-t <= spacing_.concave_turn) {
            point(p, in - 90 + t / 2);
        } else {
            if (ring_.size() >= cut_from_) inward_.push_back(ring_.size());
            point(p, in - 90);
            ring_.push_back(place_(p));
            point(p, out - 90);
        }
    }

    // The closed ring (without its closing vertex), each inward turn whose offset chords cross (the
    // chords on either side long enough) cut short to where they cross, as planar offset curves
    // do: the loop through the vertex lies inside the buffer, and the fewer loops there are the
    // less the noding has to do.
    void vertex(LonLat p) { ring_.push_back(place_(p)); }
    void drop_last() { ring_.pop_back(); }
    void repeat(size_t i) { ring_.push_back(model::Vertex(ring_[i])); }
    size_t size() const { return ring_.size(); }
    // Inward turns from here on are not cut short (their chord before is a bridge, walked twice).
    void keep_inward_turns() { cut_from_ = ring_.size() + 1; }

    model::Vertices ring() && {
        const size_t n = ring_.size();
        model::Vertices out;
        out.reserve(n);
        size_t next_inward = 0;
        for (size_t i = 0; i < n; ++i) {
            if (next_inward < inward_.size() && inward_[next_inward] == i) {
                ++next_inward;
                const auto crossing = crossing_of(out.back(), ring_[i], ring_[(i + 2) % n], ring_[(i + 3) % n]);
                if (crossing) {
                    out.push_back(*crossing);
                    i += 2;
                    continue;
                }
                // Chords too short to cross: the curve turns back a short way towards the vertex
                // (the closing segments of planar offset curves), not all the way to it.
                const model::Vertex &a = ring_[i], &p = ring_[i + 1], &b = ring_[(i + 2) % n];
                out.push_back(a);
                out.push_back(
                    {a.x + (p.x - a.x) * kClosingShare, a.y + (p.y - a.y) * kClosingShare, model::kNaN, model::kNaN});
                out.push_back(
                    {b.x + (p.x - b.x) * kClosingShare, b.y + (p.y - b.y) * kClosingShare, model::kNaN, model::kNaN});
                out.push_back(b);
                i += 2;
                continue;
            }
            out.push_back(ring_[i]);
        }
        return out;
    }

private:
    const GeographicLib::Geodesic& geodesic_;
    const OffsetSpacing& spacing_;
    const std::function<model::Vertex(LonLat)>& place_;
    model::Vertices ring_;
    std::vector<size_t> inward_;  // where the offset point before each inward turn's vertex stands
    size_t cut_from_ = 1;
};

// Once round the ring's left side (stations closing on the first).
void round_left_side(Walk& walk, const std::vector<Station>& stations) {
    const size_t last = stations.size() - 1;  // the first vertex again
    walk.turn(stations[0].at, stations[last].in, stations[0].out);
    for (size_t k = 1; k < last; ++k) walk.turn(stations[k].at, stations[k].in, stations[k].out);
}

}  // namespace

OffsetSpacing offset_spacing(const GeographicLib::Geodesic& geodesic, double distance, double deviation, double reach,
                             PlaneProjection plane, SegmentCurves segments) {
    const double radius = geodesic.EquatorialRadius();
    OffsetSpacing s;
    s.distance = std::abs(distance);
    // Never finer than the distance itself: a circle of a metre is within any deviation past it.
    const double allowed = (s.distance > 0 ? std::min(deviation, s.distance) : deviation) / radius;
    const double r = s.distance / radius;
    // The deviation is shared out so that no chord leaves [d - deviation, d]: vertices stand `shift`
    // inside d, which covers what band chords bow out (a quarter), the plane's bend (an eighth) and
    // the own bend of curves other than the geodesic (an eighth); arc chords bow in by the rest.
    const double curve_share = segments == SegmentCurves::Geodesic ? 0.0 : 1.0 / 8;
    // Plane chords leave the geodesics by bend * c² / 8: c at most `chord` keeps that within an
    // eighth. The plane is the sphere's, its latitudes the geodetic ones: the ellipsoid's geodesics
    // leave the sphere's great circles by the flattening times their bow (taken twice).
    const double bend =
        (plane == PlaneProjection::Gnomonic ? 0 : kBendMargin * plane_bend(reach / radius)) + 2 * geodesic.Flattening();
    const double chord = bend > 0 ? std::sqrt(8 * (allowed / 8) / bend) : M_PI;
    s.plane_bend = bend;
    // Arcs about a vertex: chords of a small circle of radius r bow inward (outward past a quarter
    // of the meridian, where the circle turns to face the antipode) within what the shift leaves.
    const double arc_alpha = r <= M_PI / 2 ? r : M_PI - r;
    double arc = std::min(chord_angle(arc_alpha, (0.5 - curve_share) * allowed / kEllipsoidMargin), M_PI / 4);
    if (std::sin(arc_alpha) > 0) arc = std::min(arc, chord / std::sin(arc_alpha));
    const double arc_chord = std::sin(arc_alpha) * arc;
    const double arc_out =
        (r > M_PI / 2 ? kEllipsoidMargin * chord_bow(arc_alpha, arc) : 0) + bend * arc_chord * arc_chord / 8;
    s.arc_step = arc * 180 / M_PI;
    // Bands along a geodesic: its offset is a small circle about the geodesic's pole, of radius
    // pi/2 - r, whose chords bow outward within a quarter of the deviation.
    const double band_alpha = std::abs(M_PI / 2 - r);
    double band = chord_angle(band_alpha, allowed / 4 / kEllipsoidMargin);
    if (std::sin(band_alpha) > 0) band = std::min(band, chord / std::sin(band_alpha));
    band = std::min(band, M_PI / 2);
    const double band_chord = std::sin(band_alpha) * band;
    const double band_out =
        (r < M_PI / 2 ? kEllipsoidMargin * chord_bow(band_alpha, band) : 0) + bend * band_chord * band_chord / 8;
    s.sample_step = band * radius;
    s.curve_bow = curve_share * allowed * radius;
    // Vertices are placed that much inside the distance, so that no chord bows out past it.
    s.offset = s.distance - std::max(arc_out, band_out + curve_share * allowed) * radius;
    // A point at the distance from a vertex in the mean direction lies within a quarter of the
    // deviation of the two offset lines' crossing while d (1 / cos(t / 2) - 1) stays within it.
    s.concave_turn = s.distance > 0 ? 2 * std::acos(1 / (1 + allowed * radius / 4 / s.distance)) * 180 / M_PI : 0;
    return s;
}

// The spacing along a segment of a curve other than the geodesic: its own bend (geodesic curvature
// k) adds to the band's, k s² / 8 kept within `bow`. Loxodromes and straight lines of longitude and
// latitude bend by up to tan(latitude) / a, most at the end nearer a pole (taken twice, and as at
// 89.9° at most); plane sections by the order of the flattening. Straight lines of other projections
// have no such bound: they keep the spacing a flat plane would ask for, never coarser.
double curve_step(const GeodeticFrame& frame, CurveType type, LonLat a, LonLat b, double step, double bow) {
    const double radius = frame.geodesic.EquatorialRadius();
    const double lat = std::min(std::max(std::abs(a.lat), std::abs(b.lat)), 89.9);
    const double bend = type == CurveType::GreatElliptic || type == CurveType::NormalSection
                            ? 4 * frame.geodesic.Flattening() / radius
                            : 2 * std::tan(lat * M_PI / 180) / radius;
    double s = std::min(step, std::sqrt(8 * bow / bend));
    if (type == CurveType::ShapePreserving && frame.to_geographic)
        s = std::min(s, std::sqrt(8.0 * radius * step) / 2.0);
    return s;
}

std::vector<Station> stations_of(const GeodeticFrame& frame, CurveType type, const model::Part& part,
                                 const std::vector<LonLat>& points, bool closed, const OffsetSpacing& spacing) {
    const size_t n = points.size();
    if (n == 0) return {};
    const size_t segments = closed ? n : n - 1;
    const double step = spacing.sample_step;
    std::vector<double> other_steps;
    // A geodesic segment's length and azimuths, not its line: a line holds over 500 bytes of series,
    // which a long coast's copy of them faulted in afresh on every call, and only a segment longer
    // than the step is sampled along one.
    struct Leg {
        double length, out, in;
    };
    std::vector<Leg> legs;
    if (type == CurveType::Geodesic) legs.reserve(segments);
    std::vector<GeodeticSegment> others;
    double samples = 0;
    for (size_t i = 0; i < segments; ++i) {
        const size_t j = (i + 1) % n;
        if (type == CurveType::Geodesic) {
            Leg leg{};
            frame.geodesic.Inverse(points[i].lat, points[i].lon, points[j].lat, points[j].lon, leg.length, leg.out,
                                   leg.in);
            legs.push_back(leg);
            samples += leg.length / step;
        } else {
            others.emplace_back(frame, type, part.points[i], part.points[j], points[i], points[j]);
            other_steps.push_back(curve_step(frame, type, points[i], points[j], step, spacing.curve_bow));
            samples += others.back().length() / other_steps.back();
        }
    }
    require_vertex_budget(2 * samples, kTooFine);
    std::vector<Station> stations{{points[0], kNone, kNone}};
    for (size_t i = 0; i < segments; ++i) {
        const LonLat end = points[(i + 1) % n];
        if (type == CurveType::Geodesic) {
            const Leg& leg = legs[i];
            if (!(leg.length > 0)) continue;
            stations.back().out = leg.out;
            const double pieces = piece_count(leg.length / step, kMaxResultVertices);
            if (pieces > 1) {
                const auto line = frame.geodesic.InverseLine(points[i].lat, points[i].lon, end.lat, end.lon);
                for (double k = 1; k < pieces; ++k) {
                    Station s{{}, 0, 0};
                    line.Position(leg.length * k / pieces, s.at.lat, s.at.lon, s.in);
                    s.out = s.in;
                    stations.push_back(s);
                }
            }
            stations.push_back({end, leg.in, kNone});
        } else {
            const auto& segment = others[i];
            if (!(segment.length() > 0)) continue;
            const auto samples_of = sampled(segment, points[i], end, frame, other_steps[i]);
            stations.back().out = samples_of.front().azimuth;
            for (size_t k = 1; k + 1 < samples_of.size(); ++k)
                stations.push_back({samples_of[k].at, samples_of[k].azimuth, samples_of[k].azimuth});
            stations.push_back({end, samples_of.back().azimuth, kNone});
        }
    }
    return stations;
}

std::vector<Station> reversed(const std::vector<Station>& stations) {
    std::vector<Station> back(stations.rbegin(), stations.rend());
    for (auto& s : back) s = {s.at, s.out + 180, s.in + 180};
    return back;
}

double offset_curve_size(const std::vector<Station>& stations, const OffsetSpacing& spacing) {
    if (stations.size() <= 1) return 360 / spacing.arc_step + 1;
    double size = 2 * (180 / spacing.arc_step + 2);
    for (size_t k = 1; k + 1 < stations.size(); ++k)
        size += std::abs(Math::AngDiff(stations[k].in, stations[k].out)) / spacing.arc_step + 5;
    return size;
}

model::Vertices raw_offset_curve(const GeographicLib::Geodesic& geodesic, const std::vector<Station>& stations,
                                 const OffsetSpacing& spacing, const std::function<model::Vertex(LonLat)>& place) {
    Walk walk(geodesic, spacing, place);
    if (stations.size() == 1) {
        walk.arc(stations[0].at, 0, 360);
    } else {
        // Along the left side, round the end, back along the other side (the left side of the way
        // back), round the start to the first point again.
        const size_t last = stations.size() - 1;
        walk.point(stations[0].at, stations[0].out - 90);
        for (size_t k = 1; k < last; ++k) walk.turn(stations[k].at, stations[k].in, stations[k].out);
        walk.arc(stations[last].at, stations[last].in - 90, 180);
        for (size_t k = last - 1; k >= 1; --k) walk.turn(stations[k].at, stations[k].out + 180, stations[k].in + 180);
        walk.arc(stations[0].at, stations[0].out + 90, 180);
    }
    walk.drop_last();  // the first point again
    return std::move(walk).ring();
}

model::Vertices one_side_of_ring(const GeographicLib::Geodesic& geodesic, const std::vector<Station>& stations,
                                 const std::vector<Station>& along, const OffsetSpacing& spacing,
                                 const std::function<model::Vertex(LonLat)>& place) {
    Walk walk(geodesic, spacing, place);
    // From the first vertex out to its offset and once round the ring's left side...
    walk.vertex(stations[0].at);
    walk.keep_inward_turns();
    round_left_side(walk, stations);
    // ...back in to the first vertex and along the ring the other way.
    walk.repeat(1);
    walk.vertex(along[0].at);
    for (size_t k = along.size() - 2; k >= 1; --k) walk.vertex(along[k].at);
    return std::move(walk).ring();
}

model::Vertices round_ring(const GeographicLib::Geodesic& geodesic, const std::vector<Station>& stations,
                           const OffsetSpacing& spacing, const std::function<model::Vertex(LonLat)>& place) {
    Walk walk(geodesic, spacing, place);
    round_left_side(walk, stations);
    return std::move(walk).ring();
}

}  // namespace ops
