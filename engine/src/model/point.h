// An engine point. The empty point has NaN x.
#pragma once

#include "model/geometry.h"
#include "model/pool.h"
#include "model/thread_slot.h"
#include "model/vertex.h"

namespace model {

class Point final : public Geometry {
public:
    Point(Vertex v, Dims d) : Geometry(GeometryKind::Point), vertex(v) { dims = d; }
    std::unique_ptr<Geometry> clone() const override { return std::make_unique<Point>(*this); }
    MODEL_POOLED(Point)

    // A new point: one this thread destroyed, made over where it kept one, else a fresh one.
    // Callers read a point back for every vertex of every result; a kept point costs no block
    // from the pool, and none of the locked count changes of its spatial reference when it had
    // the same one (a part's points all have), while it remains a whole point that owns its
    // spatial reference and outlives whatever it was read from. Inline, like `destroy`: the
    // engine's getters and destroy are all that a vertex read back costs beyond the caller's loop.
    static Point* made(const Vertex& v, Dims d, const SpatialReferencePtr& sr) {
        if (Point* p = kept(v, d, sr)) [[likely]]
            return p;
        return fresh(v, d, sr);
    }
    // The same from the points this thread kept only: null where it kept none. Never throws.
    static Point* kept(const Vertex& v, Dims d, const SpatialReferencePtr& sr) noexcept {
        ThreadState& t = this_thread();
        if (t.resting_count == 0) [[unlikely]]
            return nullptr;
        Point* p = t.resting_points[--t.resting_count];
        ++t.resting_room;  // a thread keeps points only while its drain is armed, before its end
        count(t, ClassTag::Geometry, 1);
        p->vertex = v;
        p->dims = d;
        if (p->spatial_reference() != sr) [[unlikely]]
            p->set_spatial_reference(sr);
        return p;
    }

    // Destroys a point that `made` or `new` gave: kept for the thread's next one where it has room.
    static void destroy(Point* p) noexcept {
        ThreadState& t = this_thread();
        // No room while the thread's drain is unarmed, once it has ended, or with every place taken.
        if (t.resting_room == 0) [[unlikely]]
            return destroy_without_room(t, p);
        keep(t, p);
    }

    // Deletes the points the thread kept, at its end; points destroyed after that are deleted.
    static void free_kept() noexcept;

    Vertex vertex;

private:
#ifdef __SANITIZE_ADDRESS__
    // Under the address sanitizer every point is deleted, so a use after destroy is caught.
    static constexpr bool kKeep = false;
#else
    static constexpr bool kKeep = true;
#endif

    // The thread's state, looked up once a call (model/thread_slot.h).
    static ThreadState& this_thread() { return this_thread_state(); }

    // Kept as the point it was, less what an operation derived from it; counted out, as deleted.
    static void keep(ThreadState& t, Point* p) noexcept {
        --t.resting_room;
        p->geos_form.reset();
        count(t, ClassTag::Geometry, -1);
        t.resting_points[t.resting_count++] = p;
        // A point read back may be the call's last geometry to end (model/kept_memory.h).
        if (t.heap_drawn > kTrimAfter) [[unlikely]]
            trim_if_call_ended(t);
    }
    // A point destroyed where the thread has no room: the first arms the drain and is kept.
    [[gnu::cold]] static void destroy_without_room(ThreadState& t, Point* p) noexcept;
    [[gnu::cold]] static Point* fresh(const Vertex& v, Dims d, const SpatialReferencePtr& sr);
};

}  // namespace model
