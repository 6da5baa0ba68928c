// Boundary, convex hull, buffer, densify, generalize and label point, against GEOS itself where
// GEOS answers the same question (the measures are in planar_measure_test.cpp).
#include <nlohmann/json.hpp>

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

struct BoundaryCase {
    const char* input;
    int32_t kind;
    double length;  // of a polyline result
    size_t points;  // of a multipoint result
};

TEST(PlanarShape, BoundaryKinds) {
    const BoundaryCase kCases[] = {
        {kHoled, 3, 48.0, 0},
        {R"({"xmin":0,"ymin":0,"xmax":2,"ymax":3})", 3, 10.0, 0},
        {kLines, 5, 0, 4},
        // a closed path has no ends, and an end shared by two paths is none either
        {R"({"paths":[[[0,0],[1,0],[1,1],[0,0]],[[5,5],[6,6]],[[6,6],[7,5]]]})", 5, 0, 2},
        {R"({"x":1,"y":2})", 5, 0, 0},
        {R"({"points":[[1,2],[3,4]]})", 5, 0, 0},
    };
    for (const auto& c : kCases) {
        Geometry g = from_json(c.input);
        Geometry b(KX_GeometryEngine_boundary(g.get(), ok()));
        EXPECT_EQ(kind_of(b.get()), c.kind) << c.input;
        if (c.kind == 3) {
            EXPECT_DOUBLE_EQ(length_of(b.get()), c.length) << c.input;
        } else {
            EXPECT_EQ(nlohmann::json::parse(to_json(b.get()))["points"].size(), c.points) << c.input;
        }
    }
}

TEST(PlanarShape, BoundaryOfACurvedPolygonKeepsItsCurves) {
    Geometry disc = from_json(R"({"curveRings":[[[1,0],{"a":[[1,0],[0,0],0,1]}]]})");
    Geometry b(KX_GeometryEngine_boundary(disc.get(), ok()));
    EXPECT_TRUE(KX_Geometry_getHasCurves(b.get(), ok()));
}

TEST(PlanarShape, ConvexHullAsGeosAndOfLowerDimensionWhereNoAreaIsSpanned) {
    Reference geos;
    Geometry l = from_json(kLShape);
    Geometry hull(KX_GeometryEngine_convexHull(l.get(), ok()));
    EXPECT_EQ(kind_of(hull.get()), 4);
    EXPECT_NEAR(area_of(hull.get()), geos.area(geos.keep(GEOSConvexHull_r(geos.context(), geos.read(kLShapeWkt)))),
                1e-9);

    Geometry collinear = from_json(R"({"points":[[0,0],[1,1],[3,3]]})");
    Geometry segment(KX_GeometryEngine_convexHull(collinear.get(), ok()));
    EXPECT_EQ(kind_of(segment.get()), 3);
    Geometry single = point(1, 1);
    Geometry same(KX_GeometryEngine_convexHull(single.get(), ok()));
    EXPECT_EQ(kind_of(same.get()), 1);

    Geometry far = point(20, 20);
    Vector both = geometry_vector({l.get(), far.get()});
    auto merged = items_of(KX_GeometryEngine_convexHullCollection(both.get(), 1, ok()));
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_GT(area_of(merged[0].get()), area_of(hull.get()));
    auto each = items_of(KX_GeometryEngine_convexHullCollection(both.get(), 0, ok()));
    ASSERT_EQ(each.size(), 2u);
    EXPECT_EQ(kind_of(each[1].get()), 1);
}

struct BufferCase {
    const char* json;
    const char* wkt;
    double distance;
};

TEST(PlanarShape, BufferAsGeosWithTheStatedArcTolerance) {
    const BufferCase kCases[] = {
        {kHoled, kHoledWkt, 1.5},
        {kHoled, kHoledWkt, -0.5},
        {kLShape, kLShapeWkt, 0.0},
        {kLines, kLinesWkt, 2.0},
        {R"({"x":3,"y":4})", "POINT(3 4)", 1.0},
    };
    Reference geos;
    for (const auto& c : kCases) {
        Geometry g = from_json(c.json);
        Geometry b(KX_GeometryEngine_buffer(g.get(), c.distance, ok()));
        EXPECT_EQ(kind_of(b.get()), 4);
        const GEOSGeometry* expected = geos.keep(GEOSBuffer_r(geos.context(), geos.read(c.wkt), c.distance, 18));
        EXPECT_NEAR(area_of(b.get()), geos.area(expected), 1e-9) << c.wkt << " " << c.distance;
    }
    // A circle of radius 1: its chords stay within 0.1% of the radius, so its area within the
    // annulus that allows.
    Geometry p = point(0, 0);
    Geometry circle(KX_GeometryEngine_buffer(p.get(), 1.0, ok()));
    EXPECT_LE(area_of(circle.get()), M_PI);
    EXPECT_GE(area_of(circle.get()), M_PI * (1 - 1e-3) * (1 - 1e-3));
}

