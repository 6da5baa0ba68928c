#include "ops/geodetic/local_area.h"

#include <GeographicLib/GeodesicLine.hpp>
#include <GeographicLib/Math.hpp>
#include <GeographicLib/Rhumb.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ops {
namespace {

using GeographicLib::Math;

// The series stands while its own error stays under this share of the area.
constexpr double kSeriesShare = 1e-9;
// The series' rounding on any ring, m² (measured: up to about 8e-5 at every latitude).
constexpr double kSeriesFloor = 2e-4;
// The share of the area left to the bow of the edges in the plane.
constexpr double kBowShare = 1e-11;
// Where a double of degrees places a point, metres (a unit in the last place of 180 degrees).
constexpr double kPlace = 4e-9;
// Rings reaching farther from their first vertex keep the series: their areas are large enough
// for it except as slivers, which the plane would need too many points to follow.
constexpr double kMaxReach = 1e5;
constexpr double kPointsPerVertex = 16, kMorePoints = 4096;

// The series' own error on a ring: its floor, and the rounding of each edge's term c² times the
// change of azimuth along it (c² the authalic radius squared), which is about its longitude span
// times the sine of its latitude; the whole span is taken. Round a pole that is c² eps 2 pi.
double series_error(const GeodeticFrame& frame, const std::vector<LonLat>& points) {
    double turn = 0;
    for (size_t i = 0, n = points.size(); i < n; ++i)
        turn += std::abs(Math::AngDiff(points[i].lon, points[(i + 1) % n].lon));
    const double c2 = frame.geodesic.EllipsoidArea() / (4 * Math::pi());
    return kSeriesFloor + 4 * std::numeric_limits<double>::epsilon() * c2 * turn * Math::degree();
}

// The authalic latitude beta through q(sin lat) = q_p sin beta, its sine and cosine, and the
// differences of q between two latitudes, each as a multiple of the difference of their sines
// (so that two latitudes a ulp apart keep every digit of their difference).
class Authalic {
public:
    explicit Authalic(double flattening) : e2_(flattening * (2 - flattening)), qp_(q(1)) {}

    double qp() const { return qp_; }
    double e2() const { return e2_; }

    // q(s) - q(t), where d = s - t.
    double dq(double s, double t, double d) const {
        const double term = d * (1 + e2_ * s * t) / ((1 - e2_ * s * s) * (1 - e2_ * t * t));
        return (1 - e2_) * (term + atanhe(d / (1 - e2_ * s * t)));
    }

    // sin beta and cos beta at latitude lat (degrees); cos beta from q_p - q, which keeps its
    // digits next to a pole where 1 - sin beta would not.
    void at(double lat, double& sin_beta, double& cos_beta) const {
        const double s = Math::sind(lat), a = std::abs(s);
        const double half_colatitude = Math::sind((90 - std::abs(lat)) / 2);
        const double below_pole = dq(1, a, 2 * half_colatitude * half_colatitude);
        sin_beta = q(s) / qp_;
        cos_beta = std::sqrt(std::max(0.0, below_pole * (qp_ + q(a)))) / qp_;
    }

private:
    // atanh(e x) / e, for a prolate ellipsoid atan, for a sphere x.
    double atanhe(double x) const {
        if (e2_ > 0) return std::atanh(std::sqrt(e2_) * x) / std::sqrt(e2_);
        if (e2_ < 0) return std::atan(std::sqrt(-e2_) * x) / std::sqrt(-e2_);
        return x;
    }
    double q(double s) const { return (1 - e2_) * (s / (1 - e2_ * s * s) + atanhe(s)); }

    double e2_;
    double qp_;
};

// The oblique Lambert azimuthal equal-area projection about a centre off the poles, in metres,
// written in differences from the centre.
class LocalPlane {
public:
    LocalPlane(const GeodeticFrame& frame, LonLat centre) : authalic_(frame.geodesic.Flattening()), centre_(centre) {
        const double a = frame.geodesic.EquatorialRadius();
        rq_ = a * std::sqrt(authalic_.qp() / 2);
        s1_ = Math::sind(centre.lat);
        authalic_.at(centre.lat, sin1_, cos1_);
        d_ = a * Math::cosd(centre.lat) / std::sqrt(1 - authalic_.e2() * s1_ * s1_) / (rq_ * cos1_);
    }

