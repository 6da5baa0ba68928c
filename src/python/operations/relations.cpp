// The relation tests: one engine predicate each, as a Geometry method on (self, argument) and,
// for most, as a module function over a collection that stops reading at the deciding item.
#include <string_view>

#include "geometry/geometry_engine.h"
#include "python/operations/apart_before_conversion.h"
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
using frame::GeometryParam;

// Every passes only when all items pass, Some when any one does; worked through the code, an empty
// collection answers True for Every and False for Some.
enum class Quantifier { Every, Some };

// The collection form: every-item tests answer False at the first item that fails, some-item
// tests True at the first that holds; the items after it are never read. With the fixed geometry
// first it is converted before iter() of the collection; with the item first (intersects) iter()
// comes first.
template <auto Test, Quantifier Q, Operands Order>
PyResult<bool> over_collection(GeometryParam fixed, PyObject* collection) {
    // Order decides which is converted first: with FixedFirst the fixed geometry before iter() of
    // the collection, with ItemFirst iter() first.
    auto inputs = collections::fixed_and_iterator(fixed, collection, Order);
    if (!inputs) return binding::fail(std::move(inputs.error()));
    // kDeciding is the single test answer that settles the whole collection: false for Every (one
    // failure suffices), true for Some (one hit suffices).
    constexpr bool kDeciding = Q == Quantifier::Some;
    bool decided = false;
    // The callback returns whether reading goes on, true while still undecided. Example for Some
    // over answers [False, True, …]: the first sets decided to false and reading continues; the
    // second sets it to true, returns false, and the rest are never read.
    const auto test = [&](const GeometryOwned& item) -> PyResult<bool> {
        // ItemFirst calls Test(item, fixed), as intersects does; every other row calls Test(fixed,
        // item), so within_collection asks within(container, item).
        auto holds = Order == Operands::ItemFirst ? Test(item, inputs->geometry) : Test(inputs->geometry, item);
        // An engine error becomes a library error and stops the reading, since a failed result is
        // not a go-on answer.
        if (!holds) return binding::fail(frame::library_error(holds.error()));
        decided = *holds == kDeciding;
        return !decided;
    };
    // Each item read is converted and handed to test; a conversion or engine failure ends the call
    // with that error.
    auto read = collections::for_each_geometry(collection, inputs->iterator.get(), test);
    if (!read) return binding::fail(std::move(read.error()));
    // Once decided the answer is kDeciding; otherwise every item was read without deciding and the
    // answer is its opposite, which covers the empty collection too.
    return decided ? kDeciding : !kDeciding;
}

// The method: a pair whose boxes lie apart is answered as the engine answers it (disjoint, and
// none of the other relations), without converting either geometry.
template <auto Test>
PyResult<Ref> on_pair_unless_apart(PyObject* self, GeometryParam other) {
    // Only the disjoint row answers True for a pair whose boxes lie apart; the comparison of
    // function pointers is fixed per instantiation, so every other relation answers False here
    // without converting either geometry.
    if (apart_before_conversion(self, other.object)) return frame::into_object(Test == &engine::disjoint);
    // Otherwise both geometries are converted and Test is called on (self, other).
    return frame::on_pair<Test>(self, other);
}

// One relation written once: its method and its collection function.
template <auto Test, Quantifier Q = Quantifier::Every, Operands Order = Operands::FixedFirst>
struct Relation {
    // method and collection are function pointers to instantiations, passed as template arguments
    // to binding::method and binding::function below.
    static constexpr auto method = on_pair_unless_apart<Test>;
    static constexpr auto collection = over_collection<Test, Q, Order>;
};

using Contains = Relation<&engine::contains>;
using Within = Relation<&engine::within>;
using Disjoint = Relation<&engine::disjoint>;
using Crosses = Relation<&engine::crosses, Quantifier::Some>;
using Touches = Relation<&engine::touches, Quantifier::Some>;
using Overlaps = Relation<&engine::overlaps, Quantifier::Some>;
using Intersects = Relation<&engine::intersects, Quantifier::Some, Operands::ItemFirst>;

// The pattern goes to the engine unexamined, except for a NUL, which the engine's C string would
// cut the pattern at: that is refused before either geometry is converted.
PyResult<Ref> relate(PyObject* self, GeometryParam other, PyObject* relation) {
    // The pattern must extract as a str; a failure is reported under the name "relation", and its
    // length or characters are not checked.
    auto text = binding::extract<std::string_view>(relation, "relation");
    if (!text) return binding::fail(std::move(text.error()));
    if (auto refused = binding::refuse_nul(relation, *text, "The relation pattern"); !refused)
        return binding::fail(std::move(refused.error()));
    // apply converts both geometries and passes them to the engine's relate with the pattern; its
    // result is turned into the Python answer.
    return frame::apply(self, other,
                        [&](const GeometryOwned& a, const GeometryOwned& b) { return engine::relate(a, b, *text); });
}

