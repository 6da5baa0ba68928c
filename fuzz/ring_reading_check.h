// A check of how the engine reads polygon rings, against GEOS. The straight rings of a polygon are
// made into the GEOS multipolygon they mean when wound the engine's way (clockwise exteriors, each
// counter-clockwise ring a hole of the smallest exterior GEOS finds covering it), as given or each
// reversed. Where GEOS calls one of those valid, the engine's area of the rings in both windings
// (one read by winding, the other by nesting) must be GEOS's area. Where every ring runs clockwise
// (exteriors all, crossing or nested as they may), the engine's union of the polygon with itself
// must cover GEOS's union of the rings' polygons.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "built_geometry.h"
#include "corvane/corvane.h"
#include "geos_rings.h"
#include "polygon_rings.h"

namespace fuzz {

class RingReadingCheck {
public:
    explicit RingReadingCheck(const KX_ErrorCallbackRecord* rec) : rec_(rec) {}

    void check(KX_GeometryHandle polygon) {
        if (KX_Geometry_getObjectType(polygon, rec_) != KX_GEOMETRY_TYPE_POLYGON ||
            KX_Geometry_getHasCurves(polygon, rec_) != 0)
            return;
        check_union(polygon);
        const auto rings = polygon_rings(polygon, rec_);
        if (rings.empty() || rings.size() > 8) return;
        // The rings as written or each reversed: whichever is the engine's winding of a valid
        // multipolygon gives GEOS's area.
        double scale = 0;
        double expected = valid_area(rings, scale);
        if (std::isnan(expected)) expected = valid_area(GeosRings::reversed(rings), scale = 0);
        if (std::isnan(expected)) return;
        const double tolerance = 1e-9 * scale + rounding(rings);
        compare("as written", KX_GeometryEngine_area(polygon, rec_), expected, tolerance);
        KX_GeometryHandle reversed = built(rings, true);
        if (reversed == nullptr) return;
        compare("reversed", KX_GeometryEngine_area(reversed, rec_), expected, tolerance);
        KX_Geometry_destroy(reversed, nullptr);
    }

private:
    using Geos = GeosRings::Geos;

    // The exteriors of a polygon whose rings all run clockwise, united: the engine's union of the
    // polygon with itself against GEOS's union of each ring's polygon.
    void check_union(KX_GeometryHandle polygon) {
        const auto rings = polygon_rings(polygon, rec_);
        if (rings.size() < 2 || rings.size() > 8) return;
        GEOSContextHandle_t ctx = geos_.context();
        std::vector<Geos> parts;
        double scale = 0;
        for (const Ring& r : rings) {
            if (geos_.clockwise(r) != true) return;
            parts.push_back(geos_.polygon(r, {}));
            double a = 0;
            if (!parts.back() || GEOSisValid_r(ctx, parts.back().get()) != 1 ||
                GEOSArea_r(ctx, parts.back().get(), &a) == 0)
                return;
            scale += a;
        }
        std::vector<GEOSGeometry*> raw;
        for (Geos& p : parts) raw.push_back(p.release());
        Geos all = geos_.own(
            GEOSGeom_createCollection_r(ctx, GEOS_GEOMETRYCOLLECTION, raw.data(), static_cast<unsigned>(raw.size())));
        if (!all) {
            for (GEOSGeometry* g : raw) GEOSGeom_destroy_r(ctx, g);
            return;
        }
        Geos united = geos_.own(GEOSUnaryUnion_r(ctx, all.get()));
        double expected = NAN;
        if (!united || GEOSArea_r(ctx, united.get(), &expected) == 0) return;
        KX_GeometryHandle ours = KX_GeometryEngine_union(polygon, polygon, rec_);
        if (ours == nullptr) return;
        const double area = KX_GeometryEngine_area(ours, rec_);
        KX_Geometry_destroy(ours, nullptr);
        // Both unions round their crossings to doubles.
        compare("united", area, expected, 1e-9 * scale + rounding(rings));
    }

    // What moving every boundary by a few units in the last place of the largest coordinate
    // sweeps: the rounding of crossings, and of an area summed from products of coordinates, which
    // for a sliver far from the origin is far above a share of its own area.
    static double rounding(const std::vector<Ring>& rings) {
        double boundary = 0, magnitude = 0;
        for (const Ring& r : rings)
            for (size_t i = 0; i < r.size(); ++i) {
                const XY& v = r[i];
                const XY& w = r[(i + 1) % r.size()];
                boundary += std::hypot(w.x - v.x, w.y - v.y);
                magnitude = std::max({magnitude, std::abs(v.x), std::abs(v.y)});
            }
        return 64 * DBL_EPSILON * magnitude * boundary;
    }

    // Within `tolerance`: for areas of the rings as written, rounding of the rings' own areas (a
    // part of their sum), which a hole nearly as large as its shell leaves far above the difference.
    static void compare(const char* how, double area, double expected, double tolerance) {
        if (std::abs(area - expected) <= tolerance) return;
        std::fprintf(stderr, "ring reading (%s): the engine's area %.17g, GEOS's %.17g\n", how, area, expected);
        std::abort();
    }

    // GEOS's area of the multipolygon the rings mean in the engine's winding, or NaN where GEOS
    // does not call it valid; `scale` becomes the sum of the rings' areas.
    double valid_area(const std::vector<Ring>& rings, double& scale) const {
        Geos all = geos_.multipolygon(rings, scale);
        double area = NAN;
        if (!all || GEOSArea_r(geos_.context(), all.get(), &area) == 0) return NAN;
        return area;
    }

    // An engine polygon of the rings, each reversed when asked.
    KX_GeometryHandle built(const std::vector<Ring>& rings, bool reverse) const {
        return multipart(
            false, nullptr, static_cast<int>(rings.size()),
            [&](KX_MutablePartHandle part, int i) {
                const Ring& r = rings[i];
                for (size_t k = 0; k < r.size(); ++k) {
                    const XY& v = r[reverse ? r.size() - 1 - k : k];
                    KX_MutablePart_addPointXY(part, v.x, v.y, rec_);
                }
            },
            rec_);
    }

    const KX_ErrorCallbackRecord* rec_;
    GeosRings geos_;
};

}  // namespace fuzz
