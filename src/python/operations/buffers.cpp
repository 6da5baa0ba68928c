// The buffers: of one geometry (Geometry.buffer, planar or geodetic, and its two direct forms),
// and of whole collections (Geometry.buffer_collection, planar, and the module's
// buffer_collection, planar or geodetic by the linear unit), the latter over one engine batch
// call each (batch_buffers.h). The dispatchers decide from the optional arguments alone, before
// `self` is converted, so a call that cannot run is refused without touching the engine.
#include <optional>

#include "geometry/geometry_engine.h"
#include "python/core_wrappers/enums.h"
#include "python/core_wrappers/errors.h"
#include "python/operations/batch_buffers.h"
#include "python/operations/operation_frame.h"
#include "python/operations/operations.h"

namespace vornix::python::operations {
// A number that may be omitted (its default then applies) but never passed as None.
struct Number {
    // The wrapper keeps an omitted argument apart from a given one, so buffer_collection can fill
    // in its own default.
    double value;
};
}  // namespace vornix::python::operations

template <>
struct binding::FromPy<std::optional<vornix::python::operations::Number>> {
    // A null object means the argument was not passed, which yields nullopt. Every passed object,
    // None included, goes through FromPy<double>, so None is not taken as omitted.
    static PyResult<std::optional<vornix::python::operations::Number>> convert(PyObject* object) {
        if (object == nullptr) return std::nullopt;
        auto value = FromPy<double>::convert(object);
        if (!value) return fail(std::move(value.error()));
        return vornix::python::operations::Number{*value};
    }
};

