// The engine's JSON text: every kind round-trips with z, m and curves; NaN travels as null; rings
// are written closed; text that is no geometry, or too deep or too large, is an engine error.
#include <nlohmann/json.hpp>

#include "engine_test.h"

namespace engine_test {
namespace {

using JsonTest = EngineTest;
using nlohmann::json;

// Compares recursively and builds a path such as "/curvePaths/0/3" for each failure message.
// Numbers are matched within 1e-12 whatever their JSON number type, so an integer 1 equals 1.0.
// Any other value must have the same type and be equal.
void expect_close(const json& actual, const json& expected, const std::string& path = "") {
    // The number check comes before the type check because nlohmann keeps integer, unsigned and
    // float numbers as distinct types, and a written 1.0 would otherwise fail against an expected
    // 1.
    if (expected.is_number() && actual.is_number()) {
        EXPECT_NEAR(actual.get<double>(), expected.get<double>(), 1e-12) << path;
        return;
    }
    // A failed ASSERT returns only from this recursive call, so the elements beside it are still
    // compared and reported.
    ASSERT_EQ(actual.type(), expected.type()) << path << ": " << actual.dump() << " vs " << expected.dump();
    if (expected.is_array()) {
        ASSERT_EQ(actual.size(), expected.size()) << path;
        for (size_t i = 0; i < expected.size(); ++i)
            expect_close(actual[i], expected[i], path + "/" + std::to_string(i));
    } else if (expected.is_object()) {
        // Equal size plus every expected key being present means both objects have exactly the
        // same keys, so an extra member that was written also fails.
        ASSERT_EQ(actual.size(), expected.size()) << path << ": " << actual.dump();
        for (const auto& [key, value] : expected.items()) {
            ASSERT_TRUE(actual.contains(key)) << path << "/" << key;
            expect_close(actual[key], value, path + "/" + key);
        }
    } else {
        EXPECT_EQ(actual, expected) << path;
    }
}

// One text to read. kind is the value KX_Geometry_getObjectType must return for it, and written is
// the text the engine must produce from it.
struct RoundTrip {
    const char* input;
    int32_t kind;
    const char* written;  // the engine's text, compared with a tolerance where curves are rebuilt
};

// The cases below show several rules. Whole numbers are written as doubles. A point with one null
// ordinate is written with both x and y null. Short coordinates are padded with null, and empty
// parts are kept. Rings gain their closing vertex. When both paths and curvePaths are given, only
// curvePaths is written.
const RoundTrip kRoundTrips[] = {
    {R"({"x": 1, "y": 2})", 1, R"({"x":1.0,"y":2.0})"},
    {R"({"x":1,"y":2,"z":3,"m":4})", 1, R"({"x":1.0,"y":2.0,"z":3.0,"m":4.0})"},
    {R"({"x":1,"y":2,"m":null})", 1, R"({"x":1.0,"y":2.0,"m":null})"},
    {R"({"x":null,"y":7})", 1, R"({"x":null,"y":null})"},
    {R"({"xmin":1,"ymin":2,"xmax":3,"ymax":4,"zmin":5,"zmax":6,"mmin":7,"mmax":8})", 2,
     R"({"xmin":1.0,"ymin":2.0,"xmax":3.0,"ymax":4.0,"zmin":5.0,"zmax":6.0,"mmin":7.0,"mmax":8.0})"},
    {R"({"xmin":null,"ymin":null,"xmax":null,"ymax":null})", 2, R"({"xmin":null,"ymin":null,"xmax":null,"ymax":null})"},
    {R"({"hasZ":true,"hasM":true,"points":[[1,2,3,4],[5,6,7]]})", 5,
     R"({"hasZ":true,"hasM":true,"points":[[1.0,2.0,3.0,4.0],[5.0,6.0,7.0,null]]})"},
    {R"({"hasM":true,"paths":[[[1,2,4],[3,4,null]],[]]})", 3,
     R"({"hasM":true,"paths":[[[1.0,2.0,4.0],[3.0,4.0,null]],[]]})"},
    {R"({"hasZ":true,"rings":[[[0,0,1],[1,0,2],[1,1,3]]]})", 4,
     R"({"hasZ":true,"rings":[[[0.0,0.0,1.0],[1.0,0.0,2.0],[1.0,1.0,3.0],[0.0,0.0,1.0]]]})"},
    {R"({"paths":[[[0,0],[1,1]]],"curvePaths":[[[0,0],{"c":[[2,0],[1,1]]},{"b":[[3,1],[2.5,0],[3,0.5]]},
        {"a":[[5,1],[4,1],0,1,0,1,0.5]},{"a":[[6,0],[6,1],1,0]},[7,0]]]})",
     3,
     R"({"curvePaths":[[[0.0,0.0],{"c":[[2.0,0.0],[1.0,1.0]]},{"b":[[3.0,1.0],[2.5,0.0],[3.0,0.5]]},
        {"a":[[5.0,1.0],[4.0,1.0],0,1,0.0,1.0,0.5]},{"c":[[6.0,0.0],[5.292893218813452,0.2928932188134524]]},[7.0,0.0]]]})"},
    {R"({"hasZ":true,"hasM":true,"curveRings":[[[0,0,1,2],[2,0,3,4],{"c":[[0,0,5,6],[1,-1]]}]]})", 4,
     R"({"hasZ":true,"hasM":true,"curveRings":[[[0.0,0.0,1.0,2.0],[2.0,0.0,3.0,4.0],{"c":[[0.0,0.0,1.0,2.0],[1.0,-1.0]]}]]})"},
    {R"({"curveRings":[[[1,0],{"a":[[1,0],[0,0],0,1]}]]})", 4,
     R"({"curveRings":[[[1.0,0.0],{"a":[[1.0,0.0],[0.0,0.0],0,1]}]]})"},
};

