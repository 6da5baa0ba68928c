// Relation tests against GEOS itself, on the engine's own forms of the inputs (rings of either
// orientation, envelopes, curves); the relate pattern's rules; different spatial references.
#include <charconv>
#include <cmath>
#include <iterator>
#include <string>
#include <thread>

#include "planar_test.h"

namespace engine_test {
namespace {

using RelationFn = uint8_t (*)(KX_GeometryHandle, KX_GeometryHandle, const KX_ErrorCallbackRecord*);
using GeosFn = char (*)(GEOSContextHandle_t, const GEOSGeometry*, const GEOSGeometry*);

struct Named {
    const char* name;
    RelationFn engine;
    GeosFn geos;
};

const Named kRelations[] = {
    {"contains", KX_GeometryEngine_contains, GEOSContains_r},
    {"crosses", KX_GeometryEngine_crosses, GEOSCrosses_r},
    {"disjoint", KX_GeometryEngine_disjoint, GEOSDisjoint_r},
    {"intersects", KX_GeometryEngine_intersects, GEOSIntersects_r},
    {"overlaps", KX_GeometryEngine_overlaps, GEOSOverlaps_r},
    {"touches", KX_GeometryEngine_touches, GEOSTouches_r},
    {"within", KX_GeometryEngine_within, GEOSWithin_r},
};

// The shortest text that reads back as the same double.
std::string exact(double v) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

struct Shape {
    const char* json;
    const char* wkt;
};

// Clockwise exteriors and counter-clockwise holes, as the engine keeps them.
const Shape kShapes[] = {
    {R"({"rings":[[[0,0],[0,10],[10,10],[10,0],[0,0]]]})", "POLYGON((0 0,10 0,10 10,0 10,0 0))"},
    {R"({"rings":[[[0,0],[0,10],[10,10],[10,0],[0,0]],[[2,2],[4,2],[4,4],[2,4],[2,2]]]})",
     "POLYGON((0 0,10 0,10 10,0 10,0 0),(2 2,2 4,4 4,4 2,2 2))"},
    {R"({"rings":[[[5,5],[5,15],[15,15],[15,5],[5,5]]]})", "POLYGON((5 5,15 5,15 15,5 15,5 5))"},
    {R"({"xmin":10,"ymin":0,"xmax":20,"ymax":10})", "POLYGON((10 0,20 0,20 10,10 10,10 0))"},
    {R"({"paths":[[[-5,5],[15,5]]]})", "LINESTRING(-5 5,15 5)"},
    {R"({"paths":[[[1,1],[3,3]]]})", "LINESTRING(1 1,3 3)"},
    {R"({"paths":[[[0,0],[0,10]]]})", "LINESTRING(0 0,0 10)"},
    {R"({"x":3,"y":3})", "POINT(3 3)"},
    {R"({"x":0,"y":5})", "POINT(0 5)"},
    {R"({"points":[[1,1],[30,30]]})", "MULTIPOINT(1 1,30 30)"},
};

class PlanarRelationTest : public EngineTest {};

TEST_F(PlanarRelationTest, EveryPairAnswersAsGeos) {
    Reference geos;
    for (const auto& a : kShapes) {
        for (const auto& b : kShapes) {
            Geometry ga = from_json(a.json), gb = from_json(b.json);
            const GEOSGeometry* ra = geos.read(a.wkt);
            const GEOSGeometry* rb = geos.read(b.wkt);
            for (const auto& r : kRelations)
                EXPECT_EQ(r.engine(ga.get(), gb.get(), ok()), r.geos(geos.context(), ra, rb))
                    << r.name << " " << a.wkt << " / " << b.wkt;
            EXPECT_EQ(KX_GeometryEngine_relate(ga.get(), gb.get(), "T*****FF*", ok()),
                      GEOSRelatePattern_r(geos.context(), ra, rb, "T*****FF*"))
                << a.wkt << " / " << b.wkt;
        }
    }
}

// Geometries keep their GEOS form once made: shared by threads testing them at the same moment,
// each answers as GEOS does, and a point made on one thread and destroyed on another leaves
// nothing behind.
TEST_F(PlanarRelationTest, GeometriesSharedByThreadsAnswerAsGeos) {
    Reference geos;
    std::vector<Geometry> shapes;
    std::vector<const GEOSGeometry*> references;
    for (const auto& s : kShapes) {
        shapes.push_back(from_json(s.json));
        references.push_back(geos.read(s.wkt));
    }
    std::vector<std::vector<char>> expected(std::size(kShapes));
    for (size_t a = 0; a < shapes.size(); ++a)
        for (size_t b = 0; b < shapes.size(); ++b)
            for (const auto& r : kRelations)
                expected[a].push_back(r.geos(geos.context(), references[a], references[b]));
    std::vector<KX_GeometryHandle> handed_over(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < handed_over.size(); ++t) {
        threads.emplace_back([&, t] {
            for (size_t a = 0; a < shapes.size(); ++a) {
                size_t i = 0;
                for (size_t b = 0; b < shapes.size(); ++b)
                    for (const auto& r : kRelations)
                        EXPECT_EQ(r.engine(shapes[a].get(), shapes[b].get(), ok()), expected[a][i++])
                            << r.name << " " << kShapes[a].wkt << " / " << kShapes[b].wkt;
            }
            handed_over[t] = KX_Point_createWithXY(3, 3, ok());
        });
    }
    for (auto& t : threads) t.join();
    for (KX_GeometryHandle g : handed_over) {
        Geometry point(g);
        EXPECT_EQ(KX_GeometryEngine_intersects(point.get(), shapes[0].get(), ok()), 1);
    }
}

TEST_F(PlanarRelationTest, RingOrientationAsGivenDoesNotChangeTheAnswer) {
    // The same square with its ring counter-clockwise: still an area.
    Geometry ccw = from_json(R"({"rings":[[[0,0],[10,0],[10,10],[0,10],[0,0]]]})");
    Geometry inside = point(5, 5);
    EXPECT_TRUE(KX_GeometryEngine_contains(ccw.get(), inside.get(), ok()));
}

TEST_F(PlanarRelationTest, CurvesTakePartAsTheirArcs) {
    // A half disc above the x axis: (1, 0.9) lies under the arc, outside its chord's triangle.
    Geometry half = from_json(R"({"curveRings":[[[-2,0],{"c":[[2,0],[0,2]]},[-2,0]]]})");
    Geometry p = point(1, 1.6);
    EXPECT_TRUE(KX_GeometryEngine_contains(half.get(), p.get(), ok()));
}

// Probes on rings, one ulp inside and outside them, in a hole, on an island inside a hole, on the
// edge two parcels share and the corner where they meet, and in a bowtie's lobes, each tested both
// ways round: every relation answers as GEOS's relate does, though a point is now placed without
// it (a point on an edge two parcels share lies inside for relate, and is left to it).
TEST_F(PlanarRelationTest, PointsOnAndBesideRingsAnswerAsGeos) {
    struct Area {
        const char* json;
        const char* wkt;
        std::vector<std::pair<double, double>> probes;
    };
    const double below5 = std::nextafter(5.0, 0.0), above5 = std::nextafter(5.0, 10.0);
    const double short10 = std::nextafter(10.0, 0.0), past10 = std::nextafter(10.0, 20.0);
    const Area kAreas[] = {
        {R"({"rings":[[[0,0],[0,10],[10,0],[0,0]]]})",
         "POLYGON((0 0,10 0,0 10,0 0))",
         {{5, 5}, {5, below5}, {5, above5}, {0, 5}, {3, 0}, {0, 0}, {1, 1}, {short10, 0}, {past10, 0}}},
        {R"({"rings":[[[0,0],[0,10],[10,10],[10,0],[0,0]],[[2,2],[4,2],[4,4],[2,4],[2,2]]]})",
         "POLYGON((0 0,10 0,10 10,0 10,0 0),(2 2,2 4,4 4,4 2,2 2))",
         {{3, 3}, {2, 3}, {1, 1}, {short10, 5}, {past10, 5}, {10, 5}, {10, 10}}},
        {R"({"rings":[[[0,0],[0,10],[10,10],[10,0],[0,0]],[[2,2],[8,2],[8,8],[2,8],[2,2]],[[4,4],[4,6],[6,6],[6,4],[4,4]]]})",
         "MULTIPOLYGON(((0 0,10 0,10 10,0 10,0 0),(2 2,2 8,8 8,8 2,2 2)),((4 4,6 4,6 6,4 6,4 4)))",
         {{5, 5}, {4, 5}, {3, 3}, {2, 5}, {6, 6}, {1, 1}, {4, std::nextafter(5.0, 0.0)}}},
        {R"({"rings":[[[0,0],[0,1],[1,1],[1,0],[0,0]],[[1,0],[1,1],[2,1],[2,0],[1,0]],[[2,1],[2,2],[3,2],[3,1],[2,1]]]})",
         "MULTIPOLYGON(((0 0,1 0,1 1,0 1,0 0)),((1 0,2 0,2 1,1 1,1 0)),((2 1,3 1,3 2,2 2,2 1)))",
         {{1, 0.5}, {1, 1}, {1, 0}, {2, 1}, {2, 0.5}, {0.5, 0.5}, {0, 0.5}, {2.5, 1.5}}},
        {R"({"rings":[[[0,0],[10,10],[10,0],[0,10],[0,0]]]})",
         "POLYGON((0 0,10 10,10 0,0 10,0 0))",
         {{8, 5}, {2, 5}, {5, 5}, {5, 2}, {5, 8}, {10, 5}}},
        {R"({"xmin":0,"ymin":0,"xmax":4,"ymax":2})",
         "POLYGON((0 0,4 0,4 2,0 2,0 0))",
         {{2, 1}, {4, 1}, {4, 2}, {5, 1}}},
    };
    Reference geos;
    for (const auto& area : kAreas) {
        const GEOSGeometry* ra = geos.read(area.wkt);
        for (const auto& [x, y] : area.probes) {
            const std::string point_wkt = "POINT(" + exact(x) + " " + exact(y) + ")";
            const GEOSGeometry* rp = geos.read(point_wkt);
            SCOPED_TRACE(std::string(area.wkt) + " / " + point_wkt);
            Geometry p = from_json(R"({"x":)" + exact(x) + R"(,"y":)" + exact(y) + "}");
            for (const auto& r : kRelations) {
                // A fresh area places the point by its rings; asked again, by the GEOS form it
                // then makes.
                Geometry first = from_json(area.json), second = from_json(area.json);
                for (int asked = 0; asked < 2; ++asked) {
                    EXPECT_EQ(r.engine(first.get(), p.get(), ok()), r.geos(geos.context(), ra, rp)) << r.name;
                    EXPECT_EQ(r.engine(p.get(), second.get(), ok()), r.geos(geos.context(), rp, ra)) << r.name;
                }
            }
        }
    }
}

// GEOS's intersection graph gives up (a side location conflict) on these invalid pairs: self-crossing
// rings, and a point against two overlapping exteriors. A vertex inside the other answers at once;
// the rest are tested repaired, as the overlays work on them (each pair below overlaps, by an area
// its intersection reports too, or lies apart).
TEST_F(PlanarRelationTest, InvalidPairsGeosGivesUpOnAreAnswered) {
    struct Pair {
        const char *a, *b;
        bool meet;
    };
    const char* overlapping = R"({"rings":[[[0,0],[0,6],[6,6],[6,0],[0,0]],[[4,4],[4,10],[10,10],[10,4],[4,4]]]})";
    const Pair kPairs[] = {
        // A vertex of the second inside the first.
        {R"({"rings":[[[1,5],[5,6],[7,4],[7,2],[10,2],[3,7],[1,5]]]})",
         R"({"rings":[[[8,3],[2,0],[4,6],[5,4],[8,1],[7,6],[7,0],[2,1],[8,3]]]})", true},
        // No vertex of either inside the other.
        {R"({"rings":[[[6,6],[10,1],[6,8],[4,4],[6,6]]]})",
         R"({"rings":[[[8,6],[1,6],[0,9],[3,4],[6,6],[6,5],[6,8],[8,6]]]})", true},
        {R"({"rings":[[[7,0],[7,6],[3,8],[9,9],[7,0]]]})",
         R"({"rings":[[[6,3],[0,5],[9,7],[4,9],[7,6],[7,9],[7,1],[4,1],[6,3]]]})", true},
        {overlapping, R"({"x":5,"y":5})", true},
        {overlapping, R"({"x":8,"y":8})", true},
        {overlapping, R"({"x":2,"y":8})", false},
    };
    for (const auto& pair : kPairs) {
        SCOPED_TRACE(std::string(pair.a) + " / " + pair.b);
        Geometry a = from_json(pair.a), b = from_json(pair.b);
        EXPECT_EQ(KX_GeometryEngine_intersects(a.get(), b.get(), ok()), pair.meet);
        EXPECT_EQ(KX_GeometryEngine_intersects(b.get(), a.get(), ok()), pair.meet);
        EXPECT_EQ(KX_GeometryEngine_disjoint(a.get(), b.get(), ok()), !pair.meet);
        EXPECT_EQ(KX_GeometryEngine_relate(a.get(), b.get(), "T********", ok()), pair.meet);
        KX_GeometryEngine_touches(a.get(), b.get(), ok());
        KX_GeometryEngine_equals(a.get(), b.get(), ok());
    }
}

struct Pattern {
    const char* pattern;
    bool valid;
};

TEST_F(PlanarRelationTest, PatternsOfNineCharactersOfTheAlphabetAlone) {
    const Pattern kPatterns[] = {
        {"TTTFFTFFT", true},   {"T*****FF*", true},  {"102FF*FF*", true},  {"T*****FF", false},
        {"T*****FF**", false}, {"t*****FF*", false}, {"T*****FX*", false}, {"", false},
    };
    Geometry polygon = from_json(kShapes[0].json), line = from_json(kShapes[5].json);
    for (const auto& p : kPatterns) {
        Errors errors;
        const uint8_t answer = KX_GeometryEngine_relate(polygon.get(), line.get(), p.pattern, errors.rec());
        if (p.valid) {
            EXPECT_TRUE(errors.empty()) << p.pattern;
            EXPECT_TRUE(answer) << p.pattern;  // each valid one tests that the polygon holds the line
        } else {
            EXPECT_EQ(errors.only().code, KX_ERROR_INVALID_ARGUMENT) << p.pattern;
        }
    }
    Errors errors;
    KX_GeometryEngine_relate(polygon.get(), line.get(), nullptr, errors.rec());
    EXPECT_EQ(errors.only().code, KX_ERROR_INVALID_ARGUMENT);
}

TEST_F(PlanarRelationTest, DifferentSpatialReferencesAreAnErrorButNeverEqual) {
    Geometry a = from_json(R"({"x":1,"y":1,"spatialReference":{"wkid":4326}})");
    Geometry b = from_json(R"({"x":1,"y":1,"spatialReference":{"wkid":3857}})");
    Geometry same = from_json(R"({"x":1,"y":1,"spatialReference":{"wkid":4326}})");
    Geometry bare = point(1, 1);
    for (const auto& r : kRelations) {
        Errors errors;
        r.engine(a.get(), b.get(), errors.rec());
        EXPECT_EQ(errors.only().code, KX_ERROR_SPATIAL_REFERENCE) << r.name;
        EXPECT_TRUE(r.engine(a.get(), bare.get(), ok()) == r.engine(a.get(), same.get(), ok())) << r.name;
    }
    EXPECT_FALSE(KX_GeometryEngine_equals(a.get(), b.get(), ok()));
    EXPECT_TRUE(KX_GeometryEngine_equals(a.get(), same.get(), ok()));
    EXPECT_TRUE(KX_GeometryEngine_equals(a.get(), bare.get(), ok()));
}

struct Equality {
    const char* a;
    const char* b;
    bool equal;
};

TEST_F(PlanarRelationTest, EqualMeansOneKindInTheSameSpace) {
    const Equality kCases[] = {
        // the same square from another start vertex and the other way round
        {R"({"rings":[[[0,0],[0,1],[1,1],[1,0]]]})", R"({"rings":[[[1,1],[1,0],[0,0],[0,1]]]})", true},
        {R"({"rings":[[[0,0],[0,1],[1,1],[1,0]]]})", R"({"rings":[[[0,0],[1,0],[1,1],[0,1]]]})", true},
        {R"({"rings":[[[0,0],[0,1],[1,1],[1,0]]]})", R"({"xmin":0,"ymin":0,"xmax":1,"ymax":1})", false},
        {R"({"paths":[[[0,0],[2,0]]]})", R"({"paths":[[[0,0],[1,0],[2,0]]]})", true},
        {R"({"x":1,"y":2})", R"({"points":[[1,2]]})", false},
        {R"({"points":[]})", R"({"points":[]})", true},
        {R"({"x":null,"y":null})", R"({"x":null,"y":null})", true},
        {R"({"rings":[]})", R"({"rings":[[[0,0],[0,1],[1,1]]]})", false},
    };
    for (const auto& c : kCases) {
        Geometry a = from_json(c.a), b = from_json(c.b);
        EXPECT_EQ(KX_GeometryEngine_equals(a.get(), b.get(), ok()), c.equal) << c.a << " / " << c.b;
    }
}

// Near the largest double GEOS's relate overflows its orientation products, fails, and leaked the
// graph it was building (found by the fuzzer under the leak checker): every relation test refuses
// coordinates past 1e100 with a geometry error, while geometries whose boxes lie apart are still
// disjoint and magnitudes of 1e100 are still answered.
TEST_F(PlanarRelationTest, CoordinatesWhoseProductsOverflowAreRefused) {
    struct Case {
        const char* a;
        const char* b;
        bool refused;
        bool within;
    };
    const Case cases[] = {
        {R"({"x":1e151,"y":1})", R"({"rings":[[[0,0],[0,2e151],[2e151,2e151],[2e151,0],[0,0]]]})", true, false},
        {R"({"rings":[[[0,0],[1.7976931348623157e308,1],[1,1],[0,0]]]})",
         R"({"rings":[[[0,0],[0,8],[8,8],[8,0],[0,0]]]})", true, false},
        {R"({"x":1.5e100,"y":1})", R"({"rings":[[[0,0],[0,2e100],[2e100,2e100],[2e100,0],[0,0]]]})", true, false},
        {R"({"x":5e99,"y":1})", R"({"rings":[[[0,0],[0,1e100],[1e100,1e100],[1e100,0],[0,0]]]})", false, true},
        {R"({"x":-5,"y":-5})", R"({"rings":[[[0,0],[0,1e300],[1e300,1e300],[1e300,0],[0,0]]]})", false, false},
    };
    for (const auto& c : cases) {
        Geometry a = from_json(c.a), b = from_json(c.b);
        Errors within, equal, pattern;
        const uint8_t answer = KX_GeometryEngine_within(a.get(), b.get(), within.rec());
        if (c.refused) {
            EXPECT_EQ(within.only().code, KX_ERROR_GEOMETRY) << c.a;
            (void)KX_GeometryEngine_equals(a.get(), a.get(), equal.rec());
            EXPECT_EQ(equal.only().code, KX_ERROR_GEOMETRY) << c.a;
            (void)KX_GeometryEngine_relate(a.get(), b.get(), "T********", pattern.rec());
            EXPECT_EQ(pattern.only().code, KX_ERROR_GEOMETRY) << c.a;
        } else {
            EXPECT_TRUE(within.empty()) << c.a;
            EXPECT_EQ(answer != 0, c.within) << c.a;
        }
    }
}

}  // namespace
}  // namespace engine_test
