// Overlays against GEOS itself, their result kinds, the spatial reference rule, m on surviving
// and new vertices, the split by dimension, clipping, and the union and extent of collections.
#include <nlohmann/json.hpp>

#include <functional>

#include "planar_test.h"

namespace engine_test {
namespace {

using OverlayFn = KX_GeometryHandle (*)(KX_GeometryHandle, KX_GeometryHandle, const KX_ErrorCallbackRecord*);
using GeosOverlayFn = GEOSGeometry* (*)(GEOSContextHandle_t, const GEOSGeometry*, const GEOSGeometry*);

// Pairs an engine overlay with the GEOS function for the same overlay, so a case can compare both
// on the same inputs.
struct Op {
    const char* name;
    OverlayFn engine;
    GeosOverlayFn geos;
};

const Op kIntersection{"intersection", KX_GeometryEngine_intersection, GEOSIntersection_r};
const Op kUnion{"union", KX_GeometryEngine_union, GEOSUnion_r};
const Op kDifference{"difference", KX_GeometryEngine_difference, GEOSDifference_r};
const Op kSymDifference{"symmetricDifference", KX_GeometryEngine_symmetricDifference, GEOSSymDifference_r};
// All four overlays, looped over by the spatial reference test.
const Op kOps[] = {kIntersection, kUnion, kDifference, kSymDifference};

// Each JSON input here has a WKT twin with the same coordinates. GEOS reads the twin to compute
// the expected result. kShifted is the 10 by 10 square from (5,5) to (15,15).
constexpr const char* kShifted = R"({"rings":[[[5,5],[5,15],[15,15],[15,5],[5,5]]]})";
constexpr const char* kShiftedWkt = "POLYGON((5 5,5 15,15 15,15 5,5 5))";
// A path along y = 5 from x = -5 to 15, and a short diagonal. kOtherLine runs along the same y =
// 5, overlapping the first path from x = 0 to 15.
constexpr const char* kLine = R"({"paths":[[[-5,5],[15,5]],[[1,1],[3,3]]]})";
constexpr const char* kLineWkt = "MULTILINESTRING((-5 5,15 5),(1 1,3 3))";
constexpr const char* kOtherLine = R"({"paths":[[[0,5],[20,5]]]})";
constexpr const char* kOtherLineWkt = "LINESTRING(0 5,20 5)";
// kPoints and kOtherPoints share only (3,3). Each also has a point the other lacks.
constexpr const char* kPoints = R"({"points":[[1,1],[3,3],[30,30]]})";
constexpr const char* kPointsWkt = "MULTIPOINT(1 1,3 3,30 30)";
constexpr const char* kOtherPoints = R"({"points":[[3,3],[40,40]]})";
constexpr const char* kOtherPointsWkt = "MULTIPOINT(3 3,40 40)";

// One overlay case: the operation, both inputs as JSON and WKT, and the kind the engine's result
// must have.
struct Case {
    Op op;
    const char* a;
    const char* a_wkt;
    const char* b;
    const char* b_wkt;
    int32_t kind;
};

// The engine's measure of its result and GEOS's of its own, of the result's dimension.
TEST(PlanarOverlay, ResultsMeasureAsGeos) {
    const Case kCases[] = {
        {kIntersection, kSquare, kSquareWkt, kShifted, kShiftedWkt, 4},
        {kUnion, kSquare, kSquareWkt, kShifted, kShiftedWkt, 4},
        {kDifference, kSquare, kSquareWkt, kShifted, kShiftedWkt, 4},
        {kSymDifference, kSquare, kSquareWkt, kShifted, kShiftedWkt, 4},
        {kIntersection, kHoled, kHoledWkt, kShifted, kShiftedWkt, 4},
        {kDifference, kHoled, kHoledWkt, kShifted, kShiftedWkt, 4},
        {kUnion, kHoled, kHoledWkt, kShifted, kShiftedWkt, 4},
        {kIntersection, kLine, kLineWkt, kHoled, kHoledWkt, 3},
        {kDifference, kLine, kLineWkt, kHoled, kHoledWkt, 3},
        {kUnion, kLine, kLineWkt, kOtherLine, kOtherLineWkt, 3},
        {kDifference, kLine, kLineWkt, kOtherLine, kOtherLineWkt, 3},
        {kSymDifference, kLine, kLineWkt, kOtherLine, kOtherLineWkt, 3},
        {kIntersection, kPoints, kPointsWkt, kHoled, kHoledWkt, 5},
        {kDifference, kPoints, kPointsWkt, kOtherPoints, kOtherPointsWkt, 5},
        {kUnion, kPoints, kPointsWkt, kOtherPoints, kOtherPointsWkt, 5},
        {kSymDifference, kPoints, kPointsWkt, kOtherPoints, kOtherPointsWkt, 5},
    };
    Reference geos;
    for (const auto& c : kCases) {
        Geometry a = from_json(c.a), b = from_json(c.b);
        Geometry r(c.op.engine(a.get(), b.get(), ok()));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(kind_of(r.get()), c.kind) << c.op.name << " " << c.a_wkt << " / " << c.b_wkt;
        // The expected result comes from GEOS running the same overlay on the WKT twins, in the
        // same argument order.
        const GEOSGeometry* expected = geos.keep(c.op.geos(geos.context(), geos.read(c.a_wkt), geos.read(c.b_wkt)));
        // Results of kind 4 are compared by area and results of kind 3 by length, both within
        // 1e-9. Any other kind is compared by its number of points.
        if (c.kind == 4) {
            EXPECT_NEAR(area_of(r.get()), geos.area(expected), 1e-9) << c.op.name << " " << c.a_wkt;
        } else if (c.kind == 3) {
            EXPECT_NEAR(length_of(r.get()), geos.length(expected), 1e-9) << c.op.name << " " << c.a_wkt;
        } else {
            // The engine's points array, as written to JSON, must be as long as GEOS's result has
            // parts. For example, the union of kPoints and kOtherPoints has 4, since (3,3) is
            // counted once.
            const auto points = nlohmann::json::parse(to_json(r.get()))["points"];
            EXPECT_EQ(static_cast<int>(points.size()), GEOSGetNumGeometries_r(geos.context(), expected)) << c.op.name;
        }
    }
}

// One case of an overlay's result kind: the overlay, the two inputs, and whether the result must
// be empty.
struct KindCase {
    Op op;
    const char* a;
    const char* b;
    int32_t kind;  // 0: an engine error of mixed dimensions
    // Checked only when kind is not 0. An empty result still has to be of the stated kind.
    bool empty;
};

TEST(PlanarOverlay, ResultKindsFollowTheDimensions) {
    // kPoint lies at (3,3). kEnvelope spans 0 to 4 in both axes. kCrossing is vertical at x = 5,
    // meeting kOtherLine only at (5,5).
    constexpr const char* kPoint = R"({"x":3,"y":3})";
    constexpr const char* kEnvelope = R"({"xmin":0,"ymin":0,"xmax":4,"ymax":4})";
    constexpr const char* kCrossing = R"({"paths":[[[5,-5],[5,15]]]})";
    // The expected kinds follow from the inputs' dimensions. An area meeting a line gives a
    // polyline in either order. An area that misses the other gives an empty area. A union or
    // symmetric difference mixing dimensions is refused with kind 0.
    const KindCase kCases[] = {
        // two crossing polylines meet in a point only: an empty polyline
        {kIntersection, kOtherLine, kCrossing, 3, true},
        {kIntersection, kSquare, kLine, 3, false},
        {kIntersection, kLine, kSquare, 3, false},
        {kIntersection, kPoint, kSquare, 1, false},
        {kIntersection, kPoint, kPoints, 1, false},
        {kIntersection, kPoints, kSquare, 5, false},
        {kIntersection, kEnvelope, kEnvelope, 4, false},
        {kIntersection, kEnvelope, kSquare, 4, false},
        {kIntersection, kSquare, R"({"rings":[[[20,20],[20,30],[30,30],[20,20]]]})", 4, true},
        {kDifference, kEnvelope, kShifted, 4, false},
        {kDifference, kPoint, kSquare, 1, true},
        {kDifference, kLine, kPoints, 3, false},
        {kDifference, kSquare, kLine, 4, false},
        {kUnion, kPoint, kPoint, 5, false},
        {kUnion, kEnvelope, kSquare, 4, false},
        {kUnion, kSquare, kLine, 0, false},
        {kUnion, kPoint, kLine, 0, false},
        {kSymDifference, kLine, kSquare, 0, false},
        {kSymDifference, kPoint, kPoints, 5, false},
    };
    for (const auto& c : kCases) {
        Geometry a = from_json(c.a), b = from_json(c.b);
        Errors errors;
        Geometry r(c.op.engine(a.get(), b.get(), errors.rec()));
        // A refused case must return null and report exactly one geometry error. Nothing else is
        // checked for it.
        if (c.kind == 0) {
            EXPECT_EQ(r, nullptr);
            EXPECT_EQ(errors.only().code, KX_ERROR_GEOMETRY) << c.op.name << " " << c.a << " / " << c.b;
            continue;
        }
        ASSERT_NE(r, nullptr) << c.op.name << " " << c.a << " / " << c.b;
        EXPECT_EQ(kind_of(r.get()), c.kind) << c.op.name << " " << c.a << " / " << c.b;
        EXPECT_EQ(empty_geometry(r.get()), c.empty) << c.op.name << " " << c.a << " / " << c.b;
    }
}

TEST(PlanarOverlay, InvalidPolygonsAreRepairedRatherThanRefused) {
    // A bow tie (two triangles of area 4 meeting in (2, 2)) and two overlapping exteriors.
    Geometry bow_tie = from_json(R"({"rings":[[[0,0],[0,4],[4,0],[4,4],[0,0]]]})");
    Geometry overlapping = from_json(R"({"rings":[[[0,0],[0,4],[4,4],[4,0],[0,0]],[[2,2],[2,6],[6,6],[6,2],[2,2]]]})");
    // The box covers both inputs, so each intersection simply gives back the repaired polygon.
    Geometry box(KX_Envelope_createWithXY(-10, 10, -10, 10, ok()));
    Geometry a(KX_GeometryEngine_intersection(bow_tie.get(), box.get(), ok()));
    // The two triangles of the bow tie, 4 + 4.
    EXPECT_DOUBLE_EQ(area_of(a.get()), 8.0);
    Geometry b(KX_GeometryEngine_intersection(overlapping.get(), box.get(), ok()));
    // Two 4 by 4 squares of 16 each, overlapping in a 2 by 2 square counted once: 16 + 16 − 4 =
    // 28.
    EXPECT_DOUBLE_EQ(area_of(b.get()), 28.0);
    Geometry c(KX_GeometryEngine_buffer(overlapping.get(), 0.0, ok()));
    // A buffer of distance 0 repairs the two overlapping exteriors the same way, into their union
    // of 28.
    EXPECT_DOUBLE_EQ(area_of(c.get()), 28.0);
}

// Near the largest double GEOS's overlays overflow their orientation products, fail, and leaked
// what their noding had built (found by the fuzzer under the leak checker): overlays, unions and
// clips refuse coordinates past 1e100 with a geometry error and still answer at 1e100.
TEST(PlanarOverlay, CoordinatesWhoseProductsOverflowAreRefused) {
    // Routes two geometries through unionCollection so it fits the shared two-argument signature.
    // The vector only has to live through the call.
    const auto unite_all = [](KX_GeometryHandle a, KX_GeometryHandle b, const KX_ErrorCallbackRecord* rec) {
        Vector both = geometry_vector({a, b});
        return KX_GeometryEngine_unionCollection(both.get(), rec);
    };
    // Ignores its second argument and clips the first to the box from -1 to 1 in both axes.
    const auto clip = [](KX_GeometryHandle a, KX_GeometryHandle, const KX_ErrorCallbackRecord* rec) {
        Geometry box(KX_Envelope_createWithXY(-1, 1, -1, 1, ok()));
        return KX_GeometryEngine_clip(a, box.get(), rec);
    };
    const std::vector<
        std::function<KX_GeometryHandle(KX_GeometryHandle, KX_GeometryHandle, const KX_ErrorCallbackRecord*)>>
        operations = {KX_GeometryEngine_intersection,
                      KX_GeometryEngine_union,
                      KX_GeometryEngine_difference,
                      KX_GeometryEngine_symmetricDifference,
                      unite_all,
                      clip};
    Geometry square = from_json(kSquare);
    for (const char* magnitude : {"1e101", "1.7976931348623157e308", "1e100"}) {
        // 1e101 and the largest double must be refused. 1e100, the boundary, must still give a
        // result.
        const bool refused = std::string(magnitude) != "1e100";
        // A triangle with corners (-5,-5), (-5,M) and (M,-5). M, the magnitude, sets how far two
        // of its corners reach.
        Geometry wide =
            from_json(std::string(R"({"rings":[[[-5,-5],[-5,)") + magnitude + "],[" + magnitude + ",-5],[-5,-5]]]}");
        for (size_t i = 0; i < operations.size(); ++i) {
            Errors errors;
            Geometry r(operations[i](wide.get(), square.get(), errors.rec()));
            // The result is null exactly when refused. Errors are inspected only then, and must be
            // a single geometry error.
            EXPECT_EQ(r == nullptr, refused) << "operation " << i << " at " << magnitude;
            if (refused) {
                EXPECT_EQ(errors.only().code, KX_ERROR_GEOMETRY) << "operation " << i << " at " << magnitude;
            }
        }
    }
}

TEST(PlanarOverlay, DifferentSpatialReferencesAreAnError) {
    Geometry a = from_json(R"({"rings":[[[0,0],[0,1],[1,1],[0,0]]],"spatialReference":{"wkid":4326}})");
    Geometry b = from_json(R"({"rings":[[[0,0],[0,1],[1,1],[0,0]]],"spatialReference":{"wkid":3857}})");
    Geometry bare = from_json(R"({"rings":[[[0,0],[0,1],[1,1],[0,0]]]})");
    for (const auto& op : kOps) {
        Errors errors;
        // Two different wkids are refused outright rather than one being converted to the other.
        EXPECT_EQ(op.engine(a.get(), b.get(), errors.rec()), nullptr);
        EXPECT_EQ(errors.only().code, KX_ERROR_SPATIAL_REFERENCE) << op.name;
        // one without a reference takes the other's
        Geometry r(op.engine(bare.get(), a.get(), ok()));
        // The result of a bare geometry with a carries a's wkid 4326, in every overlay.
        const auto json = nlohmann::json::parse(to_json(r.get()));
        EXPECT_EQ(json["spatialReference"]["wkid"], 4326) << op.name;
    }
}

TEST(PlanarOverlay, SurvivingVerticesKeepTheirMAndNewOnesHaveNone) {
    // Every vertex carries z and m, while kShifted carries neither. The intersection is the square
    // from (5,5) to (10,10).
    Geometry a = from_json(
        R"({"hasM":true,"hasZ":true,"rings":[[[0,0,1,10],[0,10,2,20],[10,10,3,30],[10,0,4,40],[0,0,1,10]]]})");
    Geometry b = from_json(kShifted);
    Geometry r(KX_GeometryEngine_intersection(a.get(), b.get(), ok()));
    const auto json = nlohmann::json::parse(to_json(r.get()));
    ASSERT_TRUE(json["hasM"].get<bool>());
    int surviving = 0;
    // Of a's corners, only (10,10) lies inside kShifted. It must keep z 3 and m 30. The new
    // corners (5,5), (5,10) and (10,5) must have a null m.
    for (const auto& v : json["rings"][0]) {
        const double x = v[0], y = v[1];
        if (x == 10 && y == 10) {
            EXPECT_EQ(v[2], 3.0);
            EXPECT_EQ(v[3], 30.0);
            ++surviving;
        } else {
            EXPECT_TRUE(v[3].is_null()) << v.dump();
        }
    }
    EXPECT_EQ(surviving, 2);  // the first vertex repeated to close the written ring
}

// A new vertex of an intersection that has no z of its own (a vertex of an input without z, or
// missing its z, inside the other; a corner of an envelope) takes from GEOS the average z of the input vertices
// about it: the z GEOS gives on the whole of both inputs, though islands far from the other
// geometry (which GEOS need not be given to find the intersection) hold very different heights.
TEST(PlanarOverlay, NewVerticesTakeTheZGeosGivesOnTheWholeOfBothInputs) {
    // Three z-bearing squares. One spans the origin with heights 10 to 40. The other two lie far
    // off, with heights in the hundreds, and none of the other geometries below reaches them.
    constexpr const char* kIslands = R"({"hasZ":true,"rings":[[[-1,-1,10],[-1,1,20],[1,1,30],[1,-1,40],[-1,-1,10]],)"
                                     R"([[50,50,900],[50,51,910],[51,51,920],[51,50,930],[50,50,900]],)"
                                     R"([[-60,40,500],[-60,41,510],[-59,41,520],[-59,40,530],[-60,40,500]]]})";
    constexpr const char* kIslandsWkt =
        "MULTIPOLYGON Z(((-1 -1 10,-1 1 20,1 1 30,1 -1 40,-1 -1 10)),((50 50 900,50 51 910,51 51 920,51 50 930,"
        "50 50 900)),((-60 40 500,-60 41 510,-59 41 520,-59 40 530,-60 40 500)))";
    struct Case {
        const char* what;
        const char* json;
        const char* wkt;
    };
    // Each of these meets only the small square around the origin. Their new vertices therefore
    // lie there, where the far islands' heights would skew any average that included them.
    const Case cases[] = {
        {"a polygon", R"({"rings":[[[0,-2],[0,0.5],[2,0.5],[2,-2],[0,-2]]]})", "POLYGON((0 -2,0 0.5,2 0.5,2 -2,0 -2))"},
        {"a polygon missing a z", R"({"hasZ":true,"rings":[[[0,-2,1],[0,0.5,null],[2,0.5,3],[2,-2,4],[0,-2,1]]]})",
         "POLYGON Z((0 -2 1,0 0.5 NaN,2 0.5 3,2 -2 4,0 -2 1))"},
        {"a polyline", R"({"paths":[[[-3,0.25],[0,0],[0.5,-0.5],[3,0.75]]]})",
         "LINESTRING(-3 0.25,0 0,0.5 -0.5,3 0.75)"},
        {"an envelope", R"({"xmin":-0.5,"ymin":-0.25,"xmax":2,"ymax":0.5})",
         "POLYGON((-0.5 -0.25,-0.5 0.5,2 0.5,2 -0.25,-0.5 -0.25))"},
    };
    Reference geos;
    for (const auto& c : cases) {
        // Both argument orders, since GEOS's result and its z may depend on which input comes
        // first.
        for (const bool islands_first : {true, false}) {
            // Read afresh: a geometry whose GEOS form is made goes to GEOS whole.
            Geometry islands = from_json(kIslands), other = from_json(c.json);
            Geometry r(islands_first ? KX_GeometryEngine_intersection(islands.get(), other.get(), ok())
                                     : KX_GeometryEngine_intersection(other.get(), islands.get(), ok()));
            // GEOS is given both inputs whole, islands included, and its result supplies the
            // expected z at each vertex.
            const GEOSGeometry *x = geos.read(kIslandsWkt), *y = geos.read(c.wkt);
            const auto expected = geos.lines(geos.keep(islands_first ? GEOSIntersection_r(geos.context(), x, y)
                                                                     : GEOSIntersection_r(geos.context(), y, x)));
            const auto json = nlohmann::json::parse(to_json(r.get()));
            const auto& parts = json.contains("rings") ? json["rings"] : json["paths"];
            size_t compared = 0;
            for (const auto& part : parts)
                for (const auto& v : part)
                    for (const auto& line : expected)
                        for (const auto& e : line)
                            if (e.x == v[0].get<double>() && e.y == v[1].get<double>()) {
                                EXPECT_EQ(v[2].get<double>(), e.z) << c.what << " at " << e.x << " " << e.y;
                                ++compared;
                            }
            // More than three matched vertices are required, so that the comparison cannot pass
            // with nothing compared.
            EXPECT_GT(compared, 3u) << c.what;
        }
    }
}

// -0 and 0 are one place: where two inputs share a corner, one writing x as -0 and the other as
// 0, the result's vertex there takes the first input's m whichever of the two GEOS wrote.
TEST(PlanarOverlay, APlaceWrittenWithMinusZeroIsTheSamePlace) {
    // Two squares side by side, sharing the edge x = 0: the left one writes it -0.
    Geometry left = from_json(
        R"({"hasZ":true,"hasM":true,"rings":[[[-10,0,1,11],[-10,10,2,12],[-0.0,10,3,13],[-0.0,0,4,14],[-10,0,1,11]]]})");
    // The right square shares the edge x = 0 with the left one, written as plain 0, and has its
    // own m values from 15 to 18.
    Geometry right = from_json(
        R"({"hasZ":true,"hasM":true,"rings":[[[0,0,5,15],[0,10,6,16],[10,10,7,17],[10,0,8,18],[0,0,5,15]]]})");
    struct Case {
        const char* what;
        KX_GeometryHandle first, second;
        double m_at_bottom, m_at_top;  // of the vertices (0, 0) and (0, 10)
    };
    // Left first: (0,0) takes m 14 and (0,10) takes m 13, from the left square's -0 corners. Right
    // first: they take 15 and 16 from its own corners.
    const Case cases[] = {{"left first", left.get(), right.get(), 14, 13},
                          {"right first", right.get(), left.get(), 15, 16}};
    for (const auto& c : cases)
        for (const auto op : {KX_GeometryEngine_union, KX_GeometryEngine_symmetricDifference}) {
            Geometry r(op(c.first, c.second, ok()));
            int found = 0;
            // Only the first part is read. The comparison x == 0 also holds for -0, so vertices
            // GEOS wrote either way are both counted.
            for (const auto& v : part_points(r.get(), 0))
                if (v.x == 0) {
                    EXPECT_EQ(v.m, v.y == 0 ? c.m_at_bottom : c.m_at_top) << c.what << " at " << v.y;
                    ++found;
                }
            // Exactly the two shared corners, (0,0) and (0,10), must be found on x = 0.
            EXPECT_EQ(found, 2) << c.what;
        }
}

// An intersection gives GEOS only the exteriors that may meet the other geometry. An L whose box
// holds the start of two of the other's chains, one in the L's notch and one inside the L, is
// not apart from the other because one lies outside: the piece inside the L stays, whichever
// chain comes first (in the input, or by place), and whether they are rings or paths.
TEST(PlanarOverlay, AnExteriorHoldingAnyChainOfTheOtherMeetsIt) {
    struct Case {
        const char* l_shape;
        const char* in_notch;
        const char* inside;
    };
    // Three orientations of the L. In each, the notch square lies in the corner the L leaves open,
    // and the inside square is 1 by 1 within the L.
    const Case cases[] = {
        {"[[0,0],[0,10],[4,10],[4,4],[10,4],[10,0],[0,0]]", "[[6,6],[6,8],[8,8],[8,6],[6,6]]",
         "[[1,1],[1,2],[2,2],[2,1],[1,1]]"},
        {"[[0,0],[0,4],[6,4],[6,10],[10,10],[10,0],[0,0]]", "[[1,6],[1,8],[3,8],[3,6],[1,6]]",
         "[[7,1],[7,2],[8,2],[8,1],[7,1]]"},
        {"[[0,0],[0,10],[10,10],[10,6],[4,6],[4,0],[0,0]]", "[[6,1],[6,3],[8,3],[8,1],[6,1]]",
         "[[1,7],[1,8],[2,8],[2,7],[1,7]]"},
    };
    // A second exterior far from both chains. It widens the L's geometry without meeting anything.
    const std::string far = "[[100,100],[100,101],[101,101],[101,100],[100,100]]";
    for (const auto& c : cases)
        for (const bool notch_first : {true, false}) {
            const std::string l = c.l_shape, notch = c.in_notch, inside = c.inside;
            // Both orders are tried, so the result cannot depend on which chain is met first.
            const std::string chains = notch_first ? notch + "," + inside : inside + "," + notch;
            // Each intersection reads the L afresh: one whose GEOS form is made goes whole.
            const auto l_shape = [&] { return from_json(R"({"rings":[)" + l + "," + far + "]}"); };
            Geometry rings = from_json(R"({"rings":[)" + chains + "]}");
            Geometry paths = from_json(R"({"paths":[)" + chains + "]}");
            Geometry area(KX_GeometryEngine_intersection(l_shape().get(), rings.get(), ok()));
            // Only the 1 by 1 square inside the L survives, area 1. The notch square, of area 4,
            // lies wholly outside.
            EXPECT_EQ(area_of(area.get()), 1.0) << l << " " << chains;
            Geometry lines(KX_GeometryEngine_intersection(l_shape().get(), paths.get(), ok()));
            // As paths, the surviving square contributes its perimeter of 4.
            EXPECT_EQ(length_of(lines.get()), 4.0) << l << " " << chains;
        }
}

// Builds a LINEARRING in WKT from a ring's JSON vertices and asks GEOS for its orientation.
bool counter_clockwise(Reference& geos, const nlohmann::json& ring) {
    std::string wkt = "LINEARRING(";
    for (const auto& v : ring)
        wkt += std::to_string(v[0].get<double>()) + " " + std::to_string(v[1].get<double>()) + ",";
    // Replaces the trailing comma left by the loop with the closing bracket.
    wkt.back() = ')';
    char ccw = 0;
    GEOSCoordSeq_isCCW_r(geos.context(), GEOSGeom_getCoordSeq_r(geos.context(), geos.read(wkt)), &ccw);
    return ccw != 0;
}

TEST(PlanarOverlay, ResultRingsRunClockwiseWithCounterClockwiseHoles) {
    Reference geos;
    Geometry holed = from_json(kHoled);
    Geometry box(KX_Envelope_createWithXY(-1, 8, -1, 8, ok()));
    // A polygon of one counter-clockwise ring is taken as an exterior, and comes back clockwise.
    Geometry ccw = from_json(R"({"rings":[[[0,0],[10,0],[10,10],[0,10],[0,0]]]})");
    // Four ways of producing polygons: an intersection and a clip of the holed polygon, and a
    // buffer and a simplify of the counter-clockwise square.
    Geometry results[] = {Geometry(KX_GeometryEngine_intersection(holed.get(), box.get(), ok())),
                          Geometry(KX_GeometryEngine_clip(holed.get(), box.get(), ok())),
                          Geometry(KX_GeometryEngine_buffer(ccw.get(), 1.0, ok())),
                          Geometry(KX_GeometryEngine_simplify(ccw.get(), ok()))};
    for (const auto& r : results) {
        const auto rings = nlohmann::json::parse(to_json(r.get()))["rings"];
        ASSERT_GE(rings.size(), 1u);
        // The first ring must be clockwise, and every later ring counter-clockwise.
        for (size_t i = 0; i < rings.size(); ++i) EXPECT_EQ(counter_clockwise(geos, rings[i]), i > 0) << rings.dump();
    }
}

TEST(PlanarOverlay, IntersectionsComePointsFirstThenLinesThenAreas) {
    // Two squares sharing an area, an edge stretch and a corner point.
    Geometry a = from_json(R"({"rings":[[[0,0],[0,10],[10,10],[10,0],[0,0]],[[20,0],[20,10],[30,10],[30,0],[20,0]]]})");
    // The first ring overlaps a's left square. The second touches it only at the corner (0,10).
    // The third shares the edge x = 30, from y = 2 to 8, with a's right square.
    Geometry b = from_json(
        R"({"rings":[[[5,0],[5,5],[15,5],[15,-5],[5,0]],[[-10,10],[-10,20],[0,20],[0,10],[-10,10]],[[30,2],[30,8],[40,8],[40,2],[30,2]]]})");
    auto results = items_of(KX_GeometryEngine_intersections(a.get(), b.get(), ok()));
    ASSERT_EQ(results.size(), 3u);
    // The point, the line and the area come back in that order, one item for each dimension that
    // occurs.
    EXPECT_EQ(kind_of(results[0].get()), 5);
    EXPECT_EQ(kind_of(results[1].get()), 3);
    EXPECT_EQ(kind_of(results[2].get()), 4);
    // The shared edge along x = 30 runs from y = 2 to y = 8, a length of 6.
    EXPECT_DOUBLE_EQ(length_of(results[1].get()), 6.0);
    Geometry far = point(100, 100);
    // With nothing in common, the list is empty rather than holding empty geometries.
    EXPECT_TRUE(items_of(KX_GeometryEngine_intersections(a.get(), far.get(), ok())).empty());
}

TEST(PlanarOverlay, ClipMatchesGeosAndKeepsWhatLiesInside) {
    Reference geos;
    // The box spans x 2 to 8 and y -1 to 7. GEOSClipByRect below receives the same bounds in the
    // order xmin, ymin, xmax, ymax.
    Geometry box(KX_Envelope_createWithXY(2, 8, -1, 7, ok()));
    Geometry holed = from_json(kHoled);
    Geometry clipped(KX_GeometryEngine_clip(holed.get(), box.get(), ok()));
    EXPECT_EQ(kind_of(clipped.get()), 4);
    EXPECT_NEAR(area_of(clipped.get()),
                geos.area(geos.keep(GEOSClipByRect_r(geos.context(), geos.read(kHoledWkt), 2, -1, 8, 7))), 1e-9);

    // Wholly inside: the same geometry, curves and all.
    const char* curved = R"({"curvePaths":[[[3,3],{"c":[[5,3],[4,4]]},[6,2]]]})";
    Geometry arc = from_json(curved);
    Geometry whole(KX_GeometryEngine_clip(arc.get(), box.get(), ok()));
    Geometry original = from_json(curved);
    // A geometry wholly inside comes back unchanged, arc included, not approximated by segments.
    EXPECT_EQ(to_json(whole.get()), to_json(original.get()));

    // Nothing inside: an empty geometry of the same kind.
    Geometry far = from_json(R"({"paths":[[[50,50],[60,60]]]})");
    Geometry none(KX_GeometryEngine_clip(far.get(), box.get(), ok()));
    EXPECT_EQ(kind_of(none.get()), 3);
    EXPECT_TRUE(empty_geometry(none.get()));

    // An envelope clips to an envelope.
    Geometry other(KX_Envelope_createWithXY(0, 4, 0, 4, ok()));
    Geometry env(KX_GeometryEngine_clip(other.get(), box.get(), ok()));
    EXPECT_EQ(kind_of(env.get()), 2);
    // The envelope from 0 to 4 clipped to the box becomes x 2 to 4. Its top stays at 4, inside the
    // box's 7.
    EXPECT_EQ(KX_Envelope_getXMin(env.get(), ok()), 2.0);
    EXPECT_EQ(KX_Envelope_getYMax(env.get(), ok()), 4.0);
}

TEST(PlanarOverlay, ClipInterpolatesZAndMWhereItCutsASegment) {
    Geometry line = from_json(R"({"hasZ":true,"hasM":true,"paths":[[[0,0,0,0],[10,0,100,10]]]})");
    Geometry box(KX_Envelope_createWithXY(-1, 4, -1, 1, ok()));
    // The box ends at x = 4, cutting the segment from (0,0) to (10,0) four tenths of the way
    // along.
    Geometry r(KX_GeometryEngine_clip(line.get(), box.get(), ok()));
    const auto points = part_points(r.get(), 0);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1].x, 4.0);
    // z runs from 0 to 100 and m from 0 to 10, so at four tenths they are 40 and 4.
    EXPECT_NEAR(points[1].z, 40.0, 1e-9);
    EXPECT_NEAR(points[1].m, 4.0, 1e-9);
    // The surviving first vertex keeps its own m, 0.
    EXPECT_EQ(points[0].m, 0.0);
}

