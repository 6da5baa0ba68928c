// The z and m values of one geometry: set everywhere, or removed. Each is a row
// (operation_row.h) that makes both the Geometry method and the module's `*_collection` function.
#include "geometry/geometry_engine.h"
#include "python/operations/operation_frame.h"
#include "python/operations/operation_row.h"
#include "python/operations/operations.h"

namespace vornix::python::operations {

namespace {

namespace engine = ::geometry::geometry_engine;
using frame::GeometryOwned;

// These adapters hand the parsed values to the engine. The one-value rows read only `v.first`;
// `with_z_and_m` reads z from `v.first` and m from `v.second`, matching the parameter order "z",
// "m" below.
auto with_m(const GeometryOwned& g, const Values& v) { return engine::set_m(g, v.first); }
auto with_z(const GeometryOwned& g, const Values& v) { return engine::set_z(g, v.first); }
auto with_z_and_m(const GeometryOwned& g, const Values& v) { return engine::set_z_and_m(g, v.first, v.second); }

using SetM = Row<one_value, with_m>;
using SetZ = Row<one_value, with_z>;
using SetZAndM = Row<two_values, with_z_and_m>;

using RemoveM = Alone<&frame::retyped<&engine::_remove_m>>;
using RemoveZ = Alone<&frame::retyped<&engine::_remove_z>>;
using RemoveZAndM = Alone<&frame::retyped<&engine::_remove_z_and_m>>;

// The parameter names here are repeated in the docstring signatures passed to `z_and_m_methods`.
// Renaming one means changing the other to keep the text signature accurate.
constexpr binding::Params kSetM{"Geometry.set_m", {"m"}};
constexpr binding::Params kSetZ{"Geometry.set_z", {"z"}};
constexpr binding::Params kSetZAndM{"Geometry.set_z_and_m", {"z", "m"}};
constexpr binding::Params kRemoveM{"Geometry.remove_m", {}};
constexpr binding::Params kRemoveZ{"Geometry.remove_z", {}};
constexpr binding::Params kRemoveZAndM{"Geometry.remove_z_and_m", {}};

// These macros join with the neighbouring string literals at compile time and are undefined after
// the docstrings, so they stay local. `RETURNS_LIST` begins with a newline, so after an Args block
// ending in "\n" a blank line separates the sections.
#define COLLECTION_ARG "Args:\n    geometries: an iterable of geometries (Geometry objects, VeltJSON dicts or text).\n"
#define RETURNS_LIST "\nReturns:\n    A list of new geometries, in the order of the input."

// The set functions take their values first and the geometries last, which is why they bind
// `collection_last`. The remove functions take only the geometries and bind `collection`.
constexpr binding::Params kCollectionSetM{"set_m_collection", {"m", "geometries"}};
constexpr binding::Params kCollectionSetZ{"set_z_collection", {"z", "geometries"}};
constexpr binding::Params kCollectionSetZM{"set_z_and_m_collection", {"z", "m", "geometries"}};
constexpr binding::Params kCollectionRemoveM{"remove_m_collection", {"geometries"}};
constexpr binding::Params kCollectionRemoveZ{"remove_z_collection", {"geometries"}};
constexpr binding::Params kCollectionRemoveZM{"remove_z_and_m_collection", {"geometries"}};

// Each docstring starts with "signature\n--\n\n", the CPython convention that makes the part
// before "--" the function's `__text_signature__`, not visible text.
constexpr char kCollectionSetMDoc[] =
    "set_m_collection(m, geometries)\n--\n\n"
    "A copy of each geometry with the m value set at every vertex.\n\n"
    "Args:\n    m: the m value.\n    geometries: an iterable of geometries.\n" RETURNS_LIST;
constexpr char kCollectionSetZDoc[] =
    "set_z_collection(z, geometries)\n--\n\n"
    "A copy of each geometry with the z value set at every vertex.\n\n"
    "Args:\n    z: the z value.\n    geometries: an iterable of geometries.\n" RETURNS_LIST;
constexpr char kCollectionSetZMDoc[] =
    "set_z_and_m_collection(z, m, geometries)\n--\n\n"
    "A copy of each geometry with the z and m values set at every vertex.\n\n"
    "Args:\n    z: the z value.\n    m: the m value.\n    geometries: an iterable of geometries.\n" RETURNS_LIST;
constexpr char kCollectionRemoveMDoc[] =
    "remove_m_collection(geometries)\n--\n\n"
    "A copy of each geometry without m values.\n\n" COLLECTION_ARG RETURNS_LIST;
constexpr char kCollectionRemoveZDoc[] =
    "remove_z_collection(geometries)\n--\n\n"
    "A copy of each geometry without z values.\n\n" COLLECTION_ARG RETURNS_LIST;
constexpr char kCollectionRemoveZMDoc[] =
    "remove_z_and_m_collection(geometries)\n--\n\n"
    "A copy of each geometry without z and m values.\n\n" COLLECTION_ARG RETURNS_LIST;

#undef COLLECTION_ARG
#undef RETURNS_LIST

constexpr char kRemoveMDoc[] =
    "remove_m($self)\n--\n\n"
    "Constructs a copy of the geometry without m-values; its has_m is false. Supports true curves.\n\n"
    "Returns:\n    A new geometry.";
constexpr char kRemoveZDoc[] =
    "remove_z($self)\n--\n\n"
    "Constructs a copy of the geometry without z-coordinates and m-values; its has_z and has_m are both "
    "false. Supports true curves.\n\n"
    "Returns:\n    A new geometry.";

}  // namespace

// The three set methods receive a signature-only docstring, so they get a text signature but no
// description.
std::vector<PyMethodDef> z_and_m_methods() {
    return {
        binding::method<kSetM, SetM::method>("set_m($self, m)\n--\n\n"),
        binding::method<kSetZ, SetZ::method>("set_z($self, z)\n--\n\n"),
        binding::method<kSetZAndM, SetZAndM::method>("set_z_and_m($self, z, m)\n--\n\n"),
        binding::method<kRemoveM, RemoveM::method>(kRemoveMDoc),
        binding::method<kRemoveZ, RemoveZ::method>(kRemoveZDoc),
        binding::method<kRemoveZAndM, RemoveZAndM::method>("remove_z_and_m($self)\n--\n\n"),
    };
}

// Each function reuses the row of the matching method above, so the single geometry and collection
// forms run the same engine call.
std::vector<PyMethodDef> z_and_m_functions() {
    return {
        binding::function<kCollectionSetM, SetM::collection_last>(kCollectionSetMDoc),
        binding::function<kCollectionSetZ, SetZ::collection_last>(kCollectionSetZDoc),
        binding::function<kCollectionSetZM, SetZAndM::collection_last>(kCollectionSetZMDoc),
        binding::function<kCollectionRemoveM, RemoveM::collection>(kCollectionRemoveMDoc),
        binding::function<kCollectionRemoveZ, RemoveZ::collection>(kCollectionRemoveZDoc),
        binding::function<kCollectionRemoveZM, RemoveZAndM::collection>(kCollectionRemoveZMDoc),
    };
}

}  // namespace vornix::python::operations
