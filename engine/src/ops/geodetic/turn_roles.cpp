#include "ops/geodetic/turn_roles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <optional>
#include <span>

#include "model/engine_error.h"
#include "ops/conversion/from_geos.h"
#include "ops/conversion/to_geos.h"
#include "ops/curves/curve_measure.h"
#include "ops/geos/geos_refusals.h"
#include "ops/rings/ring_reading.h"

namespace ops {
namespace {

using model::Vertex;
using Ring = model::Vertices;

// A ring spanning a turn less this share of it is taken to span the whole turn: the rounding of
// longitudes run on across the antimeridian, or of a projection's period, leaves no more.
constexpr double kWholeTurn = 1e-9;

// The places where the rings spanning less than a turn are read lie within two turns of x = 0; a
// ring spanning a turn is read over a margin more, so that its region covers all of them.
constexpr double kReach = 2.5;

void move(Ring& ring, double by) {
    for (Vertex& v : ring) v.x += by;
}

// The rings of a GEOS polygonal result: each polygon's exterior running as `clockwise` says, its
// holes the other way.
void append_rings(const GEOSGeometry* g, bool clockwise, std::vector<Ring>& out) {
    const int type = GEOSGeomTypeId_r(geos(), g);
    if (type == GEOS_MULTIPOLYGON || type == GEOS_GEOMETRYCOLLECTION) {
        for (int k = 0, n = GEOSGetNumGeometries_r(geos(), g); k < n; ++k)
            append_rings(GEOSGetGeometryN_r(geos(), g, k), clockwise, out);
        return;
    }
    // (The cut can leave lines and points where the region only touches its edge.)
    if (type != GEOS_POLYGON || GEOSisEmpty_r(geos(), g) != 0) return;
    const auto add = [&](const GEOSGeometry* line, bool cw) {
        Ring ring = line_vertices(line, "turn region");
        ring.pop_back();  // GEOS repeats the first vertex
        if ((shoelace(ring) > 0) != cw) std::reverse(ring.begin(), ring.end());
        out.push_back(std::move(ring));
    };
    add(GEOSGetExteriorRing_r(geos(), g), clockwise);
    for (int k = 0, n = GEOSGetNumInteriorRings_r(geos(), g); k < n; ++k)
        add(GEOSGetInteriorRingN_r(geos(), g, k), !clockwise);
}

// x of a ring's copy whose west end is at `west`: every copy reckoned from the ring's own west
// end, so that the east end of one meets the west end of the next exactly.
double shifted(double x, const Bounds& box, double west) { return (x - box.xmin) + west; }

// The vertices of a ring that lie on the line x = `at`, where they are one run in the ring's
// order, two or more, running one way along the line: that run is an edge or a chain along the
// ring's seam. Its first vertex and its length.
struct SeamRun {
    size_t first = 0, count = 0;
};
std::optional<SeamRun> seam_run(const Ring& ring, double at) {
    const size_t n = ring.size();
    SeamRun run;
    size_t starts = 0;
    for (size_t i = 0; i < n; ++i) {
        if (ring[i].x != at) continue;
        ++run.count;
        if (ring[i == 0 ? n - 1 : i - 1].x != at) ++starts, run.first = i;
    }
    if (starts != 1 || run.count < 2) return std::nullopt;
    const double direction = ring[(run.first + 1) % n].y - ring[run.first].y;
    for (size_t j = 1; j < run.count; ++j) {
        const double step = ring[(run.first + j) % n].y - ring[(run.first + j - 1) % n].y;
        if (!(step * direction > 0)) return std::nullopt;
    }
    return run;
}

// A ring spanning exactly a turn whose west and east seams are single runs between the same two
// heights (a continent's coast closed along the antimeridian round the pole, a band between
// parallels) is, as its copies repeat, the chain from its west seam to its east one copy after
// copy, and the chain back copy before copy: each copy's east seam is the next one's west seam,
// inside their union. The ring of that union, copied vertex by vertex, copy k's west seam at
// wests[k]; none where the seams do not meet so (a notch at the seam, a seam touched elsewhere),
// and GEOS unites the copies then.
std::optional<Ring> joined_copies(const Ring& ring, const Bounds& box, std::span<const double> wests) {
    const size_t n = ring.size();
    const auto w = seam_run(ring, box.xmin), e = seam_run(ring, box.xmax);
    if (!w || !e) return std::nullopt;
    const auto at = [&](size_t i) -> const Vertex& { return ring[i % n]; };
    const size_t w_last = w->first + w->count - 1, e_last = e->first + e->count - 1;
    if (at(e->first).y != at(w_last).y || at(e_last).y != at(w->first).y) return std::nullopt;
    // The chains between the seams: from the west seam to the east one, and back.
    const size_t east_from = (w_last + 1) % n, east_count = (e->first + n - east_from) % n;
    const size_t west_from = (e_last + 1) % n, west_count = (w->first + n - west_from) % n;
    const int copies = static_cast<int>(wests.size()) - 1;
    Ring out;
    out.reserve(static_cast<size_t>(copies) * n);
    // Appends vertices from .. from + count of copy k, each strictly between its seams.
    const auto chain = [&](size_t from, size_t count, int k) {
        for (size_t j = 0; j < count; ++j) {
            Vertex v = at(from + j);
            v.x = shifted(v.x, box, wests[k]);
            if (!(v.x > wests[k] && v.x < wests[k + 1])) return false;
            out.push_back(v);
        }
        return true;
    };
    // Appends a seam run, on the line x.
    const auto seam = [&](const SeamRun& run, double x) {
        for (size_t j = 0; j < run.count; ++j) {
            out.push_back(at(run.first + j));
            out.back().x = x;
        }
    };
    seam(*w, wests[0]);
    for (int k = 0; k < copies; ++k) {
        if (!chain(east_from, east_count, k)) return std::nullopt;
        if (k + 1 < copies) out.push_back({wests[k + 1], at(e->first).y});
    }
    seam(*e, wests[copies]);
    for (int k = copies - 1; k >= 0; --k) {
        if (!chain(west_from, west_count, k)) return std::nullopt;
        if (k > 0) out.push_back({wests[k], at(w->first).y});
    }
    return out;
}

// The region of a ring spanning a whole turn as it repeats round the cylinder, over x within
// kReach turns of 0: its copies a turn apart united (joined along their seams where they meet
// only there), then cut there. Each copy starts where the one before ends, the seams of neighbours
// meeting exactly, so that the union closes them. The rings of
// that region, the first the exterior standing for the ring; none where GEOS cannot unite them (a
// ring crossing itself), and the ring is read as it stands.
std::vector<Ring> turn_region(const Ring& ring, const Bounds& box, double turn, bool clockwise) {
    const double span = box.xmax - box.xmin;
    const bool exact = std::abs(span - turn) <= kWholeTurn * turn;
    const double step = exact ? span : turn;
    // The copies from a west end within [-turn, 0), three turns either side.
    // Seven copies, and where the last ends.
    std::array<double, 8> wests;
    wests[0] = box.xmin - (std::floor(box.xmin / turn) + 1) * turn - 3 * step;
    for (size_t k = 1; k < wests.size(); ++k) wests[k] = wests[k - 1] + step;
    try {
        GeosPtr united;
        if (const auto joined = exact ? joined_copies(ring, box, wests) : std::nullopt) {
            united = geos_polygon(geos_ring(*joined), {});
        } else {
            std::vector<GeosPtr> copies;
            for (size_t k = 0; k + 1 < wests.size(); ++k) {
                Ring copy = ring;
                for (Vertex& v : copy) v.x = shifted(v.x, box, wests[k]);
                copies.push_back(geos_polygon(geos_ring(copy), {}));
            }
            united = unary_union(geos_collection(GEOS_MULTIPOLYGON, std::move(copies)).get());
        }
        const GeosPtr cut = geos_check(
            GEOSClipByRect_r(geos(), united.get(), -kReach * turn, box.ymin, kReach * turn, box.ymax), "turn region");
        std::vector<Ring> out;
        append_rings(cut.get(), clockwise, out);
        return out;
    } catch (const model::EngineError&) {
        return {};
    }
}

}  // namespace

std::vector<bool> exteriors_round_a_turn(std::vector<Ring> rings, double turn) {
    const size_t n = rings.size();
    std::vector<bool> exterior(n, true);
    if (n <= 1) return exterior;
    std::vector<RingShape> shapes;
    shapes.reserve(n);
    for (const Ring& ring : rings) shapes.push_back(ring_shape(ring));
    // Read after the rings themselves: the copies a turn over, and the rest of the regions of rings
    // spanning a turn (its holes, where the ring was closed round a notch at its seam).
    std::vector<Ring> more;
    for (size_t i = 0; i < n; ++i) {
        const Bounds box = shapes[i].box;
        const double span = box.xmax - box.xmin;
        if (!std::isfinite(span)) continue;
        if (span >= turn * (1 - kWholeTurn)) {
            std::vector<Ring> region = turn_region(rings[i], box, turn, shapes[i].signed_area > 0);
            if (region.empty()) continue;
            rings[i] = std::move(region.front());
            shapes[i] = ring_shape(rings[i]);
            std::move(region.begin() + 1, region.end(), std::back_inserter(more));
            continue;
        }
        const double turns = std::floor((box.xmin / 2 + box.xmax / 2) / turn + 0.5);
        if (turns != 0) {
            move(rings[i], -turns * turn);
            shapes[i] = ring_shape(rings[i]);
        }
        // A ring reaching past half a turn holds, on the cylinder, rings read on the other side.
        const double xmin = shapes[i].box.xmin, xmax = shapes[i].box.xmax;
        if (xmax > turn / 2 || xmin < -turn / 2) {
            more.push_back(rings[i]);
            move(more.back(), xmax > turn / 2 ? -turn : turn);
        }
    }
    std::vector<std::span<const Vertex>> all(rings.begin(), rings.end());
    for (const Ring& ring : more) {
        all.emplace_back(ring);
        shapes.push_back(ring_shape(ring));
    }
    const RingReading reading = read_rings(all, shapes, Overlaps::None);
    for (size_t i = 0; i < n; ++i) exterior[i] = reading.roles[i].exterior;
    return exterior;
}

}  // namespace ops
