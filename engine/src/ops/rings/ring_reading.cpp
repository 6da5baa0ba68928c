#include "ops/rings/ring_reading.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <memory>
#include <numeric>
#include <optional>
#include <span>

#include "ops/common/scratch.h"
#include "ops/curves/curve_measure.h"
#include "ops/geos/geos_context.h"
#include "ops/geos/geos_shapes.h"
#include "ops/rings/box_holders.h"
#include "ops/rings/box_tree.h"
#include "ops/rings/crossing_counter.h"
#include "ops/rings/edge_buckets.h"
#include "ops/rings/exact_side.h"
#include "ops/rings/grid_cells.h"

namespace ops {
namespace {

using model::Vertex;
using Ring = std::span<const Vertex>;

Bounds box_of(Ring ring) {
    Bounds b;
    for (const auto& v : ring) b.join({v.x, v.y, v.x, v.y});
    return b;
}

// How far from an edge a point counts as on it, for coordinates up to `magnitude`: a few units in
// the last place, so that a vertex its writer meant to lie on the edge (an intersection rounded to
// double, a point interpolated along the edge) is never taken for one just inside or outside. It
// is also wider than the rounding error of the orientation below (at most 13.2 eps times the
// magnitude times the edge's length), so every side outside the band is certain.
double on_edge_band(double magnitude) { return 32 * (DBL_EPSILON / 2) * magnitude; }

enum class Holds { No, Yes, Equal };

// How far beyond an edge's ends, as a share of its length, a crossing still parts another edge.
constexpr double kMeetingSlack = 1e-9;

// Vertices tried before a point strictly inside decides: rings sharing long runs of vertices (equal
// rings above all) would otherwise cost the product of their sizes.
constexpr size_t kVerticesTried = 4;

// The plane as a ray along x sees it: upright, or turned a quarter (x' = y, y' = -x), where the ray
// runs along y instead. A turn keeps every orientation and every distance, so a side is counted the
// same way in either.
struct Upright {
    static Vertex at(const Vertex& v) { return v; }
    static Bounds box(const Bounds& b) { return b; }
};
struct Turned {
    static Vertex at(const Vertex& v) { return {v.y, -v.x}; }
    static Bounds box(const Bounds& b) { return {b.ymin, -b.xmax, b.ymax, -b.xmin}; }
};

// Whether the ring runs clockwise, given its shoelace area (positive clockwise). The area is certain
// of its sign beyond its rounding error: n terms of at most twice the box's area each, every one
// within 3 units in the last place, summed within n more. Within it (a sliver, a figure of eight),
// GEOS's robust orientation at the ring's highest vertex decides.
bool clockwise(Ring ring, double signed_area, const Bounds& box) {
    const double n = static_cast<double>(ring.size());
    const double error = (n + 3) * DBL_EPSILON * n * (box.xmax - box.xmin) * (box.ymax - box.ymin);
    if (std::abs(signed_area) > error) return signed_area > 0;
    GeosPtr line = geos_ring(ring);
    char ccw = 0;
    if (GEOSCoordSeq_isCCW_r(geos(), GEOSGeom_getCoordSeq_r(geos(), line.get()), &ccw) == 0) return signed_area > 0;
    return ccw == 0;
}

// What every reading needs of the rings, worked out once a call, in flat arrays: no GEOS object is
// made per ring. Sides are asked through here, so that a ring asked about many points has its edges
// filed once.
class Rings {
public:
    Rings(std::span<const Ring> rings, std::span<const RingShape> shapes) : vertices_(rings) {
        const size_t n = rings.size();
        boxes_.reserve(n), areas_.reserve(n), clockwise_.reserve(n);
        double magnitude = 0;
        for (size_t i = 0; i < n; ++i) {
            const RingShape& shape = shapes[i];
            boxes_.push_back(shape.box);
            areas_.push_back(std::abs(shape.signed_area));
            clockwise_.push_back(static_cast<char>(ops::clockwise(rings[i], shape.signed_area, shape.box)));
            magnitude = std::max(magnitude, shape.box.magnitude());
        }
        // One band for the whole polygon: units in the last place of its largest coordinate.
        band_ = on_edge_band(magnitude);
    }

    size_t size() const { return vertices_.size(); }
    bool clockwise(size_t i) const { return clockwise_[i] != 0; }

    // An index (BoxHolders or BoxTree) of the boxes of the rings `pick` takes.
    template <typename Index, typename P>
    Index index_of(P pick) const {
        Scratch<uint32_t> ids;
        for (uint32_t i = 0; i < size(); ++i)
            if (pick(i)) ids.push_back(i);
        return Index(boxes_, std::move(ids));
    }

