/*
 * Reads a GEOS result into an engine geometry of a chosen kind. sequence_vertices copies a
 * coordinate sequence in one buffer copy. Reader walks the result recursively and keeps only
 * members whose dimension matches the kind. It stores polygon rings unclosed, exteriors clockwise,
 * and result() assembles the points or parts with the shape's dimensions and spatial reference.
 */
#include "ops/conversion/from_geos.h"

#include <algorithm>
#include <cmath>

#include "model/engine_error.h"
#include "model/multipart.h"
#include "model/multipoint.h"
#include "model/part_storage.h"
#include "model/point.h"

namespace ops {

model::Vertices sequence_vertices(const GEOSCoordSequence* seq, const char* what, model::Vertices out) {
    unsigned size = 0;
    if (seq == nullptr || GEOSCoordSeq_getSize_r(geos(), seq, &size) == 0) geos_failed(what);
    // A buffer too small for `size` is swapped for kept storage when that storage is large enough;
    // otherwise resize below grows `out` itself.
    if (size > out.capacity())
        if (model::Vertices kept = model::kept_storage_for(size); kept.capacity() >= size) out.swap(kept);
    out.resize(size);
    // With both z and m requested, GEOS writes four doubles per vertex straight into the array
    // from out.front().x. An empty sequence skips the call, since front() has no element then.
    if (size > 0 && GEOSCoordSeq_copyToBuffer_r(geos(), seq, &out.front().x, 1, 1) == 0) geos_failed(what);
    return out;
}

model::Vertices line_vertices(const GEOSGeometry* line, const char* what) {
    return sequence_vertices(GEOSGeom_getCoordSeq_r(geos(), line), what);
}

namespace {

using model::Vertex;

class Reader {
public:
    Reader(const ResultShape& shape, const VertexAttributes& attributes) : shape_(shape), attributes_(attributes) {}

    // Collections of any kind recurse into their members, so nested collections flatten into one
    // list of points or parts.
    void read(const GEOSGeometry* g) {
        switch (GEOSGeomTypeId_r(geos(), g)) {
            case GEOS_POINT:
                // wanted(0) holds for Point and Multipoint shapes alike; an empty GEOS point adds
                // nothing.
                if (wanted(0) && GEOSisEmpty_r(geos(), g) == 0) {
                    auto v = vertices(GEOSGeom_getCoordSeq_r(geos(), g), Sequence::Path);
                    if (!v.empty()) points_.push_back(v.front());
                }
                break;
            case GEOS_LINESTRING:
            case GEOS_LINEARRING:
                // Linear rings are read as open paths too; add_path drops any with fewer than two
                // vertices.
                if (wanted(1)) add_path(GEOSGeom_getCoordSeq_r(geos(), g));
                break;
            case GEOS_POLYGON:
                if (wanted(2) && GEOSisEmpty_r(geos(), g) == 0) add_polygon(g);
                break;
            default:  // collections
                for (int i = 0, n = GEOSGetNumGeometries_r(geos(), g); i < n; ++i)
                    read(GEOSGetGeometryN_r(geos(), g, i));
        }
    }

    std::unique_ptr<model::Geometry> result() {
        std::unique_ptr<model::Geometry> g;
        switch (shape_.kind) {
            case model::GeometryKind::Point:
                // A Point shape keeps only the first point read; with none, a default-constructed
                // Vertex is used.
                g = std::make_unique<model::Point>(points_.empty() ? Vertex{} : points_.front(), shape_.dims);
                break;
            case model::GeometryKind::Multipoint:
                g = std::make_unique<model::Multipoint>(std::move(points_), shape_.dims);
                break;
            case model::GeometryKind::Polyline:
            case model::GeometryKind::Polygon:
                g = std::make_unique<model::Multipart>(shape_.kind, std::move(parts_), shape_.dims);
                break;
            case model::GeometryKind::Envelope:
                throw model::EngineError(model::kInternal, "An envelope cannot be read from a computed geometry.");
        }
        g->set_spatial_reference(shape_.spatial_reference);
        return g;
    }

private:
    bool wanted(int dimension) const { return dimension_of(shape_.kind) == dimension; }