    model::Vertex operator()(LonLat p) const {
        const double dlat = p.lat - centre_.lat, dlon = Math::AngDiff(centre_.lon, p.lon);
        const double ds = 2 * Math::cosd((p.lat + centre_.lat) / 2) * Math::sind(dlat / 2);
        double sin_beta = 0, cos_beta = 0;
        authalic_.at(p.lat, sin_beta, cos_beta);
        const double dsin_beta = authalic_.dq(Math::sind(p.lat), s1_, ds) / authalic_.qp();
        // sin(beta - beta1), from the difference of the sines alone.
        const double sin_dbeta = dsin_beta * (cos1_ + sin1_ * (sin_beta + sin1_) / (cos_beta + cos1_));
        const double half = Math::sind(dlon / 2);
        const double b = rq_ * std::sqrt(2 / (1 + sin1_ * sin_beta + cos1_ * cos_beta * Math::cosd(dlon)));
        return {b * d_ * cos_beta * Math::sind(dlon), b / d_ * (sin_dbeta + 2 * sin1_ * cos_beta * half * half),
                model::kNaN, model::kNaN};
    }

private:
    Authalic authalic_;
    LonLat centre_;
    double rq_ = 0, s1_ = 0, sin1_ = 0, cos1_ = 0, d_ = 0;
};

double cross(const model::Vertex& p, const model::Vertex& q) { return p.x * q.y - q.x * p.y; }

// Points of the edge from a to b at k / pieces of its length, 0 < k < pieces.
template <typename F>
void along(const GeodeticFrame& frame, CurveType type, LonLat a, LonLat b, double pieces, F&& f) {
    if (type == CurveType::Loxodrome) {
        double length = 0, azimuth = 0;
        frame.rhumb.Inverse(a.lat, a.lon, b.lat, b.lon, length, azimuth);
        const auto line = frame.rhumb.Line(a.lat, a.lon, azimuth);
        for (double k = 1; k < pieces; ++k) {
            LonLat p;
            line.Position(length * k / pieces, p.lat, p.lon);
            f(p);
        }
        return;
    }
    const auto line = frame.geodesic.InverseLine(a.lat, a.lon, b.lat, b.lon);
    for (double k = 1; k < pieces; ++k) {
        LonLat p;
        line.Position(line.Distance() * k / pieces, p.lat, p.lon);
        f(p);
    }
}

}  // namespace

std::optional<double> local_region(const GeodeticFrame& frame, CurveType type, const std::vector<LonLat>& points,
                                   double series) {
    const size_t n = points.size();
    const auto centre = std::find_if(points.begin(), points.end(), [](LonLat p) { return std::abs(p.lat) < 90; });
    // The series' value is within its error of the area: where that error is under 1e-9 of it, the
    // series stands, and the ring is not projected at all.
    const double error = series_error(frame, points);
    if (n < 3 || centre == points.end() || error <= kSeriesShare * std::abs(series)) return std::nullopt;
    const LocalPlane plane(frame, *centre);
    std::vector<model::Vertex> at(n);
    double reach = 0, perimeter = 0, twice = 0;
    for (size_t i = 0; i < n; ++i) {
        at[i] = plane(points[i]);
        reach = std::max(reach, std::hypot(at[i].x, at[i].y));
    }
    if (!(reach <= kMaxReach)) return std::nullopt;
    for (size_t i = 0; i < n; ++i) {
        const model::Vertex &p = at[i], &q = at[(i + 1) % n];
        twice += cross(p, q);
        perimeter += std::hypot(q.x - p.x, q.y - p.y);
    }
    const double estimate = std::abs(twice / 2);
    if (!(estimate > 0) || error <= kSeriesShare * estimate) return std::nullopt;
    // An edge bows from its chord by at most its curvature in the plane, under twice its reach over
    // the radius squared, times its length squared over 8: pieces of length l leave kappa l^2 P / 12.
    // A rhumb line bows on the ellipsoid itself, by up to the tangent of its latitude over the radius.
    const double a = frame.geodesic.EquatorialRadius();
    double kappa = 2 * reach / (a * a);
    if (type == CurveType::Loxodrome) {
        double lat = 0;
        for (const LonLat& p : points) lat = std::max(lat, std::abs(p.lat));
        kappa += Math::tand(lat) / a;
    }
    // No piece is made shorter than one whose bow is lost in the rounding of its points (a sliver
    // of millimetres would gather far more of that than its edges bow).
    const double piece =
        std::max(std::sqrt(12 * kBowShare * estimate / (kappa * perimeter)), std::sqrt(8 * kPlace / kappa));
    std::vector<double> pieces(n);
    double total = 0;
    for (size_t i = 0; i < n; ++i) {
        const model::Vertex &p = at[i], &q = at[(i + 1) % n];
        pieces[i] = std::max(1.0, std::ceil(std::hypot(q.x - p.x, q.y - p.y) / piece));
        total += pieces[i];
    }
    if (!(total <= kPointsPerVertex * static_cast<double>(n) + kMorePoints)) return std::nullopt;
    twice = 0;
    for (size_t i = 0; i < n; ++i) {
        model::Vertex last = at[i];
        along(frame, type, points[i], points[(i + 1) % n], pieces[i], [&](LonLat p) {
            const model::Vertex next = plane(p);
            twice += cross(last, next);
            last = next;
        });
        twice += cross(last, at[(i + 1) % n]);
    }
    return twice / 2;
}

}  // namespace ops
