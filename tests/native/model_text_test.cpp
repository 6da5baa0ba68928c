/*
 * Checks the text writers for numbers and for each core geometry model, with the expected text
 * spelled out for every case. Numbers go through `write_number`: a table fixes chosen values, and
 * a million random bit patterns must read back bit for bit, use no more significant digits than
 * the shortest scientific form, and never use an exponent. Coordinates, parts, curve parts,
 * spatial references and whole geometries go through `text_of`. The helpers `part_of` and
 * `curve_part` build shared parts with given dims for the geometry tests.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "core/geometry/envelope.h"
#include "core/geometry/multipoint.h"
#include "core/geometry/number_text.h"
#include "core/geometry/point.h"
#include "core/geometry/polygon.h"
#include "core/geometry/polyline.h"
#include "model_test_support.h"

using namespace core::geometry;
using model_test::text_of;

namespace {

// Used both as table inputs and by `read_back`, which maps the words "NaN", "inf" and "-inf" back
// to these values.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Gathers the output of `write_number` into a fresh string, so each test compares one whole text
// per value.
std::string number(double value) {
    std::string out;
    write_number(out, value);
    return out;
}

// Worked rows: 1e21 and 1e23 are written out in full with no exponent. The smallest subnormal,
// 5e-324, becomes "0." with 323 zeros and then 5. NaN of either sign gives "NaN", while -0.0 keeps
// its sign. Near 1.66e15, doubles lie 0.25 apart, so one decimal is enough to name ...562.25, and
// the table fixes ".3". The literal 9007199254740993 is 2^53+1, which rounds to 2^53 before
// `write_number` sees it.
TEST(NumberText, Table) {
    const std::pair<double, std::string> rows[] = {
        {1.0, "1"},
        {-3.0, "-3"},
        {100.0, "100"},
        {0.1, "0.1"},
        {-2.5, "-2.5"},
        {123.456, "123.456"},
        {1e21, "1000000000000000000000"},
        {1e23, "100000000000000000000000"},
        {1e-7, "0.0000001"},
        {5e-324, "0." + std::string(323, '0') + "5"},
        {1.7976931348623157e308, "17976931348623157" + std::string(292, '0')},
        {kNaN, "NaN"},
        {-kNaN, "NaN"},
        {kInf, "inf"},
        {-kInf, "-inf"},
        {0.0, "0"},
        {-0.0, "-0"},
        {1658206780088562.25, "1658206780088562.3"},
        {-1658206780088562.25, "-1658206780088562.3"},
        {0.30000000000000004, "0.30000000000000004"},
        {9007199254740993.0, "9007199254740992"},
    };
    // The expected text is streamed with the failure, so a failing row names itself.
    for (const auto& [value, text] : rows) EXPECT_EQ(number(value), text) << text;
}

// Inverts `number` for the round-trip test. The three special words are mapped by hand, and
// everything else goes to `from_chars`, which reads plain decimals and turns "-0" into -0.0. The
// check on `ptr` requires the whole text to be consumed, so trailing characters fail the test.
double read_back(const std::string& text) {
    if (text == "NaN") return kNaN;
    if (text == "inf") return kInf;
    if (text == "-inf") return -kInf;
    double value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ptr, text.data() + text.size()) << text;
    return value;
}

// Shortest: never more significant digits than the shortest round-trip form has.
std::size_t significant_digits(const std::string& text) {
    // Skips a sign, leading zeros and the point to reach the first significant digit, and trims
    // trailing zeros and the point. For example, "-0.00120" keeps "12" (2 digits) and "100" keeps
    // "1". An all-zero text such as "-0" returns 0 before `last` is used.
    std::size_t first = text.find_first_not_of("-0.");
    std::size_t last = text.find_last_not_of("0.");
    if (first == std::string::npos) return 0;
    std::size_t count = 0;
    for (std::size_t i = first; i <= last; ++i) count += text[i] != '.';
    return count;
}

// `to_chars` in scientific format with no precision gives the shortest text that round-trips.
// Digits are counted up to the 'e', not counting the point: 123.456 becomes "1.23456e+02", which
// gives 6. `fabs` keeps the sign out of the count, and 40 chars is more than the longest such
// text.
std::size_t shortest_digits(double value) {
    char buf[40];
    auto end = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific).ptr;
    std::size_t count = 0;
    for (char* p = buf; p != end && *p != 'e'; ++p) count += *p != '.';
    return count;
}

TEST(NumberText, MillionRandomBitPatternsReadBack) {
    // A fixed seed gives the same million patterns on every run. Random bits also produce NaNs,
    // infinities, subnormals and both zeros.
    std::mt19937_64 random(20261210);
    for (int i = 0; i < 1'000'000; ++i) {
        const double value = std::bit_cast<double>(random());
        const std::string text = number(value);
        const double back = read_back(text);
        // Only NaN-ness must survive, because every NaN is written as the one word.
        if (std::isnan(value)) {
            ASSERT_TRUE(std::isnan(back)) << text;
        } else {
            // Bits are compared rather than values, so -0 read back as 0 would fail.
            ASSERT_EQ(std::bit_cast<uint64_t>(back), std::bit_cast<uint64_t>(value)) << text;
            // Zeros and infinities are skipped, because `significant_digits` counts 0 for them and
            // `to_chars` gives "inf" rather than digits.
            if (value != 0 && std::isfinite(value)) {
                ASSERT_EQ(significant_digits(text), shortest_digits(value)) << text;
            }
        }
        // Checked for every value, including NaN: no exponent letter and no plus sign may appear.
        ASSERT_EQ(text.find_first_of("eE+"), std::string::npos) << text;
    }
}

// The array length follows the coordinate's dims. -0, NaN and inf are written as bare words inside
// the array.
TEST(CoordText, EveryDimension) {
    const std::pair<VeltCoord, const char*> rows[] = {
        {VeltCoord::xy(1, 2), "[1, 2]"},
        {VeltCoord::xyz(1, 2, 3.5), "[1, 2, 3.5]"},
        {VeltCoord::xym(1, 2, -0.0), "[1, 2, -0]"},
        {VeltCoord::xyzm(kNaN, 2, kInf, 4), "[NaN, 2, inf, 4]"},
    };
    for (const auto& [coord, text] : rows) EXPECT_EQ(text_of(coord), text);
}

// An empty part is "[]". `push_coord` stores only the ordinates its part has and fills a missing
// one with NaN. In the xym part, the z of 3.0 is dropped and m 5 is kept; the second push gives no
// m, so it prints NaN.
TEST(PartText, MissingOrdinatesAreNaN) {
    VeltPart empty(true, true);
    EXPECT_EQ(text_of(empty), "[]");
    VeltPart xyz(true, false);
    xyz.push_coord(1, 2);
    EXPECT_EQ(text_of(xyz), "[[1, 2, NaN]]");
    VeltPart xym(false, true);
    xym.push_coord(1, 2, 3.0, 5.0);
    xym.push_coord(0.5, 0.25);
    EXPECT_EQ(text_of(xym), "[[1, 2, 5], [0.5, 0.25, NaN]]");
}

// Each row builds a part whose first vertex is a `Line` and whose second vertex, at (4, 0, 7, 8),
// carries the row's curve. A `Line` prints as a bare coordinate, and the other forms print as
// keyed objects. The end point follows the part's dims, while the curve's own control points stay
// two-dimensional. In these rows, the elliptic arc's flags print as 1 and 0. When the first flag
// is true, only the point and the two flags are written; otherwise three more numbers follow, NaN
// included.
TEST(CurvePartText, EveryCurveForm) {
    struct Row {
        CoordDims dims;
        CurveData curve;
        const char* element;
    };
    const Row rows[] = {
        {CoordDims::XY, Line{}, "[4, 0]"},
        {CoordDims::XY, CircularArc{2, 1.5}, R"({"c": [[4, 0], [2, 1.5]]})"},
        {CoordDims::XYZ, CircularArc{2, 1.5}, R"({"c": [[4, 0, 7], [2, 1.5]]})"},
        {CoordDims::XYM, BezierCurve{1, 1, 3, 1}, R"({"b": [[4, 0, 8], [1, 1], [3, 1]]})"},
        {CoordDims::XY, BezierCurve{1, 1, 3, 1}, R"({"b": [[4, 0], [1, 1], [3, 1]]})"},
        {CoordDims::XY, EllipticArc{2, 0, 0.25, 2, 1, true, false}, R"({"a": [[4, 0], [2, 0], 1, 0]})"},
        {CoordDims::XYZM, EllipticArc{2, 0, 0.25, 2, 0.5, false, true},
         R"({"a": [[4, 0, 7, 8], [2, 0], 0, 1, 0.25, 2, 0.5]})"},
        {CoordDims::XY, EllipticArc{2, 0, 0.25, 2, kNaN, false, false},
         R"({"a": [[4, 0], [2, 0], 0, 0, 0.25, 2, NaN]})"},
    };
    for (const auto& r : rows) {
        VeltCurvePart part(has_z(r.dims), has_m(r.dims));
        // `push` returns false when it rejects a vertex, so both pushes are asserted before the
        // text is read.
        ASSERT_TRUE(part.push(VeltCoord::xyzm(0, 0, 7, 8), Line{}));
        ASSERT_TRUE(part.push(VeltCoord::xyzm(4, 0, 7, 8), r.curve));
        // The expected start text is taken from the part's own stored first coordinate, so it
        // follows the row's dims: [0, 0] for XY and [0, 0, 7] for XYZ.
        const std::string start = text_of(*part.get(0)->first.mod_idx(0, 0));
        EXPECT_EQ(text_of(part), "[" + start + ", " + r.element + "]");
    }
}

// Only `wkid` and `latest_wkid` are set; every other field keeps its default.
SpatialReference wgs84() {
    SpatialReference sr;
    sr.wkid = 4326;
    sr.latest_wkid = 4326;
    return sr;
}

TEST(SpatialReferenceText, CompactText) {
    SpatialReference all;
    all.wkid = 1;
    all.latest_wkid = 2;
    all.vcs_wkid = 3;
    all.latest_vcs_wkid = 4294967295u;
    all.wkt = "a\"b\\c\nd\be\tf\fg\rh\x01i\x1fj\x7fk\xc3\xa9";
    all.wkt2 = "";
    SpatialReference only_wkt2;
    only_wkt2.wkt2 = "W";
    const std::pair<SpatialReference, const char*> rows[] = {
        {SpatialReference{}, "{}"},
        {wgs84(), R"({"wkid":4326,"latestWkid":4326})"},
        {only_wkt2, R"({"wkt2":"W"})"},
        {all,
         "{\"wkid\":1,\"latestWkid\":2,\"vcsWkid\":3,\"latestVcsWkid\":4294967295,"
         "\"wkt\":\"a\\\"b\\\\c\\nd\\be\\tf\\fg\\rh\\u0001i\\u001fj\x7fk\xc3\xa9\",\"wkt2\":\"\"}"},
    };
    for (const auto& [sr, text] : rows) EXPECT_EQ(text_of(sr), text);
}

// The spatial reference is written first. z and m appear only when present, and a NaN z prints as
// NaN while x is a number. Once x is NaN, the point prints x, y and any m as null; the last row's
// y of 2 also becomes null.
TEST(GeometryText, Points) {
    const std::pair<VeltGeometryPoint, const char*> rows[] = {
        {{1, 2}, R"({"x": 1, "y": 2})"},
        {{1, 2, 3.0, std::nullopt, wgs84()},
         R"({"spatialReference": {"wkid":4326,"latestWkid":4326}, "x": 1, "y": 2, "z": 3})"},
        {{1, 2, std::nullopt, 4.0}, R"({"x": 1, "y": 2, "m": 4})"},
        {{1, 2, kNaN, 4.0}, R"({"x": 1, "y": 2, "z": NaN, "m": 4})"},
        {{kNaN, kNaN}, R"({"x": null, "y": null})"},
        {{kNaN, 2, std::nullopt, 5.0, wgs84()},
         R"({"spatialReference": {"wkid":4326,"latestWkid":4326}, "x": null, "y": null, "m": null})"},
    };
    for (const auto& [point, text] : rows) EXPECT_EQ(text_of(point), text);
}

// Bounds are written in the order xmin, ymin, xmax, ymax, then the z, m and id pairs. Each unset
// optional bound is left out on its own, as `partial` shows with only zmax and idmin. A NaN xmin
// makes every written bound print as null, even ymin 3.
TEST(GeometryText, Envelopes) {
    VeltGeometryEnvelope plain;
    plain.xmin = 1, plain.xmax = 2, plain.ymin = 3, plain.ymax = 4;
    VeltGeometryEnvelope full = plain;
    full.zmin = 5, full.zmax = 6, full.mmin = 7, full.mmax = 8, full.idmin = 9, full.idmax = 10;
    full.sr = wgs84();
    VeltGeometryEnvelope partial = plain;
    partial.zmax = 6, partial.idmin = 7;
    VeltGeometryEnvelope empty = partial;
    empty.xmin = kNaN;
    const std::pair<VeltGeometryEnvelope, const char*> rows[] = {
        {plain, R"({"xmin": 1, "ymin": 3, "xmax": 2, "ymax": 4})"},
        {full, R"({"spatialReference": {"wkid":4326,"latestWkid":4326}, "xmin": 1, "ymin": 3, "xmax": 2, "ymax": 4, )"
               R"("zmin": 5, "zmax": 6, "mmin": 7, "mmax": 8, "idmin": 9, "idmax": 10})"},
        {partial, R"({"xmin": 1, "ymin": 3, "xmax": 2, "ymax": 4, "zmax": 6, "idmin": 7})"},
        {empty, R"({"xmin": null, "ymin": null, "xmax": null, "ymax": null, "zmax": null, "idmin": null})"},
    };
    for (const auto& [envelope, text] : rows) EXPECT_EQ(text_of(envelope), text);
}

// Passes all four ordinates of each coordinate, so the part keeps only those its dims have. An XY
// coordinate placed in an XYM part prints its m as NaN.
Shared<VeltPart> part_of(CoordDims dims, const std::vector<VeltCoord>& coords) {
    VeltPart part(has_z(dims), has_m(dims));
    for (const auto& c : coords) part.push_coord(c.x(), c.y(), c.z(), c.m());
    return make_shared_cell(std::move(part));
}

// "hasZ" and "hasM" are written only when true, and they come before the spatial reference and
// "points".
TEST(GeometryText, Multipoints) {
    const std::tuple<CoordDims, std::optional<SpatialReference>, std::vector<VeltCoord>, const char*> rows[] = {
        {CoordDims::XY, std::nullopt, {}, R"({"points": []})"},
        {CoordDims::XYM,
         std::nullopt,
         {VeltCoord::xym(1, 2, 5), VeltCoord::xy(3, 4)},
         R"({"hasM": true, "points": [[1, 2, 5], [3, 4, NaN]]})"},
        {CoordDims::XYZM,
         wgs84(),
         {VeltCoord::xyzm(1, 2, 3, 4)},
         R"({"hasZ": true, "hasM": true, "spatialReference": {"wkid":4326,"latestWkid":4326}, "points": [[1, 2, 3, 4]]})"},
        {CoordDims::XYZ, std::nullopt, {VeltCoord::xyz(1, 2, 3)}, R"({"hasZ": true, "points": [[1, 2, 3]]})"},
    };
    for (const auto& [dims, sr, coords, text] : rows)
        EXPECT_EQ(text_of(VeltGeometryMultipoint(part_of(dims, coords), sr)), text);
}

// Each push is checked where it happens, so a rejected vertex fails at the build rather than
// showing up later as a wrong text.
Shared<VeltCurvePart> curve_part(CoordDims dims, std::initializer_list<std::pair<VeltCoord, CurveData>> vertices) {
    VeltCurvePart part(has_z(dims), has_m(dims));
    for (const auto& [coord, curve] : vertices) EXPECT_TRUE(part.push(coord, curve));
    return make_shared_cell(std::move(part));
}

// Arguments are has_z, has_m, linear parts, curve parts and spatial reference. A curve list is
// written before the linear list and only when there are curve parts, while the linear list is
// always written, even when empty. A single empty curve part gives [[]], and an empty linear part
// gives [].
TEST(GeometryText, PolylinesAndPolygons) {
    auto line = VeltGeometryPolyline::try_new_with_curves(
        false, false, {part_of(CoordDims::XY, {VeltCoord::xy(0, 0), VeltCoord::xy(1, 1)})}, {}, std::nullopt);
    EXPECT_EQ(text_of(*line), R"({"paths": [[[0, 0], [1, 1]]]})");

    auto one_empty_curve =
        VeltGeometryPolyline::try_new_with_curves(false, false, {}, {curve_part(CoordDims::XY, {})}, std::nullopt);
    EXPECT_EQ(text_of(*one_empty_curve), R"({"curvePaths": [[]], "paths": []})");

    auto empty = VeltGeometryPolygon::try_new_with_curves(false, false, {}, {}, std::nullopt);
    EXPECT_EQ(text_of(*empty), R"({"rings": []})");

    auto curved_z = VeltGeometryPolygon::try_new_with_curves(
        true, false, {},
        {curve_part(CoordDims::XYZ, {{VeltCoord::xyz(0, 0, 0), Line{}},
                                     {VeltCoord::xyz(2, 0, 0), CircularArc{1, 1}},
                                     {VeltCoord::xyz(0, 0, 0), Line{}}})},
        std::nullopt);
    EXPECT_EQ(text_of(*curved_z),
              R"({"hasZ": true, "curveRings": [[[0, 0, 0], {"c": [[2, 0, 0], [1, 1]]}, [0, 0, 0]]], "rings": []})");

    auto full = VeltGeometryPolyline::try_new_with_curves(
        true, true, {part_of(CoordDims::XYZM, {VeltCoord::xyzm(1, 2, 3, 4)}), part_of(CoordDims::XYZM, {})},
        {curve_part(CoordDims::XYZM,
                    {{VeltCoord::xyzm(0, 0, 1, 2), Line{}}, {VeltCoord::xyzm(4, 0, 1, 2), BezierCurve{1, 1, 3, 1}}})},
        wgs84());
    EXPECT_EQ(text_of(*full), R"({"hasZ": true, "hasM": true, "spatialReference": {"wkid":4326,"latestWkid":4326}, )"
                              R"("curvePaths": [[[0, 0, 1, 2], {"b": [[4, 0, 1, 2], [1, 1], [3, 1]]}]], )"
                              R"("paths": [[[1, 2, 3, 4]], []]})");
}

}  // namespace
