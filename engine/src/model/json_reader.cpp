/*
 * Reads a geometry from JSON text. The text is first bounded in size and nesting, then the
 * non-JSON tokens NaN and -0 are rewritten, and the result is parsed into a JsonDocument.
 * geometry() picks the kind from which keys are present and builds a point, envelope, multipoint,
 * polyline or polygon; curve elements are passed to the arc and Bezier builders. The spatial
 * reference is read last. Every rejection here throws EngineError with kJsonError, while the curve
 * builders throw their own geometry errors.
 */
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "model/elliptic_arc.h"
#include "model/engine_error.h"
#include "model/envelope.h"
#include "model/geometry_json.h"
#include "model/json_document.h"
#include "model/multipart.h"
#include "model/multipoint.h"
#include "model/point.h"

namespace model {
namespace {

using Json = JsonValue;

// Marked noreturn so that value-returning functions may end on a call to it.
[[noreturn]] void refuse(const std::string& why) { throw model::EngineError(model::kJsonError, why); }

// Calls visit(i) for the index of every character of the text that stands outside a string.
template <class Visit>
void outside_strings(std::string_view text, Visit visit) {
    // escaped makes the character after a backslash skipped, so \" does not end a string; quote
    // characters are never visited.
    bool in_string = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else {
            visit(i);
        }
    }
}

// Checking the size first bounds the scan. Brackets inside strings do not count: "[\"[[\"]"
// reaches depth 1.
void check_limits(std::string_view text) {
    if (text.size() > kMaxJsonBytes) refuse("JSON text is too large.");
    int depth = 0;
    outside_strings(text, [&](size_t i) {
        if (text[i] == '[' || text[i] == '{') {
            if (++depth > kMaxJsonDepth) refuse("JSON text is nested too deeply.");
        } else if (text[i] == ']' || text[i] == '}') {
            --depth;
        }
    });
}

// The module's own text (str() of a geometry) writes two numbers that strict JSON reads otherwise:
// a missing ordinate as the bare token NaN, which JSON lacks, and negative zero as -0, which a JSON
// reader takes for the integer 0. Before parsing, NaN becomes null (the missing value in JSON
// text) and -0 becomes -0.0; a text with neither is not copied. Neither rewrite makes an invalid
// text valid: "null" is valid only where a whole value stood, and -0 is rewritten only where it
// is a whole number (not an exponent, not the start of a longer one).
std::optional<std::string> as_strict_json(std::string_view text) {
    constexpr std::string_view kNaNToken = "NaN", kNegativeZero = "-0";
    // A whole -0 is one not preceded by e or E and not followed by a digit, '.', e or E: "[-0]"
    // matches, while "1e-0", "-0.5", "-01" and "-0e1" do not.
    auto whole_negative_zero = [&](size_t i) {
        if (text.substr(i, kNegativeZero.size()) != kNegativeZero) return false;
        if (i > 0 && (text[i - 1] == 'e' || text[i - 1] == 'E')) return false;
        const size_t next = i + kNegativeZero.size();
        return next == text.size() || std::string_view("0123456789.eE").find(text[next]) == std::string_view::npos;
    };
    // Most texts hold neither (negative numbers in (-1, 0) are common, a whole -0 is not): a search
    // that ignores strings finds every candidate at the speed of memchr.
    bool candidate = text.find(kNaNToken) != std::string_view::npos;
    // The loop stops at the first whole -0, since one candidate is enough to take the slow path.
    for (size_t at = text.find(kNegativeZero); !candidate && at != std::string_view::npos;
         at = text.find(kNegativeZero, at + 1))
        candidate = whole_negative_zero(at);
    // A NaN inside a string is found by this search but is never rewritten below; copied then
    // stays 0 and the text is used as it is.
    if (!candidate) return std::nullopt;
    std::string copy;
    size_t copied = 0;
    auto replace = [&](size_t i, size_t size, std::string_view with) {
        copy.append(text, copied, i - copied).append(with);
        copied = i + size;
    };
    // i < copied skips the rest of a token already replaced: for NaN at 5, copied becomes 8 and
    // indices 6 and 7 pass.
    outside_strings(text, [&](size_t i) {
        if (i < copied) return;
        if (text.substr(i, kNaNToken.size()) == kNaNToken)
            replace(i, kNaNToken.size(), "null");
        else if (whole_negative_zero(i))
            replace(i, kNegativeZero.size(), "-0.0");
    });
    if (copied == 0) return std::nullopt;
    // The untouched tail after the last replacement is appended.
    copy.append(text, copied);
    return copy;
}

double number(Json v, const char* what) {
    // null stands for a missing ordinate and reads as NaN.
    if (v.is_null()) return kNaN;
    if (!v.is_number()) refuse(std::string("JSON geometry: ") + what + " must be a number or null.");
    return v.real();
}

Json array(Json v, const char* what) {
    if (!v.is_array()) refuse(std::string("JSON geometry: ") + what + " must be a list.");
    return v;
}

bool flag(Json j, const char* key) {
    auto it = j.find(key);
    // An absent or null flag reads as false.
    if (!it || it->is_null()) return false;
    if (!it->is_boolean()) refuse(std::string("JSON geometry: \"") + key + "\" must be true or false.");
    return it->boolean();
}

Dims dims_of(Json j) { return Dims{flag(j, "hasZ"), flag(j, "hasM")}; }

// [x, y, z, m] with z only when the geometry has z, m after it (or third) when it has m; an
// ordinate left out is NaN.
Vertex vertex(Json a, Dims dims) {
    if (!a.is_array() || a.size() < 2) refuse("JSON geometry: a coordinate must be a list of at least two numbers.");
    Vertex v{number(a[0], "x"), number(a[1], "y")};
    size_t next = 2;
    // With hasZ but no third item, next still moves past z's slot, and a.size() > next then fails
    // for m too. With hasZ and hasM, [1,2,3,4] gives z 3 and m 4; with only hasM, [1,2,4] gives m
    // 4.
    if (dims.has_z && a.size() > next)
        v.z = number(a[next++], "z");
    else if (dims.has_z)
        ++next;
    if (dims.has_m && a.size() > next) v.m = number(a[next], "m");
    return v;
}

XY plane_point(Json a) {
    const Vertex v = vertex(a, Dims{});
    return {v.x, v.y};
}

int int_item(Json a, size_t i) {
    const double v = number(a[i], "a curve flag");
    // Any nonzero number counts as set.
    return v != 0 ? 1 : 0;
}

// Keys are tried in the order c, a, b; item 0 of each array is the end point, which the caller has
// already read through curve_end.
Curve curve(Json element, const Vertex& start, const Vertex& end) {
    const XY s{start.x, start.y}, e{end.x, end.y};
    if (auto c = element.find("c")) {
        if (!c->is_array() || c->size() < 2) refuse("JSON geometry: \"c\" must be [end, interior].");
        return circular_arc_through(s, e, plane_point((*c)[1]));
    }
    if (auto a = element.find("a")) {
        if (!a->is_array() || (a->size() != 4 && a->size() < 7))
            refuse("JSON geometry: \"a\" must be [end, centre, minor, clockwise] or add rotation, axis and ratio.");
        // Item 3 of the text means clockwise, so the direction is its negation; minor matters only
        // for the elliptic form.
        const bool minor = int_item(*a, 2) != 0, counter_clockwise = int_item(*a, 3) == 0;
        // Four items make a circular arc about the centre in item 1; seven or more make an
        // elliptic arc, where item 1 is not read. Five or six were refused above.
        if (a->size() == 4) return circular_arc_with_center(s, e, plane_point((*a)[1]), counter_clockwise);
        return elliptic_arc_between(s, e, minor, counter_clockwise, number((*a)[4], "rotation"),
                                    number((*a)[5], "axis"), number((*a)[6], "ratio"));
    }
    if (auto b = element.find("b")) {
        if (!b->is_array() || b->size() < 3) refuse("JSON geometry: \"b\" must be [end, control1, control2].");
        const XY c1 = plane_point((*b)[1]), c2 = plane_point((*b)[2]);
        // Only the control points are kept; the segment's start and end give the curve its ends.
        return CubicBezier{c1.x, c1.y, c2.x, c2.y};
    }
    refuse("JSON geometry: a curve element needs a \"c\", \"a\" or \"b\" member.");
}

Json curve_end(Json element) {
    for (const char* key : {"c", "a", "b"})
        if (auto it = element.find(key); it && it->is_array() && !it->empty()) return (*it)[0];
    refuse("JSON geometry: a curve element needs a \"c\", \"a\" or \"b\" member with its end point.");
}

Part part(Json elements, Dims dims) {
    Part p;
    for (const auto& element : array(elements, "a part")) {
        if (!element.is_object()) {
            // A plain array is a vertex; an object is a curve running from the previous point to
            // its end.
            add_point(p, vertex(element, dims), dims);
            continue;
        }
        if (p.points.empty()) refuse("JSON geometry: a part must start with a point, not a curve.");
        const Vertex end = vertex(curve_end(element), dims);
        add_segment(p, SegmentValue{p.points.back(), end, curve(element, p.points.back(), end)}, dims);
    }
    return p;
}

std::unique_ptr<Geometry> multipart(Json j, GeometryKind kind, const char* curved, const char* plain) {
    const Dims dims = dims_of(j);
    // The curved key wins when both are present, so curveRings is read over rings.
    const bool has_curved = j.contains(curved);
    const Json parts = array(j.at(has_curved ? curved : plain), has_curved ? curved : plain);
    std::vector<Part> result;
    result.reserve(parts.size());
    for (const auto& elements : parts) {
        result.push_back(part(elements, dims));
        // Each polygon part is made a closed ring as it is read.
        if (kind == GeometryKind::Polygon) close_ring(result.back());
    }
    return std::make_unique<Multipart>(kind, std::move(result), dims);
}

std::unique_ptr<Geometry> multipoint(Json j) {
    const Dims dims = dims_of(j);
    Vertices points;
    for (const auto& a : array(j.at("points"), "points")) points.push_back(vertex(a, dims));
    return std::make_unique<Multipoint>(std::move(points), dims);
}

double member(Json j, const char* key) {
    auto it = j.find(key);
    // An absent member reads as NaN, the same as null.
    return it ? number(*it, key) : kNaN;
}

// A member that a non-empty point or envelope cannot do without.
double required(Json j, const char* key) {
    // Only absence is refused; a member that is present but null reads as NaN.
    if (!j.contains(key)) refuse(std::string("JSON geometry: \"") + key + "\" is missing.");
    return member(j, key);
}

std::unique_ptr<Geometry> point(Json j) {
    // The dimensions follow the presence of the keys, null or not.
    const Dims dims{j.contains("z"), j.contains("m")};
    const double x = member(j, "x");
    // A null or absent x gives the empty point without asking for y: {"x":null} is accepted.
    if (std::isnan(x)) return std::make_unique<Point>(Vertex{}, dims);
    const Vertex v{x, required(j, "y"), member(j, "z"), member(j, "m")};
    return std::make_unique<Point>(v, dims);
}

std::unique_ptr<Geometry> envelope(Json j) {
    const Dims dims{j.contains("zmin") || j.contains("zmax"), j.contains("mmin") || j.contains("mmax")};
    // As with a point, a null or absent xmin gives the empty envelope, with the dimensions the
    // keys implied.
    if (std::isnan(member(j, "xmin"))) return std::make_unique<Envelope>(kNoBounds, Range{}, Range{}, dims);
    auto range = [&](const char* lo, const char* hi) { return Range{member(j, lo), member(j, hi)}; };
    // (Read in the order the text names them, so that the first missing one is the one refused.)
    const double xmin = member(j, "xmin"), xmax = required(j, "xmax");
    const double ymin = required(j, "ymin"), ymax = required(j, "ymax");
    return std::make_unique<Envelope>(Bounds{xmin, ymin, xmax, ymax}, range("zmin", "zmax"), range("mmin", "mmax"),
                                      dims);
}

// A positive 32-bit id, or 0 when absent.
int32_t id(Json j, const char* key) {
    auto it = j.find(key);
    if (!it || it->is_null()) return 0;
    // Zero, negative numbers and values above 2147483647 are refused.
    if (!it->is_number_integer() || it->integer() <= 0 || it->integer() > std::numeric_limits<int32_t>::max())
        refuse(std::string("JSON geometry: \"") + key + "\" must be a positive integer.");
    return static_cast<int32_t>(it->integer());
}

SpatialReferencePtr spatial_reference(Json j) {
    if (j.is_null()) return nullptr;
    if (!j.is_object()) refuse("JSON geometry: \"spatialReference\" must be an object.");
    // The latest id is preferred over the plain one for both the horizontal and the vertical
    // system.
    const int32_t wkid = id(j, "latestWkid") != 0 ? id(j, "latestWkid") : id(j, "wkid");
    const int32_t vertical = id(j, "latestVcsWkid") != 0 ? id(j, "latestVcsWkid") : id(j, "vcsWkid");
    // A wkid takes precedence over wkt, which is read only when no id is given.
    if (wkid != 0)
        return vertical != 0 ? spatial_reference_from_wkid_and_vertical(wkid, vertical)
                             : spatial_reference_from_wkid(wkid);
    if (auto wkt = j.find("wkt"); wkt && !wkt->is_null()) {
        if (!wkt->is_string()) refuse("JSON geometry: \"wkt\" must be a string.");
        return spatial_reference_from_wktext(wkt->text());
    }
    return nullptr;
}

// When keys are mixed, the order of these checks decides the kind: {"x":1,"points":[]} reads as a
// multipoint.
std::unique_ptr<Geometry> geometry(Json j) {
    if (!j.is_object()) refuse("JSON text is not a geometry.");
    if (j.contains("rings") || j.contains("curveRings"))
        return multipart(j, GeometryKind::Polygon, "curveRings", "rings");
    if (j.contains("paths") || j.contains("curvePaths"))
        return multipart(j, GeometryKind::Polyline, "curvePaths", "paths");
    if (j.contains("points")) return multipoint(j);
    if (j.contains("x")) return point(j);
    if (j.contains("xmin")) return envelope(j);
    refuse("JSON text is not a geometry.");
}

}  // namespace

std::unique_ptr<Geometry> from_json(std::string_view text) {
    check_limits(text);
    // The rewritten copy is parsed only when a rewrite actually happened.
    const std::optional<std::string> strict = as_strict_json(text);
    const std::optional<JsonDocument> doc = JsonDocument::parse(strict ? *strict : text);
    if (!doc) refuse("Text is not valid JSON.");
    const Json j = doc->root();
    auto result = geometry(j);
    // The reference is read after the geometry, so geometry errors are reported first; a null
    // member gives no reference.
    if (auto sr = j.find("spatialReference")) result->set_spatial_reference(spatial_reference(*sr));
    return result;
}

}  // namespace model
