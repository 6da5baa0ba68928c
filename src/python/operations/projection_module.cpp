/*
 * Builds the Python projection submodule: three functions here, a getter and a setter for the
 * Tarnel data directory held by the transformation catalog and a query for the datum
 * transformations between two spatial references, plus those of projection_functions(). Each
 * function converts its Python arguments to engine values in order, returns a failure as soon as a
 * conversion or engine call fails, and wraps engine results as Python objects. The function table
 * is built once, on first use, and populate walks it in order before adding the
 * DatumTransformation class.
 */
#include "python/operations/projection_module.h"

#include <optional>
#include <string_view>
#include <vector>

#include "geometry/environment.h"
#include "geometry/transformation_catalog.h"
#include "python/core_wrappers/envelope.h"
#include "python/core_wrappers/errors.h"
#include "python/core_wrappers/spatial_reference.h"
#include "python/operations/datum_transformation.h"
#include "python/operations/operation_frame.h"
#include "python/operations/operations.h"

namespace vornix::projection {

namespace {

namespace catalog = ::geometry::transformation_catalog;
using binding::fail;
using binding::PyResult;
using binding::Ref;
using python::frame::Flag;

// When the catalog reports no directory the answer is None, handed back through a borrowed
// reference to Py_None; otherwise the directory comes back as a str decoded from UTF-8.
PyResult<Ref> get_tarnel_dir() {
    auto directory = catalog::tarnel_directory();
    if (!directory) return Ref::borrow(Py_None);
    return binding::str_from_utf8(*directory);
}

// A path holding a NUL would reach the engine cut short: it is refused before anything is sent.
PyResult<void> set_tarnel_dir(PyObject* value) {
    // None extracts as an empty optional, which later clears the directory; a value that does not
    // extract fails here, reported under the argument name "value".
    auto path = binding::extract<std::optional<std::string_view>>(value, "value");
    if (!path) return fail(std::move(path.error()));
    // Only a given path is checked for a NUL; None skips the check and goes straight on to clear
    // the directory. The refusal is returned as it is, already a failed PyResult<void>.
    if (const auto& given = *path; given)
        if (auto refused = binding::refuse_nul(value, *given, "The Tarnel directory"); !refused) return refused;
    ::geometry::environment::init();
    // The optional is passed on as it stands, so an empty one asks the catalog to clear the
    // directory; an engine error is turned into a library error.
    auto set = catalog::_set_tarnel_directory(*path);
    if (!set) return fail(python::frame::library_error(set.error()));
    return {};
}

// Both optional arguments may be omitted: no area means the whole world, and an omitted
// ignore_vertical counts as False.
PyResult<Ref> get_transformations(PyObject* input_spatial_reference, PyObject* output_spatial_reference,
                                  std::optional<PyObject*> area_of_interest, std::optional<Flag> ignore_vertical) {
    // The input reference is converted before the output one and both before the area, so with
    // several bad arguments the input's error is the one raised.
    auto input = python::geom_sr_from_py(input_spatial_reference);
    if (!input) return fail(std::move(input.error()));
    auto output = python::geom_sr_from_py(output_spatial_reference);
    if (!output) return fail(std::move(output.error()));
    std::optional<::geometry::envelope::Envelope> area;
    if (area_of_interest) {
        auto envelope = python::PyEnvelope::from_py(*area_of_interest);
        if (!envelope) return fail(std::move(envelope.error()));
        auto engine_envelope = python::frame::engine_envelope(*envelope);
        if (!engine_envelope) return fail(std::move(engine_envelope.error()));
        area = std::move(*engine_envelope);
    }
    // No area is passed as a null pointer; the vertical flag is true only when it was given and
    // its value is True.
    auto found = catalog::get_transformations_by_suitability_with_area_of_interest_and_ignore_vertical(
        *input, *output, area ? &*area : nullptr, ignore_vertical && ignore_vertical->value);
    // A null list means PyList_New failed; fail() with no arguments is returned, as after a failed
    // append below.
    Ref list = Ref::steal(PyList_New(0));
    if (!list) return fail();
    // Each transformation is moved into its Python wrapper and appended in the catalog's order,
    // most suitable first; the first failure ends the call.
    for (auto& transformation : found) {
        auto object = wrap(std::move(transformation));
        if (!object) return fail(std::move(object.error()));
        if (PyList_Append(list.get(), object->get()) != 0) return fail();
    }
    return list;
}

// The Params name each Python function and its keyword arguments, in the same order as the C++
// parameters they bind to.
constexpr binding::Params kGetTarnelDir{"get_tarnel_dir", {}};
constexpr binding::Params kGetTransformations{
    "get_transformations",
    {"input_spatial_reference", "output_spatial_reference", "area_of_interest", "ignore_vertical"}};
constexpr binding::Params kSetTarnelDir{"set_tarnel_dir", {"value"}};

constexpr char kGetTarnelDirDoc[] =
    "get_tarnel_dir()\n--\n\n"
    "The directory of the Tarnel data files on the local file system, or None when none is set. Set it "
    "once at process start, before any geometry or projection work.";
constexpr char kSetTarnelDirDoc[] =
    "set_tarnel_dir(value)\n--\n\n"
    "Sets the directory of the Tarnel data files on the local file system; None clears it. Set it once at "
    "process start, before any geometry or projection work.\n\n"
    "Args:\n    value: a str or None.";
constexpr char kGetTransformationsDoc[] =
    "get_transformations(input_spatial_reference, output_spatial_reference, area_of_interest=None, "
    "ignore_vertical=False)\n--\n\n"
    "The datum transformations suitable for projecting between the two spatial references, most suitable "
    "first. The area of interest can change their number and order; with none (None or empty) the whole "
    "world is assumed. An area of interest that does not meet the input spatial reference's area of use "
    "gives an empty list; one in another spatial reference is reprojected to the input one. An empty list "
    "also means that no transformation is needed (the same underlying geographic coordinate system and, "
    "for vertical transformations, the same datums). With ignore_vertical True only horizontal "
    "(geographic) transformations are considered. For projected spatial references the underlying "
    "geographic ones are used, so the transformations' input and output spatial references are those base "
    "geographic systems. Transformations whose Tarnel data files are missing may be listed; their "
    "is_missing_tarnel_files() is True.\n\n"
    "Args:\n    input_spatial_reference: a SpatialReference or dict.\n"
    "    output_spatial_reference: a SpatialReference or dict.\n"
    "    area_of_interest: an Envelope, an envelope dict or None.\n    ignore_vertical: a bool.\n\n"
    "Returns:\n    A list of DatumTransformation.";
// In the order they are added; the definitions live as long as the process.
std::vector<PyMethodDef>& functions() {
    // The static vector is filled once, on first call. Its order is get_tarnel_dir,
    // get_transformations, then each of projection_functions() in their own order, and
    // set_tarnel_dir last.
    static std::vector<PyMethodDef> all = [] {
        std::vector<PyMethodDef> defs{
            binding::function<kGetTarnelDir, get_tarnel_dir>(kGetTarnelDirDoc),
            binding::function<kGetTransformations, get_transformations>(kGetTransformationsDoc)};
        for (const PyMethodDef& def : python::operations::projection_functions()) defs.push_back(def);
        defs.push_back(binding::function<kSetTarnelDir, set_tarnel_dir>(kSetTarnelDirDoc));
        return defs;
    }();
    return all;
}

}  // namespace

// Functions are added in table order; the first add that fails is returned at once, so later
// functions and the class are not added. The class comes last, only after every function went in.
binding::PyResult<void> populate(PyObject* projection_module) {
    for (PyMethodDef& def : functions())
        if (auto added = binding::add_function(projection_module, def); !added) return added;
    return binding::add_class<PyDatumTransformation>(projection_module);
}

}  // namespace vornix::projection
