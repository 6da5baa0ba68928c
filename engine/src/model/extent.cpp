#include "model/extent.h"

#include <cmath>
#include <cstring>

#include "model/elliptic_arc.h"
#include "model/multipart.h"
#include "model/multipoint.h"
#include "model/point.h"

namespace model {
namespace {

void widen(Range& r, double v) {
    if (std::isnan(v)) return;
    r.min = std::isnan(r.min) ? v : std::min(r.min, v);
    r.max = std::isnan(r.max) ? v : std::max(r.max, v);
}

// What the vertices give an extent: their box, which holds nothing until a vertex widens it (a NaN
// ordinate adds nothing to its side: it fails the comparisons of a join), and the z and m ranges.
struct Box {
    Bounds xy;
    Range z, m;

    void add_xy(double px, double py) { xy.join({px, py, px, py}); }
    void add(const Vertex& v) {
        add_xy(v.x, v.y);
        widen(z, v.z);
        widen(m, v.m);
    }
};

bool within_sweep(const EllipticArc& arc, double t) {
    constexpr double two_pi = 2.0 * M_PI;
    double d = std::fmod(arc.central >= 0 ? t - arc.start : arc.start - t, two_pi);
    if (d < 0) d += two_pi;
    return d <= std::abs(arc.central);
}

void add_arc(Box& box, const EllipticArc& arc) {
    const double a = arc.semi_major, b = arc.semi_major * arc.ratio;
    const double cos_r = std::cos(arc.rotation), sin_r = std::sin(arc.rotation);
    const double tx = std::atan2(-b * sin_r, a * cos_r), ty = std::atan2(b * cos_r, a * sin_r);
    for (double t : {tx, tx + M_PI, ty, ty + M_PI}) {
        if (!within_sweep(arc, t)) continue;
        const XY p = point_at(arc, t);
        box.add_xy(p.x, p.y);
    }
}

// Values of one coordinate of a cubic Bezier curve where its derivative vanishes inside (0, 1).
template <typename Add>
void bezier_turns(double p0, double p1, double p2, double p3, Add add) {
    const double a = -p0 + 3 * p1 - 3 * p2 + p3, b = 2 * (p0 - 2 * p1 + p2), c = p1 - p0;
    auto value = [&](double t) {
        const double s = 1 - t;
        return s * s * s * p0 + 3 * s * s * t * p1 + 3 * s * t * t * p2 + t * t * t * p3;
    };
    auto consider = [&](double t) {
        if (t > 0 && t < 1) add(value(t));
    };
    if (a == 0) {
        if (b != 0) consider(-c / b);
        return;
    }
    const double disc = b * b - 4 * a * c;
    if (disc < 0) return;
    consider((-b + std::sqrt(disc)) / (2 * a));
    consider((-b - std::sqrt(disc)) / (2 * a));
}

void add_bezier(Box& box, const Vertex& s, const CubicBezier& c, const Vertex& e) {
    bezier_turns(s.x, c.c1x, c.c2x, e.x, [&](double v) { box.add_xy(v, kNaN); });
    bezier_turns(s.y, c.c1y, c.c2y, e.y, [&](double v) { box.add_xy(kNaN, v); });
}

// The bounds of a vertex's ordinates two at a time (x with y, z with m) over a part's vertices,
// without a branch a vertex: a NaN fails both comparisons and leaves them as they were, so only
// values it has count (infinities too); none leaves min above max. Kept as pairs, each comparison
// is one packed minimum or maximum: ordinate by ordinate the eight chains of scalar comparisons
// and the moves between them cost as much as the conversion that made the part.
using Pair = double __attribute__((vector_size(16)));

struct PairBounds {
    Pair min = {HUGE_VAL, HUGE_VAL}, max = {-HUGE_VAL, -HUGE_VAL};

    void add(Pair v) {
        min = v < min ? v : min;
        max = v > max ? v : max;
    }
    void into(Bounds& xy) const { xy.join({min[0], min[1], max[0], max[1]}); }
    void into(Range& first, Range& second) const {
        into(first, 0);
        into(second, 1);
    }
    void into(Range& r, int lane) const {
        if (min[lane] > max[lane]) return;
        widen(r, min[lane]);
        widen(r, max[lane]);
    }
};

Pair pair_at(const double* p) {
    Pair v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// z and m are read only where the geometry has either: its extent keeps no others.
void add_part(Box& box, const Part& part, bool heights) {
    PairBounds xy, zm;
    for (const auto& v : part.points) {
        xy.add(pair_at(&v.x));
        if (heights) zm.add(pair_at(&v.z));
    }
    xy.into(box.xy);
    zm.into(box.z, box.m);
    for (const auto& entry : part.curves) {
        const SegmentValue s = segment_at(part, entry.first);
        if (const auto* arc = std::get_if<EllipticArc>(&s.curve)) add_arc(box, *arc);
        if (const auto* bezier = std::get_if<CubicBezier>(&s.curve)) add_bezier(box, s.start, *bezier, s.end);
    }
}

Box box_of(const Geometry& g) {
    Box box;
    switch (g.kind()) {
        case GeometryKind::Point:
            box.add(static_cast<const Point&>(g).vertex);
            break;
        case GeometryKind::Envelope:  // read as given by extent_of
            break;
        case GeometryKind::Multipoint:
            for (const auto& v : static_cast<const Multipoint&>(g).points) box.add(v);
            break;
        case GeometryKind::Polyline:
        case GeometryKind::Polygon:
            for (const auto& p : static_cast<const Multipart&>(g).parts) add_part(box, p, g.dims.has_z || g.dims.has_m);
            break;
    }
    return box;
}

}  // namespace

std::unique_ptr<Envelope> extent_of(const Geometry& geometry) {
    Box box;
    if (geometry.kind() == GeometryKind::Envelope) {
        const auto& e = static_cast<const Envelope&>(geometry);
        box = Box{e.xy, e.z, e.m};
        if (e.empty()) box = Box{kNoBounds, {}, {}};
    } else {
        box = box_of(geometry);
        if (box.xy.xmin > box.xy.xmax || box.xy.ymin > box.xy.ymax) box = Box{kNoBounds, {}, {}};
    }
    if (!geometry.dims.has_z) box.z = Range{};
    if (!geometry.dims.has_m) box.m = Range{};
    auto result = std::make_unique<Envelope>(box.xy, box.z, box.m, geometry.dims);
    result->set_spatial_reference(geometry.spatial_reference());
    return result;
}

}  // namespace model
