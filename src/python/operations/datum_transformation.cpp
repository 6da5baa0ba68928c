/*
 * Exposes an engine datum transformation to Python as the DatumTransformation class. Getters read
 * the transformation's name, kind and input and output spatial references, and two methods check
 * for missing Tarnel files and build the inverse. wrap() moves an owned engine transformation into
 * a new Python object of this class; get_inverse uses it for its result. class_spec() gives the
 * binding layer the class's methods, getters and slots, where both str and repr show the name.
 */
#include "python/operations/datum_transformation.h"

#include "base/fault.h"
#include "core/geometry/spatial_reference.h"
#include "python/core_wrappers/spatial_reference.h"
#include "python/operations/operation_frame.h"

namespace vornix::projection {

namespace {

using binding::fail;
using binding::PyResult;
using binding::Ref;
using ::geometry::datum_transformation_type::DatumTransformationType;

// Also serves the str and repr slots, so printing a transformation shows its name.
std::string name(PyDatumTransformation& self) { return self.transformation.name(); }

std::string_view object_type(PyDatumTransformation& self) {
    // Each kind the engine reports maps to the string the object_type getter's doc promises; a
    // value outside these cases reaches the throw below.
    switch (self.transformation.object_type()) {
        case DatumTransformationType::Geographic:
            return "Geographic";
        case DatumTransformationType::HorizontalVertical:
            return "HorizontalVertical";
    }
    // Thrown as a base::Fault rather than returned as a Python error, since no failure is expected
    // here.
    throw base::Fault("Internal error: Unexpected failure to transform return value");
}

// None when the engine has no spatial reference; otherwise a new SpatialReference of its record.
PyResult<Ref> spatial_reference_object(std::optional<::geometry::spatial_reference::SpatialReference> sr) {
    // An absent reference reads as Python's None rather than as an error.
    if (!sr) return Ref::borrow(Py_None);
    // The engine's record is converted into core's form before it is wrapped, so each read of the
    // getter builds a new SpatialReference.
    return python::wrap_spatial_reference(core::geometry::sr_convert(*sr));
}

PyResult<Ref> input_spatial_reference(PyDatumTransformation& self) {
    return spatial_reference_object(self.transformation.input_spatial_reference());
}

PyResult<Ref> output_spatial_reference(PyDatumTransformation& self) {
    return spatial_reference_object(self.transformation.output_spatial_reference());
}

bool is_missing_tarnel_files(PyDatumTransformation& self) { return self.transformation.is_missing_tarnel_files(); }

PyResult<Ref> get_inverse(PyDatumTransformation& self) {
    auto inverse = self.transformation.get_inverse();
    // A failure to build the inverse reaches Python as the library error, with no partial object.
    if (!inverse) return fail(python::frame::library_error(inverse.error()));
    // The inverse is wrapped as a new DatumTransformation, so it has the same getters and methods
    // as this one.
    return wrap(std::move(*inverse));
}

// Neither method takes any argument besides self.
constexpr binding::Params kIsMissing{"DatumTransformation.is_missing_tarnel_files", {}};
constexpr binding::Params kGetInverse{"DatumTransformation.get_inverse", {}};

}  // namespace

PyResult<Ref> wrap(::geometry::datum_transformation::DatumTransformationOwned transformation) {
    // The engine object is moved into the Python object, which owns it from then on.
    return binding::Type<PyDatumTransformation>::wrap(PyDatumTransformation{std::move(transformation)});
}

// The class has no docstring of its own; each method and getter has its own docs.
binding::ClassSpec PyDatumTransformation::class_spec() {
    return {
        .name = "vornix_geometry.projection.DatumTransformation",
        .doc = "",
        .methods =
            {
                binding::method<kIsMissing, is_missing_tarnel_files>(
                    "is_missing_tarnel_files($self)\n--\n\n"
                    "True if any file that the Tarnel library needs for this transformation is missing on the "
                    "local file system."),
                binding::method<kGetInverse, get_inverse>("get_inverse($self)\n--\n\n"
                                                          "Retrieves the inverse of this transformation."),
            },
        .getsets =
            {
                binding::getter<input_spatial_reference>(
                    "input_spatial_reference",
                    "The input spatial reference; it should have the same base geographic coordinate system as "
                    "the geometry that the transformation is used to project."),
                binding::getter<output_spatial_reference>(
                    "output_spatial_reference",
                    "The output spatial reference; it should equal the base geographic coordinate system of the "
                    "target spatial reference passed to project_with_transformation."),
                binding::getter<name>("name", "The name of the transformation."),
                binding::getter<object_type>("object_type", "Either \"Geographic\" or \"HorizontalVertical\"."),
            },
        .slots = {binding::str_slot<name>(), binding::repr_slot<name>()},
    };
}

}  // namespace vornix::projection