    // An index of every ring's box, made on first use.
    const BoxHolders& holders() {
        if (!holders_) holders_.emplace(index_of<BoxHolders>([](uint32_t) { return true; }));
        return *holders_;
    }

    // Whether a ring of `index` other than ring i has a box holding its box.
    bool any_box_holder(const BoxHolders& index, size_t i) const {
        return !index.each_holder(boxes_[i], [&](uint32_t j) { return j == i; });
    }

    double area(size_t i) const { return areas_[i]; }
    // The smallest area of the rings `pick` takes (infinity for none).
    template <typename P>
    double smallest_area(P pick) const {
        double smallest = INFINITY;
        for (size_t i = 0; i < size(); ++i)
            if (pick(i)) smallest = std::min(smallest, areas_[i]);
        return smallest;
    }
    // Every ring's area, handed on to the reading when the rings are read.
    Scratch<double> release_areas() { return std::move(areas_); }

    // The order candidates are tried in: smallest first, equal ones by index.
    bool smaller_first(uint32_t a, uint32_t b) const { return areas_[a] != areas_[b] ? areas_[a] < areas_[b] : a < b; }

    // Whether ring j is at least as large as ring i, as a ring holding it must be.
    bool no_smaller(size_t j, size_t i) const { return areas_[j] >= areas_[i]; }

    // Calls f(j), until it answers false, for the rings of `index` (those `indexed` takes) that
    // could hold ring i (their boxes hold its box and they are no smaller), smallest first, equal
    // ones by index. The index gives them in no order, and a ring nested deep has as many as rings
    // around it; past a few, the rings next in size are offered alongside, one for one (a nested
    // ring's parent is next in size, or nearly), so that the cost is the lesser of the two ways.
    // Answers whether the index holds any box around ring i's (of any size).
    template <typename In, typename F>
    bool each_candidate(const BoxHolders& index, size_t i, In indexed, F f) {
        // Most rings have a candidate or two: gathered in one pass of the index, and ordered
        // without the general sort.
        std::array<uint32_t, kFewHolders> few;
        size_t count = 0;
        bool boxed = false;
        const bool all = index.each_holder(boxes_[i], [&](uint32_t j) {
            if (j == i) return true;
            boxed = true;
            if (!no_smaller(j, i)) return true;
            if (count == few.size()) return false;
            few[count++] = j;
            return true;
        });
        if (all) {
            for (size_t a = 1; a < count; ++a) {
                const uint32_t j = few[a];
                size_t b = a;
                for (; b > 0 && smaller_first(j, few[b - 1]); --b) few[b] = few[b - 1];
                few[b] = j;
            }
            for (size_t k = 0; k < count; ++k)
                if (!f(few[k])) return true;
            return boxed;
        }
        return each_of_many_candidates(index, i, indexed, f);
    }

    // each_candidate for a ring with more than a few: the index's walk and the walk by size in turn.
    template <typename In, typename F>
    bool each_of_many_candidates(const BoxHolders& index, size_t i, In indexed, F f) {
        BoxHolders::Holders walk(index, boxes_[i]);
        std::vector<uint32_t>& found = scratch_;
        found.clear();
        bool boxed = false;
        const auto step = [&] {
            uint32_t j = 0;
            if (!walk.next(j)) return false;
            boxed = boxed || j != i;
            if (j != i && no_smaller(j, i)) found.push_back(j);
            return true;
        };
        bool more = true;
        for (size_t k = 0; k < kFewHolders && (more = step());) ++k;
        size_t next = 0;  // the walk by size: every ring before by_size()[next] was offered
        if (more) {
            const std::vector<uint32_t>& order = by_size();
            next = static_cast<size_t>(
                std::partition_point(order.begin(), order.end(), [&](uint32_t s) { return areas_[s] < areas_[i]; }) -
                order.begin());
            for (; more; more = step()) {
                if (next == order.size()) return boxed;
                const uint32_t s = order[next++];
                if (s != i && indexed(s) && boxes_[s].holds(boxes_[i]) && !f(s)) return true;
            }
            if (next == order.size()) return boxed;
        }
        std::sort(found.begin(), found.end(), [&](uint32_t a, uint32_t b) { return smaller_first(a, b); });
        for (uint32_t j : found)
            if ((next == 0 || !smaller_first(j, by_size()[next])) && !f(j)) return true;
        return boxed;
    }

