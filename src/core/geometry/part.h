// VeltPart: the vertices of one path, ring or multipoint as parallel arrays. The dimensions are
// fixed at creation: z and m arrays exist only when the part has them, and every present array
// has one entry per vertex. Values are stored as given, NaN and infinities included.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/geometry/engine_sr.h"
#include "core/geometry/ordinate_blocks.h"
#include "core/geometry/velt_coord.h"
#include "core/geometry/vertex_box.h"
#include "geometry/immutable_part.h"
#include "geometry/mutable_part.h"

namespace core::geometry {

struct SpatialReference;

class VeltPart {
public:
    VeltPart(bool has_z, bool has_m);

    std::size_t len() const { return xs_.size(); }
    bool is_empty() const { return xs_.empty(); }
    bool has_z() const { return zs_.has_value(); }
    bool has_m() const { return ms_.has_value(); }
    CoordDims dims() const { return dims_of(has_z(), has_m()); }

    // A missing z or m that the part has is stored as NaN; one the part lacks is dropped.
    void push_coord(double x, double y, std::optional<double> z = std::nullopt, std::optional<double> m = std::nullopt);
    // x, y, then z and m only where the part has them; slots the values do not reach get NaN.
    void push_slice_coord(std::span<const double> values);
    // index must be at most len(): the callers resolve it first.
    void insert_coord(std::size_t index, const VeltCoord& coord);
    // A vertex is read, removed and popped by the names VeltCurvePart gives its own, so that one
    // view protocol serves both part models.
    std::optional<VeltCoord> get(std::size_t index) const;
    // The vertex at an index below len(), for a caller that walks the part's indexes.
    VeltCoord at(std::size_t index) const;
    // Returns the previous vertex; none, and nothing changed, past the end.
    std::optional<VeltCoord> set_coord(std::size_t index, const VeltCoord& coord);
    std::optional<VeltCoord> remove(std::size_t index);
    std::optional<VeltCoord> pop();
    void clear();
    // Room for `count` vertices in every array, so that a part read from a list of known length
    // holds no spare capacity.
    void reserve(std::size_t count);

    // The vertices' x and y added to `box`. The part's own box is kept until a vertex changes: a
    // relation test reads the box of a large feature at every call.
    void widen(VertexBox& box) const;

    // "[" the vertices' coordinate arrays joined by ", " "]".
    void write_veltjson(std::string& out) const;

    // Engine conversions; the part is lent the engine spatial reference `sr`.
    GeoResult<::geometry::mutable_part::MutablePart> as_mutable_part(const EngineSr& sr) const;
    static VeltPart from_immutable_part(::geometry::immutable_part::ImmutablePart part, bool has_z, bool has_m);
    // The vertices of a part's or a multipoint's point list, read with the geometry's dimensions.
    static VeltPart from_points(const ::geometry::immutable_point_collection::ImmutablePointCollection& points,
                                bool has_z, bool has_m);

private:
    // One vertex's values, z and m stored only where the part has them. Plain doubles, inline: the
    // read-back pushes one per vertex, and optionals passed by value went through the stack.
    void push_values(double x, double y, double z, double m) {
        xs_.push_back(x);
        ys_.push_back(y);
        if (zs_) zs_->push_back(z);
        if (ms_) ms_->push_back(m);
    }
    // The read-back of `count` vertices, written in place into arrays sized once: no growth, and
    // no test of the room left per vertex.
    template <bool HasZ, bool HasM>
    void read_points(const ::geometry::immutable_point_collection::ImmutablePointCollection& points, std::size_t count);

    Ordinates xs_;
    Ordinates ys_;
    std::optional<Ordinates> zs_;
    std::optional<Ordinates> ms_;
    // Read and made under the part's lock, like the arrays; every change of a vertex drops it.
    mutable std::optional<VertexBox> box_;
};

}  // namespace core::geometry
