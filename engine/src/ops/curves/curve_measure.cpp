#include "ops/curves/curve_measure.h"

#include <GeographicLib/EllipticFunction.hpp>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <cmath>

#include "ops/curves/curve_densify.h"

namespace ops {
namespace {

using model::located;
using model::Vertex;

bool all_located(const model::Part& part) { return std::all_of(part.points.begin(), part.points.end(), located); }

double chord(const Vertex& a, const Vertex& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);  // as GEOS measures a segment
}

#if defined(__x86_64__)
__m128d xy_of(const Vertex& v) { return _mm_loadu_pd(&v.x); }

// The chords summed one after another from the first, as GEOS sums a line, so that a length equals
// GEOS's to the last bit: the additions form one chain that cannot be split without changing the
// sum. The square roots, the slower part, are taken several at a time beside that chain (each lane
// rounds as the scalar root does): two from vertex i on, the chords from i - 1, and their sum added.
double two_chords(const model::Vertices& v, size_t i, double sum) {
    const __m128d a = xy_of(v[i - 1]), b = xy_of(v[i]), c = xy_of(v[i + 1]);
    const __m128d first = _mm_sub_pd(b, a), second = _mm_sub_pd(c, b);
    const __m128d squares_first = _mm_mul_pd(first, first), squares_second = _mm_mul_pd(second, second);
    const __m128d lengths = _mm_sqrt_pd(
        _mm_add_pd(_mm_unpacklo_pd(squares_first, squares_second), _mm_unpackhi_pd(squares_first, squares_second)));
    sum += _mm_cvtsd_f64(lengths);
    return sum + _mm_cvtsd_f64(_mm_unpackhi_pd(lengths, lengths));
}

// Four at a time, where the processor has AVX2 (whose roots come twice as fast a lane): the chords
// from vertex i - 1 on, their sum added in order; i is left at the first vertex not reached.
__attribute__((target("avx2"))) __m256d places(const Vertex& a, const Vertex& b) {
    return _mm256_loadu2_m128d(&b.x, &a.x);
}
__attribute__((target("avx2"))) double four_chords_on(const model::Vertices& v, size_t& i, double sum) {
    for (; i + 3 < v.size(); i += 4) {
        // (dx, dy) of chords i - 1 and i, then of i + 1 and i + 2, squared and each pair added.
        const __m256d first = _mm256_sub_pd(places(v[i], v[i + 1]), places(v[i - 1], v[i])),
                      second = _mm256_sub_pd(places(v[i + 2], v[i + 3]), places(v[i + 1], v[i + 2]));
        const __m256d lengths =
            _mm256_sqrt_pd(_mm256_hadd_pd(_mm256_mul_pd(first, first), _mm256_mul_pd(second, second)));
        // The lanes hold the chords in the order 0, 2, 1, 3.
        const __m128d low = _mm256_castpd256_pd128(lengths), high = _mm256_extractf128_pd(lengths, 1);
        sum += _mm_cvtsd_f64(low);
        sum += _mm_cvtsd_f64(high);
        sum += _mm_cvtsd_f64(_mm_unpackhi_pd(low, low));
        sum += _mm_cvtsd_f64(_mm_unpackhi_pd(high, high));
    }
    return sum;
}

const bool kFourAtATime = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

// The chords from each vertex to the next, summed in order.
double chords_length(const model::Vertices& v) {
    double sum = 0.0;
    size_t i = 1;
#if defined(__x86_64__)
    if (kFourAtATime) sum = four_chords_on(v, i, sum);
    for (; i + 1 < v.size(); i += 2) sum = two_chords(v, i, sum);
#endif
    for (; i < v.size(); ++i) sum += chord(v[i - 1], v[i]);
    return sum;
}

// The chords of a part's vertices, with a ring's closing side from its last vertex back to its
// first added last, as GEOS sums a closed ring.
double part_chords_length(const model::Part& part, const model::Vertices& v) {
    const double open = chords_length(v);
    return part.ring && v.size() > 1 ? open + chord(v.back(), v.front()) : open;
}

// A measure of a straight part's vertices in one pass: a vertex without x or y (NaN) makes every
// sum over them NaN, and only then are the located vertices picked out and measured again.
template <typename Measure>
double over_located(const model::Part& part, Measure&& measure) {
    const double all = measure(part.points);
    if (!std::isnan(all) || all_located(part)) return all;
    return measure(straight_vertices(part));
}

// The arc's length: on its circle r |sweep|; on an ellipse x = a cos t, y = b sin t the element
// is a sqrt(1 - e^2 cos^2 t) dt, an incomplete elliptic integral of the second kind in t + pi/2.
double arc_length(const model::EllipticArc& arc) {
    const double a = arc.semi_major;
    if (arc.circular()) return a * std::abs(arc.central);
    const GeographicLib::EllipticFunction e(1.0 - arc.ratio * arc.ratio);
    const double t0 = arc.start + M_PI / 2, t1 = t0 + arc.central;
    return a * std::abs(e.E(t1) - e.E(t0));
}

}  // namespace

double shoelace(std::span<const Vertex> v) {
    return shoelace_visiting(v, [](const Vertex&) {});
}

double part_length(const model::Part& part) {
    if (!model::has_curves(part))
        return over_located(part, [&](const model::Vertices& v) { return part_chords_length(part, v); });
    if (!all_located(part)) return part_chords_length(part, straight_vertices(part));
    double sum = 0.0;
    model::Vertices chords;
    for (uint64_t i = 0, n = model::segment_count(part); i < n; ++i) {
        const model::SegmentValue s = model::segment_at(part, i);
        if (const auto* arc = std::get_if<model::EllipticArc>(&s.curve)) {
            sum += arc_length(*arc);
            continue;
        }
        chords.assign(1, s.start);
        append_chords(s, chords);
        sum += chords_length(chords);
    }
    return sum;
}

double ring_area(const model::Part& part) {
    if (!model::has_curves(part)) return over_located(part, shoelace);
    if (!all_located(part)) return shoelace(straight_vertices(part));
    // The polygon of the vertices and Bezier chords, with each arc's segment added on the side
    // it bulges to: a clockwise arc bulges to the left, outside a clockwise ring.
    model::Vertices vertices{part.points.front()};
    double arcs = 0.0;
    for (uint64_t i = 0, n = model::segment_count(part); i < n; ++i) {
        const model::SegmentValue s = model::segment_at(part, i);
        if (const auto* arc = std::get_if<model::EllipticArc>(&s.curve)) {
            const double t = std::abs(arc->central);
            const double segment = arc->semi_major * arc->semi_major * arc->ratio / 2 * (t - std::sin(t));
            arcs += arc->central < 0 ? segment : -segment;
            vertices.push_back(s.end);
        } else {
            append_chords(s, vertices);
        }
    }
    vertices.pop_back();  // the closing segment ended on the first vertex
    return shoelace(vertices) + arcs;
}

}  // namespace ops
