// The measures of Geometry: area and length, each planar or geodetic. The argument forms decide
// from the optional arguments alone, before `self` is converted, so a call that cannot run is
// refused without touching the engine. Each is a row (operation_row.h) that also makes
// area_collection or length_collection. The buffers live in buffers.cpp, densify in shape.cpp.
#include <optional>

#include "geometry/geometry_engine.h"
#include "python/core_wrappers/area_unit.h"
#include "python/core_wrappers/enums.h"
#include "python/core_wrappers/polygon.h"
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
using frame::lent;
using frame::linear_unit;
using frame::Nullable;
using ::geometry::linear_unit::LinearUnit;

using UnitArg = std::optional<PyLinearUnitId*>;
using CurveArg = std::optional<PyGeodeticCurveType*>;

// How an area is asked: planar, or geodetic along a curve type in a unit (square meters without
// one). The unit is either the caller's own, lent for the call, or a fresh engine unit made for it.
struct AreaMeasure {
    std::optional<int32_t> curve_type;  // geodetic when present
    const ::geometry::area_unit::AreaUnit* lent = nullptr;
    std::optional<PyAreaUnit> made;

    const ::geometry::area_unit::AreaUnit* unit() const { return made ? &made->unit : lent; }
};

::geometry::Result<double> measured_area(const GeometryOwned& g, const AreaMeasure& how) {
    if (how.curve_type) return engine::area_geodetic(g, how.unit(), *how.curve_type);
    return engine::area(g);
}

// A fresh engine unit of the code or of the object's unit, never the caller's own.
PyResult<std::optional<PyAreaUnit>> area_unit(PyObject* unit) {
    if (unit == nullptr) return std::optional<PyAreaUnit>();
    auto made = [&]() -> PyResult<PyAreaUnit> {
        if (auto* id = binding::Type<PyAreaUnitId>::value_of(unit)) return PyAreaUnit::new_from_unit_id(id->code);
        if (auto* object = binding::Type<PyAreaUnit>::value_of(unit)) return object->try_clone();
        return fail(PyExc_TypeError, "Expected an AreaUnit or AreaUnitId argument");
    }();
    if (!made) return fail(std::move(made.error()));
    return std::optional<PyAreaUnit>(std::move(*made));
}

// The argument forms of area, _area_planear, calculate_area, _area_geodetic and area_collection.
PyResult<AreaMeasure> planar_area_form() { return AreaMeasure{}; }
// The unit is resolved (and refused) even when the planar area, which takes none, is measured.
PyResult<AreaMeasure> calculated_area_form(CurveArg curve_type, std::optional<PyObject*> unit) {
    auto resolved = area_unit(unit.value_or(nullptr));
    if (!resolved) return fail(std::move(resolved.error()));
    AreaMeasure how{curve_type ? std::optional<int32_t>((*curve_type)->code) : std::nullopt, nullptr,
                    std::move(*resolved)};
    return how;
}
PyResult<AreaMeasure> geodetic_area_form(PyGeodeticCurveType* curve_type, Nullable<PyAreaUnit> unit) {
    return AreaMeasure{curve_type->code, unit.value ? &unit.value->unit : nullptr, std::nullopt};
}
PyResult<AreaMeasure> collection_area_form(CurveArg curve_type, std::optional<PyAreaUnit*> unit) {
    if (!curve_type) return AreaMeasure{};
    return AreaMeasure{(*curve_type)->code, unit ? &(*unit)->unit : nullptr, std::nullopt};
}

template <auto Form, Steps MethodSteps = Steps::SelfFirst>
using Area = Row<Form, measured_area, Operands::ItemFirst, MethodSteps>;

// How a length is asked: planar, or geodetic along a curve type in a linear unit (meters without
// one). The unit is made only for a geodetic length, and after `self`.
struct LengthMeasure {
    std::optional<int32_t> curve_type;  // geodetic when present
    std::optional<LinearUnit> unit;
};

::geometry::Result<double> measured_length(const GeometryOwned& g, const LengthMeasure& how) {
    if (how.curve_type) return engine::length_geodetic(g, lent(how.unit), *how.curve_type);
    return engine::length(g);
}

