/*
 * Builds engine envelopes and reads their bounds. The factories pick an engine constructor from
 * which of the Z range, the M range and a spatial reference are given. Every factory starts the
 * runtime environment first and stops on an engine error. The Z and M bounds are optional and are
 * asked of the engine only when the envelope has that dimension.
 */
#include "geometry/envelope.h"

#include "geometry/environment.h"
#include "geometry/point.h"

namespace geometry::envelope {

namespace {

// A null sr selects the constructors without a spatial reference. The first and second of each
// Range are passed in the same min-then-max positions as x0 and x1.
Envelope with_x_y_z_m_or_null(double x0, double x1, double y0, double y1, std::optional<Range> z,
                              std::optional<Range> m, const spatial_reference::SpatialReference* sr) {
    // With neither range, this hands off to the XY factories, which start the environment
    // themselves, so init is needed only on the remaining paths.
    if (!z && !m)
        return sr == nullptr ? Envelope::with_x_y(x0, x1, y0, y1)
                             : Envelope::with_x_y_spatial_reference(x0, x1, y0, y1, *sr);
    environment::init();
    if (sr == nullptr) {
        if (z && m)
            return handle::create_or_stop<Envelope>(
                NAMED_ENGINE_CALL(Envelope_createWithZM, x0, x1, y0, y1, z->first, z->second, m->first, m->second));
        if (z)
            return handle::create_or_stop<Envelope>(
                NAMED_ENGINE_CALL(Envelope_createWithXYZ, x0, x1, y0, y1, z->first, z->second));
        // Reached only when m is set: at least one range is present, and z is not.
        return handle::create_or_stop<Envelope>(
            NAMED_ENGINE_CALL(Envelope_createWithM, x0, x1, y0, y1, m->first, m->second));
    }
    auto* s = sr->handle();
    if (z && m)
        return handle::create_or_stop<Envelope>(NAMED_ENGINE_CALL(Envelope_createWithZMSpatialReference, s, x0, x1, y0,
                                                                  y1, z->first, z->second, m->first, m->second));
    if (z)
        return handle::create_or_stop<Envelope>(
            NAMED_ENGINE_CALL(Envelope_createWithXYZSpatialReference, s, x0, x1, y0, y1, z->first, z->second));
    // As above, m is present here. For example, with z absent and m = (0, 10),
    // createWithMSpatialReference gets 0 and 10.
    return handle::create_or_stop<Envelope>(
        NAMED_ENGINE_CALL(Envelope_createWithMSpatialReference, s, x0, x1, y0, y1, m->first, m->second));
}

}  // namespace

Envelope Envelope::with_x_y(double x_min, double x_max, double y_min, double y_max) {
    // The environment is started once per process, before the first engine constructor.
    environment::init();
    return handle::create_or_stop<Envelope>(NAMED_ENGINE_CALL(Envelope_createWithXY, x_min, x_max, y_min, y_max));
}

Envelope Envelope::with_x_y_spatial_reference(double x_min, double x_max, double y_min, double y_max,
                                              const spatial_reference::SpatialReference& sr) {
    environment::init();
    return handle::create_or_stop<Envelope>(
        NAMED_ENGINE_CALL(Envelope_createWithXYSpatialReference, sr.handle(), x_min, x_max, y_min, y_max));
}

Envelope Envelope::with_x_y_z_m(double x_min, double x_max, double y_min, double y_max, std::optional<Range> z,
                                std::optional<Range> m) {
    // Passes a null spatial reference, so the envelope gets none.
    return with_x_y_z_m_or_null(x_min, x_max, y_min, y_max, z, m, nullptr);
}

Envelope Envelope::with_x_y_z_m_spatial_reference(double x_min, double x_max, double y_min, double y_max,
                                                  std::optional<Range> z, std::optional<Range> m,
                                                  const spatial_reference::SpatialReference& sr) {
    // The address of sr selects the spatial-reference constructors.
    return with_x_y_z_m_or_null(x_min, x_max, y_min, y_max, z, m, &sr);
}

// Each bound is read from the engine on every call; nothing is cached.
double Envelope::x_min() const { return call_or_stop(NAMED_ENGINE_CALL(Envelope_getXMin, handle())); }
double Envelope::x_max() const { return call_or_stop(NAMED_ENGINE_CALL(Envelope_getXMax, handle())); }
double Envelope::y_min() const { return call_or_stop(NAMED_ENGINE_CALL(Envelope_getYMin, handle())); }
double Envelope::y_max() const { return call_or_stop(NAMED_ENGINE_CALL(Envelope_getYMax, handle())); }

std::optional<double> Envelope::z_min() const {
    // Without a Z dimension the result is none, and the engine getter is never called.
    return geometry::detail::if_present(has_z(),
                                        [&] { return call_or_stop(NAMED_ENGINE_CALL(Envelope_getZMin, handle())); });
}

std::optional<double> Envelope::z_max() const {
    return geometry::detail::if_present(has_z(),
                                        [&] { return call_or_stop(NAMED_ENGINE_CALL(Envelope_getZMax, handle())); });
}

std::optional<double> Envelope::m_min() const {
    return geometry::detail::if_present(has_m(),
                                        [&] { return call_or_stop(NAMED_ENGINE_CALL(Envelope_getMMin, handle())); });
}

std::optional<double> Envelope::m_max() const {
    return geometry::detail::if_present(has_m(),
                                        [&] { return call_or_stop(NAMED_ENGINE_CALL(Envelope_getMMax, handle())); });
}

// Gives a new Point owner for the envelope's center; a failed creation stops.
point::Point Envelope::center() const {
    return handle::create_or_stop<point::Point>(NAMED_ENGINE_CALL(Envelope_getCenter, handle()));
}

}  // namespace geometry::envelope
