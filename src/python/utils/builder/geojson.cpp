/*
 * Turns reader events into nested Python lists and dicts that form one GeoJSON geometry. Each
 * begin event pushes an empty list onto the stack, and vertices are appended to the list on top.
 * Each end event pops that list, wraps it in a dict with the type and its member, adding meta and
 * crs when an SRID is known. The dict then goes into the enclosing list, or becomes the lone stack
 * entry that `finish` takes. A point works differently: between `point_begin` and `point_end`, its
 * vertex tuple is pushed and later popped as the coordinates.
 */
#include "python/utils/builder/geojson.h"

#include <charconv>

#include "python/utils/builder/keys.h"
#include "python/utils/builder/objects.h"

namespace vornix::utils::builder {

using binding::Ref;
using formats::Status;

namespace {

// The display text of an IndexError "empty stack": a vertex or part with no list to go into.
constexpr std::string_view no_parent_text = "IndexError: empty stack";

// Sixteen chars hold "EPSG:" (5) plus the longest int32, "-2147483648" (11). `to_chars` writes no
// terminator, so the length is passed explicitly; for 4326, `end - text` is 9, giving "EPSG:4326".
Ref epsg_name(std::int32_t srid) {
    char text[16] = "EPSG:";
    const auto end = std::to_chars(text + 5, text + sizeof text, srid).ptr;
    return created(PyUnicode_FromStringAndSize(text, end - text));
}

}  // namespace

// Every missing or non-list parent is reported with the IndexError text, whatever event caused it.
Status GeoJsonPyBuilder::push_to_parent(Ref object) { return stack_.push_to_parent(std::move(object), no_parent_text); }

// An empty stack means this is the outermost geometry, which stays on the stack for `finish`.
// Otherwise it is a member of an open collection list.
Status GeoJsonPyBuilder::place(Ref geometry) {
    if (stack_.empty()) {
        stack_.push(std::move(geometry));
        return {};
    }
    return push_to_parent(std::move(geometry));
}

// Each step returns on its first failure, leaving the members already set on the dict. The crs
// "type" value is the interned str of the `name` key itself.
Status GeoJsonPyBuilder::set_spatial_reference(PyObject* geometry, std::int32_t srid) {
    Ref meta = created(PyDict_New());
    if (auto s = set_item(meta.get(), keys::srid, created(PyLong_FromLong(srid))); !s) return s;
    Ref properties = created(PyDict_New());
    if (auto s = set_item(properties.get(), keys::name, epsg_name(srid)); !s) return s;
    Ref crs = created(PyDict_New());
    if (auto s = set_item(crs.get(), keys::type, Ref::borrow(created(keys::name))); !s) return s;
    if (auto s = set_item(crs.get(), keys::properties, std::move(properties)); !s) return s;
    if (auto s = set_item(geometry, keys::meta, std::move(meta)); !s) return s;
    return set_item(geometry, keys::crs, std::move(crs));
}

// `srid_` is read only here, at close time, so an `srid` event arriving anywhere before a
// geometry's end still applies to it.
Status GeoJsonPyBuilder::geometry(const binding::Interned& type, const binding::Interned& member, Ref value, Ref& out) {
    out = created(PyDict_New());
    if (auto s = set_item(out.get(), keys::type, Ref::borrow(created(type))); !s) return s;
    if (auto s = set_item(out.get(), member, std::move(value)); !s) return s;
    if (srid_) return set_spatial_reference(out.get(), *srid_);
    return {};
}

// The order matters: the list must come off the stack before `place`, so that `place` sees the
// enclosing list, or an empty stack, on top.
Status GeoJsonPyBuilder::close_geometry(const binding::Interned& type, const binding::Interned& member) {
    Ref list, d;
    if (auto s = stack_.pop(list); !s) return s;
    if (auto s = geometry(type, member, std::move(list), d); !s) return s;
    return place(std::move(d));
}

// A tagged part closes as a full geometry dict of `type`. An untagged one stays a bare list and
// goes into the enclosing list.
Status GeoJsonPyBuilder::close_part(bool tagged, const binding::Interned& type) {
    if (tagged) return close_geometry(type, keys::coordinates);
    Ref list;
    if (auto s = stack_.pop(list); !s) return s;
    return push_to_parent(std::move(list));
}

// In point mode the tuple is pushed so that `point_end` can pop it as the coordinates; elsewhere
// it is appended to the open list.
Status GeoJsonPyBuilder::coordinate(double x, double y, std::optional<double> z, std::optional<double> m, std::size_t) {
    Ref tuple = vertex_tuple(x, y, z, m);
    if (point_mode_) {
        stack_.push(std::move(tuple));
        return {};
    }
    return push_to_parent(std::move(tuple));
}

// As `coordinate` would, vertex by vertex, outside a point.
Status GeoJsonPyBuilder::vertices(const formats::VertexRun& run) {
    // Inside a point the base handling is kept, so each vertex gets pushed rather than appended in
    // bulk to a parent.
    if (point_mode_) return Processor::vertices(run);
    return stack_.push_vertices_to_parent(run, no_parent_text);
}

// An empty point has the coordinates []. A nonzero index or an open stack means it belongs to a
// collection; otherwise it is the result itself.
Status GeoJsonPyBuilder::empty_point(std::size_t idx) {
    Ref d;
    if (auto s = geometry(keys::Point, keys::coordinates, created(PyList_New(0)), d); !s) return s;
    if (idx != 0 || !stack_.empty()) return push_to_parent(std::move(d));
    stack_.push(std::move(d));
    return {};
}

// The mode is cleared before closing, so it is already off even if the close fails.
Status GeoJsonPyBuilder::point_end(std::size_t) {
    point_mode_ = false;
    return close_geometry(keys::Point, keys::coordinates);
}

// Sizes are ignored: lists start empty and grow by appending.
Status GeoJsonPyBuilder::linestring_begin(bool, std::size_t, std::size_t) { return open_list(); }
Status GeoJsonPyBuilder::linestring_end(bool tagged, std::size_t) { return close_part(tagged, keys::LineString); }
Status GeoJsonPyBuilder::polygon_begin(bool, std::size_t, std::size_t) { return open_list(); }
Status GeoJsonPyBuilder::polygon_end(bool tagged, std::size_t) { return close_part(tagged, keys::Polygon); }
Status GeoJsonPyBuilder::multipoint_begin(std::size_t, std::size_t) { return open_list(); }
// Multi geometries always close as dicts, whatever their tagging.
Status GeoJsonPyBuilder::multipoint_end(std::size_t) { return close_geometry(keys::MultiPoint, keys::coordinates); }
Status GeoJsonPyBuilder::multilinestring_begin(std::size_t, std::size_t) { return open_list(); }
Status GeoJsonPyBuilder::multilinestring_end(std::size_t) {
    return close_geometry(keys::MultiLineString, keys::coordinates);
}
Status GeoJsonPyBuilder::multipolygon_begin(std::size_t, std::size_t) { return open_list(); }
Status GeoJsonPyBuilder::multipolygon_end(std::size_t) { return close_geometry(keys::MultiPolygon, keys::coordinates); }
Status GeoJsonPyBuilder::geometrycollection_begin(std::size_t, std::size_t) { return open_list(); }
// A collection's list holds finished geometry dicts, so it is stored under "geometries" rather
// than "coordinates".
Status GeoJsonPyBuilder::geometrycollection_end(std::size_t) {
    return close_geometry(keys::GeometryCollection, keys::geometries);
}

}  // namespace vornix::utils::builder