// The written text is read back and written once more, and that second text must match the first.
// Writing therefore reaches a fixed point after one round trip, which a reader that drops members
// would break.
TEST_F(JsonTest, EveryKindRoundTripsWithZMAndCurves) {
    for (const auto& c : kRoundTrips) {
        SCOPED_TRACE(c.input);
        Geometry g = from_json(c.input);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(KX_Geometry_getObjectType(g.get(), ok()), c.kind);
        const std::string written = to_json(g.get());
        expect_close(json::parse(written), json::parse(c.written));
        Geometry again = from_json(written);
        expect_close(json::parse(to_json(again.get())), json::parse(written));
    }
}

// An exact string comparison, with no tolerance. The output has no spaces, uses the shortest
// double form with the C-style exponent (-2.5e-07, 1e+300), and pads the missing z of the second
// vertex with null.
TEST_F(JsonTest, PlainTextIsWrittenCompactAndExactly) {
    Geometry g = from_json(R"({"hasZ": true, "paths": [[[0.1, -2.5e-7, 1e300], [1, 2]]]})");
    EXPECT_EQ(to_json(g.get()), R"({"hasZ":true,"paths":[[[0.1,-2.5e-07,1e+300],[1.0,2.0,null]]]})");
}

// The module's text writes a missing ordinate as NaN and negative zero as -0 (which strict JSON
// would read as the integer 0); inside strings neither is touched.
TEST_F(JsonTest, TheModulesNaNAndNegativeZeroReadAsTheValuesTheyStandFor) {
    // A bare NaN token and a negative zero in any spelling, including -0e1, are read as NaN and
    // -0.0. NaN is written back as null and -0 as -0.0. A spatialReference whose wkt is null
    // leaves no spatialReference in the output.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"x": 1, "y": 2, "m": NaN})", R"({"x":1.0,"y":2.0,"m":null})"},
        {R"({"x": NaN, "y": NaN, "z": NaN})", R"({"x":null,"y":null,"z":null})"},
        {R"({"hasZ": true, "hasM": true, "paths": [[[0, 0, NaN, 1], [1, 1, 2, NaN]]]})",
         R"({"hasZ":true,"hasM":true,"paths":[[[0.0,0.0,null,1.0],[1.0,1.0,2.0,null]]]})"},
        {R"({"xmin": 0, "ymin": -0, "xmax": 1, "ymax": 1, "zmin": NaN, "zmax": 2})",
         R"({"xmin":0.0,"ymin":-0.0,"xmax":1.0,"ymax":1.0,"zmin":null,"zmax":2.0})"},
        {R"({"x": -0, "y": -0.0})", R"({"x":-0.0,"y":-0.0})"},
        {R"({"x":-0,"y":1e-0,"m":-0e1})", R"({"x":-0.0,"y":1.0,"m":-0.0})"},
        {R"({"points": [[-0.5, -0]], "spatialReference": {"wkt": null}})", R"({"points":[[-0.5,-0.0]]})"},
    };
    for (const auto& [input, written] : cases) {
        SCOPED_TRACE(input);
        Geometry g = from_json(input);
        EXPECT_EQ(to_json(g.get()), written);
    }
}

