/*
 * Checks the curved-part container through its public edits. Each edit runs against a freshly
 * built small part, and its result, text and stored curve records are compared. A table of
 * start-vertex cases drives one loop. Each case expects either success or a refusal whose message
 * wraps the case's reason and leaves the part's text unchanged. The other tests follow records
 * through insert, remove, pop and replacement, probe indices past the end, and check that clear
 * keeps the part's z flag.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/geometry/curvepart.h"
#include "model_test_support.h"

using namespace core::geometry;
using model_test::same_coord;

namespace {

// Fixed nonlinear records reused across cases; the tests compare them only by kind and equality.
const CurveData kArc = CircularArc{1, 1};
const CurveData kEllipse = EllipticArc{0, 0, 0.5, 2, 0.5, true, false};
const CurveData kBezier = BezierCurve{1, 1, 3, 1};

// A part whose vertices are (0,0), (1,0), ... with the given curves.
VeltCurvePart make_part(std::initializer_list<CurveData> curves) {
    // Built without z or m, so every vertex pushed below is plain xy.
    VeltCurvePart part(false, false);
    double x = 0;
    // Vertex i sits at (i, 0), so {Line{}, kArc} gives (0,0) with a line and (1,0) with the arc. A
    // refused push fails the test, but the loop still goes on to the next curve.
    for (const auto& curve : curves) EXPECT_TRUE(part.push(VeltCoord::xy(x++, 0), curve).has_value());
    return part;
}

// One row of the start-vertex table. part builds a fresh part on each run, so no two cases share
// state. op applies the edit under test and reports only success or failure.
struct StartRule {
    const char* name;
    std::function<VeltCurvePart()> part;
    std::function<GeoResult<void>(VeltCurvePart&)> op;
    // Otherwise it is the reason that appears quoted inside the refusal message.
    const char* refusal;  // "" when the operation is accepted
};

// Reduces an expected of any value to an expected of void and moves the error across. This lets
// set, set_curve and remove, which return the replaced or removed record, fit the op signature.
GeoResult<void> done(auto result) {
    if (!result) return std::unexpected(std::move(result.error()));
    return {};
}

// Cases on the rule that vertex 0 carries a line. A push or insert of a nonlinear record at index
// 0 is refused, and so is a set at 0, even on an empty part. Removing vertex 0 is refused when the
// vertex that would move into its place is nonlinear. Later positions accept any curve.
const StartRule kStartRules[] = {
    {"push arc on empty", [] { return make_part({}); },
     [](VeltCurvePart& p) { return p.push(VeltCoord::xy(0, 0), kArc); }, "CurvePart::push curve data on empty"},
    {"push line on empty", [] { return make_part({}); },
     [](VeltCurvePart& p) { return p.push(VeltCoord::xy(0, 0), Line{}); }, ""},
    {"push arc after a vertex", [] { return make_part({Line{}}); },
     [](VeltCurvePart& p) { return p.push(VeltCoord::xy(2, 0), kArc); }, ""},
    {"insert ellipse at 0", [] { return make_part({Line{}}); },
     [](VeltCurvePart& p) { return p.insert(0, VeltCoord::xy(9, 9), kEllipse); },
     "CurvePart::insert nonlinear curve data at index 0"},
    {"insert bezier at 1", [] { return make_part({Line{}}); },
     [](VeltCurvePart& p) { return p.insert(1, VeltCoord::xy(9, 9), kBezier); }, ""},
    {"set ellipse at 0 of an empty part", [] { return make_part({}); },
     [](VeltCurvePart& p) { return done(p.set(0, VeltCoord::xy(9, 9), kEllipse)); },
     "CurvePart::set nonlinear curve data at index 0"},
    {"set_curve arc at 0",
     [] {
         // Two vertices, so index 0 exists; the arc is still refused because it would land on the
         // start vertex.
         return make_part({Line{}, Line{}});
     },
     [](VeltCurvePart& p) { return done(p.set_curve(0, kArc)); }, "CurvePart::set nonlinear curve data at index 0"},
    {"remove 0 before a bezier",
     [] {
         // Removing vertex 0 would promote the bezier at index 1 to the start, so the removal is
         // refused.
         return make_part({Line{}, kBezier});
     },
     [](VeltCurvePart& p) { return done(p.remove(0)); },
     "CurvePart::remove first curve, curve that would replace it is nonlinear"},
    {"remove 0 before a line",
     [] {
         // The line at index 1 becomes the new start; the trailing arc stays off the start vertex.
         return make_part({Line{}, Line{}, kArc});
     },
     [](VeltCurvePart& p) { return done(p.remove(0)); }, ""},
    {"remove 0 of one vertex", [] { return make_part({Line{}}); }, [](VeltCurvePart& p) { return done(p.remove(0)); },
     ""},
};

TEST(VeltCurvePart, StartVertexRules) {
    for (const auto& rule : kStartRules) {
        VeltCurvePart part = rule.part();
        // Text is captured first so a refused edit can be shown to leave the part untouched.
        const std::string before = model_test::text_of(part);
        auto result = rule.op(part);
        if (*rule.refusal == '\0') {
            EXPECT_TRUE(result.has_value()) << rule.name;
        } else {
            ASSERT_FALSE(result.has_value()) << rule.name;
            // The display is the fixed start-rule prefix with the reason quoted, e.g. ending in ":
            // 'CurvePart::push curve data on empty'".
            EXPECT_EQ(result.error().display(),
                      std::string("Curved parts must have starting vertex with no curve data: '") + rule.refusal + "'")
                << rule.name;
            EXPECT_EQ(model_test::text_of(part), before) << rule.name;
        }
        // Whatever the outcome, a nonempty part must still start with a line; the guard skips
        // parts that stay empty, such as the empty-set case.
        if (part.len() > 0) {
            EXPECT_TRUE(is_line(part.get(0)->second)) << rule.name;
        }
    }
}

TEST(VeltCurvePart, NeighbouringSegmentsKeepTheirRecords) {
    VeltCurvePart part = make_part({Line{}, kArc, kBezier});
    // Inserting at 2 shifts the bezier from index 2 to 3, and the bezier must carry its own record
    // with it.
    ASSERT_TRUE(part.insert(2, VeltCoord::xy(7, 7), kEllipse));
    EXPECT_EQ(part.get(2)->second, kEllipse);
    EXPECT_EQ(part.get(3)->second, kBezier);
    // Inserting a line at 0 moves the old start to index 1, where it keeps its line record.
    ASSERT_TRUE(part.insert(0, VeltCoord::xy(-1, 0), Line{}));
    EXPECT_TRUE(same_coord(part.get(1)->first, VeltCoord::xy(0, 0)));
    EXPECT_TRUE(is_line(part.get(1)->second));

    // The records are now line, line, arc, ellipse, bezier, so index 2 holds the arc. remove
    // returns an expected holding an optional vertex-record pair.
    auto removed = part.remove(2);
    ASSERT_TRUE(removed.has_value() && removed->has_value());
    EXPECT_EQ((*removed)->second, kArc);
    EXPECT_EQ(part.get(2)->second, kEllipse);
    auto popped = part.pop();
    EXPECT_EQ(popped->second, kBezier);
    // Five vertices less the removed arc and the popped bezier leave three: line, line, ellipse.
    EXPECT_EQ(part.len(), 3u);
}

TEST(VeltCurvePart, ReplacingRecordsKeepsVerticesAndReturnsTheOld) {
    VeltCurvePart part = make_part({Line{}, kArc, kArc, kArc});
    // set_curve returns the replaced record as an optional inside an expected, hence the double
    // dereference.
    auto old = part.set_curve(3, kBezier);
    ASSERT_TRUE(old.has_value());
    EXPECT_EQ(**old, kArc);
    EXPECT_EQ(part.get(3)->second, kBezier);
    EXPECT_TRUE(same_coord(part.get(3)->first, VeltCoord::xy(3, 0)));
    // A freed slot is reused: records of the others stay readable after churn.
    ASSERT_TRUE(part.set_curve(1, Line{}));
    // Setting index 1 to a line and then index 3 back to an arc must not disturb the arc stored at
    // index 2.
    ASSERT_TRUE(part.set_curve(3, kArc));
    EXPECT_EQ(part.get(2)->second, kArc);
    EXPECT_EQ(part.get(3)->second, kArc);

    // set replaces vertex and record together and returns the old pair: here (1,0) with the line
    // written just above.
    auto pair = part.set(1, VeltCoord::xy(8, 8), kEllipse);
    ASSERT_TRUE(pair.has_value() && pair->has_value());
    EXPECT_TRUE(same_coord((*pair)->first, VeltCoord::xy(1, 0)));
    EXPECT_TRUE(is_line((*pair)->second));
    EXPECT_EQ(part.get(1)->second, kEllipse);
}

// Any edit that takes an index treats an index at or past len as absent. It reports an empty
// optional instead of an error, and the part's text stays as before.
TEST(VeltCurvePart, PastTheEndGivesNoneAndChangesNothing) {
    VeltCurvePart part = make_part({Line{}, kArc});
    const std::string before = model_test::text_of(part);
    EXPECT_FALSE(part.get(2));
    // The outer expected succeeds here, so it is dereferenced and its empty optional checked.
    EXPECT_FALSE(*part.set(2, VeltCoord::xy(0, 0), Line{}));
    EXPECT_FALSE(part.set_coord(2, VeltCoord::xy(0, 0)));
    EXPECT_FALSE(*part.set_curve(5, kArc));
    EXPECT_FALSE(*part.remove(2));
    EXPECT_FALSE(*part.remove(99));
    EXPECT_EQ(model_test::text_of(part), before);
}

TEST(VeltCurvePart, ClearKeepsDimensions) {
    VeltCurvePart part(true, false);
    ASSERT_TRUE(part.push(VeltCoord::xyz(0, 0, 1), Line{}));
    ASSERT_TRUE(part.push(VeltCoord::xyz(1, 0, 1), kArc));
    // clear drops the vertices but keeps the z flag, so the later xy push is stored with a NaN z,
    // as the final text shows.
    part.clear();
    EXPECT_TRUE(part.is_empty());
    EXPECT_EQ(part.dims(), CoordDims::XYZ);
    // pop on an empty part yields no value.
    EXPECT_FALSE(part.pop());
    ASSERT_TRUE(part.push(VeltCoord::xy(4, 4), Line{}));
    EXPECT_EQ(model_test::text_of(part), "[[4, 4, NaN]]");
}

}  // namespace
