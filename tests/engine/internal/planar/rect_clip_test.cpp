// The rectangle clip answers by itself where its rings let it (the joining along the boundary
// settles them: ends of stretches met in any order along a side, holes crossing sides, vertices
// and edges on the sides), with the area and the polygons GEOS's intersection of each part with
// the rectangle gives; and declines, for the overlay to answer, where they do not (a ring
// crossing itself).
#include <geos_c.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "internal/rings/square_ring.h"
#include "model/multipart.h"
#include "ops/conversion/to_geos.h"
#include "ops/geos/geos_context.h"
#include "ops/geos/geos_shapes.h"
#include "ops/planar/rect_clip.h"

namespace {

using model::Vertex;
using ring_test::polygon;
using ring_test::Ring;
using ring_test::square;

struct Measure {
    double area = 0;
    int polygons = 0;
};

// GEOS's intersection of each polygon of the geometry's form with the rectangle.
Measure geos_measure(const model::Multipart& g, const ops::Bounds& b) {
    const Vertex corners[] = {{b.xmin, b.ymin}, {b.xmin, b.ymax}, {b.xmax, b.ymax}, {b.xmax, b.ymin}};
    ops::GeosPtr rectangle = ops::geos_polygon(ops::geos_ring(corners), {});
    ops::GeosPtr form = ops::to_geos(g);
    Measure m;
    for (int i = 0; i < GEOSGetNumGeometries_r(ops::geos(), form.get()); ++i) {
        ops::GeosPtr piece(
            GEOSIntersection_r(ops::geos(), GEOSGetGeometryN_r(ops::geos(), form.get(), i), rectangle.get()));
        for (int k = 0; k < GEOSGetNumGeometries_r(ops::geos(), piece.get()); ++k) {
            const GEOSGeometry* p = GEOSGetGeometryN_r(ops::geos(), piece.get(), k);
            double area = 0;
            GEOSArea_r(ops::geos(), p, &area);
            if (area > 0) m.area += area, ++m.polygons;
        }
    }
    return m;
}

Measure our_measure(const model::Multipart& clipped) {
    Measure m;
    m.area = ops::counted_area(clipped);
    const ops::Classified c = ops::classified(clipped, ops::Overlaps::None);
    for (const auto& role : c.reading.roles) m.polygons += role.exterior;
    return m;
}

struct Case {
    const char* name;
    std::vector<Ring> rings;
    ops::Bounds box;
};

// A strip of half a unit round the path (12, 9) (1, 9) (1, 1) (9, 1) (9, 7) (3, 7) (3, 3) (12, 3),
// which winds in and comes out again: it crosses x = 10 at heights 3.25, 2.75, 9.25, 8.75 in the
// order it is walked.
Ring spiral() {
    return {{1.25, 8.75}, {1.25, 1.25}, {8.75, 1.25}, {8.75, 2.75}, {2.75, 2.75}, {2.75, 7.25},
            {9.25, 7.25}, {9.25, 3.25}, {12, 3.25},   {12, 2.75},   {9.25, 2.75}, {9.25, 0.75},
            {0.75, 0.75}, {0.75, 9.25}, {12, 9.25},   {12, 8.75}};
}

Ring reversed(Ring r) {
    std::reverse(r.begin(), r.end());
    return r;
}

const ops::ResultShape kShape{model::GeometryKind::Polygon, {}, nullptr};

TEST(RectClip, AnswersWhatTheJoiningSettlesAsTheIntersectionOfEachPart) {
    const Ring comb = {{0, -1}, {0, 1}, {1, 1}, {1, 0}, {2, 0}, {2, 1},
                       {3, 1},  {3, 0}, {4, 0}, {4, 1}, {5, 1}, {5, -1}};
    const Ring shell = square(0, 0, 30, true);
    const std::vector<Case> cases = {
        {"a comb across its teeth", {comb}, {-1, 0.25, 6, 0.75}},
        {"a comb along its gaps' floor", {comb}, {-1, 0, 6, 0.5}},
        {"a comb the other way round", {reversed(comb)}, {-1, 0.25, 4.5, 0.75}},
        {"holes crossing the top and the left side",
         {shell, square(5, 5, 8, false), square(17, 17, 8, false)},
         {10, -5, 40, 20}},
        {"an island in a hole across the box",
         {shell, square(5, 5, 20, false), square(10, 10, 10, true)},
         {12, -2, 40, 22.5}},
        {"a spiral crossing one side out of order", {spiral()}, {0, 0, 10, 10}},
        {"a spiral the other way round", {reversed(spiral())}, {0.5, 0.5, 10, 10}},
        {"a vertex on a side from inside", {{{0, 5}, {5, 10}, {10, 5}, {5, 0}}}, {2, -1, 10, 20}},
        {"a crossing through a corner", {{{0, 5}, {5, 10}, {10, 5}, {5, 0}}}, {5, 0, 12.5, 12.5}},
        {"parcels sharing an edge", {square(0, 0, 10, true), square(10, 0, 10, true)}, {5, 5, 15, 15}},
    };
    for (const Case& c : cases) {
        const model::Multipart g = polygon(c.rings);
        const auto clipped = ops::clip_polygon(g, c.box, kShape);
        ASSERT_NE(clipped, nullptr) << c.name;
        const Measure ours = our_measure(static_cast<const model::Multipart&>(*clipped));
        const Measure theirs = geos_measure(g, c.box);
        EXPECT_NEAR(ours.area, theirs.area, 1e-12 * theirs.area) << c.name;
        EXPECT_EQ(ours.polygons, theirs.polygons) << c.name;
    }
}

TEST(RectClip, DeclinesARingCrossingItself) {
    // A bow tie across the box: its stretches' ends do not alternate in and out along the boundary.
    const model::Multipart g = polygon({{{0, 0}, {10, 10}, {10, 0}, {0, 10}}});
    EXPECT_EQ(ops::clip_polygon(g, {2, -1, 8, 11}, kShape), nullptr);
}

}  // namespace
