/*
 * Holds a polyline or polygon as two shared collections, straight parts and curved parts, with one
 * pair of dimensions, a shape and an optional spatial reference. Parts enter through
 * push_straight, push_curved or push_all, which check the dimensions and, for the Rings shape, the
 * ring rules. set_straight and set_curved swap in a whole collection only when its dimensions
 * match. write_veltjson writes the curved member only when there are curved parts, but always
 * writes the straight one.
 */
#include "core/geometry/multipart_geometry.h"

#include "core/geometry/veltjson.h"

namespace core::geometry {

namespace {

VeltGeoErr ring_error(std::string text) { return VeltGeoErr(ErrorKind::Ring, std::move(text)); }

GeoResult<void> check_ring(const VeltPart& part) {
    const std::size_t len = part.len();
    // For example, a ring of two vertices gives "Linear ring requires len >= 3, but got: 2".
    if (len < 3) return std::unexpected(ring_error("Linear ring requires len >= 3, but got: " + std::to_string(len)));
    return {};
}

// Two vertices enclose an area only when the segment to the second one is curved, so [start, arc]
// passes and [start, line] is refused. Three or more vertices pass without their curves being
// looked at.
GeoResult<void> check_ring(const VeltCurvePart& part) {
    const std::size_t len = part.len();
    if (len < 2)
        return std::unexpected(ring_error("Curved ring requires at least 2 vertices, but got: " + std::to_string(len)));
    if (const auto second = len == 2 ? part.get(1) : std::nullopt; second && is_line(second->second))
        return std::unexpected(
            ring_error("Curved ring with only two vertices requires a curved segment in order to enclose an area"));
    return {};
}

}  // namespace

VeltMultipartGeometry::VeltMultipartGeometry(Shape shape, bool has_z, bool has_m, std::optional<SpatialReference> sr)
    : shape_(shape),
      sr_(std::move(sr)),
      straight_(make_shared_cell(PartCollection(has_z, has_m))),
      curved_(make_shared_cell(CurvePartCollection(has_z, has_m))) {}

// The dimensions come from the straight collection alone. The constructor gives both collections
// the same ones, and replace keeps them equal.
CoordDims VeltMultipartGeometry::dims() const { return read_or_stop(*straight_, "Rings lock poisoned")->dims(); }
bool VeltMultipartGeometry::has_z() const { return core::geometry::has_z(dims()); }
bool VeltMultipartGeometry::has_m() const { return core::geometry::has_m(dims()); }

bool VeltMultipartGeometry::is_empty() const {
    const bool no_straight = read_or_stop(*straight_, "Lock poisoned")->is_empty();
    const bool no_curved = read_or_stop(*curved_, "Lock poisoned")->is_empty();
    return no_straight && no_curved;
}

// Returns nothing as soon as there is any curved part. Otherwise each straight part widens one
// default-made box, and curved_ stays locked while the straight parts are read.
std::optional<VertexBox> VeltMultipartGeometry::straight_box() const {
    auto curved = read_or_stop(*curved_, "Lock poisoned");
    if (!curved->is_empty()) return std::nullopt;
    VertexBox box;
    for (const auto& part : read_or_stop(*straight_, "Lock poisoned")->lines())
        read_or_stop(*part, "Lock poisoned")->widen(box);
    return box;
}

auto VeltMultipartGeometry::shape_check() const {
    // Captures only whether the shape is Rings. The generic parameter lets the same lambda pick
    // the check_ring overload for either part type.
    return [rings = shape_ == Shape::Rings](const auto& part) -> GeoResult<void> {
        if (rings) return check_ring(part);
        return {};
    };
}

GeoResult<void> VeltMultipartGeometry::push_straight(Shared<VeltPart> part) {
    return lock_or_stop(*straight_, "Rings lock poisoned")->push_line(std::move(part), shape_check());
}

GeoResult<void> VeltMultipartGeometry::push_curved(Shared<VeltCurvePart> part) {
    return lock_or_stop(*curved_, "curveRings lock poisoned")->push_line(std::move(part), shape_check());
}

GeoResult<void> VeltMultipartGeometry::push_all(std::vector<Shared<VeltPart>> straight,
                                                std::vector<Shared<VeltCurvePart>> curved) {
    // Straight parts go first, and a refusal there leaves the curved collection untouched. Parts
    // accepted before a refusal stay in place.
    if (auto pushed = lock_or_stop(*straight_, "Rings lock poisoned")->push_lines(std::move(straight), shape_check());
        !pushed)
        return pushed;
    return lock_or_stop(*curved_, "curveRings lock poisoned")->push_lines(std::move(curved), shape_check());
}

template <typename C>
GeoResult<void> VeltMultipartGeometry::replace(Shared<C>& field, Shared<C> collection) {
    // The current dimensions come from straight_. For example, an XYZ collection offered to an XY
    // geometry is refused and the field keeps its old collection.
    const CoordDims expected = dims();
    const CoordDims got = read_or_stop(*collection, "Lock poisoned")->dims();
    if (expected != got) return std::unexpected(VeltGeoErr::mismatching_dimensions(expected, got));
    field = std::move(collection);
    return {};
}

GeoResult<void> VeltMultipartGeometry::set_straight(Shared<PartCollection> collection) {
    return replace(straight_, std::move(collection));
}
GeoResult<void> VeltMultipartGeometry::set_curved(Shared<CurvePartCollection> collection) {
    return replace(curved_, std::move(collection));
}

void VeltMultipartGeometry::write_veltjson(std::string& out) const {
    const bool rings = shape_ == Shape::Rings;
    bool first = true;
    out += '{';
    write_dims_veltjson(has_z(), has_m(), out, first);
    write_sr_member(out, first, sr_);
    // The lock of curved_ is held while the straight member is written, so the two members come
    // from one consistent moment.
    auto curved = read_or_stop(*curved_, rings ? "Curve rings lock poisoned" : "Curve paths lock poisoned");
    if (!curved->is_empty()) {
        write_member_name(out, first, rings ? "curveRings" : "curvePaths");
        curved->write_veltjson(out);
    }
    write_member_name(out, first, rings ? "rings" : "paths");
    read_or_stop(*straight_, "Rings lock poisoned")->write_veltjson(out);
    out += '}';
}

}  // namespace core::geometry