// The first ring's "c" ends on the ring's start point and becomes its closing segment, so the ring
// keeps two points. The segment ending at point 0 is segment 1, that arc. The second ring's
// repeated last vertex is dropped, leaving three points with no curves.
TEST_F(JsonTest, CurvedClosingSegmentBecomesTheRingsClosingSegment) {
    Geometry g = from_json(R"({"curveRings":[[[0,0],[2,0],{"c":[[0,0],[1,-1]]}],[[5,5],[6,5],[6,6],[5,5]]]})");
    ImmutablePart ring = part_of(g.get(), 0);
    EXPECT_EQ(KX_ImmutablePart_getPointCount(ring.get(), ok()), 2u);
    EXPECT_EQ(KX_ImmutablePart_getSegmentIndexFromEndPointIndex(ring.get(), 0, ok()), 1);
    Segment closing(KX_ImmutablePart_getSegment(ring.get(), 1, ok()));
    EXPECT_EQ(KX_Segment_getObjectType(closing.get(), ok()), KX_SEGMENT_TYPE_ELLIPTIC_ARC);
    ImmutablePart straight = part_of(g.get(), 1);
    EXPECT_EQ(KX_ImmutablePart_getPointCount(straight.get(), ok()), 3u);
    EXPECT_EQ(KX_ImmutablePart_getHasCurves(straight.get(), ok()), 0);
}

// code is the error code the reader must report, and message is the exact text it must give.
struct Refused {
    std::string text;
    int32_t code;
    const char* message;
};

