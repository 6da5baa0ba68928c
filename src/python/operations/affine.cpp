// The affine transforms of one geometry: move, scale and rotate. The arguments are prepared
// before `self` is converted, and the engine origin point made from them is destroyed before
// `self`'s engine geometry. Each is a row (operation_row.h) that makes both the Geometry method
// and the module's `*_collection` function.
#include <optional>

#include "geometry/geometry_engine.h"
#include "python/operations/operation_frame.h"
#include "python/operations/operation_row.h"
#include "python/operations/operations.h"

namespace vornix::python::operations {

namespace {

namespace engine = ::geometry::geometry_engine;
using binding::fail;
using binding::PyResult;
using frame::GeometryOwned;
using frame::Nullable;

// Values holds the pair from two_values: first is the shift along x, second the shift along y.
auto moved(const GeometryOwned& g, const Values& v) { return engine::move_relative(g, v.first, v.second); }

using Move = Row<two_values, moved>;

// The factors or the angle, and the origin's engine point (none for None).
struct AboutOrigin {
    // For scale, the x and y factors; for rotate, the angle in first and an unused 0.0 in second.
    // This lets both rows share AboutOrigin.
    Values values;
    std::optional<::geometry::point::Point> origin;
    // The engine calls take the origin as a pointer, so an origin that was None becomes nullptr.
    const ::geometry::point::Point* point() const { return origin ? &*origin : nullptr; }
};
// frame::origin_point converts the PyPoint, or None, before the geometry itself is converted. A
// failure there stops the call without converting self. The values are stored exactly as given.
PyResult<AboutOrigin> about(Values values, Nullable<PyPoint> origin) {
    auto point = frame::origin_point(origin);
    if (!point) return fail(std::move(point.error()));
    return AboutOrigin{values, std::move(*point)};
}
PyResult<AboutOrigin> factors(double scale_x, double scale_y, Nullable<PyPoint> origin) {
    return about({scale_x, scale_y}, origin);
}
// Puts the degrees into first and 0.0 into second. For example, angle 90 gives values {90.0, 0.0},
// and rotated reads only first.
PyResult<AboutOrigin> angle(double degrees, Nullable<PyPoint> origin) { return about({degrees, 0.0}, origin); }

// Passes the origin pointer together with both factors; with a null origin, the engine chooses the
// centre.
auto scaled(const GeometryOwned& g, const AboutOrigin& a) {
    return engine::scale(g, a.point(), a.values.first, a.values.second);
}
auto rotated(const GeometryOwned& g, const AboutOrigin& a) { return engine::rotate(g, a.point(), a.values.first); }

using Scale = Row<factors, scaled>;
using Rotate = Row<angle, rotated>;

// Each Params list names the Python arguments in the order of the row's preparing function. Move,
// for example, has delta_x and delta_y for two_values.
constexpr binding::Params kMove{"Geometry.move_relative", {"delta_x", "delta_y"}};
constexpr binding::Params kScale{"Geometry.scale", {"scale_x", "scale_y", "origin"}};
constexpr binding::Params kRotate{"Geometry.rotate", {"angle", "origin"}};

// Both macros are pasted into the three collection docstrings by string-literal concatenation.
// They are undefined right after, so nothing outside these docstrings can use them.
#define COLLECTION_ARG "Args:\n    geometries: an iterable of geometries (Geometry objects, VeltJSON dicts or text).\n"
#define RETURNS_LIST "\nReturns:\n    A list of new geometries, in the order of the input."

// Each collection form takes "geometries" first, followed by the same arguments as its Geometry
// method.
constexpr binding::Params kCollectionScale{"scale_collection", {"geometries", "scale_x", "scale_y", "origin"}};
constexpr binding::Params kCollectionRotate{"rotate_collection", {"geometries", "angle", "origin"}};
constexpr binding::Params kCollectionMove{"move_relative_collection", {"geometries", "delta_x", "delta_y"}};

// Each docstring opens with "name(args)\n--\n\n". CPython reads that header as the function's text
// signature.
constexpr char kCollectionScaleDoc[] =
    "scale_collection(geometries, scale_x, scale_y, origin)\n--\n\n"
    "Each geometry scaled by scale_x and scale_y about the origin. An origin in another spatial reference "
    "is reprojected first; with origin None each geometry is scaled about the centre of its own "
    "extent.\n\n" COLLECTION_ARG
    "    scale_x: the factor along x.\n    scale_y: the factor along y.\n"
    "    origin: a Point or None.\n" RETURNS_LIST;
constexpr char kCollectionRotateDoc[] =
    "rotate_collection(geometries, angle, origin)\n--\n\n"
    "Each geometry rotated counterclockwise by angle degrees (taken modulo 360) about the origin. An "
    "origin in another spatial reference is reprojected first; with origin None each geometry is rotated "
    "about the centre of its own extent.\n\n" COLLECTION_ARG
    "    angle: degrees.\n    origin: a Point or None.\n" RETURNS_LIST;
constexpr char kCollectionMoveDoc[] =
    "move_relative_collection(geometries, delta_x, delta_y)\n--\n\n"
    "Each geometry moved by delta_x and delta_y, in the units of its spatial reference.\n\n" COLLECTION_ARG
    "    delta_x: the shift along x.\n    delta_y: the shift along y.\n" RETURNS_LIST;

#undef COLLECTION_ARG
#undef RETURNS_LIST

// The $self in the header marks the first argument as the bound instance in the text signature.
constexpr char kMoveDoc[] =
    "move_relative($self, delta_x, delta_y)\n--\n\n"
    "Moves the geometry by the given distances along the x and y axes, in the units of the geometry's "
    "spatial reference. The move is planar, so it is inaccurate in an unsuitable (for instance "
    "geographic) spatial reference. Supports true curves.\n\n"
    "Returns:\n    A new geometry.";
constexpr char kScaleDoc[] =
    "scale($self, scale_x, scale_y, origin)\n--\n\n"
    "Scales the geometry by factors along the x and y axes. A factor greater than 1 enlarges, one between "
    "0 and 1 shrinks, 0 or a negative factor reflects across the origin's axes, and -1 reflects without "
    "resizing. An origin in another spatial reference is reprojected with the default transformation; "
    "with origin None or an empty point the centre of the geometry's extent is used. Scaling a point about "
    "itself gives the same point. Supports true curves.\n\n"
    "Args:\n    scale_x: the factor along x.\n    scale_y: the factor along y.\n"
    "    origin: a Point, or None.\n\n"
    "Returns:\n    A new geometry.";
constexpr char kRotateDoc[] =
    "rotate($self, angle, origin)\n--\n\n"
    "Rotates the geometry about the origin by an angle in degrees, counterclockwise for positive values, "
    "taken modulo 360 (540 acts as 180). An Envelope gives a Polygon; other types keep their type. An "
    "origin in another spatial reference is reprojected with the default transformation; with origin None "
    "or an empty point the centre of the geometry's extent is used. Supports true curves.\n\n"
    "Args:\n    angle: degrees.\n    origin: a Point, or None.\n\n"
    "Returns:\n    A new geometry.";

}  // namespace

// These become Geometry methods, one per row: move, scale and rotate.
std::vector<PyMethodDef> affine_methods() {
    return {
        binding::method<kMove, Move::method>(kMoveDoc),
        binding::method<kScale, Scale::method>(kScaleDoc),
        binding::method<kRotate, Rotate::method>(kRotateDoc),
    };
}

// The order here does not matter: module_functions sorts every family's functions by name.
std::vector<PyMethodDef> affine_functions() {
    return {
        binding::function<kCollectionScale, Scale::collection>(kCollectionScaleDoc),
        binding::function<kCollectionRotate, Rotate::collection>(kCollectionRotateDoc),
        binding::function<kCollectionMove, Move::collection>(kCollectionMoveDoc),
    };
}

}  // namespace vornix::python::operations
