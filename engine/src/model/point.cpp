#include "model/point.h"

namespace model {
namespace {

struct Drain {
    ~Drain() { Point::free_kept(); }
};

}  // namespace

Point* Point::fresh(const Vertex& v, Dims d, const SpatialReferencePtr& sr) {
    auto* p = new Point(v, d);
    p->set_spatial_reference(sr);
    return p;
}

void Point::destroy_without_room(ThreadState& t, Point* p) noexcept {
    if (!kKeep || t.resting_ended || t.resting_drain_armed) {
        delete p;
        return;
    }
    // The thread's first point kept arms the deletion of the kept points at its end.
    static thread_local Drain drain;
    t.resting_drain_armed = true;
    t.resting_room = static_cast<uint32_t>(t.resting_points.size() - t.resting_count);
    keep(t, p);
}

void Point::free_kept() noexcept {
    ThreadState& t = this_thread();
    t.resting_ended = true;
    t.resting_room = 0;
    while (t.resting_count > 0) {
        Point* p = t.resting_points[--t.resting_count];
        count(t, ClassTag::Geometry, 1);  // counted out when it was kept; its delete counts it out again
        delete p;
    }
}

}  // namespace model