TEST(PlanarShape, BuffersThatLeaveNothingAreEmptyPolygonsAndBadDistancesAreRefused) {
    Geometry line = from_json(kLines);
    Geometry shrunk(KX_GeometryEngine_buffer(line.get(), -1.0, ok()));
    EXPECT_EQ(kind_of(shrunk.get()), 4);
    EXPECT_TRUE(empty_geometry(shrunk.get()));
    for (double bad : {NAN, INFINITY}) {
        Errors errors;
        EXPECT_EQ(KX_GeometryEngine_buffer(line.get(), bad, errors.rec()), nullptr);
        EXPECT_EQ(errors.only().code, KX_ERROR_INVALID_ARGUMENT);
    }
}

// Magnitudes whose squares overflow made GEOS's buffer crash; they are refused before GEOS runs,
// while the largest accepted ones still buffer.
TEST(PlanarShape, BuffersRefuseMagnitudesWhoseSquaresOverflow) {
    struct Case {
        const char* json;
        double distance;
        bool refused;
    };
    const Case cases[] = {
        {R"({"rings":[[[5,1e308],[10,10],[10,0],[0,0]]]})", 10.0, true},
        {R"({"rings":[[[5,1e160],[10,10],[10,0],[0,0]]]})", 1e160, true},
        {R"({"paths":[[[0,0],[1,1]]]})", 1e101, true},
        {R"({"rings":[[[5,1e100],[10,10],[10,0],[0,0]]]})", 1e100, false},
        {R"({"x":0,"y":0})", -1e100, false},
    };
    for (const auto& c : cases) {
        Geometry g = from_json(c.json);
        Errors errors;
        Geometry b(KX_GeometryEngine_buffer(g.get(), c.distance, errors.rec()));
        EXPECT_EQ(b.get() == nullptr, c.refused) << c.json;
        if (c.refused) {
            EXPECT_EQ(errors.only().code, KX_ERROR_GEOMETRY) << c.json;
        }
    }
}

// Coordinates near the largest double overflow GEOS's orientation tests, and its hull's sort then
// read past its input (a crash found by the fuzzer); hulls refuse them as buffers do, one at a time
// or merged, while the largest accepted magnitudes still make a hull.
TEST(PlanarShape, ConvexHullsRefuseMagnitudesWhoseProductsOverflow) {
    std::string spread;  // forty points at the corners of the double range and near the origin
    for (int i = 0; i < 40; ++i) {
        const double xs[] = {1.7976931348623157e308, -1.7976931348623157e308, 1, 0.5, -1};
        const double ys[] = {1.7976931348623157e308, -1.7976931348623157e308, 2, -3};
        if (i) spread += ',';
        spread += nlohmann::json::array({xs[i % 5], ys[i % 4]}).dump();
    }
    struct Case {
        std::string json;
        bool refused;
    };
    const Case cases[] = {
        {R"({"points":[)" + spread + "]}", true},
        {R"({"paths":[[)" + spread + "]]}", true},
        {R"({"paths":[[[1,1],[1e101,0],[0,2],[3,3]]]})", true},
        {R"({"points":[[1e100,1e100],[-1e100,1e100],[0,-1e100]]})", false},
    };
    Geometry origin = point(0, 0);
    for (const auto& c : cases) {
        Geometry g = from_json(c.json);
        Errors one;
        Geometry hull(KX_GeometryEngine_convexHull(g.get(), one.rec()));
        EXPECT_EQ(hull.get() == nullptr, c.refused) << c.json;
        Vector both = geometry_vector({origin.get(), g.get()});
        Errors merged;
        KX_ArrayHandle hulls = KX_GeometryEngine_convexHullCollection(both.get(), 1, merged.rec());
        EXPECT_EQ(hulls == nullptr, c.refused) << c.json;
        if (hulls != nullptr) items_of(hulls);
        if (c.refused) {
            EXPECT_EQ(one.only().code, KX_ERROR_GEOMETRY) << c.json;
            EXPECT_EQ(merged.only().code, KX_ERROR_GEOMETRY) << c.json;
        } else {
            EXPECT_EQ(kind_of(hull.get()), 4);
        }
    }
}

