// The engine's planar operations through its C interface against GEOS called directly, on
// polygons of 10, 100 and 10,000 vertices: area, intersects, buffer and intersection. GEOS is
// measured twice: on geometries it already holds ("prebuilt"), and from the coordinates, building
// its geometries on every call as the engine must ("built"). Ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "geometry/bindings.h"
#include "geometry/environment.h"
#include "ratio_reporter.h"

using geometry::bindings::ffi;

namespace {

// In the units of the coordinates, so half a unit against a ring radius of 10 or 11.
constexpr double kBufferDistance = 0.5;

// A clockwise star-like ring of n vertices about (cx, cy), radius 10 with a ripple.
std::vector<std::pair<double, double>> ring(int n, double cx) {
    std::vector<std::pair<double, double>> out;
    for (int i = 0; i < n; ++i) {
        const double a = -2 * M_PI * i / n;
        const double r = 10 + (i % 2 ? 1.0 : 0.0);
        out.emplace_back(cx + r * std::cos(a), r * std::sin(a));
    }
    return out;
}

// r must not be empty. Every vertex is followed by a comma, and the first vertex closes the ring;
// e.g. (0,0),(1,0) gives
// {"rings":[[[0.000000,0.000000],[1.000000,0.000000],[0.000000,0.000000]]]}, with no spatial
// reference.
std::string json_of(const std::vector<std::pair<double, double>>& r) {
    std::string s = R"({"rings":[[)";
    for (const auto& [x, y] : r)
        s.append("[").append(std::to_string(x)).append(",").append(std::to_string(y)).append("],");
    s.append("[")
        .append(std::to_string(r.front().first))
        .append(",")
        .append(std::to_string(r.front().second))
        .append("]]]}");
    return s;
}

GEOSContextHandle_t geos() {
    // One GEOS context, created on first use and shared by every call for the whole run.
    static GEOSContextHandle_t h = GEOS_init_r();
    return h;
}

GEOSGeometry* geos_polygon(const std::vector<std::pair<double, double>>& r) {
    // r.size() + 1 coordinates, and the index modulo the size makes the last coordinate a copy of
    // the first; for n = 10, coordinate 10 is r[0].
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(geos(), static_cast<unsigned>(r.size() + 1), 2);
    for (size_t i = 0; i <= r.size(); ++i) {
        const auto& [x, y] = r[i % r.size()];
        GEOSCoordSeq_setXY_r(geos(), seq, static_cast<unsigned>(i), x, y);
    }
    // GEOS takes ownership of the sequence in the ring and of the ring in the polygon, so only the
    // returned polygon is the caller's to destroy.
    return GEOSGeom_createPolygon_r(geos(), GEOSGeom_createLinearRing_r(geos(), seq), nullptr, 0);
}

struct Pair {
    std::vector<std::pair<double, double>> a, b;
    KX_GeometryHandle ea, eb;
    GEOSGeometry *ga, *gb;
};

// Cached per vertex count in the same way as the geodesy polygons, so each pair is built once for
// all three contenders.
Pair& pair(int n) {
    static std::map<int, Pair> pairs;
    auto it = pairs.find(n);
    if (it != pairs.end()) return it->second;
    geometry::environment::init();
    Pair p;
    p.a = ring(n, 0);
    p.b = ring(n, 5);
    p.ea = ffi().KX_Geometry_fromJSON(json_of(p.a).c_str(), nullptr);
    p.eb = ffi().KX_Geometry_fromJSON(json_of(p.b).c_str(), nullptr);
    p.ga = geos_polygon(p.a);
    p.gb = geos_polygon(p.b);
    return pairs.emplace(n, std::move(p)).first->second;
}

void destroy_engine(KX_GeometryHandle g) { ffi().KX_Geometry_destroy(g, nullptr); }

enum class Op { Area, Intersects, Buffer, Intersection };

// Constructive results are destroyed here and 0 is returned, so every contender pays for making
// and freeing the result.
double engine_op(Op op, const Pair& p) {
    switch (op) {
        case Op::Area:
            return ffi().KX_GeometryEngine_area(p.ea, nullptr);
        case Op::Intersects:
            return ffi().KX_GeometryEngine_intersects(p.ea, p.eb, nullptr);
        case Op::Buffer: {
            auto r = ffi().KX_GeometryEngine_buffer(p.ea, kBufferDistance, nullptr);
            destroy_engine(r);
            return 0;
        }
        case Op::Intersection: {
            auto r = ffi().KX_GeometryEngine_intersection(p.ea, p.eb, nullptr);
            destroy_engine(r);
            return 0;
        }
    }
    return 0;
}

double geos_op(Op op, const GEOSGeometry* a, const GEOSGeometry* b) {
    double v = 0;
    switch (op) {
        case Op::Area:
            GEOSArea_r(geos(), a, &v);
            return v;
        case Op::Intersects:
            return GEOSIntersects_r(geos(), a, b);
        case Op::Buffer:
            // As the engine asks: 18 chords per quarter circle.
            GEOSGeom_destroy_r(geos(), GEOSBuffer_r(geos(), a, kBufferDistance, 18));
            return 0;
        case Op::Intersection:
            GEOSGeom_destroy_r(geos(), GEOSIntersection_r(geos(), a, b));
            return 0;
    }
    return 0;
}

template <Op op>
void Engine(benchmark::State& state) {
    const Pair& p = pair(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine_op(op, p));
}

template <Op op>
void GeosPrebuilt(benchmark::State& state) {
    const Pair& p = pair(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(geos_op(op, p.ga, p.gb));
}

template <Op op>
void GeosBuilt(benchmark::State& state) {
    const Pair& p = pair(static_cast<int>(state.range(0)));
    // Only the two-operand operations build b, so Area and Buffer do not pay for an unused
    // geometry.
    const bool two = op == Op::Intersects || op == Op::Intersection;
    for (auto _ : state) {
        GEOSGeometry* a = geos_polygon(p.a);
        GEOSGeometry* b = two ? geos_polygon(p.b) : nullptr;
        benchmark::DoNotOptimize(geos_op(op, a, b));
        GEOSGeom_destroy_r(geos(), a);
        if (b) GEOSGeom_destroy_r(geos(), b);
    }
}

// Name() drops the template syntax; with Arg() appended the names become e.g. "Engine/Area/10",
// which is what print_ratios looks up.
#define PLANAR_BENCH(op)                                                                       \
    BENCHMARK(Engine<Op::op>)->Name("Engine/" #op)->Arg(10)->Arg(100)->Arg(10000);             \
    BENCHMARK(GeosPrebuilt<Op::op>)->Name("GeosPrebuilt/" #op)->Arg(10)->Arg(100)->Arg(10000); \
    BENCHMARK(GeosBuilt<Op::op>)->Name("GeosBuilt/" #op)->Arg(10)->Arg(100)->Arg(10000);
PLANAR_BENCH(Area)
PLANAR_BENCH(Intersects)
PLANAR_BENCH(Buffer)
PLANAR_BENCH(Intersection)

void print_ratios(const RatioReporter& reporter) {
    std::printf("\n%-14s %7s %16s %16s\n", "operation", "vertices", "engine/prebuilt", "engine/built");
    for (const char* op : {"Area", "Intersects", "Buffer", "Intersection"}) {
        for (const char* n : {"10", "100", "10000"}) {
            const std::string suffix = std::string(op) + "/" + n;
            const double e = reporter.time("Engine/" + suffix), pre = reporter.time("GeosPrebuilt/" + suffix),
                         built = reporter.time("GeosBuilt/" + suffix);
            // A ratio above 1 means the engine is slower. A row is printed only when all three
            // ran, since time() gives 0 for a benchmark that was filtered out.
            if (e > 0 && pre > 0 && built > 0) std::printf("%-14s %7s %16.2f %16.2f\n", op, n, e / pre, e / built);
        }
    }
}

}  // namespace

int main(int argc, char** argv) { return run_with_ratios(argc, argv, print_ratios); }
