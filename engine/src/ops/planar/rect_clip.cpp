#include "ops/planar/rect_clip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <optional>
#include <span>
#include <vector>

#include "ops/common/scratch.h"
#include "ops/conversion/to_geos.h"
#include "ops/curves/curve_densify.h"
#include "ops/rings/crossing_counter.h"
#include "ops/rings/exact_side.h"
#include "ops/rings/ring_reading.h"

namespace ops {
namespace {

using model::Vertex;

// Where a vertex lies off the rectangle: none of these bits inside it or on its sides.
enum : unsigned { kLeft = 1, kAbove = 2, kRight = 4, kBelow = 8 };

// Where v lies off the rectangle r, as the bits above.
unsigned code(const Bounds& r, const Vertex& v) {
    return (v.x < r.xmin ? kLeft : v.x > r.xmax ? kRight : 0u) | (v.y < r.ymin ? kBelow : v.y > r.ymax ? kAbove : 0u);
}

// The sides in the order a clockwise walk round the rectangle meets them from (xmin, ymin): up the
// left, along the top, down the right, back along the bottom. Corner k starts side k.
Vertex corner(const Bounds& r, int k) {
    switch (k & 3) {
        case 0:
            return {r.xmin, r.ymin};
        case 1:
            return {r.xmin, r.ymax};
        case 2:
            return {r.xmax, r.ymax};
        default:
            return {r.xmax, r.ymin};
    }
}

// Whether p -> q runs along the line of one of the rectangle's sides.
bool on_side_line(const Bounds& r, const Vertex& p, const Vertex& q) {
    return (p.x == q.x && (p.x == r.xmin || p.x == r.xmax)) || (p.y == q.y && (p.y == r.ymin || p.y == r.ymax));
}

// Where a point of the boundary stands in the clockwise walk: its side, then a coordinate that
// grows along that side. Two points compare exactly as the walk meets them.
struct Place {
    int side;
    double along;
    auto operator<=>(const Place&) const = default;
};

Place place_of(const Bounds& r, const Vertex& p) {
    if (p.x == r.xmin && p.y < r.ymax) return {0, p.y};
    if (p.y == r.ymax && p.x < r.xmax) return {1, p.x};
    if (p.x == r.xmax && p.y > r.ymin) return {2, -p.y};
    return {3, -p.x};
}

// z and m of a point on the input segment a -> b, interpolated where the point projects onto it,
// as every new vertex on an input segment gets them (ops/conversion/vertex_attributes.h).
void take_attributes(Vertex& p, const Vertex& a, const Vertex& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    const double f = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    p.z = a.z + (b.z - a.z) * f;
    p.m = a.m + (b.m - a.m) * f;
}

// The point of a -> b at `t` on the line of a side (x == at for a vertical side); the ends
// themselves where t is 0 or 1. `forward`: the input runs a -> b (else b -> a).
Vertex at_parameter(const Vertex& a, const Vertex& b, double t, bool vertical, double at, const Bounds& r,
                    bool forward) {
    if (t <= 0) return a;
    if (t >= 1) return b;
    Vertex p{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    if (vertical)
        p.x = at, p.y = std::clamp(p.y, r.ymin, r.ymax);
    else
        p.y = at, p.x = std::clamp(p.x, r.xmin, r.xmax);
    forward ? take_attributes(p, a, b) : take_attributes(p, b, a);
    return p;
}

// Where the line of a -> b meets the boundary beside the region `code` (off one side, or off a
// corner) that a lies in. Off a corner, the side the line passes through is told exactly by the
// corner's side of the line, and a line through the corner meets it there.
Vertex crossing(const Bounds& r, unsigned code, const Vertex& a, const Vertex& b, bool forward) {
    bool vertical = (code & (kLeft | kRight)) != 0;
    if (vertical && (code & (kAbove | kBelow)) != 0) {
        const Vertex c{code & kLeft ? r.xmin : r.xmax, code & kAbove ? r.ymax : r.ymin};
        // The sign of (the line's y at c.x) - c.y.
        const int dx = b.x > a.x ? 1 : -1;
        const int v = -orientation(a, b, c) * dx;
        if (v == 0) {
            Vertex p = c;
            forward ? take_attributes(p, a, b) : take_attributes(p, b, a);
            return p;
        }
        vertical = (code & kAbove) ? v < 0 : v > 0;
    }
    if (vertical) {
        const double x = code & kLeft ? r.xmin : r.xmax;
        return at_parameter(a, b, (x - a.x) / (b.x - a.x), true, x, r, forward);
    }
    const double y = code & kBelow ? r.ymin : r.ymax;
    return at_parameter(a, b, (y - a.y) / (b.y - a.y), false, y, r, forward);
}

// Whether the line of a -> b passes through the rectangle (its inside, or along a side when
// `along` is taken): the corners, exactly, not all on one side of it.
bool line_meets(const Bounds& r, const Vertex& a, const Vertex& b, bool along) {
    int left = 0, right = 0, on = 0;
    for (int k = 0; k < 4; ++k) {
        const int o = orientation(a, b, corner(r, k));
        left += o > 0, right += o < 0, on += o == 0;
    }
    return (left > 0 && right > 0) || (along && on >= 2);
}

// The stretches of one path or ring inside the rectangle, their points in one array.
struct Stretches {
    // (Kept from call to call: a comb of many teeth makes megabytes of them.)
    Scratch<Vertex> points;
    Scratch<size_t> starts;  // stretch k is points[starts[k] .. starts[k + 1]), with `points.size()` last
    size_t open = 0;
    bool in = false;

    void begin(const Vertex& p) {
        open = points.size();
        points.push_back(p);
        in = true;
    }
    void add(const Vertex& p) {
        if (!model::same_xy(points.back(), p)) points.push_back(p);
    }
    size_t count() const { return starts.size(); }
    std::span<const Vertex> stretch(size_t k) const {
        const size_t end = k + 1 < starts.size() ? starts[k + 1] : points.size();
        return {points.data() + starts[k], end - starts[k]};
    }
};

// Walks the edges from vertex `first` of `at(0 .. n - 1)` round (a ring) or to the end (a path),
// adding the stretches inside the rectangle to `out`; `close(out)` ends each. Edges running through
// the inside from outside to outside make a stretch of two points; with `along`, so do those
// running along a side.
// The input runs the other way where `reversed`; an edge along a side inside the rectangle ends
// one stretch and starts the next, so that parts meeting only along the boundary come apart.
// `around`, where given, counts the crossings of the edges with the ray from the rectangle's middle
// in the same pass, so that a ring that crosses nothing is not read again to tell whether it goes
// round the rectangle. Edges wholly off one side are settled by their codes: left of the middle,
// above or below it they cross nothing, and right of it they cross where their ends lie either side.
// Once a stretch is made the count answers nothing, and the edges after it are not counted.
template <typename At, typename Close>
void walk(const Bounds& r, size_t n, size_t first, size_t edges, At at, bool along, bool reversed, Stretches& out,
          Close close, CrossingCounter* around = nullptr) {
    Vertex a = at(first);
    unsigned ca = code(r, a);
    const size_t made = out.count();
    if (ca == 0) out.begin(a);
    for (size_t k = 1, i = first + 1; k <= edges; ++k, ++i) {
        if (i == n) i = 0;
        const Vertex b = at(i);
        const unsigned cb = code(r, b);
        if (around && out.count() == made) {
            const unsigned both = ca & cb;
            if (both & kRight)
                around->run_right(a, b);
            else if (both == 0)
                around->edge(a, b);
        }
        if (ca == 0 && cb == 0 && !along && on_side_line(r, a, b)) {
            close(out);
            out.begin(b);
        } else if (ca == 0 && cb == 0) {
            out.add(b);
        } else if (ca == 0) {
            out.add(crossing(r, cb, b, a, reversed));
            close(out);
        } else if (cb == 0) {
            out.begin(crossing(r, ca, a, b, !reversed));
            out.add(b);
        } else if ((ca & cb) == 0 && line_meets(r, a, b, along)) {
            out.begin(crossing(r, ca, a, b, !reversed));
            out.add(crossing(r, cb, b, a, reversed));
            close(out);
        }
        a = b, ca = cb;
    }
    if (out.in) close(out);
}

// A ring's vertices, read backwards where `reversed`.
struct RingView {
    std::span<const Vertex> v;
    bool reversed;
    Vertex operator()(size_t k) const { return reversed && k != 0 ? v[v.size() - k] : v[k]; }
};

Vertex interpolated_z(const Vertex& p, double z) { return {p.x, p.y, z, model::kNaN}; }

// The polygon parts of one exterior with its holes.
struct PolygonClip {
    const Bounds& r;
    Stretches stretches;
    std::vector<model::Vertices> holes;  // holes kept whole
    bool failed = false;

    // Ends a stretch, less what it runs along the sides at either end; one of a single point (a
    // touch from outside) is dropped.
    void close(Stretches& s) {
        s.in = false;
        size_t begin = s.open, end = s.points.size();
        while (end - begin >= 2 && on_side_line(r, s.points[begin], s.points[begin + 1])) ++begin;
        while (end - begin >= 2 && on_side_line(r, s.points[end - 2], s.points[end - 1])) --end;
        if (end - begin < 2) {
            s.points.resize(s.open);
            return;
        }
        s.points.erase(s.points.begin() + static_cast<ptrdiff_t>(end), s.points.end());
        s.points.erase(s.points.begin() + static_cast<ptrdiff_t>(s.open),
                       s.points.begin() + static_cast<ptrdiff_t>(begin));
        s.starts.push_back(s.open);
    }

    // Clips one ring with the inside on its right; answers, for a ring that crosses nothing and is
    // not inside the rectangle, whether it goes round it.
    bool ring(RingView ring, bool hole) {
        const size_t n = ring.v.size();
        size_t first = 0;
        while (first < n && code(r, ring(first)) == 0) ++first;
        if (first == n) {
            if (hole) {
                model::Vertices whole(n);
                for (size_t k = 0; k < n; ++k) whole[k] = ring(k);
                holes.push_back(std::move(whole));
            }
            return false;
        }
        const size_t before = stretches.count();
        // Where nothing crosses the inside, the middle of the rectangle, well off the ring, tells.
        CrossingCounter counter(Vertex{r.xmin / 2 + r.xmax / 2, r.ymin / 2 + r.ymax / 2});
        walk(
            r, n, first, n, ring, false, ring.reversed, stretches, [this](Stretches& s) { close(s); }, &counter);
        if (stretches.count() != before) return false;
        return counter.location() == Location::Interior;
    }

    // The exteriors the stretches make, joined clockwise along the boundary.
    std::vector<model::Vertices> joined() {
        struct End {
            Place place;
            uint32_t stretch;
            bool exit;
        };
        const size_t count = stretches.count();
        // The ends filed by side, then each side's put in order along it. A ring walked meets a
        // side mostly in order one way or the other (the teeth of a comb, a coast), and a side
        // whose ends stand in order already needs no sort.
        std::array<size_t, 5> at{};
        Scratch<End> filed;
        filed.reserve(2 * count);
        for (uint32_t k = 0; k < count; ++k) {
            const auto s = stretches.stretch(k);
            filed.push_back({place_of(r, s.front()), k, false});
            filed.push_back({place_of(r, s.back()), k, true});
            ++at[filed[2 * k].place.side + 1], ++at[filed[2 * k + 1].place.side + 1];
        }
        for (int side = 0; side < 4; ++side) at[side + 1] += at[side];
        Scratch<End> ends(2 * count);
        for (const End& e : filed) ends[at[e.place.side]++] = e;
        const auto along = [](const End& a, const End& b) { return a.place.along < b.place.along; };
        for (int side = 0, from = 0; side < 4; from = static_cast<int>(at[side++])) {
            const auto first = ends.begin() + from, last = ends.begin() + static_cast<ptrdiff_t>(at[side]);
            if (std::is_sorted(first, last, along)) continue;
            if (std::is_sorted(first, last, [&](const End& a, const End& b) { return along(b, a); }))
                std::reverse(first, last);
            else
                std::sort(first, last, along);
        }
        Scratch<uint32_t> next(count);
        for (size_t i = 0; i < ends.size(); ++i) {
            const End& e = ends[i];
            const End& following = ends[(i + 1) % ends.size()];
            if (e.place == following.place || e.exit == following.exit) {
                failed = true;
                return {};
            }
            if (e.exit) next[e.stretch] = following.stretch;
        }
        std::vector<model::Vertices> rings;
        Scratch<uint8_t> done(count, 0);
        for (uint32_t k = 0; k < count; ++k) {
            if (done[k]) continue;
            model::Vertices ring;
            ring.reserve(stretches.stretch(k).size() + 4);
            for (uint32_t s = k; !done[s]; s = next[s]) {
                done[s] = true;
                const auto piece = stretches.stretch(s);
                ring.insert(ring.end(), piece.begin(), piece.end());
                corners(piece.back(), filed[2 * s + 1].place, stretches.stretch(next[s]).front(),
                        filed[2 * next[s]].place, ring);
            }
            if (ring.size() < 3) {
                failed = true;
                return {};
            }
            rings.push_back(std::move(ring));
        }
        return rings;
    }

    // The corners walked clockwise from `exit` to `entry`, z interpolated along the walk.
    void corners(const Vertex& exit, const Place& from, const Vertex& entry, const Place& to,
                 model::Vertices& ring) const {
        if (from.side == to.side && to.along > from.along) return;
        const size_t first = ring.size();
        double walked = 0;
        Vertex last = exit;
        for (int k = from.side;;) {
            k = (k + 1) & 3;
            const Vertex c = corner(r, k);
            if (!model::same_xy(c, entry)) {
                walked += std::abs(c.x - last.x) + std::abs(c.y - last.y);
                ring.push_back(interpolated_z(c, walked));
                last = c;
            }
            if (k == to.side) break;
        }
        const double total = walked + std::abs(entry.x - last.x) + std::abs(entry.y - last.y);
        for (size_t i = first; i < ring.size(); ++i)
            ring[i].z = total > 0 ? exit.z + (entry.z - exit.z) * (ring[i].z / total) : exit.z;
    }
};

model::Part ring_part(model::Vertices points, model::Dims dims) { return {std::move(points), {}, true, dims}; }

// The rings of one clipped polygon in the model's order: each exterior followed by the holes it
// holds, as the ring reading gives them their owners.
void add_polygon(std::vector<model::Vertices> exteriors, std::vector<model::Vertices> holes, model::Dims dims,
                 std::vector<model::Part>& out) {
    if (exteriors.size() == 1 || holes.empty()) {
        for (auto& e : exteriors) out.push_back(ring_part(std::move(e), dims));
        for (auto& h : holes) out.push_back(ring_part(std::move(h), dims));
        return;
    }
    std::vector<model::Vertices> all = std::move(exteriors);
    const size_t shells = all.size();
    for (auto& h : holes) all.push_back(std::move(h));
    const RingReading reading = read_rings(all, Overlaps::None);
    for (size_t e = 0; e < shells; ++e) {
        out.push_back(ring_part(std::move(all[e]), dims));
        for (size_t h = shells; h < all.size(); ++h)
            if (reading.roles[h].owner == static_cast<int>(e)) out.push_back(ring_part(std::move(all[h]), dims));
    }
}

}  // namespace

std::unique_ptr<model::Geometry> clip_polygon(const model::Multipart& g, const Bounds& box, const ResultShape& shape) {
    const Classified c = classified(g, Overlaps::Nested, &box);
    // An exterior inside another adds no region of its own: clipped apart the two would count
    // that region twice, where the overlay unites them.
    if (c.reading.overlapping) return nullptr;
    const auto& roles = c.reading.roles;
    // Each exterior's holes, in the order of the rings.
    std::vector<uint32_t> start(c.rings.size() + 1, 0), holes;
    for (size_t h = 0; h < c.rings.size(); ++h)
        if (!roles[h].exterior) ++start[roles[h].owner + 1];
    for (size_t i = 0; i < c.rings.size(); ++i) start[i + 1] += start[i];
    holes.resize(start.back());
    {
        std::vector<uint32_t> at(start.begin(), start.end() - 1);
        for (uint32_t h = 0; h < c.rings.size(); ++h)
            if (!roles[h].exterior) holes[at[roles[h].owner]++] = h;
    }
    // A ring read with the polygon's inside on its right: exteriors clockwise, holes the other way.
    const auto view = [&](size_t i, bool hole) -> std::optional<RingView> {
        const double area = c.shapes[i].signed_area;
        if (!(area != 0)) return std::nullopt;
        return RingView{c.rings[i], (area > 0) == hole};
    };
    std::vector<model::Part> parts;
    for (size_t i = 0; i < c.rings.size(); ++i) {
        if (!roles[i].exterior || !c.shapes[i].box.meets(box)) continue;
        const std::span<const uint32_t> own(holes.data() + start[i], start[i + 1] - start[i]);
        if (box.holds(c.shapes[i].box)) {
            // Kept as it is, its curves too, only turned to run the model's way round.
            const auto copy = [&](size_t ring, bool hole) {
                model::Part part = g.parts[c.part[ring]];
                if ((c.shapes[ring].signed_area > 0) == hole) model::reverse_ring(part);
                parts.push_back(std::move(part));
            };
            copy(i, false);
            for (uint32_t h : own) copy(h, true);
            continue;
        }
        PolygonClip clip{box, {}, {}};
        const auto exterior = view(i, false);
        if (!exterior) return nullptr;
        const bool around = clip.ring(*exterior, false);
        // A hole crossing the rectangle while its exterior neither crosses it nor goes round it:
        // rings that cross each other, which only the overlay reads.
        const bool exterior_apart = !around && clip.stretches.count() == 0;
        bool in_hole = false;
        for (uint32_t h : own) {
            if (!c.shapes[h].box.meets(box)) continue;
            const auto hole = view(h, true);
            if (!hole) return nullptr;
            in_hole = clip.ring(*hole, true) || in_hole;
        }
        if (in_hole) continue;
        if (exterior_apart && clip.stretches.count() > 0) return nullptr;
        std::vector<model::Vertices> exteriors;
        if (clip.stretches.count() > 0) {
            exteriors = clip.joined();
            if (clip.failed) return nullptr;
        } else if (around) {
            exteriors.push_back({corner(box, 0), corner(box, 1), corner(box, 2), corner(box, 3)});
        } else {
            continue;
        }
        add_polygon(std::move(exteriors), std::move(clip.holes), shape.dims, parts);
    }
    if (parts.empty()) return empty_geometry(shape);
    auto out = std::make_unique<model::Multipart>(model::GeometryKind::Polygon, std::move(parts), shape.dims);
    out->set_spatial_reference(shape.spatial_reference);
    return out;
}

std::unique_ptr<model::Geometry> clip_polyline(const model::Multipart& g, const Bounds& box, const ResultShape& shape) {
    Stretches stretches;
    const auto close = [](Stretches& s) {
        s.in = false;
        if (s.points.size() - s.open < 2)
            s.points.resize(s.open);
        else
            s.starts.push_back(s.open);
    };
    model::Vertices scratch, located;
    for (const auto& part : g.parts) {
        const auto& v = straight_vertices(part, scratch);
        located.clear();
        std::copy_if(v.begin(), v.end(), std::back_inserter(located), model::located);
        if (located.size() < 2) continue;
        walk(
            box, located.size(), 0, located.size() - 1, [&](size_t k) { return located[k]; }, true, false, stretches,
            close);
    }
    std::vector<model::Part> parts;
    for (size_t k = 0; k < stretches.count(); ++k) {
        const auto s = stretches.stretch(k);
        parts.push_back({model::Vertices(s.begin(), s.end()), {}, false, shape.dims});
    }
    if (parts.empty()) return empty_geometry(shape);
    auto out = std::make_unique<model::Multipart>(model::GeometryKind::Polyline, std::move(parts), shape.dims);
    out->set_spatial_reference(shape.spatial_reference);
    return out;
}

std::unique_ptr<model::Geometry> clip_multipoint(const model::Multipoint& g, const Bounds& box,
                                                 const ResultShape& shape) {
    model::Vertices kept;
    for (const Vertex& p : g.points)
        if (model::located(p) && code(box, p) == 0) kept.push_back(p);
    if (kept.empty()) return empty_geometry(shape);
    auto out = std::make_unique<model::Multipoint>(std::move(kept), shape.dims);
    out->set_spatial_reference(shape.spatial_reference);
    return out;
}

}  // namespace ops