struct CollectionBuffer {
    std::vector<double> distances;
    bool unite;
    std::vector<double> areas;  // of the circles, radius by radius; negative: an engine error
};

TEST(PlanarShape, BufferCollectionPairsDistancesWithGeometries) {
    Geometry a = point(0, 0), b = point(100, 0), c = point(200, 0);
    const double unit = area_of(Geometry(KX_GeometryEngine_buffer(a.get(), 1.0, ok())).get());
    const CollectionBuffer kCases[] = {
        {{1, 2, 3}, false, {1, 4, 9}}, {{1, 2, 3, 4}, false, {1, 4, 9}},  // extra distances ignored
        {{1, 2}, false, {1, 4, 4}},                                       // the last one repeats
        {{1, 2, 3}, true, {14}},       {{}, false, {-1}},                 // no distance for the geometries
    };
    Vector geometries = geometry_vector({a.get(), b.get(), c.get()});
    for (const auto& k : kCases) {
        Vector distances = float_vector(k.distances);
        Errors errors;
        KX_ArrayHandle array =
            KX_GeometryEngine_bufferCollection(geometries.get(), distances.get(), k.unite, errors.rec());
        if (k.areas.front() < 0) {
            EXPECT_EQ(array, nullptr);
            EXPECT_EQ(errors.only().code, KX_ERROR_INVALID_ARGUMENT);
            continue;
        }
        auto result = items_of(array);
        ASSERT_EQ(result.size(), k.areas.size());
        for (size_t i = 0; i < result.size(); ++i) EXPECT_NEAR(area_of(result[i].get()), k.areas[i] * unit, 1e-6);
    }
    Vector none = geometry_vector({}), no_distances = float_vector({});
    EXPECT_TRUE(items_of(KX_GeometryEngine_bufferCollection(none.get(), no_distances.get(), 0, ok())).empty());
}

class PlanarBufferTest : public EngineTest {};

// A path that steps back and forth within rounding of one point (a point recorded again and again)
// and then goes round a triangle: GEOS's buffer of it as given fails at the input's precision,
// leaks the graph it built and answers at a reduced precision, with 6% of the area at a distance
// of 1000 times the triangle's size (and 3000: no leak, 6% still), at any magnitude. The engine's
// buffer, alone, in a collection and united, is GEOS's buffer of the triangle without those steps.
TEST_F(PlanarBufferTest, APathSteppingWithinRoundingBuffersAsThePathWithoutTheSteps) {
    struct Case {
        double base;  // the point the steps are about, and the triangle's scale
        double distance;
    };
    const Case cases[] = {{1, 1000}, {1, 3000}, {1e6, 1e9}, {-500, 5e5}};
    const auto ulps = [](double x, int n) {
        for (; n > 0; --n) x = std::nextafter(x, INFINITY);
        for (; n < 0; ++n) x = std::nextafter(x, -INFINITY);
        return x;
    };
    Reference geos;
    for (const auto& c : cases) {
        const double b = c.base, far_x = b - 1.2 * std::fabs(b), far_y = b + 0.5 * std::fabs(b);
        nlohmann::json path = nlohmann::json::array();
        for (const auto& [dx, dy] : {std::pair{0, 0}, {1, 1}, {0, 0}, {0, -2}, {0, 0}, {0, -2}, {0, -1}})
            path.push_back({ulps(b, dx), ulps(b, dy)});
        path.push_back({far_x, far_y});
        path.push_back({b, b});
        nlohmann::json doc;
        doc["paths"] = nlohmann::json::array({path});
        Geometry line = from_json(doc.dump());
        char wkt[256];
        std::snprintf(wkt, sizeof wkt, "LINESTRING(%.17g %.17g,%.17g %.17g,%.17g %.17g)", b, b, far_x, far_y, b, b);
        const double expected = geos.area(geos.keep(GEOSBuffer_r(geos.context(), geos.read(wkt), c.distance, 18)));
        Vector one = geometry_vector({line.get()}), distance = float_vector({c.distance});
        std::vector<double> areas{area_of(Geometry(KX_GeometryEngine_buffer(line.get(), c.distance, ok())).get())};
        for (int unite : {0, 1})
            for (const auto& result :
                 items_of(KX_GeometryEngine_bufferCollection(one.get(), distance.get(), unite, ok())))
                areas.push_back(area_of(result.get()));
        ASSERT_EQ(areas.size(), 3u);
        for (double area : areas) EXPECT_NEAR(area, expected, expected * 1e-12) << wkt << " by " << c.distance;
    }
}