    // Whether ring j holds ring i; Equal when they hold each other, every vertex tried of each on
    // the other's boundary.
    Holds holds(size_t j, size_t i) {
        const Ring inner = vertices_[i];
        const size_t tried = std::min(inner.size(), kVerticesTried);
        for (size_t k = 0; k < tried; ++k)
            if (const Location s = side(j, inner[k]); s != Location::Boundary)
                return s == Location::Interior ? Holds::Yes : Holds::No;
        // Rings that do not cross hold each other's interiors whole or not at all: one point strictly
        // inside the inner ring tells, exactly where it lies within rounding of the outer's edges (a
        // hole thinner than the band along its shell's edge). Where no such point can be written
        // (a sliver too thin), the exact sides of the vertices tried tell.
        const auto q = inside_point(i);
        if (!q) return exact_sides(j, inner.first(tried));
        if (decided_side(j, *q) != Location::Interior) return Holds::No;
        return first_on_boundary(j, i) ? Holds::Equal : Holds::Yes;
    }

    // Whether the boundary of ring a passes through the inside of ring b: some piece of one of its
    // edges, between the points where it meets b's edges, lies inside b. Two rings neither of which
    // holds the other share area exactly when it does (otherwise b's inside, which a's boundary
    // does not cut, would lie wholly inside a or wholly outside it).
    // Along a's boundary the side of b changes only where b's edges come near. a's edges are taken
    // a run of consecutive ones at a time (a real boundary's runs have small boxes): a run whose box
    // (widened by the band) lies outside b's box or meets no edge of b's keeps the side its start
    // has, known from the run before or asked once. Only the edges of runs that come near b's are
    // parted where they meet it. So an island in a bay of a long coast costs a look at the few
    // coast edges at each run's heights and one question of its side.
    bool boundary_enters(size_t a, size_t b) {
        const Ring ring = vertices_[a];
        const Bounds& other = boxes_[b];
        file_edges(b);                       // every run of a within b's box asks about b
        Location known = Location::Unknown;  // the current run's start against b, where certain
        std::vector<double> meets;
        for (size_t start = 0, n = ring.size(); start < n; start += EdgeBuckets::kRun) {
            const size_t end = std::min(start + EdgeBuckets::kRun, n);
            Bounds run;
            for (size_t k = start; k <= end; ++k) {
                const Vertex& v = ring[k == n ? 0 : k];
                run.join({v.x, v.y, v.x, v.y});
            }
            if (!run.meets(other)) {
                known = Location::Exterior;  // the run lies outside b's box, and so does its end
                continue;
            }
            if (!comes_near(b, run)) {
                if (known == Location::Unknown) known = side(b, ring[start]);
                if (known == Location::Interior) return true;
                if (known == Location::Exterior) continue;
            }
            known = Location::Unknown;
            for (size_t k = start; k < end; ++k)
                if (edge_enters(ring[k], ring[k + 1 == n ? 0 : k + 1], b, meets)) return true;
        }
        return false;
    }

    // Whether the segment p -> q passes through the inside of ring b, decided exactly.
    bool enters_exactly(const Vertex& p, const Vertex& q, size_t b) {
        if (exact_side(b, p) == Location::Interior || exact_side(b, q) == Location::Interior) return true;
        const Ring ring = vertices_[b];
        const SegmentEntry entry(p, q, clockwise(b) ? -1 : 1);
        return !each_edge_near(b, segment_bounds(p, q), [&](const Vertex& c, const Vertex& d) {
            // Edges come as references into the ring: the vertex before c is found by c's place.
            const size_t i = static_cast<size_t>(&c - ring.data());
            return !entry.corner(ring[i == 0 ? ring.size() - 1 : i - 1], c, d);
        });
    }

    size_t vertex_count(size_t i) const { return vertices_[i].size(); }
    Ring vertices(size_t i) const { return vertices_[i]; }
    const Bounds& box(size_t i) const { return boxes_[i]; }

private:
    static constexpr uint8_t kFileAfter = 3;
    static constexpr size_t kFewHolders = 16;

    // Every ring, smallest first, equal ones by index; made on first use.
    const std::vector<uint32_t>& by_size() {
        if (by_size_.empty()) {
            by_size_.resize(size());
            std::iota(by_size_.begin(), by_size_.end(), 0u);
            std::sort(by_size_.begin(), by_size_.end(), [&](uint32_t a, uint32_t b) { return smaller_first(a, b); });
        }
        return by_size_;
    }
    static constexpr size_t kFileFrom = 64;
    // Runs a question may read on average (filed by height) before filing by width is tried.
    static constexpr double kCrowded = 16;