TEST(PlanarOverlay, UnionOfACollection) {
    Reference geos;
    Geometry a = from_json(kSquare), b = from_json(kShifted), line = from_json(kLine);
    Vector both = geometry_vector({a.get(), b.get()});
    Geometry u(KX_GeometryEngine_unionCollection(both.get(), ok()));
    EXPECT_NEAR(area_of(u.get()),
                geos.area(geos.keep(GEOSUnion_r(geos.context(), geos.read(kSquareWkt), geos.read(kShiftedWkt)))), 1e-9);

    Vector none = geometry_vector({});
    Errors empty_errors;
    // An empty collection is refused as an invalid argument rather than giving an empty geometry.
    EXPECT_EQ(KX_GeometryEngine_unionCollection(none.get(), empty_errors.rec()), nullptr);
    EXPECT_EQ(empty_errors.only().code, KX_ERROR_INVALID_ARGUMENT);

    Vector mixed = geometry_vector({a.get(), line.get()});
    Errors mixed_errors;
    EXPECT_EQ(KX_GeometryEngine_unionCollection(mixed.get(), mixed_errors.rec()), nullptr);
    // A polygon mixed with a polyline is refused with a geometry error.
    EXPECT_EQ(mixed_errors.only().code, KX_ERROR_GEOMETRY);

    Vector numbers = float_vector({1.0});
    Errors type_errors;
    // A vector of numbers instead of geometries is refused as an invalid argument.
    EXPECT_EQ(KX_GeometryEngine_unionCollection(numbers.get(), type_errors.rec()), nullptr);
    EXPECT_EQ(type_errors.only().code, KX_ERROR_INVALID_ARGUMENT);
}

