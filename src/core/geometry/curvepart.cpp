/*
 * Keeps a curved part as two parallel sequences: the coordinates in part_, and in curves_ the
 * curve data that leads to each vertex. CurveCollection stores each non-line curve in a per-kind
 * store, whose insert returns a key, and keeps only a (kind, key) entry per vertex, so lines take
 * no storage. store and take are the only ways into and out of those stores. VeltCurvePart refuses
 * anything but a line on the first vertex and changes part_ and curves_ together; if a read finds
 * one without the other, it stops with an internal error.
 */
#include "core/geometry/curvepart.h"

#include "core/geometry/number_text.h"

namespace core::geometry {

namespace {

// Merges several lambdas into one visitor, so std::visit runs the lambda that matches the
// alternative CurveData holds.
template <typename... F>
struct Overloaded : F... {
    using F::operator()...;
};
// Written out for the compilers (clang before 17) that do not deduce an aggregate's arguments.
template <typename... F>
Overloaded(F...) -> Overloaded<F...>;

// push and insert refuse curved data at the part's start through this, always with the
// CurvedPartStart kind; the text names the operation.
GeoResult<void> refuse_start(std::string text) {
    return std::unexpected(VeltGeoErr(ErrorKind::CurvedPartStart, std::move(text)));
}

// Writes a pair as a two-element array, for example "[" a ", " b "]", each number through
// write_number.
void write_pair(std::string& out, double a, double b) {
    out += '[';
    write_number(out, a);
    out += ", ";
    write_number(out, b);
    out += ']';
}

// A line is written as the bare coordinate. Any other curve becomes {"<letter>": [coord,
// values...]}, where the letter picks the kind and the values after the coordinate are that kind's
// own.
void write_curve_element(std::string& out, const VeltCoord& coord, const CurveData& curve) {
    if (is_line(curve)) {
        coord.write_veltjson(out);
        return;
    }
    // Writes the head that all curved kinds share, up to and including the comma after the
    // coordinate, so each branch appends only its own values.
    auto open = [&](char name) {
        out += "{\"";
        out += name;
        out += "\": [";
        coord.write_veltjson(out);
        out += ", ";
    };
    std::visit(Overloaded{
                   [](const Line&) {},
                   [&](const CircularArc& arc) {
                       open('c');
                       write_pair(out, arc.interior_x, arc.interior_y);
                   },
                   [&](const EllipticArc& arc) {
                       open('a');
                       write_pair(out, arc.center_x, arc.center_y);
                       // The minor and clockwise flags go out as 1 or 0.
                       out += arc.minor ? ", 1" : ", 0";
                       out += arc.clockwise ? ", 1" : ", 0";
                       // Rotation, axis and ratio are written only when ratio is not exactly 1.
                       // The negated equality also writes them for a NaN ratio. With ratio 1.0 the
                       // element ends after the clockwise flag.
                       if (!(arc.ratio == 1.0)) {
                           for (double value : {arc.rotation, arc.axis, arc.ratio}) {
                               out += ", ";
                               write_number(out, value);
                           }
                       }
                   },
                   [&](const BezierCurve& curve) {
                       open('b');
                       write_pair(out, curve.ctrl1_x, curve.ctrl1_y);
                       out += ", ";
                       write_pair(out, curve.ctrl2_x, curve.ctrl2_y);
                   },
               },
               curve);
    // Closes both the inner array and the object that open started. Lines returned earlier, so
    // they never get here.
    out += "]}";
}

}  // namespace

// ---- CurveCollection ------------------------------------------------------------------------------

CurveCollection::Entry CurveCollection::store(const CurveData& curve) {
    // Puts the curve into the store of its kind and returns the entry that finds it again. A line
    // gets key 0 and touches no store, so read and take recognise it by kind alone.
    return std::visit(Overloaded{
                          [](const Line&) {
                              return Entry{CurveKind::Line, 0};
                          },
                          [&](const CircularArc& r) {
                              return Entry{CurveKind::CircularArc, circular_arcs_.insert(r)};
                          },
                          [&](const EllipticArc& r) {
                              return Entry{CurveKind::EllipticArc, elliptic_arcs_.insert(r)};
                          },
                          [&](const BezierCurve& r) {
                              return Entry{CurveKind::BezierCurve, bezier_curves_.insert(r)};
                          },
                      },
                      curve);
}

// Looks the record up without changing any store. Every kind other than the three stored ones
// yields a fresh Line.
CurveData CurveCollection::read(Entry entry) const {
    switch (entry.kind) {
        case CurveKind::CircularArc:
            return circular_arcs_.get(entry.key);
        case CurveKind::EllipticArc:
            return elliptic_arcs_.get(entry.key);
        case CurveKind::BezierCurve:
            return bezier_curves_.get(entry.key);
        default:
            return Line{};
    }
}

// Like read, but removes the record from its store, so an entry may be taken only once. set and
// remove call it before they overwrite or drop the entry.
CurveData CurveCollection::take(Entry entry) {
    switch (entry.kind) {
        case CurveKind::CircularArc:
            return circular_arcs_.remove(entry.key);
        case CurveKind::EllipticArc:
            return elliptic_arcs_.remove(entry.key);
        case CurveKind::BezierCurve:
            return bezier_curves_.remove(entry.key);
        default:
            return Line{};
    }
}

// Appends after storing, so position i of index_ always matches vertex i of the part.
void CurveCollection::push_curve(const CurveData& curve) { index_.push_back(store(curve)); }

std::optional<CurveData> CurveCollection::get(std::size_t index) const {
    if (index >= len()) return std::nullopt;
    return read(index_[index]);
}

// The old record is removed before the new one is stored. For example, setting a line at 3 over an
// arc frees the arc's key and leaves {Line, 0} at index_[3]. Past the end nothing is stored.
std::optional<CurveData> CurveCollection::set(std::size_t index, const CurveData& curve) {
    if (index >= len()) return std::nullopt;
    CurveData old = take(index_[index]);
    index_[index] = store(curve);
    return old;
}

bool CurveCollection::insert(std::size_t index, const CurveData& curve) {
    // An index equal to len() appends; a larger one returns false before anything is stored.
    if (index > len()) return false;
    index_.insert(index_.begin() + static_cast<std::ptrdiff_t>(index), store(curve));
    return true;
}

std::optional<CurveData> CurveCollection::remove(std::size_t index) {
    if (index >= len()) return std::nullopt;
    CurveData old = take(index_[index]);
    index_.erase(index_.begin() + static_cast<std::ptrdiff_t>(index));
    return old;
}

// Empties the stores together with the index, so no stored record outlives its entry.
void CurveCollection::clear() {
    index_.clear();
    circular_arcs_.clear();
    elliptic_arcs_.clear();
    bezier_curves_.clear();
}

// ---- VeltCurvePart --------------------------------------------------------------------------------

GeoResult<void> VeltCurvePart::push(const VeltCoord& coord, const CurveData& curve) {
    // Only a line may start a part, so on an empty part a curve is refused before either sequence
    // changes.
    if (is_empty() && !is_line(curve)) return refuse_start("CurvePart::push curve data on empty");
    part_.push_coord(coord.x(), coord.y(), coord.z(), coord.m());
    curves_.push_curve(curve);
    return {};
}

GeoResult<void> VeltCurvePart::insert(std::size_t index, const VeltCoord& coord, const CurveData& curve) {
    // Inserting at 0 makes the new vertex the first one, so it must carry a line.
    if (index == 0 && !is_line(curve)) return refuse_start("CurvePart::insert nonlinear curve data at index 0");
    part_.insert_coord(index, coord);
    curves_.insert(index, curve);
    return {};
}

std::optional<VeltCurvePart::Vertex> VeltCurvePart::get(std::size_t index) const {
    // The coordinate read decides whether index is in range. After that the curve record must
    // exist, or the two sequences have drifted apart.
    auto coord = part_.get(index);
    if (!coord) return std::nullopt;
    auto curve = curves_.get(index);
    if (!curve) base::stop("Internal error: vertex without curve record");
    return Vertex{*coord, *curve};
}

GeoResult<std::optional<VeltCurvePart::Vertex>> VeltCurvePart::set(std::size_t index, const VeltCoord& coord,
                                                                   const CurveData& curve) {
    // The start rule is checked before the range, so curved data at index 0 is refused even on an
    // empty part.
    if (index == 0 && !is_line(curve))
        return std::unexpected(
            VeltGeoErr(ErrorKind::CurvedPartStart, "CurvePart::set nonlinear curve data at index 0"));
    // Curves first: an index out of range returns nullopt before the coordinate is touched.
    auto old_curve = curves_.set(index, curve);
    if (!old_curve) return std::nullopt;
    auto old_coord = part_.set_coord(index, coord);
    if (!old_coord) base::stop("Internal error: curve record without vertex");
    return Vertex{*old_coord, *old_curve};
}

// Changes only the coordinate. The curve stays as it is, so the start rule is not involved.
std::optional<VeltCoord> VeltCurvePart::set_coord(std::size_t index, const VeltCoord& coord) {
    return part_.set_coord(index, coord);
}

GeoResult<std::optional<CurveData>> VeltCurvePart::set_curve(std::size_t index, const CurveData& curve) {
    if (index == 0 && !is_line(curve))
        return std::unexpected(
            VeltGeoErr(ErrorKind::CurvedPartStart, "CurvePart::set nonlinear curve data at index 0"));
    // Returns the replaced curve, or nullopt past the end.
    return curves_.set(index, curve);
}

GeoResult<std::optional<VeltCurvePart::Vertex>> VeltCurvePart::remove(std::size_t index) {
    // Removing the first vertex makes the second one first, so the second one's curve must be a
    // line. For example, [line, arc, line] refuses remove(0). With fewer than two vertices there
    // is nothing to check.
    if (index == 0) {
        auto second = curves_.get(1);
        if (second && !is_line(*second))
            return std::unexpected(VeltGeoErr(
                ErrorKind::CurvedPartStart, "CurvePart::remove first curve, curve that would replace it is nonlinear"));
    }
    // The coordinate removal decides the range; the curve record at the same index is removed
    // after it.
    auto coord = part_.remove(index);
    if (!coord) return std::nullopt;
    auto curve = curves_.remove(index);
    if (!curve) base::stop("Internal error: vertex without curve record");
    return Vertex{*coord, *curve};
}

std::optional<VeltCurvePart::Vertex> VeltCurvePart::pop() {
    auto coord = part_.pop();
    if (!coord) return std::nullopt;
    // The coordinate pop has shown the part was non-empty, so curves_.len() - 1 is a valid last
    // index.
    auto curve = curves_.remove(curves_.len() - 1);
    if (!curve) base::stop("Internal error: vertex without curve record");
    return Vertex{*coord, *curve};
}

void VeltCurvePart::clear() {
    part_.clear();
    curves_.clear();
}

// Writes "[" then each vertex's element through write_curve_element, separated by ", ", then "]";
// an empty part gives "[]".
void VeltCurvePart::write_veltjson(std::string& out) const {
    out += '[';
    for (std::size_t i = 0; i < len(); ++i) {
        if (i > 0) out += ", ";
        const auto vertex = get(i);
        if (!vertex) base::stop("Internal error: no vertex below the curve part's length");
        write_curve_element(out, vertex->first, vertex->second);
    }
    out += ']';
}

}  // namespace core::geometry
