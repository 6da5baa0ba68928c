// A check of how the engine relates two polygons, against GEOS on the multipolygons their rings
// mean. The engine answers many pairs without GEOS's relate graph (polygons found apart from their
// rings, parts that cannot meet left out, distances walked through an index of edges); every such
// answer must be the one GEOS gives for the whole of both.
#pragma once

#include <geos_c.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "built_geometry.h"
#include "corvane/corvane.h"
#include "geos_rings.h"
#include "polygon_rings.h"

namespace fuzz {

class PolygonPairCheck {
public:
    explicit PolygonPairCheck(const KX_ErrorCallbackRecord* rec) : rec_(rec) {}

    void check(KX_GeometryHandle a, KX_GeometryHandle b) {
        Side sa = side(a), sb = side(b);
        if (!sa.geos || !sb.geos || refused(a, b)) return;
        GEOSContextHandle_t ctx = geos_.context();
        const GEOSGeometry* ga = sa.geos.get();
        const GEOSGeometry* gb = sb.geos.get();
        same("intersects", KX_GeometryEngine_intersects(a, b, rec_), GEOSIntersects_r(ctx, ga, gb));
        same("disjoint", KX_GeometryEngine_disjoint(a, b, rec_), GEOSDisjoint_r(ctx, ga, gb));
        same("touches", KX_GeometryEngine_touches(a, b, rec_), GEOSTouches_r(ctx, ga, gb));
        same("contains", KX_GeometryEngine_contains(a, b, rec_), GEOSContains_r(ctx, ga, gb));
        same("within", KX_GeometryEngine_within(a, b, rec_), GEOSWithin_r(ctx, ga, gb));
        double expected = NAN;
        if (GEOSDistance_r(ctx, ga, gb, &expected) == 1) {
            const double d = KX_GeometryEngine_distance(a, b, rec_);
            // Both measure the nearest pair of edges with the same rounding; another pair as near
            // may only differ in the last places.
            if (!(std::abs(d - expected) <= 8 * DBL_EPSILON * expected)) fail("distance", d, expected);
        }
        Geos common = geos_.own(GEOSIntersection_r(ctx, ga, gb));
        if (common && GEOSArea_r(ctx, common.get(), &expected) == 1) {
            KX_GeometryHandle ours = KX_GeometryEngine_intersection(a, b, rec_);
            if (ours == nullptr) return;
            const double area = KX_GeometryEngine_area(ours, rec_);
            KX_Geometry_destroy(ours, nullptr);
            // Within what moving every boundary by a few units in the last place of the largest
            // coordinate sweeps: both round their crossings to doubles.
            const double slack = 1e-9 * (sa.scale + sb.scale) +
                                 64 * DBL_EPSILON * std::max(sa.magnitude, sb.magnitude) * (sa.boundary + sb.boundary);
            if (!(std::abs(area - expected) <= slack)) fail("area of the intersection", area, expected);
        }
    }

    // The polygon against copies of itself moved by parts of its box: the same place, sides that
    // meet, boxes that overlap with rings that may lie apart (bays and islands), and apart.
    void check_moved(KX_GeometryHandle a) {
        if (!side(a).geos) return;
        const auto rings = polygon_rings(a, rec_);
        const auto [w, h] = size(rings);
        const XY shifts[] = {{0, 0}, {w, 0}, {0, h}, {w / 2, 0}, {w / 3, h / 3}, {w * 0.9, h * 0.9}, {2 * w, h / 2}};
        for (const XY& shift : shifts) {
            KX_GeometryHandle b = multipart(
                false, nullptr, static_cast<int>(rings.size()),
                [&](KX_MutablePartHandle part, int i) {
                    for (const XY& v : rings[i]) KX_MutablePart_addPointXY(part, v.x + shift.x, v.y + shift.y, rec_);
                },
                rec_);
            if (b == nullptr) continue;
            check(a, b);
            KX_Geometry_destroy(b, nullptr);
        }
    }

private:
    using Geos = GeosRings::Geos;

    struct Side {
        Geos geos;
        double scale = 0, magnitude = 0, boundary = 0;
    };

    // The valid multipolygon a straight polygon's rings mean as written, with its measures; none
    // for anything else, and none for a polygon with an edge that runs under 1e-100 along an axis
    // (and not 0): products of such differences of coordinates underflow, and GEOS then takes two
    // hexagons that overlap by half their width, or even one polygon and itself, for shapes apart.
    Side side(KX_GeometryHandle g) const {
        Side s{geos_.none()};
        if (KX_Geometry_getObjectType(g, rec_) != KX_GEOMETRY_TYPE_POLYGON || KX_Geometry_getHasCurves(g, rec_) != 0)
            return s;
        const auto rings = polygon_rings(g, rec_);
        if (rings.empty() || rings.size() > 8) return s;
        if (underflowing(rings)) return s;
        s.geos = geos_.multipolygon(rings, s.scale);
        if (!s.geos || GEOSLength_r(geos_.context(), s.geos.get(), &s.boundary) == 0) s.geos.reset();
        for (const Ring& r : rings)
            for (const XY& v : r) s.magnitude = std::max({s.magnitude, std::abs(v.x), std::abs(v.y)});
        return s;
    }

    // The width and height of the rings' box.
    static XY size(const std::vector<Ring>& rings) {
        double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
        for (const Ring& r : rings)
            for (const XY& v : r) {
                x0 = std::min(x0, v.x), x1 = std::max(x1, v.x);
                y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
            }
        return {x1 - x0, y1 - y0};
    }

    static bool underflowing(const std::vector<Ring>& rings) {
        const auto tiny = [](double d) { return d != 0 && std::abs(d) < 1e-100; };
        for (const Ring& r : rings)
            for (size_t i = 0; i < r.size(); ++i) {
                const XY& v = r[i];
                const XY& w = r[(i + 1) % r.size()];
                if (tiny(w.x - v.x) || tiny(w.y - v.y)) return true;
            }
        return false;
    }

    // Whether the engine refuses to relate the pair (two spatial references): it reports an error,
    // and what it returns then is no answer.
    static bool refused(KX_GeometryHandle a, KX_GeometryHandle b) {
        int errors = 0;
        const KX_ErrorCallbackRecord counting{count_error, &errors};
        (void)KX_GeometryEngine_intersects(a, b, &counting);
        return errors != 0;
    }

    static void count_error(void* errors, KX_ErrorHandle e) {
        ++*static_cast<int*>(errors);
        KX_Error_destroy(e, nullptr);
    }

    static void same(const char* what, uint8_t ours, char geos) {
        if (geos != 0 && geos != 1) return;  // GEOS gave no answer
        if ((ours != 0) == (geos == 1)) return;
        std::fprintf(stderr, "polygon pair: the engine's %s is %d, GEOS's %d\n", what, ours, geos);
        std::abort();
    }

    static void fail(const char* what, double ours, double geos) {
        std::fprintf(stderr, "polygon pair: the engine's %s %.17g, GEOS's %.17g\n", what, ours, geos);
        std::abort();
    }

    const KX_ErrorCallbackRecord* rec_;
    GeosRings geos_;
};

}  // namespace fuzz
