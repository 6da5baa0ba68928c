// Building polylines, polygons and multipoints through parts, collections and builders, and
// reading them back part by part and point by point.
#include <thread>
#include <vector>

#include "engine_test.h"

namespace engine_test {
namespace {

using PartsTest = EngineTest;

// One row of the ring-storage table: the input points, whether they form a polygon ring or a path,
// and what the part built from them must report back.
struct RingCase {
    const char* name;
    bool polygon;
    std::vector<Vertex> points;
    uint64_t stored;              // points the part reports
    int64_t segment_ending_at_0;  // getSegmentIndexFromEndPointIndex(0)
    // Number of segments the part has, so index segments - 1 must be the last line segment and
    // index segments itself must be out of range.
    uint64_t segments;
};

// A ring's closing point is merged into its first point when x and y match, even if z differs. A
// path keeps every point. For example, the closed ring of 4 points stores 3, has 3 segments, and
// segment 2 is the closing one, ending at vertex 0. The ring ending at (0, 1e-12) does not match
// its first point, so all 4 points and 4 segments stay.
TEST_F(PartsTest, RingsAreStoredWithoutTheirClosingPoint) {
    // For paths no segment ends at vertex 0, so the table expects -1, and segments is points minus
    // one. A ring of one stored point still has one segment, ending where it starts.
    const RingCase cases[] = {
        {"closed ring", true, {{0, 0}, {1, 0}, {1, 1}, {0, 0}}, 3, 2, 3},
        {"open ring", true, {{0, 0}, {1, 0}, {1, 1}}, 3, 2, 3},
        {"closing point differs only in z", true, {{0, 0, 1}, {1, 0, 2}, {1, 1, 3}, {0, 0, 9}}, 3, 2, 3},
        {"closing point off by a little", true, {{0, 0}, {1, 0}, {1, 1}, {0, 1e-12}}, 4, 3, 4},
        {"ring collapsed to a line keeps its closing point", true, {{0, 0}, {1, 0}, {0, 0}}, 3, 2, 3},
        {"two equal points", true, {{2, 2}, {2, 2}}, 1, 0, 1},
        {"single point", true, {{2, 2}}, 1, 0, 1},
        {"closed path", false, {{0, 0}, {1, 0}, {0, 0}}, 3, -1, 2},
        {"open path", false, {{0, 0}, {1, 0}, {1, 1}}, 3, -1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The trailing true turns on z, in the same flag order as the dimensions test below, so
        // the first point's z can be compared with the input's.
        Geometry g = multipart(c.polygon, {c.points}, true);
        ImmutablePart part = part_of(g.get(), 0);
        EXPECT_EQ(KX_ImmutablePart_getPointCount(part.get(), ok()), c.stored);
        EXPECT_EQ(KX_ImmutablePart_getSegmentIndexFromEndPointIndex(part.get(), 0, ok()), c.segment_ending_at_0);
        Segment last(KX_ImmutablePart_getSegment(part.get(), c.segments - 1, ok()));
        EXPECT_EQ(KX_Segment_getObjectType(last.get(), ok()), KX_SEGMENT_TYPE_LINE);
        Errors errors;
        // One index past the last segment yields null and records the out-of-range error instead.
        EXPECT_EQ(KX_ImmutablePart_getSegment(part.get(), c.segments, errors.rec()), nullptr);
        EXPECT_EQ(errors.only().code, KX_ERROR_INDEX_OUT_OF_RANGE);
        // The first point keeps its own z when the closing one is merged into it.
        expect_same(part_points(g.get(), 0).front().z, c.points.front().z);
    }
}

// The JSON output repeats the first point at the end of every ring, so an open input and a closed
// input serialize the same.
TEST_F(PartsTest, RingsAreWrittenClosed) {
    Geometry open = multipart(true, {{{0, 0}, {1, 0}, {1, 1}}});
    Geometry closed = multipart(true, {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}});
    EXPECT_EQ(to_json(open.get()), R"({"rings":[[[0.0,0.0],[1.0,0.0],[1.0,1.0],[0.0,0.0]]]})");
    EXPECT_EQ(to_json(closed.get()), to_json(open.get()));
}

// The arc runs from (2,0) back to (0,0) through (1,-1), a half circle about (1,0) whose angle
// falls from 0 through -pi/2 to -pi, hence the central angle of -pi. In a ring its end matches
// vertex 0, so only 2 points stay and segment 1 is the arc, closing onto vertex 0. In a path the
// 3rd point stays and nothing ends at vertex 0.
TEST_F(PartsTest, CurveEndingAtTheFirstPointBecomesTheClosingSegment) {
    Geometry a = point(0, 0), b = point(2, 0), below = point(1, -1);
    Segment arc(KX_EllipticArcSegment_createCircularEllipticArcWithStartEndAndInterior(b.get(), a.get(), below.get(),
                                                                                       nullptr, ok()));
    for (bool polygon : {true, false}) {
        SCOPED_TRACE(polygon ? "polygon" : "polyline");
        Builder builder(polygon ? KX_PolygonBuilder_createFromSpatialReference(nullptr, ok())
                                : KX_PolylineBuilder_createFromSpatialReference(nullptr, ok()));
        MutableParts parts(KX_MutablePartCollection_createWithSpatialReference(nullptr, ok()));
        MutablePart part(KX_MutablePart_createWithSpatialReference(nullptr, ok()));
        KX_MutablePart_addPointXY(part.get(), 0, 0, ok());
        KX_MutablePart_addPointXY(part.get(), 2, 0, ok());
        // The arc starts at (2,0), the part's last point, which addSegment requires; see
        // AddSegmentChainsFromTheLastPoint.
        KX_MutablePart_addSegment(part.get(), arc.get(), ok());
        KX_MutablePartCollection_addPart(parts.get(), part.get(), ok());
        // The same pipeline runs in every test here: points into a part, the part into a
        // collection, the collection into a builder, then toGeometry.
        KX_MultipartBuilder_setParts(builder.get(), parts.get(), ok());
        Geometry g(KX_GeometryBuilder_toGeometry(builder.get(), ok()));
        ImmutablePart read = part_of(g.get(), 0);
        // A path keeps its last point; a ring merges it and closes with the arc.
        EXPECT_EQ(KX_ImmutablePart_getPointCount(read.get(), ok()), polygon ? 2u : 3u);
        EXPECT_EQ(KX_ImmutablePart_getSegmentIndexFromEndPointIndex(read.get(), 0, ok()), polygon ? 1 : -1);
        Segment closing(KX_ImmutablePart_getSegment(read.get(), 1, ok()));
        EXPECT_EQ(KX_Segment_getObjectType(closing.get(), ok()), KX_SEGMENT_TYPE_ELLIPTIC_ARC);
        EXPECT_NEAR(KX_EllipticArcSegment_getCentralAngle(closing.get(), ok()), -M_PI, 1e-15);
    }
}

struct DimsCase {
    bool has_z, has_m;
};

// Every z/m combination for both kinds. Each vertex is given z and m values, but the geometry and
// a point read back report only the dimensions requested. The third vertex {1, 1, 3, 7} reads z 3
// and m 7 when present, and NaN otherwise.
TEST_F(PartsTest, DimensionsTravelFromPointsToGeometryAndBack) {
    for (const DimsCase d : {DimsCase{false, false}, {true, false}, {false, true}, {true, true}}) {
        for (bool polygon : {false, true}) {
            SCOPED_TRACE(testing::Message() << "z " << d.has_z << " m " << d.has_m << " polygon " << polygon);
            Geometry g = multipart(polygon, {{{0, 0, 1, 5}, {1, 0, 2, 6}, {1, 1, 3, 7}}}, d.has_z, d.has_m);
            EXPECT_EQ(KX_Geometry_getObjectType(g.get(), ok()),
                      polygon ? KX_GEOMETRY_TYPE_POLYGON : KX_GEOMETRY_TYPE_POLYLINE);
            EXPECT_EQ(KX_Geometry_getHasZ(g.get(), ok()), d.has_z);
            EXPECT_EQ(KX_Geometry_getHasM(g.get(), ok()), d.has_m);
            ImmutablePart part = part_of(g.get(), 0);
            Geometry p(KX_ImmutablePart_getPoint(part.get(), 2, ok()));
            EXPECT_EQ(KX_Geometry_getHasZ(p.get(), ok()), d.has_z);
            EXPECT_EQ(KX_Geometry_getHasM(p.get(), ok()), d.has_m);
            expect_same(KX_Point_getZ(p.get(), ok()), d.has_z ? 3 : NAN);
            expect_same(KX_Point_getM(p.get(), ok()), d.has_m ? 7 : NAN);
        }
    }
}

// How a part is filled: which ordinates each vertex carries from which index on, and whether some
// vertices come in as the end of an arc.
struct FillCase {
    const char* name;
    uint64_t z_from, m_from;  // the first vertex that carries z (m); never past the end
    // When set, every vertex whose index leaves 3 when divided by 7 goes in as the end of a
    // circular arc from the vertex before it.
    bool arcs;
};

// Vertex i of the part filled: every ordinate distinct and none a small integer.
Vertex filled_vertex(uint64_t i) {
    // The 1e-9 * t term keeps x from being a plain multiple of 0.5. For i = 2 the vertex is
    // {1.000000002, -2.25, 20.125, 200.375}.
    const double t = static_cast<double>(i);
    return {t * 0.5 + 1e-9 * t, -t - 0.25, 10 * t + 0.125, 100 * t + 0.375};
}

// What is read back is what was written, whatever the dimensions the vertices carried and whenever
// the part gained them, at sizes across every step of its storage's growth (small, grown, mapped);
// a vertex that never got z or m reads NaN there.
TEST_F(PartsTest, PartsReadBackWhatWasWrittenAtEveryDimensionAndSize) {
    // Since i < size never reaches UINT64_MAX, a vertex never carries an ordinate that starts at
    // kNever, and z_from < size is false, so the geometry lacks it too.
    constexpr uint64_t kNever = UINT64_MAX;
    const FillCase fills[] = {
        {"x y", kNever, kNever, false},  {"z", 0, kNever, false},          {"m", kNever, 0, false},
        {"z and m", 0, 0, false},        {"gains z", 3, kNever, false},    {"gains m", kNever, 3, false},
        {"gains z then m", 2, 4, false}, {"curves", kNever, kNever, true}, {"curves with z and m", 0, 0, true},
    };
    // Sizes run from one vertex to tens of thousands, so every fill passes through the small,
    // grown and mapped storage stages named above.
    for (const uint64_t size : {1u, 5u, 6u, 64u, 65u, 4'097u, 70'000u}) {
        for (const FillCase& f : fills) {
            SCOPED_TRACE(testing::Message() << f.name << ", " << size << " vertices");
            MutableParts collection(KX_MutablePartCollection_createWithSpatialReference(nullptr, ok()));
            MutablePart part(KX_MutablePart_createWithSpatialReference(nullptr, ok()));
            std::vector<uint64_t> arcs_ending_at;
            for (uint64_t i = 0; i < size; ++i) {
                const Vertex v = filled_vertex(i);
                // A vertex carries z (m) from z_from (m_from) on, so a part can gain a dimension
                // partway through.
                const bool z = i >= f.z_from, m = i >= f.m_from;
                // The first arc ends at vertex 3, so i - 1 never wraps below zero. The start is
                // built with the previous vertex's own dimensions so it matches the part's last
                // point exactly.
                if (f.arcs && i % 7 == 3) {
                    const Vertex s = filled_vertex(i - 1);
                    Geometry start = point_zm(s, i - 1 >= f.z_from, i - 1 >= f.m_from);
                    Geometry end = point_zm(v, z, m);
                    // The interior is shifted one unit in x off the chord's midpoint, and the
                    // chord runs along (0.5, -1), so the three points are not collinear.
                    Geometry interior = point((s.x + v.x) / 2 + 1, (s.y + v.y) / 2);
                    Segment arc(KX_EllipticArcSegment_createCircularEllipticArcWithStartEndAndInterior(
                        start.get(), end.get(), interior.get(), nullptr, ok()));
                    KX_MutablePart_addSegment(part.get(), arc.get(), ok());
                    // Remembered so segment i - 1, which ends at vertex i, can be checked as an
                    // arc after the build.
                    arcs_ending_at.push_back(i);
                } else if (m) {
                    Geometry p = point_zm(v, z, m);
                    KX_MutablePart_addPoint(part.get(), p.get(), ok());
                } else if (z) {
                    KX_MutablePart_addPointXYZ(part.get(), v.x, v.y, v.z, ok());
                } else {
                    KX_MutablePart_addPointXY(part.get(), v.x, v.y, ok());
                }
            }
            KX_MutablePartCollection_addPart(collection.get(), part.get(), ok());
            Builder builder(KX_PolylineBuilder_createFromSpatialReference(nullptr, ok()));
            KX_MultipartBuilder_setParts(builder.get(), collection.get(), ok());
            Geometry g(KX_GeometryBuilder_toGeometry(builder.get(), ok()));
            // The geometry has z only if some vertex got it. For "gains z then m" at size 1,
            // z_from is 2, so there is no z.
            EXPECT_EQ(KX_Geometry_getHasZ(g.get(), ok()), f.z_from < size);
            EXPECT_EQ(KX_Geometry_getHasM(g.get(), ok()), f.m_from < size);
            const std::vector<Vertex> read = part_points(g.get(), 0);
            // ASSERT stops the test here because the loop below indexes read by i.
            ASSERT_EQ(read.size(), size);
            for (uint64_t i = 0; i < size; ++i) {
                const Vertex v = filled_vertex(i);
                // FAIL returns on the first x/y mismatch, so a broken 70,000-vertex part reports
                // once, not thousands of times.
                if (read[i].x != v.x || read[i].y != v.y) FAIL() << "vertex " << i;
                // Vertices before z_from must read NaN, even though later vertices in the same
                // part carry z.
                expect_same(read[i].z, i >= f.z_from ? v.z : NAN);
                expect_same(read[i].m, i >= f.m_from ? v.m : NAN);
            }
            ImmutablePart stored = part_of(g.get(), 0);
            for (const uint64_t i : arcs_ending_at) {
                Segment s(KX_ImmutablePart_getSegment(stored.get(), i - 1, ok()));
                EXPECT_EQ(KX_Segment_getObjectType(s.get(), ok()), KX_SEGMENT_TYPE_ELLIPTIC_ARC) << i;
            }
        }
    }
}

// A part added to a collection is the collection's as it was: vertices added to it afterwards, with
// room to spare or not, with a dimension it lacked or not, reach a second collection alone.
TEST_F(PartsTest, VerticesAddedAfterAPartWasCollectedLeaveTheCollectionAsItWas) {
    // Three points, five points, or 70,000 points, so the vertices added afterward land with room
    // to spare or not.
    for (const uint64_t size : {3u, 5u, 70'000u}) {
        SCOPED_TRACE(size);
        MutableParts first(KX_MutablePartCollection_createWithSpatialReference(nullptr, ok()));
        MutableParts second(KX_MutablePartCollection_createWithSpatialReference(nullptr, ok()));
        MutablePart part(KX_MutablePart_createWithSpatialReference(nullptr, ok()));
        for (uint64_t i = 0; i < size; ++i) KX_MutablePart_addPointXY(part.get(), filled_vertex(i).x, 0, ok());
        // The first collection takes the part at size points, x/y only.
        KX_MutablePartCollection_addPart(first.get(), part.get(), ok());
        KX_MutablePart_addPointXY(part.get(), -1, -1, ok());
        // Adds a z vertex after collecting, so the part gains z while the first collection's copy
        // must stay without it.
        KX_MutablePart_addPointXYZ(part.get(), -2, -2, 7, ok());
        KX_MutablePartCollection_addPart(second.get(), part.get(), ok());
        for (MutableParts* parts : {&first, &second}) {
            Builder builder(KX_PolylineBuilder_createFromSpatialReference(nullptr, ok()));
            KX_MultipartBuilder_setParts(builder.get(), parts->get(), ok());
            Geometry g(KX_GeometryBuilder_toGeometry(builder.get(), ok()));
            // The second collection expects size + 2 points and z; the first expects size points
            // and no z.
            const bool later = parts == &second;
            EXPECT_EQ(part_points(g.get(), 0).size(), size + (later ? 2 : 0));
            EXPECT_EQ(KX_Geometry_getHasZ(g.get(), ok()), later);
        }
    }
}

// An empty polyline keeps its hasZ flag through the JSON round trip.
TEST_F(PartsTest, EmptyXYZPolylineStaysXYZ) {
    Geometry g = from_json(R"({"hasZ":true,"paths":[]})");
    EXPECT_EQ(KX_Geometry_getHasZ(g.get(), ok()), 1);
    EXPECT_EQ(to_json(g.get()), R"({"hasZ":true,"paths":[]})");
}

// Every input is lent: the point, part and collection are destroyed before building, yet the
// builder's geometry is unaffected. Building twice gives two distinct handles with the same
// content.
TEST_F(PartsTest, ArgumentsAreLentAndBuildersBuildAgain) {
    Builder builder(KX_PolylineBuilder_createFromSpatialReference(nullptr, ok()));
    {
        MutableParts parts(KX_MutablePartCollection_createWithSpatialReference(nullptr, ok()));
        MutablePart part(KX_MutablePart_createWithSpatialReference(nullptr, ok()));
        Geometry p = point(1, 2);
        KX_MutablePart_addPoint(part.get(), p.get(), ok());
        // The point is destroyed right after it is added, so the part must already hold its
        // coordinates.
        p.reset();
        KX_MutablePart_addPointXY(part.get(), 3, 4, ok());
        KX_MutablePartCollection_addPart(parts.get(), part.get(), ok());
        // A part changed after it was added leaves the collection's copy alone.
        KX_MutablePart_addPointXY(part.get(), 5, 6, ok());
        part.reset();
        EXPECT_EQ(KX_MutablePartCollection_getSize(parts.get(), ok()), 1u);
        MutablePart copy(KX_MutablePartCollection_getPart(parts.get(), 0, ok()));
        // (7,8) goes to the part fetched from the collection. The expected JSON lacks it, so
        // changing the fetched part leaves the collection unchanged.
        KX_MutablePart_addPointXY(copy.get(), 7, 8, ok());
        KX_MultipartBuilder_setParts(builder.get(), parts.get(), ok());
        Errors errors;
        // The collection holds one part, so index 1 is out of range.
        EXPECT_EQ(KX_MutablePartCollection_getPart(parts.get(), 1, errors.rec()), nullptr);
        EXPECT_EQ(errors.only().code, KX_ERROR_INDEX_OUT_OF_RANGE);
    }
    // The collection and part went out of scope with the block above, so the builder must hold the
    // parts itself.
    Geometry first(KX_GeometryBuilder_toGeometry(builder.get(), ok()));
    Geometry second(KX_GeometryBuilder_toGeometry(builder.get(), ok()));
    builder.reset();
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(to_json(first.get()), R"({"paths":[[[1.0,2.0],[3.0,4.0]]]})");
    EXPECT_EQ(to_json(second.get()), to_json(first.get()));
}

// A builder that was the only holder of its parts hands them to its geometry and reads them from
// there: building again, before or after that geometry ends, closes no ring a second time (a ring
// whose last two points equal its first would lose one more) and leaves the first geometry alone.
TEST_F(PartsTest, PolygonBuildersBuildTheSameRingsAgain) {
    // The input ring is (0,0),(0,4),(4,4),(0,0),(0,0). Building merges one closing point and
    // stores 4 points, and writing closes the ring, giving the 5 points of kRing. A second closing
    // pass would store only 3 points and write 4.
    Builder builder(KX_PolygonBuilder_createFromSpatialReference(nullptr, ok()));
    {
        MutableParts parts(KX_MutablePartCollection_createWithSpatialReference(nullptr, ok()));
        MutablePart part(KX_MutablePart_createWithSpatialReference(nullptr, ok()));
        for (auto [x, y] : {std::pair{0.0, 0.0}, {0.0, 4.0}, {4.0, 4.0}, {0.0, 0.0}, {0.0, 0.0}})
            KX_MutablePart_addPointXY(part.get(), x, y, ok());
        KX_MutablePartCollection_addPart(parts.get(), part.get(), ok());
        KX_MultipartBuilder_setParts(builder.get(), parts.get(), ok());
    }
    const char* kRing = R"({"rings":[[[0.0,0.0],[0.0,4.0],[4.0,4.0],[0.0,0.0],[0.0,0.0]]]})";
    Geometry first(KX_GeometryBuilder_toGeometry(builder.get(), ok()));
    Geometry second(KX_GeometryBuilder_toGeometry(builder.get(), ok()));
    EXPECT_EQ(to_json(first.get()), kRing);
    EXPECT_EQ(to_json(second.get()), kRing);
    first.reset();
    second.reset();
    // Built after both earlier geometries are gone, and it must still give the same ring.
    Geometry third(KX_GeometryBuilder_toGeometry(builder.get(), ok()));
    builder.reset();
    EXPECT_EQ(to_json(third.get()), kRing);
}

// Each read-only handle in the chain (parts, then part, then points) is destroyed after taking the
// next, and the last one still reads its data.
TEST_F(PartsTest, ReadOnlyCollectionsOutliveTheirGeometry) {
    Geometry g = multipart(false, {{{0, 0}, {1, 1}}, {{2, 2}, {3, 3}, {4, 4}}});
    ImmutableParts parts(KX_Multipart_getParts(g.get(), ok()));
    g.reset();
    ASSERT_EQ(KX_ImmutablePartCollection_getSize(parts.get(), ok()), 2u);
    ImmutablePart part(KX_ImmutablePartCollection_getPart(parts.get(), 1, ok()));
    parts.reset();
    ImmutablePoints points(KX_ImmutablePart_getPoints(part.get(), ok()));
    part.reset();
    ASSERT_EQ(KX_ImmutablePointCollection_getSize(points.get(), ok()), 3u);
    Geometry p(KX_ImmutablePointCollection_getPoint(points.get(), 2, ok()));
    // Point 2 of part 1 is (4,4).
    EXPECT_EQ(KX_Point_getX(p.get(), ok()), 4);
}

// A 2-point path has one segment, so point index 2, segment index 1 and end-point index 2 are each
// out of range, and the five calls record five errors. On error, getSegmentIndexFromEndPointIndex
// returns 0, not the -1 a valid index with no segment would return.
TEST_F(PartsTest, IndexesOutOfRangeAreEngineErrors) {
    Geometry g = multipart(false, {{{0, 0}, {1, 1}}});
    ImmutableParts parts(KX_Multipart_getParts(g.get(), ok()));
    ImmutablePart part = part_of(g.get(), 0);
    ImmutablePoints points(KX_ImmutablePart_getPoints(part.get(), ok()));
    Errors errors;
    EXPECT_EQ(KX_ImmutablePartCollection_getPart(parts.get(), 1, errors.rec()), nullptr);
    EXPECT_EQ(KX_ImmutablePart_getPoint(part.get(), 2, errors.rec()), nullptr);
    EXPECT_EQ(KX_ImmutablePart_getSegment(part.get(), 1, errors.rec()), nullptr);
    EXPECT_EQ(KX_ImmutablePart_getSegmentIndexFromEndPointIndex(part.get(), 2, errors.rec()), 0);
    EXPECT_EQ(KX_ImmutablePointCollection_getPoint(points.get(), UINT64_MAX, errors.rec()), nullptr);
    ASSERT_EQ(errors.all().size(), 5u);
    for (const auto& e : errors.all()) EXPECT_EQ(e.code, KX_ERROR_INDEX_OUT_OF_RANGE) << e.message;
    // The failed reads leave the part unchanged: still not empty, still without curves.
    EXPECT_EQ(KX_ImmutablePart_getIsEmpty(part.get(), ok()), 0);
    EXPECT_EQ(KX_ImmutablePart_getHasCurves(part.get(), ok()), 0);
}

// addSegment on an empty part also adds the segment's start point. Each later segment must start
// at the part's last point. The refused segment leaves the part unchanged, so
// (0,0),(1,1),(2,0),(3,0) gives 4 points.
TEST_F(PartsTest, AddSegmentChainsFromTheLastPoint) {
    Geometry a = point(0, 0), b = point(1, 1), c = point(2, 0), far = point(5, 5);
    // Both control points equal the endpoints, so only the segment type marks it as a curve.
    Segment ab(KX_CubicBezierSegment_create(a.get(), a.get(), b.get(), b.get(), nullptr, ok()));
    Segment bc(KX_EllipticArcSegment_createCircularEllipticArcWithStartEndAndInterior(
        b.get(), c.get(), point(1.5, 0.9).get(), nullptr, ok()));
    Segment elsewhere(KX_CubicBezierSegment_create(far.get(), far.get(), a.get(), a.get(), nullptr, ok()));
    MutablePart part(KX_MutablePart_createWithSpatialReference(nullptr, ok()));
    KX_MutablePart_addSegment(part.get(), ab.get(), ok());  // adds (0, 0) too
    KX_MutablePart_addSegment(part.get(), bc.get(), ok());
    Errors errors;
    KX_MutablePart_addSegment(part.get(), elsewhere.get(), errors.rec());
    EXPECT_EQ(errors.only().message, "The segment does not start at the last point of the part.");
    // A plain point after the arc adds a line segment from (2,0), the third kind checked below.
    KX_MutablePart_addPointXY(part.get(), 3, 0, ok());

    Builder builder(KX_PolylineBuilder_createFromSpatialReference(nullptr, ok()));
    MutableParts parts(KX_MutablePartCollection_createWithSpatialReference(nullptr, ok()));
    KX_MutablePartCollection_addPart(parts.get(), part.get(), ok());
    KX_MultipartBuilder_setParts(builder.get(), parts.get(), ok());
    Geometry g(KX_GeometryBuilder_toGeometry(builder.get(), ok()));
    EXPECT_EQ(KX_Geometry_getHasCurves(g.get(), ok()), 1);
    ImmutablePart read = part_of(g.get(), 0);
    EXPECT_EQ(KX_ImmutablePart_getPointCount(read.get(), ok()), 4u);
    EXPECT_EQ(KX_ImmutablePart_getHasCurves(read.get(), ok()), 1);
    const int32_t kinds[] = {KX_SEGMENT_TYPE_CUBIC_BEZIER, KX_SEGMENT_TYPE_ELLIPTIC_ARC, KX_SEGMENT_TYPE_LINE};
    for (uint64_t i = 0; i < 3; ++i) {
        // Segment i ends at vertex i + 1.
        EXPECT_EQ(KX_ImmutablePart_getSegmentIndexFromEndPointIndex(read.get(), i + 1, ok()), static_cast<int64_t>(i));
        Segment s(KX_ImmutablePart_getSegment(read.get(), i, ok()));
        EXPECT_EQ(KX_Segment_getObjectType(s.get(), ok()), kinds[i]);
    }
}

// The point collection is destroyed right after setPoints, so the builder must keep the points.
// Point 1 was built from x = 2, so z is 20 and m is 200.
TEST_F(PartsTest, MultipointsKeepTheirPointsAndDimensions) {
    Builder builder(KX_MultipointBuilder_createFromSpatialReference(nullptr, ok()));
    MutablePoints points(KX_MutablePointCollection_createWithSpatialReference(nullptr, ok()));
    for (double x : {1.0, 2.0, 3.0}) {
        Geometry p(KX_Point_createWithZM(x, -x, 10 * x, 100 * x, ok()));
        KX_MutablePointCollection_addPoint(points.get(), p.get(), ok());
    }
    KX_MultipointBuilder_setPoints(builder.get(), points.get(), ok());
    points.reset();
    Geometry g(KX_GeometryBuilder_toGeometry(builder.get(), ok()));
    EXPECT_EQ(KX_Geometry_getObjectType(g.get(), ok()), KX_GEOMETRY_TYPE_MULTIPOINT);
    EXPECT_EQ(KX_Geometry_getHasZ(g.get(), ok()), 1);
    EXPECT_EQ(KX_Geometry_getHasM(g.get(), ok()), 1);
    ImmutablePoints read(KX_Multipoint_getPoints(g.get(), ok()));
    ASSERT_EQ(KX_ImmutablePointCollection_getSize(read.get(), ok()), 3u);
    Geometry p(KX_ImmutablePointCollection_getPoint(read.get(), 1, ok()));
    EXPECT_EQ(KX_Point_getZ(p.get(), ok()), 20);
    EXPECT_EQ(KX_Point_getM(p.get(), ok()), 200);
}

// A multipoint builder refuses parts and a polygon builder refuses points, one error each. The
// refused polygon builder still builds.
TEST_F(PartsTest, BuildersRefuseTheOtherKindsInput) {
    Builder multipoint(KX_MultipointBuilder_createFromSpatialReference(nullptr, ok()));
    Builder polygon(KX_PolygonBuilder_createFromSpatialReference(nullptr, ok()));
    MutableParts parts(KX_MutablePartCollection_createWithSpatialReference(nullptr, ok()));
    MutablePoints points(KX_MutablePointCollection_createWithSpatialReference(nullptr, ok()));
    Errors errors;
    KX_MultipartBuilder_setParts(multipoint.get(), parts.get(), errors.rec());
    KX_MultipointBuilder_setPoints(polygon.get(), points.get(), errors.rec());
    EXPECT_EQ(errors.all().size(), 2u);
    // A builder given nothing builds the empty geometry of its kind.
    Geometry empty(KX_GeometryBuilder_toGeometry(polygon.get(), ok()));
    EXPECT_EQ(KX_Geometry_getObjectType(empty.get(), ok()), KX_GEOMETRY_TYPE_POLYGON);
    EXPECT_EQ(to_json(empty.get()), R"({"rings":[]})");
}

// A point read back from one geometry and destroyed is made over for the next one read: each keeps
// its own source's reference and dimensions however the reads interleave, and points handed out on
// threads that have ended are destroyed on another.
TEST_F(PartsTest, PointsReadBackCarryTheirOwnSourcesReferenceAndDimensions) {
    // A wkid of 0 means the points get no spatial reference.
    struct Source {
        int32_t wkid;
        bool z, m;
    };
    const Source sources[] = {{4326, false, false}, {3857, true, true}, {0, true, false}, {2263, false, true}};
    std::vector<Geometry> multipoints;
    for (const Source& s : sources) {
        SpatialReference sr(s.wkid == 0 ? nullptr : KX_SpatialReference_create(s.wkid, ok()));
        Builder builder(KX_MultipointBuilder_createFromSpatialReference(sr.get(), ok()));
        MutablePoints points(KX_MutablePointCollection_createWithSpatialReference(sr.get(), ok()));
        for (double x : {1.0, 2.0, 3.0}) {
            // Offsetting x by the wkid makes each source's points distinct. Source 3857 at x = 2
            // gives 3859.
            const double px = x + s.wkid, py = -x;
            Geometry p(s.z && s.m ? KX_Point_createWithZM(px, py, 10 * x, 100 * x, ok())
                       : s.z      ? KX_Point_createWithXYZ(px, py, 10 * x, ok())
                       : s.m      ? KX_Point_createWithM(px, py, 100 * x, ok())
                                  : KX_Point_createWithXY(px, py, ok()));
            KX_MutablePointCollection_addPoint(points.get(), p.get(), ok());
        }
        KX_MultipointBuilder_setPoints(builder.get(), points.get(), ok());
        multipoints.emplace_back(KX_GeometryBuilder_toGeometry(builder.get(), ok()));
    }
    // Three rounds over every multipoint. Each point is destroyed at the end of its iteration, so
    // reads from different sources interleave, and each must still report its own source's values.
    const auto read_all = [&] {
        for (int round = 0; round < 3; ++round)
            for (size_t k = 0; k < multipoints.size(); ++k) {
                const Source& s = sources[k];
                ImmutablePoints points(KX_Multipoint_getPoints(multipoints[k].get(), ok()));
                for (uint64_t i = 0; i < 3; ++i) {
                    Geometry p(KX_ImmutablePointCollection_getPoint(points.get(), i, ok()));
                    const double x = static_cast<double>(i + 1);
                    EXPECT_EQ(KX_Point_getX(p.get(), ok()), x + s.wkid);
                    EXPECT_EQ(KX_Point_getY(p.get(), ok()), -x);
                    EXPECT_EQ(KX_Geometry_getHasZ(p.get(), ok()), s.z);
                    EXPECT_EQ(KX_Geometry_getHasM(p.get(), ok()), s.m);
                    const double m = KX_Point_getM(p.get(), ok());
                    EXPECT_TRUE(s.m ? m == 100 * x : std::isnan(m)) << m;
                    SpatialReference sr(KX_Geometry_getSpatialReference(p.get(), ok()));
                    // A point with no spatial reference yields null here, which compares as wkid
                    // 0.
                    EXPECT_EQ(sr ? static_cast<int32_t>(KX_SpatialReference_getWKID(sr.get(), ok())) : 0, s.wkid);
                }
            }
    };
    read_all();
    // One raw point handle per thread, taken from multipoint t and left undestroyed when the
    // thread ends.
    std::vector<KX_GeometryHandle> handed(4, nullptr);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < handed.size(); ++t)
        threads.emplace_back([&, t] {
            read_all();
            ImmutablePoints points(KX_Multipoint_getPoints(multipoints[t].get(), ok()));
            handed[t] = KX_ImmutablePointCollection_getPoint(points.get(), 0, ok());
        });
    // Joining makes every thread's write to handed visible before the main thread reads it.
    for (auto& t : threads) t.join();
    for (size_t t = 0; t < handed.size(); ++t) {
        // The main thread takes ownership here, so each point handed out on an ended thread is
        // destroyed on this one.
        Geometry p(handed[t]);
        EXPECT_EQ(KX_Point_getX(p.get(), ok()), 1.0 + sources[t].wkid);
    }
    // Reads again after those destructions to check that later points are unaffected.
    read_all();
}

// A point handle passed where a part, multipart or multipoint is expected records an
// invalid-handle error for each call. Reading x afterward shows the point was not destroyed or
// changed.
TEST_F(PartsTest, HandlesOfAnotherClassAreRefused) {
    Geometry p = point(1, 2);
    Errors errors;
    KX_MutablePart_destroy(reinterpret_cast<KX_MutablePartHandle>(p.get()), errors.rec());
    KX_Multipart_getParts(p.get(), errors.rec());
    KX_Multipoint_getPoints(p.get(), errors.rec());
    ASSERT_EQ(errors.all().size(), 3u);
    for (const auto& e : errors.all()) EXPECT_EQ(e.code, KX_ERROR_INVALID_HANDLE);
    EXPECT_EQ(KX_Point_getX(p.get(), ok()), 1);
}

}  // namespace
}  // namespace engine_test