// The buffer of a path as the union of its segments' buffers: the same points, found without
// GEOS's buffer of a closed path as a ring.
double segment_buffers_area(Reference& geos, const std::vector<std::pair<double, double>>& path, double distance) {
    std::vector<GEOSGeometry*> pieces;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const std::string wkt = "LINESTRING(" + std::to_string(path[i].first) + " " + std::to_string(path[i].second) +
                                "," + std::to_string(path[i + 1].first) + " " + std::to_string(path[i + 1].second) +
                                ")";
        pieces.push_back(GEOSBuffer_r(geos.context(), geos.read(wkt), distance, 18));
    }
    const GEOSGeometry* all =
        geos.keep(GEOSGeom_createCollection_r(geos.context(), GEOS_GEOMETRYCOLLECTION, pieces.data(), pieces.size()));
    return geos.area(geos.keep(GEOSUnaryUnion_r(geos.context(), all)));
}

// GEOS buffers a closed path as a ring, and its inner side goes wrong once the distance passes the
// ring's size (a hole in the buffer of a square, 1% left of a triangle's) or where the ring doubles
// back on itself: the engine's buffer holds the points within the distance of every segment.
TEST_F(PlanarBufferTest, AClosedPathBuffersAsTheUnionOfItsSegmentsBuffers) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> path;
        double distance;
    };
    const Case cases[] = {
        {"square, near", {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, 1},
        {"square, far", {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}}, 1000},
        {"triangle, far", {{0, 0}, {3, 7}, {9, 1}, {0, 0}}, 1000},
        {"figure of eight, far", {{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}}, 1000},
        {"loop with a spike at its start", {{1, 1}, {1, 0.8}, {1, 1}, {-0.2, 1.5}, {1, 1}}, 10},
    };
    Reference geos;
    for (const auto& c : cases) {
        nlohmann::json path = nlohmann::json::array();
        for (const auto& [x, y] : c.path) path.push_back({x, y});
        nlohmann::json doc;
        doc["paths"] = nlohmann::json::array({path});
        Geometry line = from_json(doc.dump());
        Geometry b(KX_GeometryEngine_buffer(line.get(), c.distance, ok()));
        // The caps where the path is opened and the joins of the segments' buffers take their
        // chords at other angles: the areas agree within a small part of the chords' tolerance.
        const double expected = segment_buffers_area(geos, c.path, c.distance);
        EXPECT_NEAR(area_of(b.get()), expected, expected * 5e-4) << c.what;
    }
}

// Each part of the engine's densified geometry against GEOS's densify of the same paths, vertex
// by vertex (z too where GEOS carries it; m it does not). Rings are given as closed paths, as
// GEOS would repair a polygon before densifying it, and compared without their closing vertex.
void expect_densified_as_geos(KX_GeometryHandle dense, const char* wkt, double spacing, bool rings) {
    Reference geos;
    auto expected = geos.lines(geos.keep(GEOSDensify_r(geos.context(), geos.read(wkt), spacing)));
    if (rings)
        for (auto& ring : expected) ring.pop_back();
    ASSERT_EQ(part_count(dense), expected.size()) << wkt;
    for (size_t k = 0; k < expected.size(); ++k) {
        const auto points = part_points(dense, k);
        ASSERT_EQ(points.size(), expected[k].size()) << wkt << " part " << k;
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_DOUBLE_EQ(points[i].x, expected[k][i].x) << wkt << " part " << k << " vertex " << i;
            EXPECT_DOUBLE_EQ(points[i].y, expected[k][i].y) << wkt << " part " << k << " vertex " << i;
            if (!std::isnan(expected[k][i].z)) {
                EXPECT_DOUBLE_EQ(points[i].z, expected[k][i].z) << wkt << " part " << k << " vertex " << i;
            }
        }
    }
}

