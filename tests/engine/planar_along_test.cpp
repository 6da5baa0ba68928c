// Points at a distance along a polyline and the fraction of the nearest location, against GEOS.
#include <algorithm>
#include <cmath>
#include <string>

#include "planar_test.h"

namespace engine_test {
namespace {

struct Along {
    double distance;
    double m;  // no peer carries m
};

TEST(PlanarAlong, PointsAlongThePathsInOrderClampedToTheEnds) {
    // GEOS's point at the distance along the same paths, taken one after another; GEOS reads a
    // negative distance from the end, the engine clamps it to the start as it clamps one past the end.
    Reference geos;
    const GEOSGeometry* paths = geos.read("MULTILINESTRING ((0 0,10 0),(10 5,10 15))");
    Geometry line = from_json(R"({"hasM":true,"paths":[[[0,0,0],[10,0,10]],[[10,5,20],[10,15,30]]]})");
    const Along kCases[] = {{0, 0}, {2.5, 2.5}, {10, 10}, {15, 25}, {20, 30}, {99, 30}, {-3, 0}};
    for (const auto& c : kCases) {
        const Vertex expected = geos.xy(geos.keep(GEOSInterpolate_r(geos.context(), paths, std::max(c.distance, 0.0))));
        Geometry p(KX_GeometryEngine_createPointAlong(line.get(), c.distance, ok()));
        EXPECT_DOUBLE_EQ(KX_Point_getX(p.get(), ok()), expected.x) << c.distance;
        EXPECT_DOUBLE_EQ(KX_Point_getY(p.get(), ok()), expected.y) << c.distance;
        EXPECT_NEAR(KX_Point_getM(p.get(), ok()), c.m, 1e-9) << c.distance;
    }
    Geometry empty = from_json(R"({"paths":[]})");
    Geometry none(KX_GeometryEngine_createPointAlong(empty.get(), 1.0, ok()));
    EXPECT_TRUE(std::isnan(KX_Point_getX(none.get(), ok())));
}

struct Fraction {
    double x, y, tolerance;
    bool found;  // within the tolerance (any distance where it is negative)
};

TEST(PlanarAlong, FractionOfTheNearestLocation) {
    // GEOS's normalized projection onto the same line, where the point lies near enough.
    Reference geos;
    const GEOSGeometry* reference = geos.read("LINESTRING (0 0,10 0)");
    Geometry line = from_json(R"({"paths":[[[0,0],[10,0]]]})");
    const Fraction kCases[] = {
        {2.5, 0, 0, true},  {2.5, 1, 2, true},  {2.5, 3, 2, false},
        {5, 100, -1, true}, {-3, 1, -1, false},  // beyond the start
        {-3, 0, 5, true},                        // beyond the start but within the tolerance
        {10, 0, -1, true},
    };
    for (const auto& c : kCases) {
        Geometry p = point(c.x, c.y);
        const GEOSGeometry* probe = geos.read("POINT (" + std::to_string(c.x) + " " + std::to_string(c.y) + ")");
        const double expected = c.found ? GEOSProjectNormalized_r(geos.context(), reference, probe) : NAN;
        expect_same(KX_GeometryEngine_fractionAlong(line.get(), p.get(), c.tolerance, ok()), expected);
    }
    Geometry empty_point = from_json(R"({"x":null,"y":null})");
    EXPECT_TRUE(std::isnan(KX_GeometryEngine_fractionAlong(line.get(), empty_point.get(), -1, ok())));
}

}  // namespace
}  // namespace engine_test