// Text that does not parse, or goes beyond the depth or size limit, gives KX_ERROR_JSON. A
// collinear three-point arc parses as JSON but fails as geometry, so it gives KX_ERROR_GEOMETRY.
// 33 brackets nested inside the top-level object are refused, while 31 are accepted in the test
// below.
TEST_F(JsonTest, TextThatIsNoGeometryIsAnEngineError) {
    const Refused cases[] = {
        {"", KX_ERROR_JSON, "Text is not valid JSON."},
        {"{\"x\":1,", KX_ERROR_JSON, "Text is not valid JSON."},
        {"{\"x\":1,\"y\":2} trailing", KX_ERROR_JSON, "Text is not valid JSON."},
        {"\xff", KX_ERROR_JSON, "Text is not valid JSON."},
        {"null", KX_ERROR_JSON, "JSON text is not a geometry."},
        {"[1,2]", KX_ERROR_JSON, "JSON text is not a geometry."},
        {"{\"y\":1}", KX_ERROR_JSON, "JSON text is not a geometry."},
        {"{\"x\":\"1\",\"y\":2}", KX_ERROR_JSON, "JSON geometry: x must be a number or null."},
        {"{\"x\":\"NaN\",\"y\":2}", KX_ERROR_JSON, "JSON geometry: x must be a number or null."},
        {"{\"x\":\"-0\",\"y\":2}", KX_ERROR_JSON, "JSON geometry: x must be a number or null."},
        {"{\"x\":-NaN,\"y\":2}", KX_ERROR_JSON, "Text is not valid JSON."},
        {"{\"x\":NaNa,\"y\":2}", KX_ERROR_JSON, "Text is not valid JSON."},
        {"{\"x\":nan,\"y\":2}", KX_ERROR_JSON, "Text is not valid JSON."},
        {"{\"x\":1NaN,\"y\":2}", KX_ERROR_JSON, "Text is not valid JSON."},
        {"{\"x\":-01,\"y\":2}", KX_ERROR_JSON, "Text is not valid JSON."},
        {"{\"x\":-0-0,\"y\":2}", KX_ERROR_JSON, "Text is not valid JSON."},
        {"{\"x\":1e-0.5,\"y\":2}", KX_ERROR_JSON, "Text is not valid JSON."},
        {"NaN", KX_ERROR_JSON, "JSON text is not a geometry."},
        {"{\"x\":1}", KX_ERROR_JSON, "JSON geometry: \"y\" is missing."},
        {"{\"xmin\":1,\"ymin\":2,\"xmax\":3}", KX_ERROR_JSON, "JSON geometry: \"ymax\" is missing."},
        {"{\"paths\":5}", KX_ERROR_JSON, "JSON geometry: paths must be a list."},
        {"{\"paths\":[[[0]]]}", KX_ERROR_JSON, "JSON geometry: a coordinate must be a list of at least two numbers."},
        {"{\"hasZ\":1,\"points\":[]}", KX_ERROR_JSON, "JSON geometry: \"hasZ\" must be true or false."},
        {"{\"curvePaths\":[[{\"c\":[[1,1],[0,0]]}]]}", KX_ERROR_JSON,
         "JSON geometry: a part must start with a point, not a curve."},
        {"{\"curvePaths\":[[[0,0],{\"q\":[[1,1]]}]]}", KX_ERROR_JSON,
         "JSON geometry: a curve element needs a \"c\", \"a\" or \"b\" member with its end point."},
        {"{\"curvePaths\":[[[0,0],{\"a\":[[1,1],[0,1],0]}]]}", KX_ERROR_JSON,
         "JSON geometry: \"a\" must be [end, centre, minor, clockwise] or add rotation, axis and ratio."},
        {"{\"curvePaths\":[[[0,0],{\"c\":[[2,0],[1,0]]}]]}", KX_ERROR_GEOMETRY,
         "The three points of a circular arc must not lie on one line."},
        {"{\"points\":[],\"spatialReference\":5}", KX_ERROR_JSON,
         "JSON geometry: \"spatialReference\" must be an object."},
        {std::string(100000, '['), KX_ERROR_JSON, "JSON text is nested too deeply."},
        {"{\"x\":1,\"y\":2,\"n\":" + std::string(33, '[') + std::string(33, ']') + "}", KX_ERROR_JSON,
         "JSON text is nested too deeply."},
        {std::string(64u << 20, ' ') + "{\"x\":1,\"y\":2}", KX_ERROR_JSON, "JSON text is too large."},
    };
    // Each case must give a null handle and exactly one recorded error, and errors.only() checks
    // that count. Destroying the null handle with a null error record must also be harmless.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        Errors errors;
        KX_GeometryHandle g = KX_Geometry_fromJSON(c.text.c_str(), errors.rec());
        EXPECT_EQ(g, nullptr);
        KX_Geometry_destroy(g, nullptr);
        const Caught e = errors.only();
        EXPECT_EQ(e.code, c.code);
        EXPECT_EQ(e.message, c.message);
    }
    Errors errors;
    // A null text pointer is reported as an invalid argument rather than a JSON error.
    EXPECT_EQ(KX_Geometry_fromJSON(nullptr, errors.rec()), nullptr);
    EXPECT_EQ(errors.only().code, KX_ERROR_INVALID_ARGUMENT);
}

// Brackets inside a string do not count towards the depth limit. The escaped quote \" must not end
// the string early, or the closing quote after it would be read as the start of a new string.
TEST_F(JsonTest, NestingWithinTheLimitAndBracketsInsideStringsAreAccepted) {
    Geometry nested = from_json("{\"x\":1,\"y\":2,\"n\":" + std::string(31, '[') + std::string(31, ']') + "}");
    Geometry quoted = from_json("{\"x\":1,\"y\":2,\"n\":\"" + std::string(1000, '[') + "\\\"\"}");
    EXPECT_EQ(KX_Geometry_getObjectType(quoted.get(), ok()), KX_GEOMETRY_TYPE_POINT);
}

}  // namespace
}  // namespace engine_test
