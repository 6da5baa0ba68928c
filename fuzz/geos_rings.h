// GEOS geometries of the rings the fuzz checks read from engine polygons: a ring, a polygon of a
// shell and its holes, and the multipolygon a polygon's rings mean when wound the engine's way
// (clockwise exteriors, each counter-clockwise ring a hole of the smallest exterior GEOS finds
// covering it), as far as GEOS calls it valid.
#pragma once

#include <geos_c.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "polygon_rings.h"

namespace fuzz {

class GeosRings {
public:
    GeosRings() : ctx_(GEOS_init_r()) {}
    ~GeosRings() { GEOS_finish_r(ctx_); }
    GeosRings(const GeosRings&) = delete;
    GeosRings& operator=(const GeosRings&) = delete;

    struct Deleter {
        GEOSContextHandle_t ctx;
        void operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(ctx, g); }
    };
    using Geos = std::unique_ptr<GEOSGeometry, Deleter>;

    GEOSContextHandle_t context() const { return ctx_; }
    Geos none() const { return Geos(nullptr, Deleter{ctx_}); }
    Geos own(GEOSGeometry* g) const { return Geos(g, Deleter{ctx_}); }

    Geos ring(const Ring& r) const {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(ctx_, static_cast<unsigned>(r.size() + 1), 2);
        for (size_t i = 0; i <= r.size(); ++i) {
            const XY& v = r[i % r.size()];
            GEOSCoordSeq_setXY_r(ctx_, seq, static_cast<unsigned>(i), v.x, v.y);
        }
        return own(GEOSGeom_createLinearRing_r(ctx_, seq));
    }

    Geos polygon(const Ring& shell, const std::vector<const Ring*>& holes) const {
        Geos s = ring(shell);
        std::vector<GEOSGeometry*> h;
        for (const Ring* r : holes) h.push_back(ring(*r).release());
        if (!s || std::find(h.begin(), h.end(), nullptr) != h.end()) {
            for (GEOSGeometry* g : h) GEOSGeom_destroy_r(ctx_, g);
            return none();
        }
        return own(GEOSGeom_createPolygon_r(ctx_, s.release(), h.data(), static_cast<unsigned>(h.size())));
    }

    // Whether the ring runs clockwise; none where GEOS cannot tell.
    std::optional<bool> clockwise(const Ring& r) const {
        Geos line = ring(r);
        char ccw = 0;
        if (!line || GEOSCoordSeq_isCCW_r(ctx_, GEOSGeom_getCoordSeq_r(ctx_, line.get()), &ccw) == 0)
            return std::nullopt;
        return ccw == 0;
    }

    // The valid multipolygon the rings mean in the engine's winding, or none; `scale` becomes the
    // sum of the rings' own areas.
    Geos multipolygon(const std::vector<Ring>& rings, double& scale) const {
        std::vector<Geos> alone;
        std::vector<bool> exterior;
        std::vector<double> size;
        for (const Ring& r : rings) {
            alone.push_back(polygon(r, {}));
            const auto cw = clockwise(r);
            if (!alone.back() || !cw) return none();
            exterior.push_back(*cw);
            double a = 0;
            GEOSArea_r(ctx_, alone.back().get(), &a);
            size.push_back(a);
            scale += a;
        }
        std::vector<std::vector<const Ring*>> holes(rings.size());
        for (size_t i = 0; i < rings.size(); ++i) {
            if (exterior[i]) continue;
            int owner = -1;
            for (size_t j = 0; j < rings.size(); ++j)
                if (exterior[j] && (owner < 0 || size[j] < size[owner]) &&
                    GEOSCovers_r(ctx_, alone[j].get(), alone[i].get()) == 1)
                    owner = static_cast<int>(j);
            if (owner < 0) return none();
            holes[owner].push_back(&rings[i]);
        }
        std::vector<GEOSGeometry*> polygons;
        for (size_t i = 0; i < rings.size(); ++i)
            if (exterior[i]) polygons.push_back(polygon(rings[i], holes[i]).release());
        if (polygons.empty() || std::find(polygons.begin(), polygons.end(), nullptr) != polygons.end()) {
            for (GEOSGeometry* g : polygons) GEOSGeom_destroy_r(ctx_, g);
            return none();
        }
        Geos all = own(GEOSGeom_createCollection_r(ctx_, GEOS_MULTIPOLYGON, polygons.data(),
                                                   static_cast<unsigned>(polygons.size())));
        if (!all || GEOSisValid_r(ctx_, all.get()) != 1) return none();
        return all;
    }

    static std::vector<Ring> reversed(std::vector<Ring> rings) {
        for (Ring& r : rings) std::reverse(r.begin(), r.end());
        return rings;
    }

private:
    GEOSContextHandle_t ctx_;
};

}  // namespace fuzz
