// The shape of one geometry: its boundary, its convex hull (one per geometry or one for a whole
// collection), a simple copy and whether it is simple already, the Douglas-Peucker generalization,
// the densified copy (planar or geodetic) and the point to label each geometry of a collection by.
// Those with a collection form are rows (operation_row.h) that make both the method and the
// module's function. The clip to an envelope is an overlay (overlays.cpp).
#include <optional>

#include "geometry/downcast.h"
#include "geometry/geometry_engine.h"
#include "python/core_wrappers/enums.h"
#include "python/core_wrappers/errors.h"
#include "python/operations/iterable_adapter.h"
#include "python/operations/operation_frame.h"
#include "python/operations/operation_row.h"
#include "python/operations/operations.h"

namespace vornix::python::operations {

namespace {

namespace engine = ::geometry::geometry_engine;
using binding::fail;
using binding::PyResult;
using binding::Ref;
using frame::GeometryOwned;
using frame::linear_unit;
using frame::Nullable;
using ::geometry::linear_unit::LinearUnit;

using UnitArg = std::optional<PyLinearUnitId*>;
using CurveArg = std::optional<PyGeodeticCurveType*>;

using Boundary = Alone<&engine::boundary>;
using Simplify = Alone<&engine::simplify>;
using IsSimple = Alone<&engine::is_simple>;

// The method's flag may be omitted; the collection function's must be given.
struct Generalization {
    // Holds the method's max_offset and the collection function's max_deviation alike.
    double max_offset;
    bool remove_degenerate_parts;
};
// An omitted flag counts as False; this form never fails.
PyResult<Generalization> method_generalization(double max_offset, std::optional<frame::Flag> remove) {
    return Generalization{max_offset, remove.value_or(frame::Flag{false}).value};
}
// The collection function takes the flag as a required bool.
PyResult<Generalization> collection_generalization(double max_deviation, bool remove) {
    return Generalization{max_deviation, remove};
}
// Both generalize rows end in this one engine call, so the method and the collection function
// generalize alike.
auto generalized(const GeometryOwned& g, const Generalization& how) {
    return engine::generalize(g, how.max_offset, how.remove_degenerate_parts);
}

using Generalize = Row<method_generalization, generalized>;
using GeneralizeCollection = Row<collection_generalization, generalized>;

// How a densify is asked: planar, or geodetic with an engine unit and a curve type.
struct Densification {
    // The same length goes to the planar and the geodetic engine calls.
    double max_segment_length;
    std::optional<LinearUnit> unit;  // geodetic when present
    // The code of the given GeodeticCurveType; 0 in the planar form, where it is not read.
    int32_t curve_type;
};

// The one decision, from the optional arguments alone: both or neither of unit and curve type.
// The engine unit is made here, so before `self` or the items.
PyResult<Densification> densification(double max_segment_length, const PyLinearUnitId* unit,
                                      const PyGeodeticCurveType* curve_type) {
    // Examples: unit and curve type both given give a geodetic densify; only a unit gives the
    // ValueError asking for the GeodeticCurveType; neither gives a planar densify with no unit and
    // curve type 0.
    if (unit && curve_type) {
        // Making the engine unit can fail, and that failure ends the call before any geometry is
        // touched.
        auto engine_unit = linear_unit(unit);
        if (!engine_unit) return fail(std::move(engine_unit.error()));
        return Densification{max_segment_length, std::move(*engine_unit), curve_type->code};
    }
    if (unit) return fail(PyExc_ValueError, "GeodeticCurveType must be provided for geodetic densify");
    if (curve_type) return fail(PyExc_ValueError, "LinearUnitId must be provided for geodetic densify");
    return Densification{max_segment_length, std::nullopt, 0};
}

::geometry::Result<GeometryOwned> densified(const GeometryOwned& g, const Densification& how) {
    // The engine gets a pointer to the unit held in `how`, which outlives the call.
    if (how.unit) return engine::densify_geodetic(g, &*how.unit, how.curve_type, how.max_segment_length);
    return engine::densify(g, how.max_segment_length);
}

// The argument forms of densify, _densify, _densify_geodetic and densify_collection.
PyResult<Densification> optional_form(double max_segment_length, UnitArg unit, CurveArg curve_type) {
    // densify's form: omitted unit or curve type become null, so densify(length) alone is planar.
    return densification(max_segment_length, unit.value_or(nullptr), curve_type.value_or(nullptr));
}
// _densify never reads a unit or curve type, so it is always planar.
PyResult<Densification> planar_form(double max_segment_length) {
    return densification(max_segment_length, nullptr, nullptr);
}
// _densify_geodetic takes unit and curve type as required arguments, so the geodetic branch is
// taken whenever both are non-null.
PyResult<Densification> geodetic_form(double max_segment_length, PyLinearUnitId* unit,
                                      PyGeodeticCurveType* curve_type) {
    return densification(max_segment_length, unit, curve_type);
}
// densify_collection's form: both arguments must be passed, but either may be None, and a single
// None raises the matching ValueError.
PyResult<Densification> nullable_form(double max_segment_length, Nullable<PyLinearUnitId> unit,
                                      Nullable<PyGeodeticCurveType> curve_type) {
    return densification(max_segment_length, unit.value, curve_type.value);
}

// ArgumentsFirst goes with the note above that the engine unit is made before self or the items;
// ItemFirst is the operand order the row is given.
template <auto Form>
using Densify = Row<Form, densified, Operands::ItemFirst, Steps::ArgumentsFirst>;

// A polygon's engine label point; for every other geometry the centre of its extent (a polygon's
// own label_point property comes from its class).
::geometry::Result<::geometry::point::Point> label_point_of(const GeometryOwned& item) {
    // downcast_ref gives nothing for a non-polygon. Example of the fallback: a polyline from (0,
    // 0) to (4, 2) has an extent of x 0 to 4, y 0 to 2, and labels at its centre (2, 1).
    if (auto polygon = ::geometry::downcast::downcast_ref<::geometry::polygon::Polygon>(item))
        return engine::label_point(*polygon);
    return item.extent().center();
}

// One Point per item is collected, in the order of the input.
PyResult<Ref> label_point_collection(PyObject* geometries) {
    return collections::values_collection<::geometry::point::Point>(geometries, label_point_of);
}

// The answer of a call whose flag asks for one geometry: that one alone; an empty answer is an
// empty list whatever the flag; several where one was asked is the library error `several`.
// Otherwise the list, each result released in engine form as soon as it is a Python object.
PyResult<Ref> single_or_list(PyResult<engine::GeometryItems> answer, bool single, const char* several) {
    // A failed batch keeps its own error unchanged.
    if (!answer) return fail(std::move(answer.error()));
    // merge False: the whole answer becomes a list.
    if (!single) return frame::into_object(std::move(*answer));
    // The count itself comes from the engine and can fail, so it is taken and checked before the
    // answer is drained.
    auto count = answer->size();
    if (!count) return fail(frame::library_error(count.error()));
    // An empty answer is an empty list even with merge True, matching the docstring's empty result
    // for an empty input.
    if (*count == 0) return frame::into_object(std::move(*answer));
    // More than one geometry under merge is raised as a CorvaneLibrary error carrying the caller's
    // message.
    if (*count > 1) return fail(to_py_err(VeltGeoErr(core::geometry::ErrorKind::CorvaneLibrary, several)));
    std::optional<GeometryOwned> one;
    // The callback keeps the item and returns false to stop draining; with exactly one counted
    // item, `one` is set when drain succeeds.
    auto read = std::move(*answer).drain([&](GeometryOwned&& item) {
        one = std::move(item);
        return false;
    });
    if (!read) return fail(frame::library_error(read.error()));
    // NOLINTNEXTLINE(bugprone-unchecked-optional-access): a drain of one counted item hands it over
    return frame::into_object(std::move(*one));
}

// batch reads every geometry and calls the engine once with them all; merge goes both to the
// engine and to single_or_list, which checks the answer's form.
PyResult<Ref> convex_hull_collection(PyObject* geometries, bool merge) {
    auto hulls =
        collections::batch(geometries, [&](auto& items) { return engine::convex_hull_collection(items, merge); });
    return single_or_list(std::move(hulls), merge,
                          "Internal error: Did not get a singular geometry from engine with merge set to true");
}

// The "Geometry." prefix names the class the method is bound on; convex_hull_collection is bound
// as a static method in shape_methods.
constexpr binding::Params kBoundary{"Geometry.boundary", {}};
constexpr binding::Params kConvexHull{"Geometry.convex_hull", {}};
constexpr binding::Params kConvexHullCollection{"Geometry.convex_hull_collection", {"geometries", "merge"}};
constexpr binding::Params kSimplify{"Geometry.simplify", {}};
constexpr binding::Params kIsSimple{"Geometry.is_simple", {}};
// The method's keywords are max_offset and remove_degenerate_parts, while generalize_collection
// takes max_deviation; keyword callers depend on each name.
constexpr binding::Params kGeneralize{"Geometry.generalize", {"max_offset", "remove_degenerate_parts"}};
constexpr binding::Params kDensify{"Geometry.densify", {"max_segment_length", "unit", "curve_type"}};
// _densify and _densify_geodetic fix the form: planar only, and geodetic with unit and curve type
// required.
constexpr binding::Params kPlanarDensify{"Geometry._densify", {"max_segment_length"}};
constexpr binding::Params kGeodeticDensify{"Geometry._densify_geodetic", {"max_segment_length", "unit", "curve_type"}};

// COLLECTION_ARG and RETURNS_LIST are shared by the boundary, simplify and generalize collection
// docstrings and undefined after them.
#define COLLECTION_ARG "Args:\n    geometries: an iterable of geometries (Geometry objects, VeltJSON dicts or text).\n"
#define RETURNS_LIST "\nReturns:\n    A list of new geometries, in the order of the input."

constexpr binding::Params kCollectionBoundary{"boundary_collection", {"geometries"}};
constexpr binding::Params kCollectionSimplify{"simplify_collection", {"geometries"}};
constexpr binding::Params kIsSimpleCollection{"is_simple_collection", {"geometries"}};
constexpr binding::Params kCollectionGeneralize{"generalize_collection",
                                                {"geometries", "max_deviation", "remove_degenerate_parts"}};
constexpr binding::Params kDensifyCollection{"densify_collection",
                                             {"geometries", "max_segment_length", "unit", "curve_type"}};

constexpr binding::Params kLabelPointCollection{"label_point_collection", {"geometries"}};

constexpr char kCollectionBoundaryDoc[] =
    "boundary_collection(geometries)\n--\n\n"
    "The boundary of each geometry: empty for points and multipoints, the end points of the parts (a "
    "multipoint) for a polyline, the rings as a polyline for a polygon.\n\n" COLLECTION_ARG RETURNS_LIST;
constexpr char kCollectionSimplifyDoc[] =
    "simplify_collection(geometries)\n--\n\n"
    "A topologically simple copy of each geometry.\n\n" COLLECTION_ARG RETURNS_LIST;
constexpr char kIsSimpleCollectionDoc[] =
    "is_simple_collection(geometries)\n--\n\n"
    "Whether each geometry is topologically simple.\n\n"
    "Args:\n    geometries: an iterable of geometries.\n\n"
    "Returns:\n    A list of bools in the order of the input.";
constexpr char kCollectionGeneralizeDoc[] =
    "generalize_collection(geometries, max_deviation, remove_degenerate_parts)\n--\n\n"
    "Each geometry generalized by the Douglas-Peucker method: vertices are removed while the result stays "
    "within max_deviation (in the units of the spatial reference) of the original. Points and multipoints "
    "are left unchanged; an envelope becomes a polygon first.\n\n" COLLECTION_ARG
    "    max_deviation: the largest allowed offset.\n    remove_degenerate_parts: a bool.\n" RETURNS_LIST;

constexpr char kDensifyCollectionDoc[] =
    "densify_collection(geometries, max_segment_length, unit, curve_type)\n--\n\n"
    "Each geometry with vertices inserted so that no segment is longer than max_segment_length; shorter "
    "segments are left alone, and true curves come out as densified curves. With unit and curve_type both "
    "given the densification is geodetic, with both None planar.\n\n"
    "Args:\n    geometries: an iterable of geometries.\n"
    "    max_segment_length: the longest segment left, in the units of the spatial reference.\n"
    "    unit: a LinearUnitId or None.\n    curve_type: a GeodeticCurveType or None.\n\n"
    "Returns:\n    A list of new geometries, in the order of the input.";
constexpr char kLabelPointCollectionDoc[] =
    "label_point_collection(geometries)\n--\n\n"
    "A point for labelling each geometry: an interior point for a polygon, the centre point for every "
    "other geometry.\n\n"
    "Args:\n    geometries: an iterable of geometries.\n\n"
    "Returns:\n    A list of Points in the order of the input.";

#undef COLLECTION_ARG
#undef RETURNS_LIST

constexpr char kBoundaryDoc[] =
    "boundary($self)\n--\n\n"
    "Constructs the boundary of the geometry: empty for a Point or MultiPoint; for a Polyline a "
    "multipoint of the end points of its parts; for a Polygon a polyline of its outer and inner rings. "
    "Supports true curves.\n\n"
    "Returns:\n    A new geometry.";
constexpr char kConvexHullDoc[] =
    "convex_hull($self)\n--\n\n"
    "Constructs the convex hull: the minimal convex geometry of straight segments enclosing the input. "
    "Where the input has true curves, the hull is still made of straight segments.\n\n"
    "Returns:\n    A new geometry.";
// The docstring's one geometry or list follows single_or_list: one geometry only when merge is
// True and the engine gave exactly one.
constexpr char kConvexHullCollectionDoc[] =
    "convex_hull_collection(geometries, merge)\n--\n\n"
    "The convex hulls of the geometries: with merge True one hull that encloses all of them, with merge "
    "False one hull per geometry. An empty input gives an empty result.\n\n"
    "Args:\n    geometries: an iterable of geometries.\n    merge: a bool.\n\n"
    "Returns:\n    One geometry when merge is True, else a list of geometries.";
constexpr char kIsSimpleDoc[] =
    "is_simple($self)\n--\n\n"
    "Indicates if the geometry is topologically simple: simplify() would change nothing. By type:\n"
    "    Point, Envelope: always simple.\n"
    "    MultiPoint: simple when no two points coincide.\n"
    "    Polyline: simple when no vertex repeats the one before it and no part has zero length; a "
    "polyline that crosses itself is simple.\n"
    "    Polygon: simple when it is valid (no ring crosses itself or another), outer rings run clockwise "
    "and holes counterclockwise, no vertex repeats and no part lacks an area.\n\n"
    "Returns:\n    True or False.";
constexpr char kGeneralizeDoc[] =
    "generalize($self, max_offset, remove_degenerate_parts=False)\n--\n\n"
    "Removes vertices by the Douglas-Peucker method. A Point or MultiPoint is left unchanged; an Envelope "
    "becomes a generalized Polygon. Curves are accepted and densified where needed.\n\n"
    "Args:\n    max_offset: the largest offset of the result from the input, in the units of the geometry's "
    "spatial reference.\n"
    "    remove_degenerate_parts: when True, parts that are degenerate and undesired for drawing are "
    "removed; False by default.\n\n"
    "Returns:\n    A new geometry.";
constexpr char kDensifyDoc[] =
    "densify($self, max_segment_length, unit=None, curve_type=None)\n--\n\n"
    "Adds vertices so that no segment is longer than max_segment_length, in the units of the geometry's "
    "spatial reference; shorter segments get no new vertices. Giving unit and curve_type densifies "
    "geodetically.\n\n"
    "Args:\n"
    "    max_segment_length: the longest segment allowed.\n"
    "    unit: the LinearUnitId of the length (geodetic densify).\n"
    "    curve_type: the GeodeticCurveType (geodetic densify).\n\n"
    "Returns:\n    A new geometry.";

}  // namespace

// convex_hull is bound through on_self directly and so has no per-item collection row; simplify
// carries only a signature in its docstring.
std::vector<PyMethodDef> shape_methods() {
    return {
        binding::method<kBoundary, Boundary::method>(kBoundaryDoc),
        binding::method<kConvexHull, frame::on_self<&engine::convex_hull>>(kConvexHullDoc),
        binding::static_method<kConvexHullCollection, convex_hull_collection>(kConvexHullCollectionDoc),
        binding::method<kSimplify, Simplify::method>("simplify($self)\n--\n\n"),
        binding::method<kIsSimple, IsSimple::method>(kIsSimpleDoc),
        binding::method<kGeneralize, Generalize::method>(kGeneralizeDoc),
        binding::method<kDensify, Densify<optional_form>::method>(kDensifyDoc),
        binding::method<kPlanarDensify, Densify<planar_form>::method>("_densify($self, max_segment_length)\n--\n\n"),
        binding::method<kGeodeticDensify, Densify<geodetic_form>::method>(
            "_densify_geodetic($self, max_segment_length, unit, curve_type)\n--\n\n"),
    };
}

// Six functions; is_simple_collection takes IsSimple's values form and answers bools, and
// densify_collection takes the nullable form, so unit and curve_type must be passed but may be
// None.
std::vector<PyMethodDef> shape_functions() {
    return {
        binding::function<kCollectionBoundary, Boundary::collection>(kCollectionBoundaryDoc),
        binding::function<kCollectionSimplify, Simplify::collection>(kCollectionSimplifyDoc),
        binding::function<kIsSimpleCollection, IsSimple::values>(kIsSimpleCollectionDoc),
        binding::function<kCollectionGeneralize, GeneralizeCollection::collection>(kCollectionGeneralizeDoc),
        binding::function<kDensifyCollection, Densify<nullable_form>::collection>(kDensifyCollectionDoc),
        binding::function<kLabelPointCollection, label_point_collection>(kLabelPointCollectionDoc),
    };
}

}  // namespace vornix::python::operations
