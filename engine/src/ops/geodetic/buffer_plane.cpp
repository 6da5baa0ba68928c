/*
 * Maps geodetic points to and from a plane about the centre by turning each point into a unit
 * vector, with longitude taken from lon0_, and reading its east and north parts. Forward and
 * reverse share the centre, east and north vectors the constructor sets.
 */
#include "ops/geodetic/buffer_plane.h"

#include <GeographicLib/Math.hpp>

#include <cmath>

namespace ops {
namespace {

using GeographicLib::Math;

}  // namespace

BufferPlane::BufferPlane(LonLat centre, double radius, PlaneProjection projection)
    : radius_(radius), lon0_(centre.lon), gnomonic_(projection == PlaneProjection::Gnomonic) {
    double sphi = 0, cphi = 0;
    Math::sincosd(centre.lat, sphi, cphi);
    // With longitudes relative to lon0_, the centre lies in the x-z plane, east is +y, and north
    // is the centre tilted a quarter turn toward the pole.
    centre_[0] = cphi, centre_[1] = 0, centre_[2] = sphi;
    east_[0] = 0, east_[1] = 1, east_[2] = 0;
    north_[0] = -sphi, north_[1] = 0, north_[2] = cphi;
}

model::Vertex BufferPlane::forward(LonLat p) const {
    double sphi = 0, cphi = 0, slam = 0, clam = 0;
    Math::sincosd(p.lat, sphi, cphi);
    Math::sincosd(Math::AngDiff(lon0_, p.lon), slam, clam);
    const double v[3] = {cphi * clam, cphi * slam, sphi};
    const double e = v[1];
    const double n = north_[0] * v[0] + north_[2] * v[2];
    const double along = centre_[0] * v[0] + centre_[2] * v[2];
    if (gnomonic_) {
        // A point on or beyond the horizon (along not positive, NaN included) has no gnomonic
        // image.
        if (!(along > 0)) return {model::kNaN, model::kNaN, model::kNaN, model::kNaN};
        return {radius_ * e / along, radius_ * n / along, model::kNaN, model::kNaN};
    }
    const double across = std::hypot(e, n);
    const double c = std::atan2(across, along);
    // Straight on from the centre by the angle c: (e, n) / sin c, whose length is one.
    if (!(across > 0)) return {0, 0, model::kNaN, model::kNaN};
    // The distance from the origin is radius_ times the central angle c, so a point a quarter turn
    // away lands at radius_ times pi/2.
    const double k = radius_ * c / across;
    return {k * e, k * n, model::kNaN, model::kNaN};
}

LonLat BufferPlane::reverse(const model::Vertex& v) const {
    if (gnomonic_) {
        double p[3];
        for (int i = 0; i < 3; ++i) p[i] = centre_[i] + (v.x * east_[i] + v.y * north_[i]) / radius_;
        return {lon0_ + std::atan2(p[1], p[0]) * 180 / M_PI, std::atan2(p[2], std::hypot(p[0], p[1])) * 180 / M_PI};
    }
    const double rho = std::hypot(v.x, v.y);
    const double c = rho / radius_;
    const double sc = std::sin(c), cc = std::cos(c);
    const double ue = rho > 0 ? v.x / rho : 0, un = rho > 0 ? v.y / rho : 0;
    double p[3];
    for (int i = 0; i < 3; ++i) p[i] = cc * centre_[i] + sc * (ue * east_[i] + un * north_[i]);
    const double lat = std::atan2(p[2], std::hypot(p[0], p[1])) * 180 / M_PI;
    const double lon = lon0_ + std::atan2(p[1], p[0]) * 180 / M_PI;
    return {lon, lat};
}

}  // namespace ops
