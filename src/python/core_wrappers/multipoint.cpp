/*
 * Binds the MultiPoint Python class to a shared VeltGeometryMultipoint model. A MultiPoint is
 * built from another MultiPoint or a dict through construct, from a dict through from_dict, or
 * from an engine result through from_geom. The class spec routes every attribute through
 * model_object helpers. Reading points gives a live Part view over the model's own part cell.
 * Assigning points goes through part_from_py, so a Part view's cell is taken over rather than
 * copied.
 */
#include "python/core_wrappers/multipoint.h"

#include "python/core_wrappers/common.h"
#include "python/core_wrappers/model_object.h"
#include "python/core_wrappers/part_view.h"

namespace vornix::python {

using binding::PyResult;
using binding::Ref;
using core::geometry::VeltGeometryMultipoint;
namespace mo = model_object;

namespace {

PyResult<PyMultiPoint> construct(PyObject* multipoint) {
    // The text is the error for an argument that is neither a MultiPoint nor a dict.
    return mo::from_py<PyMultiPoint>(multipoint, "MultiPoint from_py expects a MultiPoint or dict");
}

PyResult<void> set_points(PyMultiPoint& self, PyObject* value) {
    // Because part_from_py is the converter, a Part view assigned here is installed as that very
    // cell, and later edits through either object reach both; a list is read into a new part.
    // part_from_py compares no dimensions.
    return mo::install(self, value, &part_from_py<core::geometry::VeltPart>, &VeltGeometryMultipoint::set_points);
}

constexpr char kName[] = "MultiPoint";
constexpr binding::Params kNewParams{"MultiPoint.__new__", {"multipoint"}};
constexpr binding::Params kKxcGeoParams{"MultiPoint.__kxc_geo", {}};

}  // namespace

PyResult<PyMultiPoint> PyMultiPoint::from_dict(PyObject* dict) {
    auto list = raise_geo(common::dict_lookup(dict, common::keys::points));
    if (!list) return binding::fail(std::move(list.error()));
    // A failed lookup and an absent key are told apart here. The outer result carries a lookup
    // error, while an empty inner value means the dict has no points key, which becomes a
    // Resolution error.
    if (!*list)
        return binding::fail(
            to_py_err(VeltGeoErr(core::geometry::ErrorKind::Resolution, "Did not find points in multipoint dict")));
    // points must be a list before part_from_list, which reads it with the unchecked
    // PyList_GET_SIZE and PyList_GET_ITEM macros.
    if (auto checked = raise_geo(common::expect_list(list->get())); !checked)
        return binding::fail(std::move(checked.error()));
    auto dims = raise_geo(common::nested_geom_dict_dims(dict));
    if (!dims) return binding::fail(std::move(dims.error()));
    // The pair from nested_geom_dict_dims is passed on as (has_z, has_m), and the part takes those
    // dimensions.
    auto part = part_from_list<core::geometry::VeltPart>(list->get(), dims->first, dims->second);
    if (!part) return binding::fail(std::move(part.error()));
    auto sr = raise_geo(common::dict_sr(dict));
    if (!sr) return binding::fail(std::move(sr.error()));
    return mo::from_model<PyMultiPoint>(VeltGeometryMultipoint(std::move(*part), std::move(*sr)));
}

PyResult<PyMultiPoint> PyMultiPoint::from_geom(::geometry::multipoint::Multipoint multipoint,
                                               const core::geometry::ResultSr& sr) {
    // sr defaults to an empty ResultSr, as declared in the header.
    return mo::from_model<PyMultiPoint>(VeltGeometryMultipoint::from_immutable_multipoint(std::move(multipoint), sr));
}

binding::ClassSpec PyMultiPoint::class_spec() {
    return {
        .name = "vornix_geometry.MultiPoint",
        .doc = "MultiPoint(multipoint)\n--\n\n",
        .methods = {binding::method<kKxcGeoParams, mo::kxc_geo<PyMultiPoint>>("__kxc_geo($self)\n--\n\n")},
        .getsets =
            {
                binding::property<
                    mo::view<PyMultiPoint, &VeltGeometryMultipoint::points, wrap_part<core::geometry::VeltPart>>,
                    set_points>("points"),
                binding::getter<mo::ask<PyMultiPoint, &VeltGeometryMultipoint::has_z>>("has_z"),
                binding::getter<mo::ask<PyMultiPoint, &VeltGeometryMultipoint::has_m>>("has_m"),
                binding::getter<mo::ask<PyMultiPoint, &VeltGeometryMultipoint::is_empty>>("is_empty"),
                binding::getter<mo::none<PyMultiPoint>>("ids"),
                binding::getter<mo::type_name<kName, PyMultiPoint>>("geometry_type"),
                binding::getter<mo::engine_json<PyMultiPoint>>("JSON"),
                binding::property<mo::spatial_reference<PyMultiPoint>, mo::set_spatial_reference<PyMultiPoint>>(
                    "spatial_reference"),
            },
        .slots = {binding::str_slot<mo::veltjson<PyMultiPoint>>(), binding::repr_slot<mo::veltjson<PyMultiPoint>>()},
        .constructor = binding::constructor<kNewParams, construct>(),
        .base = &vornix::python::geometry_type,
        .subclassable = true,
    };
}

}  // namespace vornix::python
