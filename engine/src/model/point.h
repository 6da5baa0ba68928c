// An engine point. The empty point has NaN x.
#pragma once

#include "model/geometry.h"
#include "model/pool.h"
#include "model/vertex.h"

namespace model {

class Point : public Geometry {
public:
    Point(Vertex v, Dims d) : vertex(v) { dims = d; }
    GeometryKind kind() const override { return GeometryKind::Point; }
    std::unique_ptr<Geometry> clone() const override { return std::make_unique<Point>(*this); }
    MODEL_POOLED(Point)

    // A new point: one this thread destroyed, made over where it kept one, else a fresh one.
    // Callers read a point back for every vertex of every result; a kept point costs no block
    // from the pool, and none of the locked count changes of its spatial reference when it had
    // the same one (a part's points all have), while it remains a whole point that owns its
    // spatial reference and outlives whatever it was read from.
    static Point* made(const Vertex& v, Dims d, const SpatialReferencePtr& sr);
    // Destroys a point that `made` or `new` gave: kept for the thread's next one where it has room.
    static void destroy(Point* p) noexcept;
    // Deletes the points the thread kept, at its end; points destroyed after that are deleted.
    static void free_kept() noexcept;

    Vertex vertex;
};

}  // namespace model
