#include "ops/geos/geos_shapes.h"

#include "model/kept_memory.h"
#include "ops/common/scratch.h"

namespace ops {
namespace {

using model::located;
using model::Vertex;

// Up to this many vertices a ring is closed in a scratch copy and given to GEOS in one call; a
// longer one is written into GEOS's sequence vertex by vertex, which beats one more pass over that
// much memory (4.6 against 5.7 ns a vertex at 65,536 vertices, 10.5 against 14.9 at 10^6, where
// the copy wins at 10^4 with 2.5 against 3.7) and keeps the scratch, which the thread keeps for its
// next ring, from growing to the longest ring it ever closed.
constexpr size_t kClosedInScratch = 1 << 15;

GEOSCoordSequence* copied(std::span<const Vertex> vertices) {
    model::count_heap_drawn(model::thread_state, vertices.size() * model::kGeosBytesPerVertex);
    // The vertex layout (x, y, z, m) is GEOS's interleaved buffer with z and m; GEOS keeps the z.
    static_assert(sizeof(Vertex) == 4 * sizeof(double));
    return GEOSCoordSeq_copyFromBuffer_r(geos(), &vertices.front().x, static_cast<unsigned>(vertices.size()), 1, 1);
}

GEOSCoordSequence* written_closed(std::span<const Vertex> vertices) {
    GEOSContextHandle_t ctx = geos();
    const size_t n = vertices.size();
    model::count_heap_drawn(model::thread_state, n * model::kGeosBytesPerVertex);
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx, static_cast<unsigned>(n + 1), 3);
    for (size_t i = 0; seq != nullptr && i <= n; ++i) {
        const Vertex& v = vertices[i < n ? i : 0];
        if (GEOSCoordSeq_setXYZ_r(ctx, seq, static_cast<unsigned>(i), v.x, v.y, v.z) == 0) {
            GEOSCoordSeq_destroy_r(ctx, seq);
            seq = nullptr;
        }
    }
    return seq;
}

GEOSCoordSequence* closed_sequence(std::span<const Vertex> vertices) {
    if (vertices.size() > kClosedInScratch) return written_closed(vertices);
    Scratch<Vertex> closed;
    closed.assign(vertices.begin(), vertices.end());
    closed.push_back(vertices.front());
    return copied(closed);
}

}  // namespace

GeosPtr geos_point(const Vertex& v) {
    if (!located(v)) return geos_check(GEOSGeom_createEmptyPoint_r(geos()), "empty point");
    return geos_check(GEOSGeom_createPoint_r(geos(), copied({&v, 1})), "point");
}

GeosPtr geos_polygon(GeosPtr shell, std::vector<GeosPtr> holes) {
    std::vector<GEOSGeometry*> raw;
    for (auto& h : holes) raw.push_back(h.get());
    GEOSGeometry* p = GEOSGeom_createPolygon_r(geos(), shell.get(), raw.data(), static_cast<unsigned>(raw.size()));
    if (p != nullptr) {
        (void)shell.release();
        for (auto& h : holes) (void)h.release();
    }
    return geos_check(p, "polygon");
}

GeosPtr geos_collection(int type, std::vector<GeosPtr> members) {
    std::vector<GEOSGeometry*> raw;
    raw.reserve(members.size());
    for (auto& m : members) raw.push_back(m.get());
    GEOSGeometry* c = GEOSGeom_createCollection_r(geos(), type, raw.data(), static_cast<unsigned>(raw.size()));
    if (c != nullptr)
        for (auto& m : members) (void)m.release();  // now owned by the collection
    return geos_check(c, "collection");
}

GeosPtr geos_line_string(std::span<const Vertex> vertices) {
    GEOSCoordSequence* seq = copied(vertices);
    if (seq == nullptr) geos_failed("line");
    return geos_check(GEOSGeom_createLineString_r(geos(), seq), "line");
}

GeosPtr geos_ring(std::span<const Vertex> vertices) {
    GEOSCoordSequence* seq = closed_sequence(vertices);
    if (seq == nullptr) geos_failed("line");
    return geos_check(GEOSGeom_createLinearRing_r(geos(), seq), "line");
}

}  // namespace ops