TEST(PlanarOverlay, CombinedExtentsIncludeCurvesAndSkipEmpties) {
    Geometry arc = from_json(R"({"curvePaths":[[[0,0],{"c":[[2,0],[1,1]]}]]})");
    Geometry p = point(5, -3);
    Geometry empty = from_json(R"({"points":[]})");
    Geometry e(KX_GeometryEngine_combineExtents(arc.get(), p.get(), ok()));
    EXPECT_EQ(kind_of(e.get()), 2);
    EXPECT_EQ(KX_Envelope_getXMin(e.get(), ok()), 0.0);
    EXPECT_EQ(KX_Envelope_getYMin(e.get(), ok()), -3.0);
    // The arc from (0,0) to (2,0) bulges up through (1,1). The extent's top of 1 therefore comes
    // from the curve, not from its end vertices at y = 0.
    EXPECT_NEAR(KX_Envelope_getYMax(e.get(), ok()), 1.0, 1e-12);
    Vector all = geometry_vector({empty.get(), arc.get(), p.get()});
    Geometry c(KX_GeometryEngine_combineExtentsCollection(all.get(), ok()));
    // The empty geometry is skipped, and the point's x of 5 sets the right edge.
    EXPECT_EQ(KX_Envelope_getXMax(c.get(), ok()), 5.0);
    Vector none = geometry_vector({empty.get()});
    Geometry n(KX_GeometryEngine_combineExtentsCollection(none.get(), ok()));
    // With only empties there is no extent, and its bounds are NaN.
    EXPECT_TRUE(std::isnan(KX_Envelope_getXMin(n.get(), ok())));
}

}  // namespace
}  // namespace engine_test