    // Ring j's edges filed by height, once it has been asked about a few times (or at once, see
    // file_edges); null until then, and for rings too small to pay.
    const EdgeBuckets* filed_edges(size_t j) {
        if (vertices_[j].size() < kFileFrom) return nullptr;
        if (asked_.empty()) asked_.assign(size(), 0);
        if (asked_[j] < kFileAfter && ++asked_[j] == kFileAfter) file(j);
        return asked_[j] == kFileAfter && buckets_[j]->filed() ? buckets_[j].get() : nullptr;
    }

    // Calls f(a, b) for every edge of ring j that may reach the box's heights, or its widths where
    // the ring is filed by width (all, until it is filed), until f answers false; answers whether
    // none did.
    template <typename F>
    bool each_edge_near(size_t j, const Bounds& near, F f) {
        if (const EdgeBuckets* filed = filed_edges(j)) return filed->each_edge(near, f);
        const Ring ring = vertices_[j];
        for (size_t i = 0, n = ring.size(); i < n; ++i)
            if (!f(ring[i], ring[i + 1 == n ? 0 : i + 1])) return false;
        return true;
    }

    // Files ring j's edges by height now rather than after a few questions, where it is large
    // enough to pay: a ring about to be asked about every edge of another.
    void file_edges(size_t j) {
        if (vertices_[j].size() < kFileFrom) return;
        if (asked_.empty()) asked_.assign(size(), 0);
        if (asked_[j] < kFileAfter) file(j);
    }
    // Ring j's edges filed by height, or by width where that leaves a question far fewer runs to
    // read: a coast of long narrow bays open to the north crowds every height with its teeth, and
    // each width with a few.
    void file(size_t j) {
        if (buckets_.empty()) buckets_.resize(size());
        auto filed = std::make_unique<EdgeBuckets>(vertices_[j], band_);
        if (!(filed->crowding() <= kCrowded)) {
            auto across = std::make_unique<EdgeBuckets>(vertices_[j], band_, EdgeBuckets::Axis::X);
            if (across->crowding() < filed->crowding() / 2) filed = std::move(across);
        }
        buckets_[j] = std::move(filed);
        asked_[j] = kFileAfter;
    }

    // Calls f(c, d) for the edges c -> d of ring j whose boxes, widened by the band and by `slack`
    // times their own size, meet the box (and for no other), until f answers false; answers
    // whether none did. A filed run whose box is that far from the box is passed over whole.
    template <typename F>
    bool each_edge_meeting(size_t j, const Bounds& box, double slack, F f) {
        const double x0 = box.xmin - band_, x1 = box.xmax + band_, y0 = box.ymin - band_, y1 = box.ymax + band_;
        const Ring ring = vertices_[j];
        const size_t n = ring.size();
        const auto edge = [&](size_t i) {
            const Vertex &c = ring[i], &d = ring[i + 1 == n ? 0 : i + 1];
            const double w = slack * (std::abs(d.x - c.x) + std::abs(d.y - c.y));
            if (std::max(c.x, d.x) + w < x0 || std::min(c.x, d.x) - w > x1 || std::max(c.y, d.y) + w < y0 ||
                std::min(c.y, d.y) - w > y1)
                return true;
            return f(c, d);
        };
        const EdgeBuckets* filed = filed_edges(j);
        if (!filed) {
            for (size_t i = 0; i < n; ++i)
                if (!edge(i)) return false;
            return true;
        }
        // No run of ring j is larger than the ring's box, nor reaches further beyond its bounds.
        const Bounds& whole = boxes_[j];
        const double reach = slack * (whole.xmax - whole.xmin + whole.ymax - whole.ymin);
        return filed->each_run(Bounds{x0 - reach, y0 - reach, x1 + reach, y1 + reach},
                               [&](const Bounds& run, size_t first, size_t end) {
                                   const double w = slack * (run.xmax - run.xmin + run.ymax - run.ymin);
                                   if (run.xmax + w < x0 || run.xmin - w > x1 || run.ymax + w < y0 || run.ymin - w > y1)
                                       return true;
                                   for (size_t i = first; i < end; ++i)
                                       if (!edge(i)) return false;
                                   return true;
                               });
    }

    // Whether an edge of ring j comes within the band of the box.
    bool comes_near(size_t j, const Bounds& box) {
        return !each_edge_meeting(j, box, 0, [](const Vertex&, const Vertex&) { return false; });
    }

