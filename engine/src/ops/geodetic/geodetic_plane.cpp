#include "ops/geodetic/geodetic_plane.h"

#include <GeographicLib/Math.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

#include "ops/conversion/to_geos.h"
#include "ops/curves/curve_measure.h"
#include "ops/geodetic/turn_roles.h"
#include "ops/geodetic/unrolling.h"
#include "ops/rings/ring_reading.h"

namespace ops {
namespace {

using model::located;

// The sine of the authalic latitude: the height at which a cylinder of equal area would put the
// latitude, -1 at the south pole and 1 at the north.
class AuthalicHeight {
public:
    explicit AuthalicHeight(double flattening) : e2_(flattening * (2 - flattening)), pole_(q(1)) {}
    double operator()(double lat) const { return q(GeographicLib::Math::sind(lat)) / pole_; }

private:
    double q(double s) const {
        if (e2_ == 0) return 2 * s;
        const double e = std::sqrt(std::abs(e2_));
        const double atanhe = e2_ > 0 ? std::atanh(e * s) / e : std::atan(e * s) / e;
        return (1 - e2_) * (s / (1 - e2_ * s * s) + atanhe);
    }

    double e2_;
    double pole_;
};

// The ring's own coordinates with x run on across the antimeridian (as written for ShapePreserving
// edges and without a turn). `gone` is how far x ran on from the first vertex back to it: 0 where
// the ring closes in the plane, a turn where it goes round a pole.
model::Vertices unrolled(const GeodeticFrame& frame, CurveType type, const model::Vertices& own, double& gone) {
    gone = 0;
    if (!frame.turn || type == CurveType::ShapePreserving || own.empty()) return own;
    const double period = frame.turn->period;
    const bool geographic = !frame.to_geographic;
    model::Vertices run = own;
    Unrolling unrolling(period, own[0].x);
    for (size_t i = 1; i <= run.size(); ++i) {
        const model::Vertex& a = own[i - 1];
        const model::Vertex& b = own[i % own.size()];
        // Along a pole longitude is no place: the edge runs round it as written.
        const bool along_pole = geographic && std::abs(a.y) == 90 && b.y == a.y;
        const double x = along_pole ? unrolling.next(b.x, b.x - a.x) : unrolling.next(b.x);
        if (i < run.size())
            run[i].x = x;
        else if (std::abs(x - run[0].x) >= period / 2)
            gone = x - run[0].x;
    }
    return run;
}

// The plane in unrolled longitude (degrees) and latitude; none for a ring round a pole in a
// projection without a turn of longitude, whose plane has no antimeridian to close it along.
std::optional<model::Vertices> lonlat_plane(const GeodeticFrame& frame, const model::Vertices& run,
                                            const std::vector<LonLat>& lonlat) {
    model::Vertices plane(run.size());
    if (frame.turn) {
        const double degrees = 360 / frame.turn->period;
        for (size_t i = 0; i < run.size(); ++i) plane[i] = {run[i].x * degrees, lonlat[i].lat};
        return plane;
    }
    Unrolling unrolling(360, lonlat[0].lon);
    for (size_t i = 0; i < run.size(); ++i)
        plane[i] = {i == 0 ? lonlat[0].lon : unrolling.next(lonlat[i].lon), lonlat[i].lat};
    if (std::abs(unrolling.next(lonlat[0].lon) - lonlat[0].lon) >= 180) return std::nullopt;
    return plane;
}

// The plane's latitudes turned into authalic heights.
void to_authalic(const GeodeticFrame& frame, model::Vertices& plane) {
    const AuthalicHeight height(frame.geodesic.Flattening());
    for (auto& p : plane) p.y = height(p.y);
}

// The plane on the unrolled longitudes (degrees) and the authalic heights; none as lonlat_plane.
std::optional<model::Vertices> authalic_plane(const GeodeticFrame& frame, const model::Vertices& run,
                                              const std::vector<LonLat>& lonlat) {
    auto plane = lonlat_plane(frame, run, lonlat);
    if (plane) to_authalic(frame, *plane);
    return plane;
}

// The share of the ellipsoid inside a ring of the authalic plane.
double authalic_share(const model::Vertices& plane) { return std::abs(shoelace(plane)) / 720; }

PlaneShare equal_area_share(const GeodeticFrame& frame, const model::Vertices& run, const std::vector<LonLat>& lonlat) {
    if (run.empty()) return PlaneShare::Unread;
    auto plane = lonlat_plane(frame, run, lonlat);
    if (!plane) return PlaneShare::Unread;
    const auto [west, east] =
        std::minmax_element(plane->begin(), plane->end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    const auto [south, north] =
        std::minmax_element(plane->begin(), plane->end(), [](const auto& a, const auto& b) { return a.y < b.y; });
    const AuthalicHeight height(frame.geodesic.Flattening());
    // The ring lies in its box, whose share is cheap: most rings are settled by it.
    const double box = (east->x - west->x) / 360 * (height(north->y) - height(south->y)) / 2;
    if (!std::isfinite(box)) return PlaneShare::Unread;
    if (box < 0.25) return PlaneShare::UnderQuarter;
    to_authalic(frame, *plane);
    const double share = authalic_share(*plane);
    if (!std::isfinite(share)) return PlaneShare::Unread;
    return share < 0.25 ? PlaneShare::UnderQuarter : share > 0.75 ? PlaneShare::OverThreeQuarters : PlaneShare::Between;
}

// A ring that goes round a pole as its edges run (`gone` a turn) does not close in the plane: it
// is closed there along the pole on the side of its smaller region, as a ring closed along the pole
// is written, so that its region is read as one that holds the rings inside it on the ellipsoid
// (its own region is still the smaller side, taken from GeographicLib). The closing runs from the
// first vertex a turn on, to the pole, back along it and down to the first vertex; `lonlat` gets
// the same vertices. In a Mercator reference the pole lies at no y: a y of sixteen turns stands for
// it, beyond every place Mercator gives a latitude short of the pole (about six turns).
void close_round_pole(const GeodeticFrame& frame, double gone, model::Vertices& run, std::vector<LonLat>& lonlat) {
    const model::Vertex first = run.front();
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): only a frame with a turn unrolls a ring round a pole
    const double pole_y = frame.to_geographic ? 16 * frame.turn->period : 90;
    const auto close = [&](double sign) {
        run.push_back({first.x + gone, first.y, model::kNaN, model::kNaN});
        run.push_back({first.x + gone, sign * pole_y, model::kNaN, model::kNaN});
        run.push_back({first.x, sign * pole_y, model::kNaN, model::kNaN});
        lonlat.push_back({lonlat.front().lon, lonlat.front().lat});
        lonlat.push_back({lonlat.front().lon, sign * 90});
        lonlat.push_back({lonlat.front().lon, sign * 90});
    };
    close(1);
    const auto plane = authalic_plane(frame, run, lonlat);
    if (!plane || !(authalic_share(*plane) > 0.5)) return;
    run.resize(run.size() - 3);
    lonlat.resize(lonlat.size() - 3);
    close(-1);
}

}  // namespace

PlaneRing plane_ring(const GeodeticFrame& frame, CurveType type, const model::Vertices& own,
                     const std::vector<LonLat>& lonlat) {
    double gone = 0;
    PlaneRing ring{unrolled(frame, type, own, gone), 0, PlaneShare::Unread};
    std::vector<LonLat> closed_lonlat;
    if (gone != 0) {
        closed_lonlat = lonlat;
        close_round_pole(frame, gone, ring.run, closed_lonlat);
    }
    const double area = shoelace(ring.run);  // positive clockwise
    ring.side = area < 0 ? 1 : area > 0 ? -1 : 0;
    ring.share = equal_area_share(frame, ring.run, gone != 0 ? closed_lonlat : lonlat);
    // The way such a ring runs says nothing of its side (the smaller one), so it must not make it
    // an exterior by winding: counter-clockwise, it is read by nesting, a hole inside a ring round
    // the same pole, an exterior holding the rings inside it whichever way they wind.
    if (gone != 0 && area > 0) std::reverse(ring.run.begin(), ring.run.end());
    return ring;
}

std::vector<bool> plane_exteriors(const GeodeticFrame& frame, std::vector<model::Vertices> runs) {
    std::vector<model::Vertices> rings;
    std::vector<size_t> ring_of;
    for (size_t r = 0; r < runs.size(); ++r) {
        model::Vertices& ring = runs[r];
        std::erase_if(ring, [](const model::Vertex& v) { return !located(v); });
        if (!spans_area(ring)) continue;
        rings.push_back(std::move(ring));
        ring_of.push_back(r);
    }
    std::vector<bool> read;
    if (frame.turn) {
        read = exteriors_round_a_turn(std::move(rings), frame.turn->period);
    } else {
        const RingReading reading = read_rings(rings, Overlaps::None);
        for (size_t i = 0; i < rings.size(); ++i) read.push_back(reading.roles[i].exterior);
    }
    std::vector<bool> exterior(runs.size(), false);
    for (size_t i = 0; i < read.size(); ++i) exterior[ring_of[i]] = read[i];
    return exterior;
}

}  // namespace ops
