#include "model/point.h"

#include <new>

namespace model {
namespace {

#ifdef __SANITIZE_ADDRESS__
// Under the address sanitizer every point is deleted, so a use after destroy is caught.
constexpr bool kKeep = false;
#else
constexpr bool kKeep = true;
#endif

struct Drain {
    ~Drain() { Point::free_kept(); }
};

}  // namespace

Point* Point::made(const Vertex& v, Dims d, const SpatialReferencePtr& sr) {
    ThreadState& t = thread_state;
    if (t.resting_count == 0) {
        auto* p = new Point(v, d);
        p->set_spatial_reference(sr);
        return p;
    }
    Point* p = t.resting_points[--t.resting_count];
    count(ClassTag::Geometry, 1);
    p->vertex = v;
    p->dims = d;
    if (p->spatial_reference() != sr) p->set_spatial_reference(sr);
    return p;
}

void Point::destroy(Point* p) noexcept {
    ThreadState& t = thread_state;
    if (!kKeep || t.resting_ended || t.resting_count == t.resting_points.size()) {
        delete p;
        return;
    }
    if (!t.resting_drain_armed) [[unlikely]] {
        static thread_local Drain drain;
        t.resting_drain_armed = true;
    }
    // Kept as the point it was, less what an operation derived from it; counted out, as deleted.
    p->geos_form.~GeosForm();
    new (&p->geos_form) GeosForm();
    count(ClassTag::Geometry, -1);
    t.resting_points[t.resting_count++] = p;
}

void Point::free_kept() noexcept {
    ThreadState& t = thread_state;
    t.resting_ended = true;
    while (t.resting_count > 0) {
        Point* p = t.resting_points[--t.resting_count];
        count(ClassTag::Geometry, 1);  // counted out when it was kept; its delete counts it out again
        delete p;
    }
}

}  // namespace model
