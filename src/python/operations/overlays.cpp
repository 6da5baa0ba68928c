// The overlays of two geometries (self with one geometry argument, in that order): union (of two,
// or of a whole collection), intersection, symmetric difference, the intersections by dimension,
// the cut by a polyline, the clip to an envelope and the polygons that close the gaps between
// boundaries. The result's class follows the engine's answer. Those with a collection form are
// rows (operation_row.h) that make both the method and the module's function. The differences
// live in differences.cpp.
#include "geometry/geometry_engine.h"
#include "python/core_wrappers/errors.h"
#include "python/core_wrappers/polyline.h"
#include "python/operations/iterable_adapter.h"
#include "python/operations/operation_frame.h"
#include "python/operations/operation_row.h"
#include "python/operations/operations.h"

namespace vornix::python::operations {

namespace {

namespace engine = ::geometry::geometry_engine;
using binding::PyResult;
using binding::Ref;
using frame::GeometryOwned;
using frame::on_pair;

// intersection_collection(primary, geometries) puts primary first.
using Intersection = Row<fixed_geometry, pairwise<&engine::intersection>, Operands::FixedFirst>;
// intersections_collection(primary, geometries) puts primary first.
using Intersections = Row<fixed_geometry, pairwise<&engine::intersections>, Operands::FixedFirst>;

// The cutter's engine polyline comes from its model directly (not through its __kxc_geo): for the
// method after `self`, destroyed before `self`'s geometry; for the collection before the items.
PyResult<::geometry::polyline::Polyline> cutter_line(PyPolyline* cutter) {
    // Row matches a Prepare step by its type, PyResult<P>(*)(A...), so here P is the engine
    // Polyline and A is PyPolyline*; that makes `cutter` a PyPolyline parameter in both the method
    // and cut_collection, so the binding refuses any other object before this runs.
    return python::raise_geo(PyPolyline::get_geom(*cutter));
}
// This is the row's Body. The default Operands::ItemFirst makes the collection call it as
// Body(item, prepared), the same geometry-then-line order the method uses. Row deduces its Answer
// type from this return, and the frame turns that answer, a list of pieces, into a Python list.
auto cut_by(const GeometryOwned& g, const ::geometry::polyline::Polyline& line) { return engine::cut(g, line); }

using Cut = Row<cutter_line, cut_by>;

// This is the Prepare step of Clip. In the method it runs inside apply's lambda, after `self`'s
// engine geometry is made. In clip_collection it runs once, before iter() is asked of the
// iterable, so a refused envelope is reported before any item is read.
PyResult<::geometry::envelope::Envelope> clipper(PyEnvelope* envelope) { return frame::engine_envelope(*envelope); }
// The engine envelope is borrowed from the row's prepared value, which lives for the whole call
// and serves every item in turn.
auto clipped(const GeometryOwned& g, const ::geometry::envelope::Envelope& envelope) {
    return engine::clip(g, envelope);
}

using Clip = Row<clipper, clipped>;

// This is not a row: the whole iterable goes to the engine in a single call through
// collections::batch. raised then passes a Python error from reading the items through unchanged,
// or turns an engine error into the library error.
PyResult<Ref> union_collection(PyObject* geometries) {
    return frame::raised(collections::batch(geometries, [](auto& items) { return engine::union_collection(items); }));
}

// Both iterables are batched into engine geometries and handed to one engine call. The existing
// boundaries come first and the new boundaries second, in the order the Python parameters are
// declared.
PyResult<Ref> auto_complete(PyObject* existing_boundaries, PyObject* new_boundaries) {
    auto polygons = collections::batch_pair<GeometryOwned>(
        existing_boundaries, new_boundaries,
        [](auto& existing, auto& added) { return engine::auto_complete(existing, added); });
    // The answer is moved so that the rvalue PyResult overload of raised is chosen. That overload
    // fails with the batch's Python error as it is, before it unwraps the engine answer.
    return frame::raised(std::move(polygons));
}

// Each Params pairs the name used for the callable with the keyword names of its parameters after
// `self`, in the order the C++ function takes them.
constexpr binding::Params kUnion{"Geometry.union", {"rhs"}};
constexpr binding::Params kUnionCollection{"Geometry.union_collection", {"geometries"}};
constexpr binding::Params kIntersect{"Geometry.intersect", {"other"}};
constexpr binding::Params kSymmetricDifference{"Geometry.symmetric_difference", {"rhs"}};
constexpr binding::Params kIntersections{"Geometry.intersections", {"other"}};
constexpr binding::Params kCut{"Geometry.cut", {"cutter"}};
constexpr binding::Params kClip{"Geometry.clip", {"env"}};
// Although the name is qualified by Geometry, this entry is registered as a static method, so both
// names are iterables and neither is `self`.
constexpr binding::Params kAutoComplete{"Geometry.auto_complete", {"existing_boundaries", "new_boundaries"}};

// The macro is spliced into the collection docstrings by string-literal concatenation, and it is
// undefined once they are built.
#define COLLECTION_ARG "Args:\n    geometries: an iterable of geometries (Geometry objects, VeltJSON dicts or text).\n"

// The parameter order follows the row entry each function uses. Intersection's functions take
// `primary` before the iterable, which matches collection_last, while cut and clip take the
// iterable first, which matches collection.
constexpr binding::Params kCollectionIntersection{"intersection_collection", {"primary", "geometries"}};
constexpr binding::Params kCollectionIntersections{"intersections_collection", {"primary", "geometries"}};
constexpr binding::Params kCollectionCut{"cut_collection", {"geometries", "cutter"}};
constexpr binding::Params kCollectionClip{"clip_collection", {"geometries", "envelope"}};

// The docstrings open with "name(params)\n--\n\n", the CPython convention that turns the text
// before "--" into the callable's text signature.
constexpr char kCollectionIntersectionDoc[] =
    "intersection_collection(primary, geometries)\n--\n\n"
    "The intersection of primary with each geometry. Each result has the lower dimension of the two "
    "inputs and is empty when they have no intersection of that dimension.\n\n"
    "Args:\n    primary: a Geometry.\n    geometries: an iterable of geometries.\n"
    "\nReturns:\n    A list of new geometries, in the order of the input.";
constexpr char kCollectionCutDoc[] =
    "cut_collection(geometries, cutter)\n--\n\n"
    "Each geometry cut by the cutter polyline. Per geometry, all left cuts go into the first piece and all "
    "right cuts into the second; uncut parts follow as further pieces; a geometry that is not cut gives "
    "no pieces.\n\n" COLLECTION_ARG
    "    cutter: a Polyline.\n\n"
    "Returns:\n    One list of every piece, the pieces of the first geometry first.";
constexpr char kCollectionClipDoc[] =
    "clip_collection(geometries, envelope)\n--\n\n"
    "The part of each geometry that lies inside the envelope: an empty geometry when none of it lies "
    "inside, the whole geometry when all of it does.\n\n" COLLECTION_ARG
    "    envelope: the clipping Envelope.\n\nReturns:\n    A list of new geometries, in the order of the input.";
constexpr char kCollectionIntersectionsDoc[] =
    "intersections_collection(primary, geometries)\n--\n\n"
    "The intersections of primary with each geometry: per geometry one piece for each dimension in which "
    "the two intersect.\n\n"
    "Args:\n    primary: a Geometry.\n    geometries: an iterable of geometries.\n\n"
    "Returns:\n    One list of every piece, the pieces of the first geometry first.";

#undef COLLECTION_ARG

// "$self" in the signature line marks the bound instance, so the signature that inspect shows
// leaves it out.
constexpr char kIntersectDoc[] =
    "intersect($self, other)\n--\n\n"
    "Constructs the set-theoretic intersection between two geometries.\n\n"
    "The result has the lower of the two inputs' dimensions; where there is no intersection of that "
    "dimension the result is an empty geometry (two crossing polylines give an empty polyline, not the "
    "crossing points). Two areas (polygons, or a polygon and an envelope) give a polygon. Supports true "
    "curves.\n\n"
    "Args:\n    other: the Geometry to intersect with.\n\n"
    "Returns:\n    A new geometry.";
constexpr char kCutDoc[] =
    "cut($self, cutter)\n--\n\n"
    "Cuts the geometry with a polyline. The left cuts come first, the right cuts second, and parts that "
    "were not cut follow as separate geometries. The list is empty when nothing was cut.\n\n"
    "Args:\n    cutter: the Polyline to cut with.\n\n"
    "Returns:\n    A list of geometries.";
constexpr char kClipDoc[] =
    "clip($self, env)\n--\n\n"
    "Constructs the part of the geometry inside the envelope: an empty geometry when nothing lies inside, "
    "the whole geometry when all of it does. Supports true curves.\n\n"
    "Args:\n    env: the Envelope to clip to.\n\n"
    "Returns:\n    A new geometry.";
constexpr char kIntersectionsDoc[] =
    "intersections($self, other)\n--\n\n"
    "Constructs the intersections of the two geometries: one geometry for each dimension in which they "
    "intersect.\n\n"
    "Args:\n    other: the other Geometry.\n\n"
    "Returns:\n    A list of geometries.";
constexpr char kAutoCompleteDoc[] =
    "auto_complete(existing_boundaries, new_boundaries)\n--\n\n"
    "New polygons that fill the closed gaps between the existing polygon boundaries (polygons or "
    "envelopes) and the new boundary polylines. An empty input gives an empty result.\n\n"
    "Args:\n    existing_boundaries: an iterable of polygons or envelopes.\n"
    "    new_boundaries: an iterable of polylines.\n\n"
    "Returns:\n    A list of polygons.";

}  // namespace

// Union and symmetric difference are bare on_pair methods with no row, so neither has a module
// function. union_collection is a static method of Geometry instead.
std::vector<PyMethodDef> overlay_methods() {
    return {
        binding::method<kUnion, on_pair<&engine::union_>>("union($self, rhs)\n--\n\n"),
        binding::static_method<kUnionCollection, union_collection>("union_collection(geometries)\n--\n\n"),
        binding::method<kIntersect, Intersection::method>(kIntersectDoc),
        binding::method<kSymmetricDifference, on_pair<&engine::symmetric_difference>>(
            "symmetric_difference($self, rhs)\n--\n\n"),
        binding::method<kIntersections, Intersections::method>(kIntersectionsDoc),
        binding::method<kCut, Cut::method>(kCutDoc),
        binding::method<kClip, Clip::method>(kClipDoc),
        binding::static_method<kAutoComplete, auto_complete>(kAutoCompleteDoc),
    };
}

// Only the four row-made operations appear here, each using the entry that puts the iterable where
// its Params list has it.
std::vector<PyMethodDef> overlay_functions() {
    return {
        binding::function<kCollectionIntersection, Intersection::collection_last>(kCollectionIntersectionDoc),
        binding::function<kCollectionIntersections, Intersections::collection_last>(kCollectionIntersectionsDoc),
        binding::function<kCollectionCut, Cut::collection>(kCollectionCutDoc),
        binding::function<kCollectionClip, Clip::collection>(kCollectionClipDoc),
    };
}

}  // namespace vornix::python::operations