TEST(PlanarShape, DensifyShortensEverySegmentAndInterpolatesZAndM) {
    Geometry line = from_json(R"({"hasZ":true,"hasM":true,"paths":[[[0,0,0,0],[10,0,10,100]]]})");
    Geometry d(KX_GeometryEngine_densify(line.get(), 3.0, ok()));
    expect_densified_as_geos(d.get(), "LINESTRING Z (0 0 0,10 0 10)", 3.0, false);
    for (const auto& p : part_points(d.get(), 0)) EXPECT_NEAR(p.m, p.x * 10, 1e-9);
    // A repeated vertex (GEOS drops the copy) and a closing segment, whose m runs from the last
    // vertex's back to the first's.
    Geometry ring = from_json(R"({"hasM":true,"rings":[[[0,0,0],[0,4,4],[0,4,4],[4,4,8],[4,0,12]]]})");
    Geometry dense_ring(KX_GeometryEngine_densify(ring.get(), 1.0, ok()));
    expect_densified_as_geos(dense_ring.get(), "LINESTRING (0 0,0 4,0 4,4 4,4 0,0 0)", 1.0, true);
    const auto ring_points = part_points(dense_ring.get(), 0);
    for (size_t i = 0; i < ring_points.size(); ++i) {
        const auto& p = ring_points[i];
        const double expected = p.x == 0 ? p.y : p.y == 4 ? 4 + p.x : p.x == 4 ? 12 - p.y : 3 * p.x;
        EXPECT_NEAR(p.m, expected, 1e-9) << i;
    }
    for (double bad : {0.0, -1.0, double(NAN)}) {
        Errors errors;
        EXPECT_EQ(KX_GeometryEngine_densify(line.get(), bad, errors.rec()), nullptr);
        EXPECT_EQ(errors.only().code, KX_ERROR_INVALID_ARGUMENT);
    }
    Geometry env(KX_Envelope_createWithXY(0, 1, 0, 1, ok()));
    Geometry dense(KX_GeometryEngine_densify(env.get(), 0.25, ok()));
    EXPECT_EQ(kind_of(dense.get()), 4);
    expect_densified_as_geos(dense.get(), "LINESTRING (0 0,0 1,1 1,1 0,0 0)", 0.25, true);
}

TEST(PlanarShape, DensifyOnlyAddsVertices) {
    // An invalid bow tie and a counter-clockwise ring keep their shape, rings and orientation.
    const char* bow_tie = R"({"rings":[[[0,0],[0,4],[4,0],[4,4]],[[10,10],[20,10],[20,20],[10,20]]]})";
    Geometry g = from_json(bow_tie);
    Geometry d(KX_GeometryEngine_densify(g.get(), 1.0, ok()));
    expect_densified_as_geos(d.get(), "MULTILINESTRING ((0 0,0 4,4 0,4 4,0 0),(10 10,20 10,20 20,10 20,10 10))", 1.0,
                             true);
}

TEST(PlanarShape, DensifyTurnsCurvesIntoVerticesOnTheCurveWithMAlong) {
    // A half circle of radius 10 about the origin, m from 0 to 100 along it.
    Geometry arc = from_json(R"({"hasM":true,"curvePaths":[[[10,0,0],{"c":[[-10,0,100],[0,10]]}]]})");
    Geometry d(KX_GeometryEngine_densify(arc.get(), 1.0, ok()));
    EXPECT_FALSE(KX_Geometry_getHasCurves(d.get(), ok()));
    const auto points = part_points(d.get(), 0);
    ASSERT_GT(points.size(), 31u);
    for (const auto& p : points) {
        const double r = std::hypot(p.x, p.y);
        EXPECT_LE(r, 10.0 + 1e-9);
        EXPECT_GE(r, 10.0 * (1 - 1e-3));  // chords within 0.1% of the radius
        EXPECT_GE(p.m, 0.0);
        EXPECT_LE(p.m, 100.0);
    }
    EXPECT_NEAR(points[points.size() / 2].m, 50.0, 5.0);
    EXPECT_NEAR(length_of(d.get()), M_PI * 10, M_PI * 10 * 1e-3);
}

