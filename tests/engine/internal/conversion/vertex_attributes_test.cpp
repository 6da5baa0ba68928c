// z and m of result vertices: a vertex not in the input takes them from the nearest input segment
// within the tolerance, found through an index of the segments' boxes, and that answer must be the
// one a scan of every segment gives (the reference below), ties and near misses included, however
// the segments lie; a position an input part passes more than once is matched in order along the
// part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "model/multipart.h"
#include "ops/conversion/vertex_attributes.h"

namespace {

using model::Vertex;
using ops::VertexAttributes;

model::Part part(model::Vertices points, bool ring) {
    model::Part p;
    p.points = std::move(points);
    p.ring = ring;
    p.dims = {true, true};
    return p;
}

model::Multipart polyline(std::vector<model::Part> parts) {
    return model::Multipart(model::GeometryKind::Polyline, std::move(parts), {true, true});
}

// Every segment measured, the nearest within the tolerance kept, the first of equals.
Vertex scanned(const std::vector<model::Vertices>& lines, double scale, Vertex v) {
    const double tolerance = 1e-9 * std::max(scale, 1.0);
    double best = std::numeric_limits<double>::infinity();
    Vertex found = v;
    found.m = model::kNaN;
    for (const auto& line : lines)
        for (size_t i = 0; i + 1 < line.size(); ++i) {
            const Vertex &a = line[i], &b = line[i + 1];
            const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
            if (len2 == 0) continue;
            const double f = std::clamp(((v.x - a.x) * dx + (v.y - a.y) * dy) / len2, 0.0, 1.0);
            const double d = std::hypot(a.x + f * dx - v.x, a.y + f * dy - v.y);
            if (d <= tolerance && d < best) {
                best = d;
                found = {v.x, v.y, a.z + (b.z - a.z) * f, a.m + (b.m - a.m) * f};
            }
        }
    return found;
}

void expect_same(const Vertex& got, const Vertex& want, size_t k) {
    EXPECT_TRUE(model::same_ordinate(got.z, want.z)) << "query " << k << ": z " << got.z << " against " << want.z;
    EXPECT_TRUE(model::same_ordinate(got.m, want.m)) << "query " << k << ": m " << got.m << " against " << want.m;
}

// Random walks of `steps` over a square of `side` at (x0, y0), one in four a ring.
std::vector<model::Part> walks(std::mt19937_64& random, int count, int steps, double x0, double y0, double side) {
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<model::Part> parts;
    for (int w = 0; w < count; ++w) {
        model::Vertices walk;
        double x = x0 + side * unit(random), y = y0 + side * unit(random);
        for (int i = 0; i < steps; ++i) {
            walk.push_back({x, y, unit(random), 1000 * unit(random)});
            x = std::clamp(x + 0.06 * side * (unit(random) - 0.5), x0, x0 + side);
            y = std::clamp(y + 0.06 * side * (unit(random) - 0.5), y0, y0 + side);
        }
        parts.push_back(part(walk, w % 4 == 0));
    }
    return parts;
}

// The layouts the index files differently: a path sweeping the extent row by row (its even grid),
// walks crossing and lying near one another everywhere, walks crowded into two small towns far
// apart, and segments fanning out from one hub (boxes that each hold most of the others). Each has
// a path that runs back over itself with other values (exact ties) and long segments.
std::vector<model::Part> layout(int which, std::mt19937_64& random) {
    std::vector<model::Part> parts;
    const auto add = [&](std::vector<model::Part> more) { std::ranges::move(more, std::back_inserter(parts)); };
    if (which == 3) {
        std::uniform_real_distribution<double> unit(0, 1);
        model::Vertices rows;
        for (int r = 0; r < 50; ++r)
            for (int c = 0; c <= 50; ++c)
                rows.push_back({2.0 * (r % 2 == 0 ? c : 50 - c), 2.0 * r, unit(random), 1000 * unit(random)});
        parts.push_back(part(rows, false));
    }
    if (which == 0) add(walks(random, 40, 150, 0, 0, 100));
    if (which == 1) add(walks(random, 20, 150, 0, 0, 2)), add(walks(random, 20, 150, 97, 98, 2));
    if (which == 2) {
        std::uniform_real_distribution<double> unit(0, 1);
        model::Vertices fan;
        for (int i = 0; i < 3000; ++i) {
            const double angle = 6.283185307179586 * unit(random), r = i % 2 == 0 ? 0.01 : 50;
            fan.push_back({50 + r * std::cos(angle), 50 + r * std::sin(angle), unit(random), 1000 * unit(random)});
        }
        parts.push_back(part(fan, false));
    }
    parts.push_back(part({{0.1, 0.3, 1, 10}, {99.7, 0.3, 2, 20}, {0.1, 0.3, 3, 30}}, false));
    parts.push_back(part({{-5, -5, 0, 0}, {105, 105, 1, 1}}, false));
    return parts;
}

class NewVertices : public testing::TestWithParam<int> {};

TEST_P(NewVertices, TakeWhatAScanOfEverySegmentGives) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<model::Part> parts = layout(GetParam(), random);
    std::vector<model::Vertices> lines;
    double scale = 0;
    for (const auto& p : parts) {
        auto line = p.points;
        if (p.ring) line.push_back(line.front());
        lines.push_back(line);
        for (const auto& v : p.points) scale = std::max({scale, std::abs(v.x), std::abs(v.y)});
    }
    const model::Multipart input = polyline(parts);
    const VertexAttributes attributes({&input}, VertexAttributes::NewVertices::Interpolated);

