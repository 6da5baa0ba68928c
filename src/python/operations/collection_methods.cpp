// The static collection methods of Geometry: one engine batch call over whole iterables, read
// lazily through iterable adapters, with the error rule deciding what reaches Python.
#include <optional>
#include <string>

#include "geometry/geometry_engine.h"
#include "python/core_wrappers/errors.h"
#include "python/operations/batch_buffers.h"
#include "python/operations/iterable_adapter.h"
#include "python/operations/operations.h"

namespace vornix::python::operations {

namespace {

namespace engine = ::geometry::geometry_engine;
using binding::fail;
using binding::PyResult;
using binding::Ref;
using frame::GeometryOwned;

// The answer of a call whose flag asks for one geometry: that one alone; an empty answer is an
// empty list whatever the flag; several where one was asked is the library error `several`.
// Otherwise the list, each result released in engine form as soon as it is a Python object.
PyResult<Ref> single_or_list(PyResult<engine::GeometryItems> answer, bool single, const char* several) {
    // An error from reading the iterable, or from the error rule, is raised as it stands; no flag
    // is looked at.
    if (!answer) return fail(std::move(answer.error()));
    // Without the flag the list is made at any length, even a length of one.
    if (!single) return frame::into_object(std::move(*answer));
    // Counting the answer is itself an engine step that can fail, and its failure is raised as the
    // library error.
    auto count = answer->size();
    if (!count) return fail(frame::library_error(count.error()));
    // Zero items give the empty list even with the flag, so convex_hull_collection([], True)
    // returns [] and not a geometry.
    if (*count == 0) return frame::into_object(std::move(*answer));
    // Two or more items where one was asked for mean the engine broke its promise; the message
    // names the flag that asked for one.
    if (*count > 1) return fail(to_py_err(VeltGeoErr(core::geometry::ErrorKind::CorvaneLibrary, several)));
    std::optional<GeometryOwned> one;
    // The callback keeps the item and returns false, which stops the drain after that item; with a
    // count of exactly one, it is the only item.
    auto read = std::move(*answer).drain([&](GeometryOwned&& item) {
        one = std::move(item);
        return false;
    });
    // A failure while draining is raised as the library error before any object is made.
    if (!read) return fail(frame::library_error(read.error()));
    return frame::into_object(std::move(*one));
}

// One batch over the whole iterable; frame::raised turns the decided answer into a Python object
// or raises its error.
PyResult<Ref> union_collection(PyObject* geometries) {
    return frame::raised(collections::batch(geometries, [](auto& items) { return engine::union_collection(items); }));
}

PyResult<Ref> combine_extents_collection(PyObject* geometries) {
    return frame::raised(
        collections::batch(geometries, [](auto& items) { return engine::combine_extents_collection(items); }));
}

// merge both goes to the engine and picks single_or_list's flag, so the flag and the engine's
// promise always agree.
PyResult<Ref> convex_hull_collection(PyObject* geometries, bool merge) {
    auto hulls =
        collections::batch(geometries, [&](auto& items) { return engine::convex_hull_collection(items, merge); });
    return single_or_list(std::move(hulls), merge,
                          "Internal error: Did not get a singular geometry from engine with merge set to true");
}

// The union's one polygon alone (several where one was asked is the library error; none is an
// empty list), else the list.
PyResult<Ref> buffer_collection(PyObject* geometries, PyObject* distances, bool union_result) {
    // Both iterables are read here, and the result comes back as a Python list; the size checks
    // below rely on that.
    auto buffers = collections::planar_buffers(geometries, distances, union_result);
    // An error, a call without a union, or an empty union result passes through unchanged.
    if (!buffers || !union_result || PyList_GET_SIZE(buffers->get()) == 0) return buffers;
    if (PyList_GET_SIZE(buffers->get()) > 1)
        return fail(to_py_err(
            VeltGeoErr(core::geometry::ErrorKind::CorvaneLibrary,
                       "Internal error: Did not get a singular geometry from engine with union_result set to true")));
    // With exactly one item, that item is returned on its own in place of the list.
    return Ref::borrow(PyList_GET_ITEM(buffers->get(), 0));
}

PyResult<Ref> auto_complete(PyObject* existing_boundaries, PyObject* new_boundaries) {
    // batch_pair reads the existing boundaries completely before the new ones; if both have a
    // parked error, the new boundaries' error is the one reported.
    auto polygons = collections::batch_pair<GeometryOwned>(
        existing_boundaries, new_boundaries,
        [](auto& existing, auto& added) { return engine::auto_complete(existing, added); });
    return frame::raised(std::move(polygons));
}

// Each Params pairs the name the call is shown under with its argument names, in positional order.
constexpr binding::Params kUnion{"Geometry.union_collection", {"geometries"}};
constexpr binding::Params kCombineExtents{"Geometry.combine_extents_collection", {"geometries"}};
constexpr binding::Params kConvexHull{"Geometry.convex_hull_collection", {"geometries", "merge"}};
constexpr binding::Params kBuffer{"Geometry.buffer_collection", {"geometries", "distances", "union_result"}};
constexpr binding::Params kAutoComplete{"Geometry.auto_complete", {"existing_boundaries", "new_boundaries"}};

// Each doc opens with a signature line, then "--" and a blank line, which is the form CPython
// reads as the text signature.
constexpr char kCombineExtentsDoc[] =
    "combine_extents_collection(geometries)\n--\n\n"
    "The minimum extent that encloses all the geometries.\n\n"
    "Args:\n    geometries: an iterable of geometries.\n\n"
    "Returns:\n    An Envelope.";
constexpr char kConvexHullDoc[] =
    "convex_hull_collection(geometries, merge)\n--\n\n"
    "The convex hulls of the geometries: with merge True one hull that encloses all of them, with merge "
    "False one hull per geometry. An empty input gives an empty result.\n\n"
    "Args:\n    geometries: an iterable of geometries.\n    merge: a bool.\n\n"
    "Returns:\n    One geometry when merge is True, else a list of geometries.";
constexpr char kBufferDoc[] =
    "buffer_collection(geometries, distances, union_result)\n--\n\n"
    "Planar buffers of the geometries, one distance per geometry, in the units of the spatial reference. "
    "With union_result True the buffers are unioned into one result. An empty input gives an empty "
    "result.\n\n"
    "Args:\n    geometries: an iterable of geometries.\n    distances: an iterable of floats.\n"
    "    union_result: a bool.\n\n"
    "Returns:\n    One geometry when union_result is True, else a list of polygons.";
constexpr char kAutoCompleteDoc[] =
    "auto_complete(existing_boundaries, new_boundaries)\n--\n\n"
    "New polygons that fill the closed gaps between the existing polygon boundaries (polygons or "
    "envelopes) and the new boundary polylines. An empty input gives an empty result.\n\n"
    "Args:\n    existing_boundaries: an iterable of polygons or envelopes.\n"
    "    new_boundaries: an iterable of polylines.\n\n"
    "Returns:\n    A list of polygons.";

}  // namespace

// The five static methods go into Geometry's table; union_collection's doc holds only its
// signature line.
std::vector<PyMethodDef> collection_methods() {
    return {
        binding::static_method<kUnion, union_collection>("union_collection(geometries)\n--\n\n"),
        binding::static_method<kCombineExtents, combine_extents_collection>(kCombineExtentsDoc),
        binding::static_method<kConvexHull, convex_hull_collection>(kConvexHullDoc),
        binding::static_method<kBuffer, buffer_collection>(kBufferDoc),
        binding::static_method<kAutoComplete, auto_complete>(kAutoCompleteDoc),
    };
}

}  // namespace vornix::python::operations