namespace vornix::python::operations {

namespace {

namespace engine = ::geometry::geometry_engine;
using binding::fail;
using binding::PyResult;
using binding::Ref;
using frame::Flag;
using frame::GeometryOwned;
using frame::lent;
using frame::linear_unit;
using frame::Nullable;

using UnitArg = std::optional<PyLinearUnitId*>;
using CurveArg = std::optional<PyGeodeticCurveType*>;

// frame::apply converts self and hands its engine geometry to the lambda; distance is used in the
// units of the spatial reference.
PyResult<Ref> planar_buffer(PyObject* self, double distance) {
    return frame::apply(self, [&](const GeometryOwned& g) { return engine::buffer(g, distance); });
}

// The unit is made before `self` and destroyed last.
PyResult<Ref> geodetic_buffer(PyObject* self, double distance, const PyLinearUnitId* unit, double max_deviation,
                              const PyGeodeticCurveType& curve_type) {
    // The unit is converted before self, so a bad unit fails before any geometry conversion
    // happens.
    auto engine_unit = linear_unit(unit);
    if (!engine_unit) return fail(std::move(engine_unit.error()));
    return frame::apply(self, [&](const GeometryOwned& g) {
        return engine::buffer_geodetic(g, lent(*engine_unit), curve_type.code, distance, max_deviation);
    });
}

// The three geodetic arguments go all together or not at all. With none of them the buffer is
// planar. With max_deviation or curve_type but no unit, the error asks for the unit. With a unit,
// each missing one is reported in turn; for example, buffer(10, unit) with no max_deviation raises
// the max_deviation error. No engine work happens in any failing case.
PyResult<Ref> buffer(PyObject* self, double distance, UnitArg unit, std::optional<double> max_deviation,
                     CurveArg curve_type) {
    if (!unit) {
        if (!max_deviation && !curve_type) return planar_buffer(self, distance);
        return fail(PyExc_ValueError, "LinearUnitId must be provided for geodetic buffer");
    }
    if (!max_deviation) return fail(PyExc_ValueError, "max_deviation must be provided for geodetic buffer");
    if (!curve_type) return fail(PyExc_ValueError, "GeodeticCurveType must be provided for geodetic buffer");
    // curve_type is an optional pointer, so it is unwrapped twice to reach the enum object.
    return geodetic_buffer(self, distance, *unit, *max_deviation, **curve_type);
}

// The direct geodetic form has no dispatch: every argument is required. The unit is Nullable, so
// None reaches linear_unit as a null pointer.
PyResult<Ref> buffer_geodetic(PyObject* self, double distance, Nullable<PyLinearUnitId> unit, double max_deviation,
                              PyGeodeticCurveType* curve_type) {
    return geodetic_buffer(self, distance, unit.value, max_deviation, *curve_type);
}

// The union's one polygon alone (several where one was asked is the library error; none is an
// empty list), else the list.
PyResult<Ref> planar_buffer_collection(PyObject* geometries, PyObject* distances, bool union_result) {
    // An error, a call without union, or an empty list is returned as it stands. With union_result
    // set, exactly one polygon is taken out of the list; two or more are reported as a library
    // error.
    auto buffers = collections::planar_buffers(geometries, distances, union_result);
    if (!buffers || !union_result || PyList_GET_SIZE(buffers->get()) == 0) return buffers;
    if (PyList_GET_SIZE(buffers->get()) > 1)
        return fail(to_py_err(
            VeltGeoErr(core::geometry::ErrorKind::CorvaneLibrary,
                       "Internal error: Did not get a singular geometry from engine with union_result set to true")));
    // The list's single item is returned on its own instead of the one-element list.
    return Ref::borrow(PyList_GET_ITEM(buffers->get(), 0));
}

// The module's form: planar, or geodetic when a linear unit is given.
PyResult<Ref> buffer_collection(PyObject* geometries, PyObject* distances, std::optional<Flag> union_result_given,
                                std::optional<PyLinearUnitId*> distance_unit, std::optional<Number> max_deviation,
                                std::optional<PyGeodeticCurveType*> curve_type) {
    // Omitting union_result means False; otherwise the Flag's value decides.
    const bool union_result = union_result_given && union_result_given->value;
    // Without a unit the result is always the planar list, even with union_result True; unlike
    // Geometry.buffer_collection, a single union polygon is not taken out. max_deviation and
    // curve_type are ignored here.
    if (!distance_unit) return collections::planar_buffers(geometries, distances, union_result);
    auto unit = to_linear_unit(**distance_unit);
    if (!unit) return fail(std::move(unit.error()));
    // These are the defaults the docstring signature shows: a deviation of 0.0 and the
    // GreatElliptic curve type.
    const double deviation = max_deviation ? max_deviation->value : 0.0;
    const int32_t code = curve_type ? (*curve_type)->code : int32_t{KX_CURVE_TYPE_GreatElliptic};
    return collections::geodetic_buffers(geometries, distances, union_result, *unit, code, deviation);
}

constexpr binding::Params kBuffer{"Geometry.buffer", {"distance", "unit", "max_deviation", "curve_type"}};
constexpr binding::Params kPlanarBuffer{"Geometry._buffer", {"distance"}};
constexpr binding::Params kGeodeticBuffer{"Geometry._buffer_geodetic",
                                          {"distance", "unit", "max_deviation", "curve_type"}};
// This is registered as a static method on Geometry, so it takes no self.
constexpr binding::Params kPlanarBufferCollection{"Geometry.buffer_collection",
                                                  {"geometries", "distances", "union_result"}};
constexpr binding::Params kBufferCollection{
    "buffer_collection", {"geometries", "distances", "union_result", "distance_unit", "max_deviation", "curve_type"}};

constexpr char kBufferCollectionDoc[] =
    "buffer_collection(geometries, distances, union_result=False, distance_unit=None, max_deviation=0.0, "
    "curve_type=...)\n--\n\n"
    "A buffer polygon around each geometry. Without distance_unit the buffer is planar, in the units of "
    "the spatial reference, and inaccurate in spatial references that do not preserve area. Negative "
    "distances shrink polygons and may collapse them to empty geometries. With union_result True the "
    "result holds a single polygon. An empty geometries gives an empty list. When there are fewer distances "
    "than geometries, the last distance applies to the remaining geometries, so a single distance applies "
    "to all.\n\n"
    "Args:\n    geometries: an iterable of geometries.\n    distances: an iterable of floats.\n"
    "    union_result: a bool; True unions the buffers.\n"
    "    distance_unit: a LinearUnitId; giving it makes the buffer geodetic.\n"
    "    max_deviation: the largest deviation between a true curve and its densified form (geodetic "
    "buffer), in the units of the spatial reference.\n"
    "    curve_type: the GeodeticCurveType of the geodetic buffer; GreatElliptic by default.\n\n"
    "Returns:\n    A list of Polygons.";
constexpr char kPlanarBufferCollectionDoc[] =
    "buffer_collection(geometries, distances, union_result)\n--\n\n"
    "Planar buffers of the geometries, one distance per geometry, in the units of the spatial reference. "
    "With union_result True the buffers are unioned into one result. An empty input gives an empty "
    "result.\n\n"
    "Args:\n    geometries: an iterable of geometries.\n    distances: an iterable of floats.\n"
    "    union_result: a bool.\n\n"
    "Returns:\n    One geometry when union_result is True, else a list of polygons.";
constexpr char kBufferDoc[] =
    "buffer($self, distance, unit=None, max_deviation=None, curve_type=None)\n--\n\n"
    "Constructs a polygon at the given distance around the geometry.\n\n"
    "Without the geodetic arguments the buffer is planar and the distance is in the units of the "
    "geometry's spatial reference. Giving unit, max_deviation and curve_type makes it geodetic.\n\n"
    "Args:\n"
    "    distance: the buffer distance.\n"
    "    unit: the LinearUnitId of the distance (geodetic buffer).\n"
    "    max_deviation: the largest allowed deviation between a true curve of the result and its "
    "densified form (geodetic buffer).\n"
    "    curve_type: the GeodeticCurveType along which the geometry's own segments run (geodetic "
    "buffer); the distance is the geodesic one whatever the type.\n\n"
    "Returns:\n    A new Polygon.";

}  // namespace

// The underscore forms take their arguments directly and skip the argument checks of buffer.
std::vector<PyMethodDef> buffer_methods() {
    return {
        binding::method<kBuffer, buffer>(kBufferDoc),
        binding::method<kPlanarBuffer, planar_buffer>("_buffer($self, distance)\n--\n\n"),
        binding::method<kGeodeticBuffer, buffer_geodetic>(
            "_buffer_geodetic($self, distance, unit, max_deviation, curve_type)\n--\n\n"),
        binding::static_method<kPlanarBufferCollection, planar_buffer_collection>(kPlanarBufferCollectionDoc),
    };
}

// The module form, which can be planar or geodetic, sits beside the Geometry static method of the
// same Python name.
std::vector<PyMethodDef> buffer_functions() {
    return {
        binding::function<kBufferCollection, buffer_collection>(kBufferCollectionDoc),
    };
}

}  // namespace vornix::python::operations
