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

void Point::arm_drain(ThreadState& t) noexcept {
    static thread_local Drain drain;
    t.resting_drain_armed = true;
}

void Point::free_kept() noexcept {
    ThreadState& t = this_thread();
    t.resting_ended = true;
    while (t.resting_count > 0) {
        Point* p = t.resting_points[--t.resting_count];
        count(t, ClassTag::Geometry, 1);  // counted out when it was kept; its delete counts it out again
        delete p;
    }
}

}  // namespace model