    // What a coordinate sequence of the result is: a path's, or a ring's, which closes on its start.
    enum class Sequence { Path, Ring };
    // Which way a ring of a polygon runs when stored: an exterior clockwise, a hole the other way.
    enum class RingRole { Exterior, Hole };

    model::Vertices vertices(const GEOSCoordSequence* seq, Sequence kind) const {
        const bool ring = kind == Sequence::Ring;
        // A result's parts fill the storage parts of this thread left, as converted parts do.
        model::Vertices out = sequence_vertices(seq, "reading a result", model::reused_vertex_storage());
        // z is cleared before restore when the shape has no z, so GEOS's z never reaches it; the
        // loop below clears both absent ordinates again after restore.
        if (!shape_.dims.has_z)
            for (auto& v : out) v.z = model::kNaN;
        // The ring flag tells restore that the sequence closes on its start.
        if (shape_.dims.has_z || shape_.dims.has_m) attributes_.restore(out, ring);
        for (auto& v : out) {
            if (!shape_.dims.has_z) v.z = model::kNaN;
            if (!shape_.dims.has_m) v.m = model::kNaN;
        }
        return out;
    }

    model::Part part(model::Vertices v, bool ring) const {
        model::Part p;
        p.points = std::move(v);
        p.ring = ring;
        p.dims = shape_.dims;
        return p;
    }

    void add_path(const GEOSCoordSequence* seq) {
        auto v = vertices(seq, Sequence::Path);
        if (v.size() >= 2) parts_.push_back(part(std::move(v), false));
    }

    void add_ring(const GEOSGeometry* ring, RingRole role) {
        const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(geos(), ring);
        auto v = vertices(seq, Sequence::Ring);
        const bool exterior = role == RingRole::Exterior;
        // A ring needs at least four stored vertices, the closing one included; shorter rings are
        // dropped.
        if (v.size() < 4) return;
        char ccw = 0;
        // A counter-clockwise exterior or a clockwise hole is reversed; if the orientation test
        // fails, ccw stays 0.
        GEOSCoordSeq_isCCW_r(geos(), seq, &ccw);
        if ((ccw != 0) == exterior) std::reverse(v.begin(), v.end());
        v.pop_back();  // stored without the closing vertex
        parts_.push_back(part(std::move(v), true));
    }

    void add_polygon(const GEOSGeometry* polygon) {
        // The exterior is added before its holes, so each polygon's parts follow in that order.
        add_ring(GEOSGetExteriorRing_r(geos(), polygon), RingRole::Exterior);
        for (int i = 0, n = GEOSGetNumInteriorRings_r(geos(), polygon); i < n; ++i)
            add_ring(GEOSGetInteriorRingN_r(geos(), polygon, i), RingRole::Hole);
    }

    const ResultShape& shape_;
    const VertexAttributes& attributes_;
    model::Vertices points_;
    std::vector<model::Part> parts_;
};

}  // namespace

int dimension_of(model::GeometryKind kind) {
    switch (kind) {
        case model::GeometryKind::Point:
        case model::GeometryKind::Multipoint:
            return 0;
        case model::GeometryKind::Polyline:
            return 1;
        case model::GeometryKind::Polygon:
        case model::GeometryKind::Envelope:
            return 2;
    }
    return 0;
}

model::GeometryKind kind_of_dimension(int dimension) {
    switch (dimension) {
        case 1:
            return model::GeometryKind::Polyline;
        case 2:
            return model::GeometryKind::Polygon;
        default:
            // Any dimension other than 1 or 2, negative ones included, gives a multipoint.
            return model::GeometryKind::Multipoint;
    }
}

std::unique_ptr<model::Geometry> from_geos(const GEOSGeometry* g, const ResultShape& shape,
                                           const VertexAttributes& attributes) {
    Reader reader(shape, attributes);
    reader.read(g);
    return reader.result();
}

std::unique_ptr<model::Geometry> empty_geometry(const ResultShape& shape) {
    const VertexAttributes none;
    // Reader reads nothing, so result() builds an empty geometry of the shape; an Envelope shape
    // throws, as it does in from_geos.
    return Reader(shape, none).result();
}

}  // namespace ops