    // Whether some piece of edge p -> q, between the points where it meets ring b's edges, lies
    // inside b. Only b's edges that come near p -> q can meet it (add_meeting takes a meeting up to
    // kMeetingSlack of an edge's length beyond its ends).
    bool edge_enters(const Vertex& p, const Vertex& q, size_t b, std::vector<double>& meets) {
        const Bounds& other = boxes_[b];
        if (std::max(p.x, q.x) < other.xmin || std::min(p.x, q.x) > other.xmax || std::max(p.y, q.y) < other.ymin ||
            std::min(p.y, q.y) > other.ymax)
            return false;
        const Location at_p = side(b, p);
        if (at_p == Location::Interior) return true;
        bool unsure = at_p == Location::Boundary;
        meets.assign({0.0, 1.0});
        each_edge_meeting(b, segment_bounds(p, q), 2 * kMeetingSlack, [&](const Vertex& c, const Vertex& d) {
            add_meeting(p, q, c, d, meets);
            return true;
        });
        std::sort(meets.begin(), meets.end());
        for (size_t m = 0; m + 1 < meets.size(); ++m) {
            if (!(meets[m + 1] > meets[m])) continue;
            const double t = (meets[m] + meets[m + 1]) / 2;
            const Location at = side(b, {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
            if (at == Location::Interior) return true;
            unsure = unsure || at == Location::Boundary;
        }
        // A piece within rounding of b's boundary (along a shared edge, or across rings only a
        // few units in the last place wide) is told exactly.
        return unsure && enters_exactly(p, q, b);
    }

    // Where p lies against ring j, within the band (Boundary within it): along x, or along y where
    // the ring is filed by width.
    Location side(size_t j, const Vertex& p) {
        const EdgeBuckets* filed = filed_edges(j);
        if (!filed) {
            CrossingCounter counter(p, band_);
            each_edge_near(j, segment_bounds(p, p),
                           [&](const Vertex& a, const Vertex& b) { return counter.edge(a, b); });
            return counter.location();
        }
        return filed->axis() == EdgeBuckets::Axis::X ? side_in<Turned>(*filed, j, p) : side_in<Upright>(*filed, j, p);
    }

    // side() through the runs filed for a ray along x in `Frame`. A run that lies beyond the band
    // above, below or left of p changes nothing; one wholly right of p crosses p's ray as often as
    // its ends lie on either side of p's height, whatever it does between them. Only the runs about
    // p are read edge by edge.
    template <typename Frame>
    Location side_in(const EdgeBuckets& filed, size_t j, const Vertex& point) {
        const Vertex p = Frame::at(point);
        CrossingCounter counter(p, band_);
        const Ring ring = vertices_[j];
        const size_t n = ring.size();
        filed.each_run(segment_bounds(point, point), [&](const Bounds& box, size_t first, size_t end) {
            const Bounds run = Frame::box(box);
            if (run.ymax + band_ < p.y || run.ymin - band_ > p.y || run.xmax + band_ < p.x) return true;
            if (p.x < run.xmin - band_) {
                counter.run_right(Frame::at(ring[first]), Frame::at(ring[end == n ? 0 : end]));
                return true;
            }
            for (size_t i = first; i < end; ++i)
                if (!counter.edge(Frame::at(ring[i]), Frame::at(ring[i + 1 == n ? 0 : i + 1]))) return false;
            return true;
        });
        return counter.location();
    }

    // Where p lies against ring j, decided exactly.
    Location exact_side(size_t j, const Vertex& p) {
        const EdgeBuckets* filed = filed_edges(j);
        return filed && filed->axis() == EdgeBuckets::Axis::X ? exact_side_in<Turned>(j, p)
                                                              : exact_side_in<Upright>(j, p);
    }
    template <typename Frame>
    Location exact_side_in(size_t j, const Vertex& p) {
        CrossingCounter exact(Frame::at(p));
        each_edge_near(j, segment_bounds(p, p),
                       [&](const Vertex& a, const Vertex& b) { return exact.edge(Frame::at(a), Frame::at(b)); });
        return exact.location();
    }

    // The side within the band, or exactly where p lies within it.
    Location decided_side(size_t j, const Vertex& p) {
        const Location s = side(j, p);
        return s != Location::Boundary ? s : exact_side(j, p);
    }

    // Held when some of the vertices lies exactly inside ring j and none outside.
    Holds exact_sides(size_t j, Ring vertices) {
        bool inside = false;
        for (const Vertex& v : vertices) {
            const Location s = exact_side(j, v);
            if (s == Location::Exterior) return Holds::No;
            inside = inside || s == Location::Interior;
        }
        return inside ? Holds::Yes : Holds::No;
    }

    // Whether the first few vertices of ring j all lie on the boundary of ring i.
    bool first_on_boundary(size_t j, size_t i) {
        const Ring ring = vertices_[j];
        const size_t tried = std::min(ring.size(), kVerticesTried);
        for (size_t k = 0; k < tried; ++k)
            if (side(i, ring[k]) != Location::Boundary) return false;
        return true;
    }

    // A point strictly inside ring i (GEOS's interior point, checked), if one can be found; made
    // once a ring.
    std::optional<Vertex> inside_point(size_t i) {
        if (inside_points_.empty()) inside_points_.resize(size());
        auto& found = inside_points_[i];
        if (!found) found = geos_inside_point(i);
        return *found;
    }
    std::optional<Vertex> geos_inside_point(size_t i) {
        if (!std::isfinite(band_)) return std::nullopt;
        GEOSContextHandle_t ctx = geos();
        GeosPtr polygon = geos_polygon(geos_ring(vertices_[i]), {});
        GeosPtr point(GEOSPointOnSurface_r(ctx, polygon.get()));
        Vertex q;
        if (!point || GEOSisEmpty_r(ctx, point.get()) != 0 || GEOSGeomGetX_r(ctx, point.get(), &q.x) == 0 ||
            GEOSGeomGetY_r(ctx, point.get(), &q.y) == 0 || decided_side(i, q) != Location::Interior)
            return point_between_vertices(i);
        return q;
    }

    // In a ring a few units in the last place across, GEOS's point, rounded, may land on the
    // boundary where a point strictly inside can still be written: the middle of a diagonal between
    // two of the first few vertices often is one.
    std::optional<Vertex> point_between_vertices(size_t i) {
        const Ring ring = vertices_[i];
        const size_t tried = std::min(ring.size(), 2 * kVerticesTried);
        for (size_t a = 0; a < tried; ++a)
            for (size_t b = a + 2; b < tried; ++b) {
                const Vertex q{ring[a].x / 2 + ring[b].x / 2, ring[a].y / 2 + ring[b].y / 2};
                if (exact_side(i, q) == Location::Interior) return q;
            }
        return std::nullopt;
    }

    // The parameters t along p -> q where edge c -> d meets it (generously: a parameter too many
    // only parts the edge once more).
    static void add_meeting(const Vertex& p, const Vertex& q, const Vertex& c, const Vertex& d,
                            std::vector<double>& meets) {
        const double rx = q.x - p.x, ry = q.y - p.y, sx = d.x - c.x, sy = d.y - c.y;
        const double wx = c.x - p.x, wy = c.y - p.y;
        const double denominator = rx * sy - ry * sx;
        const auto add = [&](double t) {
            if (t > 0 && t < 1) meets.push_back(t);
        };
        if (denominator != 0) {
            const double t = (wx * sy - wy * sx) / denominator, u = (wx * ry - wy * rx) / denominator;
            if (u >= -kMeetingSlack && u <= 1 + kMeetingSlack) add(t);
            return;
        }
        const double length = rx * rx + ry * ry;
        add((wx * rx + wy * ry) / length);
        add(((d.x - p.x) * rx + (d.y - p.y) * ry) / length);
    }

    std::span<const Ring> vertices_;
    Scratch<Bounds> boxes_;
    Scratch<double> areas_;  // unsigned
    Scratch<char> clockwise_;
    double band_ = 0;
    std::optional<BoxHolders> holders_;
    Scratch<uint32_t> scratch_;
    Scratch<uint32_t> by_size_;
    // How often each ring of kFileFrom vertices or more was asked about a point, up to kFileAfter
    // (sized at the first such question).
    Scratch<uint8_t> asked_;
    std::vector<std::unique_ptr<EdgeBuckets>> buckets_;  // sized at the first ring filed
    std::vector<std::optional<std::optional<Vertex>>> inside_points_;
};

bool every(uint32_t) { return true; }

// Rings wound the model's way (some ring clockwise, and every counter-clockwise ring within the box
// of a clockwise one) are read by winding: clockwise rings are exteriors; a counter-clockwise ring
// is a hole of the smallest clockwise ring holding it, or an exterior of its own where none does.
// An exterior whose smallest holder is an exterior (not one of its holes) covers part of that one's
// region. Nothing for rings wound any other way.
std::optional<RingReading> by_winding(Rings& r, Overlaps overlaps, const Bounds* near) {
    // OGC's winding fails at once where a counter-clockwise ring (its shell) reaches out of every
    // clockwise ring's box: no index of the clockwise rings is made for nothing.
    Bounds clockwise;
    for (size_t i = 0; i < r.size(); ++i)
        if (r.clockwise(i)) clockwise.join(r.box(i));
    for (size_t i = 0; i < r.size(); ++i)
        if (!r.clockwise(i) && !clockwise.holds(r.box(i))) return std::nullopt;
    RingReading out{Scratch<RingRole>(r.size()), {}, false};
    // Only a clockwise ring no smaller than some counter-clockwise one can own a hole: islands in
    // holes stay out of the index of owners. The others serve only to tell the winding, made only
    // where a ring finds no owner's box around it.
    const double smallest = r.smallest_area([&](size_t i) { return !r.clockwise(i); });
    const auto owner = [&](uint32_t k) { return r.clockwise(k) && r.area(k) >= smallest; };
    std::optional<BoxHolders> owners, others;  // made at the first need: parcels need neither
    bool any = false;
    for (size_t i = 0; i < r.size(); ++i) {
        if (r.clockwise(i)) {
            any = true;
            continue;
        }
        if (!owners) owners.emplace(r.index_of<BoxHolders>(owner));
        const bool boxed = r.each_candidate(*owners, i, owner, [&](uint32_t j) {
            if (r.holds(j, i) == Holds::No) return true;
            out.roles[i] = {false, static_cast<int>(j)};
            return false;
        });
        if (boxed) continue;
        // None of the possible owners has a box around it: it must lie in the box of a smaller
        // clockwise ring for the rings to be wound the model's way, and is then an exterior.
        if (!others) others.emplace(r.index_of<BoxHolders>([&](uint32_t k) { return r.clockwise(k) && !owner(k); }));
        if (!r.any_box_holder(*others, i)) return std::nullopt;
    }
    if (!any) return std::nullopt;
    if (overlaps == Overlaps::None) return out;
    for (size_t i = 0; i < r.size() && !out.overlapping; ++i) {
        if (!out.roles[i].exterior || (near != nullptr && !r.box(i).meets(*near))) continue;
        r.each_candidate(r.holders(), i, every, [&](uint32_t j) {
            if (r.holds(j, i) == Holds::No) return true;
            out.overlapping = out.roles[j].exterior;
            return false;
        });
    }
    return out;
}

// Each ring's parent is the smallest ring holding it; a ring at an even depth of that chain is an
// exterior, one at an odd depth a hole of its parent. Equal rings hold neither, and are two
// exteriors.
RingReading by_nesting(Rings& r) {
    RingReading out{Scratch<RingRole>(r.size()), {}, false};
    Scratch<int> parent(r.size(), -1);
    for (size_t i = 0; i < r.size(); ++i) {
        r.each_candidate(r.holders(), i, every, [&](uint32_t j) {
            const Holds h = r.holds(j, i);
            out.overlapping = out.overlapping || h == Holds::Equal;
            if (h != Holds::Yes) return true;
            parent[i] = static_cast<int>(j);
            return false;
        });
    }
    // Depths down each chain of parents, each ring's once. A chain that closes on itself (rings
    // within rounding of each other, each taken to hold the other) is cut where it closes.
    Scratch<int> depth(r.size(), -1);  // -2: on the chain being walked
    Scratch<int> chain;
    for (size_t i = 0; i < r.size(); ++i) {
        for (;;) {
            chain.clear();
            int k = static_cast<int>(i);
            for (; k >= 0 && depth[k] == -1; k = parent[k]) {
                depth[k] = -2;
                chain.push_back(k);
            }
            if (k >= 0 && depth[k] == -2) {
                parent[k] = -1;
                for (int c : chain) depth[c] = -1;
                continue;
            }
            int d = k >= 0 ? depth[k] : -1;
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) depth[*it] = ++d;
            break;
        }
    }
    for (size_t i = 0; i < r.size(); ++i)
        if (depth[i] % 2 == 1) out.roles[i] = {false, parent[i]};
    return out;
}

// Whether exteriors i and j share area though neither holds the other: their boxes overlap, and
// the boundary of one (the one of fewer vertices) passes through the other's inside. A ring
// smaller than the other cannot hold it, whatever its first vertices say (a thin L whose box
// holds a square that crosses its corner): only a holder no smaller was asked by the reading.
bool exteriors_share_area(Rings& r, size_t i, size_t j) {
    if (!r.box(i).overlaps(r.box(j))) return false;
    if (r.box(j).holds(r.box(i)) && r.no_smaller(j, i) && r.holds(j, i) != Holds::No) return false;
    if (r.box(i).holds(r.box(j)) && r.no_smaller(i, j) && r.holds(i, j) != Holds::No) return false;
    return r.vertex_count(i) <= r.vertex_count(j) ? r.boundary_enters(i, j) : r.boundary_enters(j, i);
}

// The same question asked only of the pairs whose boundaries come near each other: two exteriors
// that share area with neither holding the other have boundaries that meet, so a pair none of
// whose edges' boxes meet cannot. Exteriors nested many deep (contours) have every box around
// every smaller one, and as many pairs to ask by their boxes; their edges meet none.
bool exteriors_cross_by_edges(Rings& r, const std::vector<RingRole>& roles) {
    Scratch<Bounds> edges;
    Scratch<uint32_t> ring_of, ids;
    for (uint32_t i = 0; i < r.size(); ++i) {
        if (!roles[i].exterior) continue;
        const Ring ring = r.vertices(i);
        for (size_t k = 0, n = ring.size(); k < n; ++k) {
            const Vertex &a = ring[k], &b = ring[k + 1 == n ? 0 : k + 1];
            ids.push_back(static_cast<uint32_t>(edges.size()));
            edges.push_back(segment_bounds(a, b));
            ring_of.push_back(i);
        }
    }
    const BoxTree tree(edges, std::move(ids));
    Scratch<uint64_t> pairs;
    for (uint32_t e = 0; e < edges.size(); ++e)
        tree.each(MeetsBox{edges[e]}, [&](uint32_t f) {
            if (ring_of[f] > ring_of[e]) pairs.push_back(uint64_t{ring_of[e]} << 32 | ring_of[f]);
            return true;
        });
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return std::ranges::any_of(pairs, [&](uint64_t p) { return exteriors_share_area(r, p >> 32, p & 0xffffffffu); });
}

// Whether two exteriors neither of which holds the other share area. The pairs whose boxes
// overlap are asked first; past a few boxes met for each ring, the pairs whose edges meet instead.
bool exteriors_cross(Rings& r, const std::vector<RingRole>& roles) {
    size_t budget = 16 * r.size() + 1024;
    // Only exteriors are asked about: a shell with many holes makes a tree of one.
    const BoxTree exteriors = r.index_of<BoxTree>([&](uint32_t k) { return roles[k].exterior; });
    for (size_t i = 0; i < r.size(); ++i) {
        if (!roles[i].exterior) continue;
        bool found = false, spent = false;
        exteriors.each(OverlapsBox{r.box(i)}, [&](uint32_t j) {
            if (budget-- == 0) return !(spent = true);
            if (j <= i) return true;
            return !(found = exteriors_share_area(r, i, j));
        });
        if (found) return true;
        if (spent) return exteriors_cross_by_edges(r, roles);
    }
    return false;
}

}  // namespace

Location point_side(const model::Vertex& p, const model::Vertices& ring) {
    const double magnitude = std::max({box_of(ring).magnitude(), std::abs(p.x), std::abs(p.y)});
    CrossingCounter counter(p, on_edge_band(magnitude));
    for (size_t i = 0, n = ring.size(); i < n; ++i)
        if (!counter.edge(ring[i], ring[i + 1 == n ? 0 : i + 1])) break;
    return counter.location();
}

RingReading read_rings(const std::vector<model::Vertices>& rings, Overlaps overlaps) {
    return read_rings(std::vector<std::span<const Vertex>>(rings.begin(), rings.end()), overlaps);
}

RingShape ring_shape(std::span<const model::Vertex> ring) {
    RingShape shape;
    if (ring.size() < 3) {
        shape.box = box_of(ring);
        return shape;
    }
    // The box is joined in a local of its own: joined in the result, which the compiler cannot tell
    // from the vertices read, it would be stored and loaded again at every vertex.
    Bounds b;
    shape.signed_area = shoelace_visiting(ring, [&](const Vertex& v) { b.join({v.x, v.y, v.x, v.y}); });
    shape.box = b;
    return shape;
}

RingReading read_rings(std::span<const std::span<const model::Vertex>> rings, Overlaps overlaps) {
    Scratch<RingShape> shapes;
    shapes.reserve(rings.size());
    for (Ring ring : rings) shapes.push_back(ring_shape(ring));
    return read_rings(rings, shapes, overlaps);
}

RingReading read_rings(std::span<const std::span<const model::Vertex>> rings, std::span<const RingShape> shapes,
                       Overlaps overlaps, const Bounds* near) {
    if (rings.size() <= 1) {
        RingReading one{Scratch<RingRole>(rings.size()), {}, false};
        for (const RingShape& shape : shapes) one.areas.push_back(std::abs(shape.signed_area));
        return one;
    }
    Rings r(rings, shapes);
    auto read = by_winding(r, overlaps, near);
    RingReading out = read ? std::move(*read) : by_nesting(r);
    if (overlaps == Overlaps::Crossing && !out.overlapping) out.overlapping = exteriors_cross(r, out.roles);
    out.areas = r.release_areas();
    return out;
}

}  // namespace ops