TEST(PlanarShape, GeneralizeAsGeosDouglasPeucker) {
    Reference geos;
    const char* wiggly =
        R"({"hasM":true,"paths":[[[0,0,1],[1,0.1,2],[2,-0.1,3],[3,5,4],[4,6,5]],[[7,7,6],[7.01,7.01,7],[7,7,8]]]})";
    Geometry g = from_json(wiggly);
    Geometry r(KX_GeometryEngine_generalize(g.get(), 0, 0.5, ok()));
    const GEOSGeometry* expected = geos.keep(GEOSSimplify_r(
        geos.context(), geos.read("MULTILINESTRING((0 0,1 0.1,2 -0.1,3 5,4 6),(7 7,7.01 7.01,7 7))"), 0.5));
    EXPECT_NEAR(length_of(r.get()), geos.length(expected), 1e-9);
    EXPECT_EQ(part_points(r.get(), 0).back().m, 5.0);  // kept vertices keep their m
    // The collapsed second path stays unless degenerate parts are to go.
    EXPECT_EQ(part_count(r.get()), 2u);
    Geometry cleaned(KX_GeometryEngine_generalize(g.get(), 1, 0.5, ok()));
    EXPECT_EQ(part_count(cleaned.get()), 1u);
    Geometry p = point(1, 2);
    Geometry same(KX_GeometryEngine_generalize(p.get(), 0, 10, ok()));
    EXPECT_EQ(to_json(same.get()), to_json(p.get()));
}

TEST(PlanarShape, LabelPointLiesInsideThePolygon) {
    Geometry l = from_json(kLShape);
    Geometry label(KX_GeometryEngine_labelPoint(l.get(), ok()));
    EXPECT_EQ(kind_of(label.get()), 1);
    EXPECT_TRUE(KX_GeometryEngine_contains(l.get(), label.get(), ok()));
    Geometry env(KX_Envelope_createWithXY(0, 4, 0, 2, ok()));
    Geometry centre(KX_GeometryEngine_labelPoint(env.get(), ok()));
    EXPECT_EQ(KX_Point_getX(centre.get(), ok()), 2.0);
    EXPECT_EQ(KX_Point_getY(centre.get(), ok()), 1.0);
}

// The label point is the middle of the widest section that the line through each polygon cuts,
// of all sections of all polygons; of equally wide ones the first polygon's, and in one polygon
// the first section along the line.
TEST(PlanarShape, LabelPointIsTheMiddleOfTheWidestSection) {
    struct Case {
        const char* what;
        std::string json;
        double x, y;
    };
    // A square of width 3.5, and a frame 6 wide whose hole leaves sections 0.5 and 3.5 wide at 2.
    constexpr const char* kNarrow = "[[0,0],[0,4],[3.5,4],[3.5,0],[0,0]]";
    constexpr const char* kFrame =
        "[[10,0],[10,4],[16,4],[16,0],[10,0]],[[10.5,1],[12.5,1],[12.5,3],[10.5,3],[10.5,1]]";
    const std::string narrow = kNarrow, frame = kFrame;
    const Case cases[] = {
        // A U whose right arm is wider than its left: the line at 6 (between the heights 2 and
        // 10) cuts [0, 1] and then [7, 10].
        {"the widest section is not the first",
         R"({"rings":[[[0,0],[0,10],[1,10],[1,2],[7,2],[7,10],[10,10],[10,0],[0,0]]]})", 8.5, 6},
        {"equal sections of one polygon",
         R"({"rings":[[[0,0],[0,10],[3,10],[3,2],[7,2],[7,10],[10,10],[10,0],[0,0]]]})", 1.5, 6},
        {"equal squares", R"({"rings":[[[0,0],[0,4],[4,4],[4,0],[0,0]],[[10,0],[10,4],[14,4],[14,0],[10,0]]]})", 2, 2},
        {"equal squares the other way round",
         R"({"rings":[[[10,0],[10,4],[14,4],[14,0],[10,0]],[[0,0],[0,4],[4,4],[4,0],[0,0]]]})", 12, 2},
        {"a section as wide as the wider box's, of the polygon before", R"({"rings":[)" + narrow + "," + frame + "]}",
         1.75, 2},
        {"a section as wide as the narrower box's, of the polygon before",
         R"({"rings":[)" + frame + "," + narrow + "]}", 14.25, 2},
    };
    for (const auto& c : cases) {
        Geometry g = from_json(c.json);
        Geometry label(KX_GeometryEngine_labelPoint(g.get(), ok()));
        EXPECT_EQ(KX_Point_getX(label.get(), ok()), c.x) << c.what;
        EXPECT_EQ(KX_Point_getY(label.get(), ok()), c.y) << c.what;
    }
}

}  // namespace
}  // namespace engine_test
