// Area, length and distance, against GEOS itself, and the exact measures of arcs.
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "planar_test.h"

namespace engine_test {
namespace {

constexpr const char* kLines = R"({"paths":[[[0,0],[3,4],[6,0]],[[10,10],[10,12]]]})";
constexpr const char* kLinesWkt = "MULTILINESTRING((0 0,3 4,6 0),(10 10,10 12))";

struct MeasureCase {
    const char* json;
    const char* wkt;
};

TEST(PlanarShape, AreaLengthAndDistanceAsGeos) {
    const MeasureCase kCases[] = {
        {kHoled, kHoledWkt},
        {kLShape, kLShapeWkt},
        {kLines, kLinesWkt},
        {R"({"points":[[1,2],[3,4]]})", "MULTIPOINT(1 2,3 4)"},
        {R"({"rings":[[[0,0],[10,0],[10,10],[0,10],[0,0]]]})", "POLYGON((0 0,10 0,10 10,0 10,0 0))"},
    };
    Reference geos;
    const GEOSGeometry* probe = geos.read("POINT(20 -3)");
    Geometry probe_point = point(20, -3);
    for (const auto& c : kCases) {
        Geometry g = from_json(c.json);
        const GEOSGeometry* r = geos.read(c.wkt);
        EXPECT_DOUBLE_EQ(area_of(g.get()), geos.area(r)) << c.wkt;
        EXPECT_DOUBLE_EQ(length_of(g.get()), geos.length(r)) << c.wkt;
        double d = 0;
        GEOSDistance_r(geos.context(), r, probe, &d);
        EXPECT_DOUBLE_EQ(KX_GeometryEngine_distance(g.get(), probe_point.get(), ok()), d) << c.wkt;
    }
    // A vertex without x or y is left out, as GEOS never sees it, whichever coordinate is missing.
    for (const char* json : {R"({"rings":[[[0,0],[0,10],[null,null],[10,10],[10,0],[0,0]]]})",
                             R"({"rings":[[[0,0],[0,10],[5,null],[10,10],[10,0],[0,0]]]})",
                             R"({"rings":[[[0,0],[null,3],[0,10],[10,10],[10,0],[0,0]]]})"}) {
        Geometry gap = from_json(json);
        EXPECT_DOUBLE_EQ(length_of(gap.get()), 40.0) << json;
        EXPECT_DOUBLE_EQ(area_of(gap.get()), 100.0) << json;
    }
    Geometry path_gap = from_json(R"({"paths":[[[0,0],[3,null],[0,10]]]})");
    EXPECT_DOUBLE_EQ(length_of(path_gap.get()), 10.0);
    Geometry env(KX_Envelope_createWithXY(0, 4, 0, 2, ok()));
    EXPECT_EQ(area_of(env.get()), 8.0);
    EXPECT_EQ(length_of(env.get()), 12.0);
}

// "x,y" (JSON) or "x y" (WKT) to the last digit.
std::string xy(double x, double y, char between) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g%c%.17g", x, between, y);
    return text;
}

// A path or ring of `n` vertices along each side of the polygon through `corners`, as JSON
// coordinates; a ring closed.
std::string along_sides(const std::vector<std::pair<double, double>>& corners, int n, bool ring) {
    std::string out = "[";
    const size_t sides = ring ? corners.size() : corners.size() - 1;
    for (size_t i = 0; i < sides; ++i) {
        const auto [x0, y0] = corners[i];
        const auto [x1, y1] = corners[(i + 1) % corners.size()];
        for (int k = 0; k < n; ++k)
            out.append("[").append(xy(x0 + (x1 - x0) * k / n, y0 + (y1 - y0) * k / n, ',')).append("],");
    }
    const auto [x, y] = ring ? corners.front() : corners.back();
    return out.append("[").append(xy(x, y, ',')).append("]]");
}

// The distance where the engine answers from the edges (boxes apart: the least distance between
// edges; a polygon meeting the other: 0), where it asks GEOS after finding that the boxes meet
// but the shapes do not, and where GEOS answers prepared (large single parts, the area prepared):
// GEOS's own distance to the last bit, in either order.
TEST(PlanarShape, DistancesFromEdgesAreGeos) {
    struct Case {
        const char* what;
        std::string a, a_wkt, b, b_wkt;
    };
    std::string zig = R"({"paths":[[)", zag = zig, zig_wkt = "LINESTRING(", zag_wkt = zig_wkt;
    for (int k = 0; k < 40; ++k) {
        const char* comma = k ? "," : "";
        const double x = 0.7 * k, y = (k % 2) * 1.3, x2 = 0.55 * k + 0.2, y2 = 3.1 + (k % 3) * 0.9;
        zig.append(comma).append("[").append(xy(x, y, ',')).append("]");
        zag.append(comma).append("[").append(xy(x2, y2, ',')).append("]");
        zig_wkt.append(comma).append(xy(x, y, ' '));
        zag_wkt.append(comma).append(xy(x2, y2, ' '));
    }
    zig += "]]}", zag += "]]}", zig_wkt += ")", zag_wkt += ")";
    const Case cases[] = {
        {"boxes apart, nearest at the middle of an edge", kSquare, kSquareWkt, R"({"paths":[[[5,12],[20,40]]]})",
         "LINESTRING(5 12,20 40)"},
        {"zigzags facing each other", zig, zig_wkt, zag, zag_wkt},
        {"islands, the nearest last",
         R"({"rings":[[[0,0],[0,1],[1,1],[1,0],[0,0]],[[30,0],[30,1],[31,1],[31,0],[30,0]],[[10,20],[10,21],[11,21],[11,20],[10,20]]]})",
         "MULTIPOLYGON(((0 0,0 1,1 1,1 0,0 0)),((30 0,30 1,31 1,31 0,30 0)),((10 20,10 21,11 21,11 20,10 20)))",
         R"({"paths":[[[12,23],[40,24]]]})", "LINESTRING(12 23,40 24)"},
        {"boxes meet, shapes apart", kLShape, kLShapeWkt, R"({"rings":[[[5,5],[5,8],[8,8],[8,5],[5,5]]]})",
         "POLYGON((5 5,5 8,8 8,8 5,5 5))"},
        {"a line in a hole", kHoled, kHoledWkt, R"({"paths":[[[2.5,3],[3.25,3.5]]]})", "LINESTRING(2.5 3,3.25 3.5)"},
        {"a line inside", kLShape, kLShapeWkt, R"({"paths":[[[0.5,9],[1,1],[9,1.5]]]})", "LINESTRING(0.5 9,1 1,9 1.5)"},
    };
    Reference geos;
    for (const auto& c : cases) {
        Geometry a = from_json(c.a), b = from_json(c.b);
        double expected = 0;
        ASSERT_EQ(GEOSDistance_r(geos.context(), geos.read(c.a_wkt), geos.read(c.b_wkt), &expected), 1) << c.what;
        EXPECT_EQ(KX_GeometryEngine_distance(a.get(), b.get(), ok()), expected) << c.what;
        EXPECT_EQ(KX_GeometryEngine_distance(b.get(), a.get(), ok()), expected) << c.what;
    }
    // Two exteriors that overlap (GEOS is given their union, one part) of 800 vertices each, and
    // paths of 400: GEOS answers prepared, the area prepared, so that a path inside it measures 0.
    std::string squares = R"({"rings":[)";
    squares.append(along_sides({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 200, true)).append(",");
    squares.append(along_sides({{5, 0}, {5, 10}, {15, 10}, {15, 0}}, 200, true)).append("]}");
    Geometry united = from_json(squares);
    const struct {
        std::string path;
        double distance;
    } paths[] = {{along_sides({{1, 5}, {14, 5}, {14, 9}}, 200, false), 0},
                 {along_sides({{1, -3}, {14, -3}, {14, -7}}, 200, false), 3}};
    for (const auto& p : paths) {
        Geometry line = from_json(R"({"paths":[)" + p.path + "]}");
        EXPECT_EQ(KX_GeometryEngine_distance(line.get(), united.get(), ok()), p.distance);
        EXPECT_EQ(KX_GeometryEngine_distance(united.get(), line.get(), ok()), p.distance);
    }
}

struct CurveMeasure {
    const char* json;
    double area, length;
};

TEST(PlanarShape, ArcsMeasureExactly) {
    const double kHalfEllipse = 4.844224110273838;  // half the perimeter of the ellipse of axes 2 and 1
    const CurveMeasure kCases[] = {
        {R"({"curveRings":[[[1,0],{"a":[[1,0],[0,0],0,1]}]]})", M_PI, 2 * M_PI},
        // a half disc, its arc bulging out of the clockwise ring
        {R"({"curveRings":[[[-2,0],{"c":[[2,0],[0,2]]},[-2,0]]]})", 2 * M_PI, 2 * M_PI + 4},
        // a square with a half disc bitten out of it
        {R"({"curveRings":[[[2,0],[2,-4],[-2,-4],[-2,0],{"c":[[2,0],[0,-2]]}]]})", 16 - 2 * M_PI, 12 + 2 * M_PI},
        // half an ellipse, counter-clockwise and alone, so an exterior
        {R"({"curveRings":[[[2,0],{"a":[[-2,0],[0,0],0,0,0,2,0.5]},[2,0]]]})", M_PI, kHalfEllipse + 4},
        {R"({"curvePaths":[[[2,0],{"a":[[-2,0],[0,0],0,0,0,2,0.5]}]]})", 0, kHalfEllipse},
        {R"({"curvePaths":[[[0,0],{"c":[[2,0],[1,1]]},[3,0]]]})", 0, M_PI + 1},
        // two exteriors, the first with a circular hole: the holes' owners found as GEOS's are
        {R"({"curveRings":[[[-5,-5],[-5,5],[5,5],[5,-5],[-5,-5]],[[1,0],{"a":[[1,0],[0,0],0,0]}],[[21,0],{"a":[[21,0],[20,0],0,1]}]]})",
         100 - M_PI + M_PI, 40 + 4 * M_PI},
    };
    for (const auto& c : kCases) {
        Geometry g = from_json(c.json);
        EXPECT_NEAR(area_of(g.get()), c.area, 1e-12) << c.json;
        EXPECT_NEAR(length_of(g.get()), c.length, 1e-12) << c.json;
    }
}

}  // namespace
}  // namespace engine_test
