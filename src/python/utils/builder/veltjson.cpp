/*
 * Turns the reader's geometry events into one VeltJSON dict on the stack it shares with PyBuilder.
 * A begin event opens a list, each vertex is appended to the open list, and an end event pops that
 * list and wraps it in a dict with "hasM", "hasZ" and "spatialReference". While point_mode_ (from
 * the base) is set, vertices build a point dict instead. has_z_ and has_m_ are fixed by the first
 * vertex outside a point, and every later vertex is checked against them. Inside a polygon,
 * ring_state_ tracks whether the next ring is exterior or a hole, so orient_ring can reverse it.
 */
#include "python/utils/builder/veltjson.h"

#include <string>

#include "base/fault.h"
#include "python/utils/builder/conversions.h"
#include "python/utils/builder/keys.h"
#include "python/utils/builder/objects.h"
#include "python/utils/is_clockwise.h"

namespace vornix::utils::builder {

using binding::Ref;
using formats::Status;

namespace {

// Renders the two flags for the mismatch message, e.g. has_z true and has_m false give "[true,
// false]".
std::string pair_text(bool has_z, bool has_m) {
    return std::string("[") + (has_z ? "true" : "false") + ", " + (has_m ? "true" : "false") + "]";
}

Ref py_float(double v) { return created(PyFloat_FromDouble(v)); }

}  // namespace

// empty_stack_text is the message the stack reports when there is no open list to take the object.
Status VeltJsonPyBuilder::push_to_parent(Ref object) {
    return stack_.push_to_parent(std::move(object), empty_stack_text);
}

// Both flags are always set together, so either one being unknown means this is the first vertex.
// Example: a first vertex (x, y, z) records yes/no. A later (x, y) then fails with "[true, false]"
// as the earlier pair and "[false, false]" as the current one.
Status VeltJsonPyBuilder::check_dimensions(bool has_z, bool has_m) {
    if (has_z_ == Flag::unknown || has_m_ == Flag::unknown) {
        has_z_ = has_z ? Flag::yes : Flag::no;
        has_m_ = has_m ? Flag::yes : Flag::no;
        return {};
    }
    const bool known_z = has_z_ == Flag::yes, known_m = has_m_ == Flag::yes;
    if (known_z == has_z && known_m == has_m) return {};
    return to_geozero_err(
        "Coordinate dimension mismatch: all coordinates in a geometry must either all have or all lack Z and M "
        "values. Previously coordinates: (has_z, has_m) = " +
        pair_text(known_z, known_m) + ", current: (has_z, has_m) = " + pair_text(has_z, has_m));
}

// Exterior rings clockwise, holes counter-clockwise; paths outside a polygon stay as they are.
Status VeltJsonPyBuilder::orient_ring(PyObject* ring) {
    // Outside a polygon, paths of a multilinestring pass through unchanged.
    if (ring_state_ == RingState::none) return {};
    const bool exterior = ring_state_ == RingState::exterior;
    // Only a polygon's first ring is exterior; every later ring in it is treated as a hole.
    ring_state_ = RingState::hole;
    auto clockwise = is_clockwise(ring);
    if (!clockwise) return to_geozero_err(clockwise.error());
    // An exterior ring needs clockwise == true and a hole needs false, so a match means no change.
    if (*clockwise == exterior) return {};
    auto list = as_list(ring);
    if (!list) return to_geozero_err(list.error());
    // The list is reversed in place, so the ring already stored or about to be pushed keeps its
    // identity.
    if (PyList_Reverse(list->get()) < 0) return to_geozero_err(binding::PyErr::fetch());
    return {};
}

Status VeltJsonPyBuilder::add_dimensions(PyObject* geometry) {
    // Reached with unknown flags when no vertex set them, for instance a multipoint whose members
    // are all empty points.
    if (has_m_ == Flag::unknown) return to_geozero_err("has_m not initialized");
    if (auto s = set_item(geometry, keys::hasM, Ref::borrow(has_m_ == Flag::yes ? Py_True : Py_False)); !s) return s;
    if (has_z_ == Flag::unknown) return to_geozero_err("has_z not initialized");
    return set_item(geometry, keys::hasZ, Ref::borrow(has_z_ == Flag::yes ? Py_True : Py_False));
}

Status VeltJsonPyBuilder::set_spatial_reference(PyObject* geometry) {
    // Without an SRID no "spatialReference" key is written. With 4326 the key becomes {"wkid":
    // 4326}.
    if (!srid_) return {};
    Ref reference = created(PyDict_New());
    if (auto s = set_item(reference.get(), keys::wkid, created(PyLong_FromLong(*srid_))); !s) return s;
    return set_item(geometry, keys::spatialReference, std::move(reference));
}

// Only a collection could hold a finished geometry, and collections stop at their begin.
Status VeltJsonPyBuilder::finish_tagged(Ref geometry) {
    // The finished geometry becomes the single entry on the stack, which is where the finished
    // result is taken from.
    if (!stack_.empty()) base::stop("not implemented: this should be reached only when inside geometry collection");
    stack_.push(std::move(geometry));
    return {};
}

// The keys go in the order member, "hasM", "hasZ", "spatialReference", and dict order keeps that
// order.
Status VeltJsonPyBuilder::finish_parts(const binding::Interned& member, Ref value) {
    Ref d = created(PyDict_New());
    if (auto s = set_item(d.get(), member, std::move(value)); !s) return s;
    if (auto s = add_dimensions(d.get()); !s) return s;
    if (auto s = set_spatial_reference(d.get()); !s) return s;
    return finish_tagged(std::move(d));
}

Status VeltJsonPyBuilder::close_geometry(const binding::Interned& member) {
    Ref list;
    if (auto s = stack_.pop(list); !s) return s;
    return finish_parts(member, std::move(list));
}

Status VeltJsonPyBuilder::coordinate(double x, double y, std::optional<double> z, std::optional<double> m,
                                     std::size_t) {
    // A point's dimensions are shown by which keys are present and are not recorded in has_z_ or
    // has_m_. For example, POINT Z (1 2 3) gives {"x": 1.0, "y": 2.0, "z": 3.0}.
    if (point_mode_) {
        Ref d = created(PyDict_New());
        if (auto s = set_item(d.get(), keys::x, py_float(x)); !s) return s;
        if (auto s = set_item(d.get(), keys::y, py_float(y)); !s) return s;
        if (z)
            if (auto s = set_item(d.get(), keys::z, py_float(*z)); !s) return s;
        if (m)
            if (auto s = set_item(d.get(), keys::m, py_float(*m)); !s) return s;
        stack_.push(std::move(d));
        return {};
    }
    // On a dimension mismatch the tuple is built and then dropped, and only the error is returned.
    Ref tuple = vertex_tuple(x, y, z, m);
    if (auto s = check_dimensions(z.has_value(), m.has_value()); !s) return s;
    return push_to_parent(std::move(tuple));
}

// As `coordinate` would, vertex by vertex, outside a point: the vertices of a run share their
// dimensions, so the first one's check stands for all.
Status VeltJsonPyBuilder::vertices(const formats::VertexRun& run) {
    // An empty run has no first vertex to check, so it goes through the base class's per-vertex
    // path along with point mode.
    if (point_mode_ || run.count == 0) return Processor::vertices(run);
    if (auto s = check_dimensions(run.has_z, run.has_m); !s) return s;
    return stack_.push_vertices_to_parent(run, empty_stack_text);
}

Status VeltJsonPyBuilder::empty_point(std::size_t idx) {
    Ref d = created(PyDict_New());
    if (auto s = set_item(d.get(), keys::x, Ref::borrow(Py_None)); !s) return s;
    if (auto s = set_spatial_reference(d.get()); !s) return s;
    // A standalone empty point (index 0, nothing open) becomes the result. Inside a multipoint or
    // at a later index it is appended to the open list.
    if (idx != 0 || !stack_.empty()) return push_to_parent(std::move(d));
    stack_.push(std::move(d));
    return {};
}

Status VeltJsonPyBuilder::point_end(std::size_t) {
    // Point mode ends here whether or not the pop succeeds.
    point_mode_ = false;
    Ref d;
    if (auto s = stack_.pop(d); !s) return s;
    // Anything other than a dict on top gives a type error that names "dict".
    if (!PyDict_Check(d.get())) return to_geozero_err(d.get(), "dict");
    if (auto s = set_spatial_reference(d.get()); !s) return s;
    return finish_tagged(std::move(d));
}

Status VeltJsonPyBuilder::linestring_begin(bool, std::size_t, std::size_t) { return open_list(); }

Status VeltJsonPyBuilder::linestring_end(bool tagged, std::size_t) {
    Ref list;
    if (auto s = stack_.pop(list); !s) return s;
    // A standalone linestring is wrapped in a one-path list, e.g. LINESTRING(0 0, 1 1) gives
    // "paths": [[(0.0, 0.0), (1.0, 1.0)]]. PyList_SET_ITEM takes the reference that release hands
    // over.
    if (tagged) {
        Ref paths = created(PyList_New(1));
        PyList_SET_ITEM(paths.get(), 0, list.release());
        return finish_parts(keys::paths, std::move(paths));
    }
    // An untagged linestring is a polygon ring or a multilinestring path. It is oriented only
    // while ring_state_ is set, then appended to the parent list.
    if (auto s = orient_ring(list.get()); !s) return s;
    return push_to_parent(std::move(list));
}

// The rings of a multipolygon's members go straight into the multipolygon's own list.
Status VeltJsonPyBuilder::polygon_begin(bool tagged, std::size_t, std::size_t) {
    // A multipolygon's member polygons are untagged, so their rings land in the list opened by
    // multipolygon_begin.
    if (tagged) stack_.push(created(PyList_New(0)));
    ring_state_ = RingState::exterior;
    return {};
}

Status VeltJsonPyBuilder::polygon_end(bool tagged, std::size_t) {
    if (tagged)
        if (auto s = close_geometry(keys::rings); !s) return s;
    // Reset so a following path is not oriented; the next polygon_begin sets exterior again.
    ring_state_ = RingState::none;
    return {};
}

Status VeltJsonPyBuilder::multipoint_begin(std::size_t, std::size_t) { return open_list(); }

// This key order differs from finish_parts: "hasM", "hasZ", "points", "spatialReference".
Status VeltJsonPyBuilder::multipoint_end(std::size_t) {
    Ref list;
    if (auto s = stack_.pop(list); !s) return s;
    Ref d = created(PyDict_New());
    if (auto s = add_dimensions(d.get()); !s) return s;
    if (auto s = set_item(d.get(), keys::points, std::move(list)); !s) return s;
    if (auto s = set_spatial_reference(d.get()); !s) return s;
    return finish_tagged(std::move(d));
}

Status VeltJsonPyBuilder::multilinestring_begin(std::size_t, std::size_t) { return open_list(); }
Status VeltJsonPyBuilder::multilinestring_end(std::size_t) { return close_geometry(keys::paths); }
Status VeltJsonPyBuilder::multipolygon_begin(std::size_t, std::size_t) { return open_list(); }
Status VeltJsonPyBuilder::multipolygon_end(std::size_t) { return close_geometry(keys::rings); }

// VeltJSON has no collections. Ordinary input may hold one, so it is refused as an error the
// caller can catch, not as a fault.
Status VeltJsonPyBuilder::geometrycollection_begin(std::size_t, std::size_t) {
    // The not_implemented kind is what the conversion layer raises as NotImplementedError.
    return formats::Error::not_implemented();
}
Status VeltJsonPyBuilder::geometrycollection_end(std::size_t) { return formats::Error::not_implemented(); }

}  // namespace vornix::utils::builder