PyResult<LengthMeasure> planar_length_form() { return LengthMeasure{}; }
PyResult<LengthMeasure> calculated_length_form(CurveArg curve_type, UnitArg unit) {
    if (!curve_type) return LengthMeasure{};
    auto engine_unit = linear_unit(unit.value_or(nullptr));
    if (!engine_unit) return fail(std::move(engine_unit.error()));
    return LengthMeasure{(*curve_type)->code, std::move(*engine_unit)};
}

template <auto Form>
using Length = Row<Form, measured_length>;

PyResult<Ref> area(PyObject* self) {
    if (binding::Type<PyPolygon>::value_of(self) == nullptr) return Ref::borrow(Py_None);
    return Area<planar_area_form>::method(self);
}

PyResult<Ref> length(PyObject* self) { return Length<planar_length_form>::method(self); }

constexpr binding::Params kCalculateArea{"Geometry.calculate_area", {"curve_type", "unit"}};
constexpr binding::Params kPlanarArea{"Geometry._area_planear", {}};
constexpr binding::Params kGeodeticArea{"Geometry._area_geodetic", {"curve_type", "unit"}};
constexpr binding::Params kCalculateLength{"Geometry.calculate_length", {"curve_type", "unit"}};

constexpr binding::Params kAreaCollection{"area_collection", {"geometries", "curve_type", "unit"}};
constexpr char kAreaCollectionDoc[] =
    "area_collection(geometries, curve_type=None, unit=None)\n--\n\n"
    "The combined area of the geometries: geodetic when a curve_type is given, else planar in the units "
    "of the spatial reference (unit then plays no part).\n\n"
    "Args:\n    geometries: an iterable of geometries.\n    curve_type: a GeodeticCurveType or None.\n"
    "    unit: an AreaUnit or None (geodetic area; square meters when None).\n\n"
    "Returns:\n    A float; 0.0 for an empty collection.";
constexpr binding::Params kLengthCollection{"length_collection", {"geometries"}};
constexpr char kLengthCollectionDoc[] =
    "length_collection(geometries)\n--\n\n"
    "The total planar length of the geometries, in the units of their spatial references; a sum over "
    "mixed spatial references may be meaningless.\n\n"
    "Args:\n    geometries: an iterable of geometries.\n\n"
    "Returns:\n    A float; 0.0 for an empty collection.";
constexpr char kCalculateAreaDoc[] =
    "calculate_area($self, curve_type=None, unit=None)\n--\n\n"
    "The area of the geometry: planar, in the units of the spatial reference, or geodetic when a "
    "curve_type is given.\n\n"
    "Args:\n"
    "    curve_type: a GeodeticCurveType for a geodetic area.\n"
    "    unit: an AreaUnit or AreaUnitId for the geodetic area; square meters when omitted.\n\n"
    "Returns:\n    A float.";
constexpr char kCalculateLengthDoc[] =
    "calculate_length($self, curve_type=None, unit=None)\n--\n\n"
    "The length of the geometry: planar, in the units of the spatial reference, or geodetic when a "
    "curve_type is given.\n\n"
    "Args:\n"
    "    curve_type: a GeodeticCurveType; it makes the length geodetic.\n"
    "    unit: the LinearUnitId of the geodetic length; meters are assumed when it is omitted.\n\n"
    "Returns:\n    A float.";

}  // namespace

std::vector<PyMethodDef> measure_methods() {
    return {
        binding::method<kCalculateArea, Area<calculated_area_form, Steps::ArgumentsFirst>::method>(kCalculateAreaDoc),
        binding::method<kPlanarArea, Area<planar_area_form>::method>("_area_planear($self)\n--\n\n"),
        binding::method<kGeodeticArea, Area<geodetic_area_form>::method>(
            "_area_geodetic($self, curve_type, unit)\n--\n\n"),
        binding::method<kCalculateLength, Length<calculated_length_form>::method>(kCalculateLengthDoc),
    };
}

std::vector<PyMethodDef> measure_functions() {
    return {
        binding::function<kAreaCollection, Area<collection_area_form>::sum>(kAreaCollectionDoc),
        binding::function<kLengthCollection, Length<planar_length_form>::sum>(kLengthCollectionDoc),
    };
}

std::vector<PyGetSetDef> measure_properties() {
    return {
        binding::getter<area>("area",
                              "The planar area of a Polygon, in the units of its spatial reference; None "
                              "for every other geometry."),
        binding::getter<length>("length", "The planar length of the geometry, in the units of its spatial reference."),
    };
}

}  // namespace vornix::python::operations