// The "Geometry." prefix names the method on the Geometry class. The keyword names are part of the
// Python API: crosses, touches and within take "rhs", the others "other", so renaming one breaks
// keyword callers.
constexpr binding::Params kContains{"Geometry.contains", {"other"}};
constexpr binding::Params kCrosses{"Geometry.crosses", {"rhs"}};
constexpr binding::Params kDisjoint{"Geometry.disjoint", {"other"}};
constexpr binding::Params kEquals{"Geometry.equals", {"other"}};
constexpr binding::Params kIntersects{"Geometry.intersects", {"other"}};
constexpr binding::Params kOverlaps{"Geometry.overlaps", {"other"}};
constexpr binding::Params kTouches{"Geometry.touches", {"rhs"}};
constexpr binding::Params kWithin{"Geometry.within", {"rhs"}};
constexpr binding::Params kRelate{"Geometry.relate", {"other", "relation"}};

// contains_collection and within_collection name their arguments container and geometries, the
// other five primary and collection.
constexpr binding::Params kContainsCollection{"contains_collection", {"container", "geometries"}};
constexpr binding::Params kWithinCollection{"within_collection", {"container", "geometries"}};
constexpr binding::Params kDisjointCollection{"disjoint_from_collection", {"primary", "collection"}};
constexpr binding::Params kCrossesCollection{"crosses_collection", {"primary", "collection"}};
constexpr binding::Params kTouchesCollection{"touches_collection", {"primary", "collection"}};
constexpr binding::Params kOverlapsCollection{"overlaps_collection", {"primary", "collection"}};
constexpr binding::Params kIntersectsCollection{"intersects_collection", {"primary", "collection"}};

// DE9IM is spliced into the docstrings by adjacent string literals and is undefined at the end of
// the namespace.
#define DE9IM "The test follows the Dimensionally Extended 9 Intersection Model (DE-9IM) and supports true curves.\n\n"

constexpr char kContainsDoc[] =
    "contains($self, other)\n--\n\n"
    "Indicates if this geometry contains the other geometry.\n\n" DE9IM
    "Args:\n    other: the Geometry that may lie inside this one.\n\n"
    "Returns:\n    True when this geometry contains other.";
constexpr char kDisjointDoc[] =
    "disjoint($self, other)\n--\n\n"
    "Indicates if the two geometries are disjoint: their boundaries and interiors do not intersect.\n\n" DE9IM
    "Args:\n    other: the Geometry to test against.\n\n"
    "Returns:\n    True when the geometries are disjoint.";
constexpr char kEqualsDoc[] =
    "equals($self, other)\n--\n\n"
    "Indicates if the two geometries are equal: they have the same spatial reference, the same geometry "
    "type and the same points, and occupy the same space.\n\n" DE9IM
    "Args:\n    other: the Geometry to compare with.\n\n"
    "Returns:\n    True when the geometries are equal.";
constexpr char kIntersectsDoc[] =
    "intersects($self, other)\n--\n\n"
    "Indicates if the two geometries share any portion of space: one contains or lies within the other, "
    "or they cross, touch or overlap.\n\n" DE9IM
    "Args:\n    other: the Geometry to test against.\n\n"
    "Returns:\n    True when the geometries intersect.";
constexpr char kOverlapsDoc[] =
    "overlaps($self, other)\n--\n\n"
    "Indicates if the two geometries overlap: they have the same dimension and their intersection has that "
    "same dimension. Two polygons that meet in one point do not overlap.\n\n" DE9IM
    "Args:\n    other: the Geometry to test against.\n\n"
    "Returns:\n    True when the geometries overlap.";
constexpr char kRelateDoc[] =
    "relate($self, other, relation)\n--\n\n"
    "Indicates if the two geometries satisfy the relation given as a DE-9IM pattern.\n\n" DE9IM
    "The pattern has nine characters, each one of T, F, *, 0, 1 and 2. The patterns \"TTTFFTFFT\", "
    "\"T*****FF*\" and \"102FF*FF*\" each test that a polygon completely contains a line.\n\n"
    "Args:\n    other: the Geometry to relate to.\n    relation: the DE-9IM pattern, a str.\n\n"
    "Returns:\n    True when the pair satisfies the pattern.";

