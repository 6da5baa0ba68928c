/*
 * Binds the Point Python class to a shared VeltGeometryPoint. A Point is built from a Point or
 * dict, from a dict in its full or empty form, or from an engine point. A dictionary whose x is
 * written empty goes through read_empty; any other goes through read_dict, which requires x and y.
 * An empty x or y is kept as NaN, while z and m are optionals. So has_z and has_m follow whether z
 * and m hold a value, and setting either to None switches it off. Every getter and setter reads or
 * changes the model inside mo::locked.
 */
#include "python/core_wrappers/point.h"

#include <cmath>
#include <limits>

#include "python/core_wrappers/common.h"
#include "python/core_wrappers/model_object.h"

namespace vornix::python {

using binding::PyResult;
using binding::Ref;
using core::geometry::GeoResult;
using core::geometry::VeltGeometryPoint;
namespace mo = model_object;

namespace {

// NaN is the stored form of an empty x or y.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A point dictionary in the empty form (a null x, as the module writes it): y may be null or
// missing, and a null z or m is a dimension without a value.
GeoResult<VeltGeometryPoint> read_empty(PyObject* dict) {
    // x is not read in this form at all, so an empty point always stores NaN for x. Each of y, z
    // and m is read through dict_extract_of_empty, and the first failure returns.
    auto y = common::dict_extract_of_empty(dict, common::keys::y);
    if (!y) return std::unexpected(std::move(y.error()));
    auto z = common::dict_extract_of_empty(dict, common::keys::z);
    if (!z) return std::unexpected(std::move(z.error()));
    auto m = common::dict_extract_of_empty(dict, common::keys::m);
    if (!m) return std::unexpected(std::move(m.error()));
    auto sr = common::dict_sr(dict);
    if (!sr) return std::unexpected(std::move(sr.error()));
    // A missing or null y becomes NaN, while z and m are passed on exactly as read.
    return VeltGeometryPoint{kNaN, y->value_or(kNaN), *z, *m, std::move(*sr), std::nullopt};
}

GeoResult<VeltGeometryPoint> read_dict(PyObject* dict) {
    // The form is decided from x alone, and an error while checking x fails the whole point.
    auto empty = common::written_empty(dict, common::keys::x);
    if (!empty) return std::unexpected(std::move(empty.error()));
    if (*empty) return read_empty(dict);
    // In the full form x and y are required and z and m optional. For example, {"x": 1, "y": 2,
    // "z": 3} gives z = 3 and no m, so has_z is true and has_m false.
    auto x = common::dict_extract(dict, common::keys::x);
    if (!x) return std::unexpected(std::move(x.error()));
    auto y = common::dict_extract(dict, common::keys::y);
    if (!y) return std::unexpected(std::move(y.error()));
    auto z = common::dict_extract_opt<double>(dict, common::keys::z);
    if (!z) return std::unexpected(std::move(z.error()));
    auto m = common::dict_extract_opt<double>(dict, common::keys::m);
    if (!m) return std::unexpected(std::move(m.error()));
    // The spatial reference is read last, so any ordinate error is reported first.
    auto sr = common::dict_sr(dict);
    if (!sr) return std::unexpected(std::move(sr.error()));
    return VeltGeometryPoint{*x, *y, *z, *m, std::move(*sr), std::nullopt};
}

PyResult<PyPoint> construct(PyObject* point) {
    return mo::from_py<PyPoint>(point, "Point from_py expects a Point object or a dict");
}

// One getter and one setter per ordinate: None empties x or y (NaN) and removes z or m.
template <double VeltGeometryPoint::*Field>
PyResult<double> get_xy(PyPoint& self) {
    // Field picks the member at compile time, so one body serves both x and y.
    return mo::locked(self.model, [](const VeltGeometryPoint& p) { return p.*Field; });
}
template <double VeltGeometryPoint::*Field>
PyResult<void> set_xy(PyPoint& self, std::optional<double> value) {
    // Assigning None stores NaN. After point.x = None, reading x returns NaN rather than None.
    return mo::locked(self.model, [&](VeltGeometryPoint& p) { p.*Field = value.value_or(kNaN); });
}
template <std::optional<double> VeltGeometryPoint::*Field>
PyResult<Ref> get_zm(PyPoint& self) {
    // The optional is copied out under the lock and turned into a Python object after it is
    // released.
    return mo::optional_into_py(mo::locked(self.model, [](const VeltGeometryPoint& p) { return p.*Field; }));
}
template <std::optional<double> VeltGeometryPoint::*Field>
PyResult<void> set_zm(PyPoint& self, std::optional<double> value) {
    // Assigning None resets the optional, so z = None makes has_z false; assigning any number
    // makes it true again.
    return mo::locked(self.model, [&](VeltGeometryPoint& p) { p.*Field = value; });
}

PyResult<bool> has_z(PyPoint& self) {
    // Presence of z is the whole test, so a point whose z is NaN still reports has_z true.
    return mo::locked(self.model, [](const VeltGeometryPoint& p) { return p.z.has_value(); });
}
PyResult<bool> has_m(PyPoint& self) {
    return mo::locked(self.model, [](const VeltGeometryPoint& p) { return p.m.has_value(); });
}

constexpr char kName[] = "Point";
constexpr binding::Params kNewParams{"Point.__new__", {"point"}};
constexpr binding::Params kKxcGeoParams{"Point.__kxc_geo", {}};

}  // namespace

// The GeoResult from read_dict, error or value, goes whole to mo::from_model.
PyResult<PyPoint> PyPoint::from_dict(PyObject* dict) { return mo::from_model<PyPoint>(read_dict(dict)); }

// Reading a point back cannot fail, so the model goes straight into its cell, moved once: a point is
// read back for every item of a projected collection.
PyResult<PyPoint> PyPoint::from_geom(::geometry::point::Point point, const core::geometry::ResultSr& sr) {
    // The empty braces value-initialise the PyGeometry base.
    return PyPoint{{}, core::geometry::make_shared_cell(VeltGeometryPoint::from_immutable_point(std::move(point), sr))};
}

GeoResult<::geometry::point::Point> PyPoint::get_geom() const {
    // The model is turned into the engine point by as_point, run through mo::engine_geometry.
    return mo::engine_geometry(*this, [](const VeltGeometryPoint& p) { return p.as_point(); });
}

binding::ClassSpec PyPoint::class_spec() {
    return {
        .name = "vornix_geometry.Point",
        .doc = "Point(point)\n--\n\n",
        .methods = {binding::method<kKxcGeoParams, mo::kxc_geo<PyPoint>>("__kxc_geo($self)\n--\n\n")},
        .getsets =
            {
                named_property<get_xy<&VeltGeometryPoint::x>, set_xy<&VeltGeometryPoint::x>>("x", "x_in"),
                named_property<get_xy<&VeltGeometryPoint::y>, set_xy<&VeltGeometryPoint::y>>("y", "y_in"),
                binding::property<get_zm<&VeltGeometryPoint::z>, set_zm<&VeltGeometryPoint::z>>("z"),
                binding::property<get_zm<&VeltGeometryPoint::m>, set_zm<&VeltGeometryPoint::m>>("m"),
                binding::getter<has_z>("has_z"),
                binding::getter<has_m>("has_m"),
                binding::getter<has_m>("hasM"),
                binding::getter<mo::ask<PyPoint, &VeltGeometryPoint::is_empty>>("is_empty"),
                binding::getter<mo::none<PyPoint>>("id"),
                binding::getter<mo::type_name<kName, PyPoint>>("geometry_type"),
                binding::getter<mo::engine_json<PyPoint>>("JSON"),
                binding::property<mo::spatial_reference<PyPoint>, mo::set_spatial_reference<PyPoint>>(
                    "spatial_reference"),
            },
        .slots = {binding::str_slot<mo::veltjson<PyPoint>>(), binding::repr_slot<mo::veltjson<PyPoint>>()},
        .constructor = binding::constructor<kNewParams, construct>(),
        .base = &vornix::python::geometry_type,
        .subclassable = true,
    };
}

}  // namespace vornix::python