    // Points on segments (rounded onto them), just off them (inside and outside the tolerance),
    // on the retraced path, and anywhere.
    model::Vertices queries;
    for (int k = 0; k < 4000; ++k) {
        const auto& line = lines[random() % lines.size()];
        const size_t i = random() % (line.size() - 1);
        const double f = unit(random);
        const Vertex &a = line[i], &b = line[i + 1];
        const double off = k % 3 == 0 ? 0 : (k % 3 == 1 ? 0.5e-7 : 2e-7) * (unit(random) - 0.5);
        queries.push_back({a.x + f * (b.x - a.x) + off, a.y + f * (b.y - a.y) - off});
    }
    for (int k = 0; k < 500; ++k) queries.push_back({100 * unit(random), 100 * unit(random)});
    for (size_t k = 0; k < queries.size(); ++k) {
        Vertex got = queries[k];
        attributes.restore({&got, 1}, false);
        expect_same(got, scanned(lines, scale, queries[k]), k);
    }
}

std::string layout_name(const testing::TestParamInfo<int>& info) {
    const char* names[] = {"CrossingWalks", "InTwoTowns", "FanningFromAHub", "RowByRow"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(Layouts, NewVertices, testing::Values(0, 1, 2, 3), layout_name);

TEST(VertexAttributes, APositionPassedTwiceIsMatchedInOrderAlongThePart) {
    // (2, 2) is passed twice, with other values each time; a second part and a second input
    // pass it once.
    const model::Multipart input = polyline(
        {part({{0, 0, 1, 10}, {2, 2, 2, 20}, {4, 0, 3, 30}, {6, 2, 4, 40}, {4, 4, 5, 50}, {2, 2, 6, 60}, {0, 4, 7, 70}},
              false),
         part({{2, 2, 8, 80}, {9, 9, 9, 90}}, false)});
    const VertexAttributes attributes({&input}, VertexAttributes::NewVertices::Interpolated);
    struct Case {
        const char* name;
        model::Vertices result;  // x and y (z where GEOS gave one)
        std::vector<double> m;
    };
    const double nan = model::kNaN;
    const Case cases[] = {
        {"the whole path", {{0, 0}, {2, 2}, {4, 0}, {6, 2}, {4, 4}, {2, 2}, {0, 4}}, {10, 20, 30, 40, 50, 60, 70}},
        {"starting at the second passage", {{2, 2}, {0, 4}}, {60, 70}},
        {"from a new vertex", {{3, 3}, {2, 2}, {1, 3}}, {55, 60, 65}},
        {"run backwards", {{0, 4}, {2, 2}, {4, 4}, {6, 2}, {4, 0}, {2, 2}, {0, 0}}, {70, 60, 50, 40, 30, 20, 10}},
        {"nothing certain: the first passage", {{2, 2}}, {20}},
        {"along the other part: the first passage", {{2, 2}, {9, 9}}, {20, 90}},
        {"off every segment", {{50, 50}}, {nan}},
    };
    for (const auto& c : cases) {
        auto result = c.result;
        for (auto& v : result) v.z = 2;  // what GEOS's noding gives every passage
        attributes.restore(result, false);
        for (size_t i = 0; i < result.size(); ++i) {
            EXPECT_TRUE(model::same_ordinate(result[i].m, c.m[i])) << c.name << ", vertex " << i << ": " << result[i].m;
            if (c.m[i] == 60) {
                EXPECT_EQ(result[i].z, 6) << c.name << ", vertex " << i;
            }
        }
    }
}

TEST(VertexAttributes, ARingTouchingItselfGivesEachResultRingItsOwnPassage) {
    // The ring passes (5, 0) twice: once on the square, once closing the loop inside it.
    model::Multipart polygon(model::GeometryKind::Polygon,
                             {part({{0, 0, 0, 10},
                                    {0, 10, 0, 20},
                                    {10, 10, 0, 30},
                                    {10, 0, 0, 40},
                                    {5, 0, 0, 50},
                                    {6, 2, 0, 60},
                                    {4, 2, 0, 70},
                                    {5, 0, 0, 80}},
                                   true)},
                             {true, true});
    const VertexAttributes attributes({&polygon}, VertexAttributes::NewVertices::Unknown);
    // As GEOS writes them, closed: the square, and the loop as a hole, either way round.
    model::Vertices shell{{0, 0}, {0, 10}, {10, 10}, {10, 0}, {5, 0}, {0, 0}};
    model::Vertices hole{{5, 0}, {6, 2}, {4, 2}, {5, 0}};
    model::Vertices hole_reversed{{5, 0}, {4, 2}, {6, 2}, {5, 0}};
    attributes.restore(shell, true);
    attributes.restore(hole, true);
    attributes.restore(hole_reversed, true);
    EXPECT_EQ(shell[4].m, 50);      // arrived at from (10, 0)
    EXPECT_EQ(hole.front().m, 80);  // arrived at from (4, 2)
    EXPECT_EQ(hole.back().m, 80);
    EXPECT_EQ(hole_reversed.front().m, 50);  // arrived at from (6, 2), against the input's way
}

}  // namespace