// ANY_OF writes the docstring of a Some-quantifier function; its "False for an empty collection"
// matches the Some answer when no item is read.
#define ANY_OF(relation)                                                              \
    "Indicates if the primary geometry " relation                                     \
    " any geometry of the collection; reading stops at the "                          \
    "first that it does.\n\n" DE9IM                                                   \
    "Args:\n    primary: a Geometry.\n    collection: an iterable of geometries.\n\n" \
    "Returns:\n    A bool; False for an empty collection."

// The Every-quantifier docstrings say True for an empty collection, matching the answer when no
// item decides.
constexpr char kContainsCollectionDoc[] =
    "contains_collection(container, geometries)\n--\n\n"
    "Indicates if the container contains every geometry of the collection; reading stops at the first "
    "that it does not contain.\n\n" DE9IM
    "Args:\n    container: a Geometry.\n    geometries: an iterable of geometries.\n\n"
    "Returns:\n    A bool; True for an empty collection.";
constexpr char kWithinCollectionDoc[] =
    "within_collection(container, geometries)\n--\n\n"
    "Indicates if the container lies within every geometry of the collection (each geometry contains the "
    "container); reading stops at the first that does not.\n\n" DE9IM
    "Args:\n    container: a Geometry.\n    geometries: an iterable of geometries.\n\n"
    "Returns:\n    A bool; True for an empty collection.";
constexpr char kDisjointCollectionDoc[] =
    "disjoint_from_collection(primary, collection)\n--\n\n"
    "Indicates if the primary geometry is disjoint from every geometry of the collection; reading stops at "
    "the first that it is not disjoint from.\n\n" DE9IM
    "Args:\n    primary: a Geometry.\n    collection: an iterable of geometries.\n\n"
    "Returns:\n    A bool; True for an empty collection.";
// The crosses docstring adds a sentence after the ANY_OF text; touches, overlaps and intersects
// use the shared text alone.
constexpr char kCrossesCollectionDoc[] = "crosses_collection(primary, collection)\n--\n\n" ANY_OF(
    "crosses") "\n\nGeometries in different spatial references give an engine error.";
constexpr char kTouchesCollectionDoc[] = "touches_collection(primary, collection)\n--\n\n" ANY_OF("touches");
constexpr char kOverlapsCollectionDoc[] = "overlaps_collection(primary, collection)\n--\n\n" ANY_OF("overlaps");
constexpr char kIntersectsCollectionDoc[] = "intersects_collection(primary, collection)\n--\n\n" ANY_OF("intersects");
#undef ANY_OF
#undef DE9IM

}  // namespace

// equals is bound with on_pair directly, so it skips the apart shortcut and has no collection
// form; relate is a method only. crosses, touches and within carry only a signature in their
// docstrings.
std::vector<PyMethodDef> relation_methods() {
    return {
        binding::method<kContains, Contains::method>(kContainsDoc),
        binding::method<kCrosses, Crosses::method>("crosses($self, rhs)\n--\n\n"),
        binding::method<kDisjoint, Disjoint::method>(kDisjointDoc),
        binding::method<kEquals, frame::on_pair<&engine::equals>>(kEqualsDoc),
        binding::method<kIntersects, Intersects::method>(kIntersectsDoc),
        binding::method<kOverlaps, Overlaps::method>(kOverlapsDoc),
        binding::method<kTouches, Touches::method>("touches($self, rhs)\n--\n\n"),
        binding::method<kWithin, Within::method>("within($self, rhs)\n--\n\n"),
        binding::method<kRelate, relate>(kRelateDoc),
    };
}

// One collection function per Relation alias, seven in all; equals and relate have none.
std::vector<PyMethodDef> relation_functions() {
    return {
        binding::function<kContainsCollection, Contains::collection>(kContainsCollectionDoc),
        binding::function<kWithinCollection, Within::collection>(kWithinCollectionDoc),
        binding::function<kDisjointCollection, Disjoint::collection>(kDisjointCollectionDoc),
        binding::function<kCrossesCollection, Crosses::collection>(kCrossesCollectionDoc),
        binding::function<kTouchesCollection, Touches::collection>(kTouchesCollectionDoc),
        binding::function<kOverlapsCollection, Overlaps::collection>(kOverlapsCollectionDoc),
        binding::function<kIntersectsCollection, Intersects::collection>(kIntersectsCollectionDoc),
    };
}

}  // namespace vornix::python::operations
