// The indexes of boxes against a plain scan of every box: each question must give exactly the
// boxes that hold (or share area with) the one asked about, however the boxes lie: spread evenly,
// crowded in a corner or in a few towns, wide, long, nested, touching, equal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ops/rings/box_holders.h"
#include "ops/rings/box_tree.h"

namespace {

using ops::Bounds;

std::vector<uint32_t> sorted(std::vector<uint32_t> v) {
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<uint32_t> scanned(const std::vector<Bounds>& boxes, const std::function<bool(const Bounds&)>& takes) {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < boxes.size(); ++i)
        if (takes(boxes[i])) out.push_back(i);
    return out;
}

// name: the boxes of one arrangement.
struct Arrangement {
    const char* name;
    std::function<std::vector<Bounds>()> boxes;
};

std::vector<Bounds> parcels() {
    std::vector<Bounds> out;
    for (int i = 0; i < 30; ++i)
        for (int j = 0; j < 30; ++j) out.push_back({1.0 * i, 1.0 * j, i + 1.0, j + 1.0});
    return out;
}

std::vector<Bounds> holes_and_islands() {
    std::vector<Bounds> out{{0, 0, 121, 121}};
    for (int i = 0; i < 30; ++i)
        for (int j = 0; j < 30; ++j) {
            out.push_back({4.0 * i + 1, 4.0 * j + 1, 4.0 * i + 4, 4.0 * j + 4});
            out.push_back({4.0 * i + 2, 4.0 * j + 2, 4.0 * i + 3, 4.0 * j + 3});
        }
    return out;
}

// Most boxes in one corner, one far away: the grid would crowd them into a cell.
std::vector<Bounds> crowded() {
    std::vector<Bounds> out{{1e6, 1e6, 1e6 + 1, 1e6 + 1}};
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> at(0, 10);
    for (int k = 0; k < 500; ++k) {
        const double x = at(rng), y = at(rng);
        out.push_back({x, y, x + at(rng) / 20, y + at(rng) / 20});
    }
    return out;
}

std::vector<Bounds> nested() {
    std::vector<Bounds> out;
    for (int d = 0; d < 300; ++d) out.push_back({0.1 * d, 0.1 * d, 100 - 0.1 * d, 100 - 0.1 * d});
    return out;
}

// Random rectangles of every size, some repeated exactly, some sharing edges with others.
std::vector<Bounds> mixed() {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> at(0, 60), size(0, 30);
    std::vector<Bounds> out;
    for (int k = 0; k < 700; ++k) {
        const double x = at(rng), y = at(rng);
        out.push_back({x, y, x + size(rng) / (k % 3 == 0 ? 1.0 : 8.0), y + size(rng) / 8.0});
        if (k % 50 == 0) out.push_back(out.back());
    }
    return out;
}

// Parcels of many-digit coordinates, with boxes of no width lying on their right and left edges,
// of no height on their top and bottom edges, and points on their corners: a grid files a box up to
// the cell just below its upper bounds, and one of no width or height must still find it.
std::vector<Bounds> on_edges() {
    std::vector<Bounds> out;
    const double x0 = 512345.678901, y0 = 4987654.321098, step = 0.3700000001;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) {
            const double x = x0 + step * i, y = y0 + step * j, x1 = x0 + step * (i + 1), y1 = y0 + step * (j + 1);
            out.push_back({x, y, x1, y1});
            out.push_back({x1, y + step / 4, x1, y + step / 2});
            out.push_back({x, y + step / 4, x, y1});
            out.push_back({x + step / 3, y1, x1, y1});
            out.push_back({x, y, x1, y});
            out.push_back({x1, y1, x1, y1});
            out.push_back({x, y, x, y});  // (seven a parcel: every third box asked covers all kinds)
        }
    return out;
}

// Boxes two cells wide (4,096 boxes in 64 by 64 make cells of 1) with boxes of no width or height
// and points on the cell lines through their middles: a question about one of those reads the
// cells on both sides of its line, and must give each holder once.
std::vector<Bounds> on_cell_lines() {
    std::vector<Bounds> out;
    for (int i = 0; i < 32; ++i)
        for (int j = 0; j < 32; ++j) {
            const double x = 2.0 * i, y = 2.0 * j;
            out.push_back({x, y, x + 2, y + 2});
            out.push_back({x + 1, y + 0.5, x + 1, y + 1.5});
            out.push_back({x + 0.5, y + 1, x + 1.5, y + 1});
            out.push_back({x + 1, y + 1, x + 1, y + 1});
        }
    return out;
}

// Parcels in three towns far apart, of many-digit coordinates and many sizes, with boxes of no
// width or height on their edges and points on their corners: one grid over the whole extent
// would crowd each town into a cell, and the grid by size files them instead.
std::vector<Bounds> towns() {
    std::vector<Bounds> out;
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> size(0.05, 3.0);
    const double origins[][2] = {
        {612345.6789012, 4812345.678901}, {712345.1234567, 4912345.123456}, {612399.5, 4999999.25}};
    for (const auto& o : origins) {
        double y = o[1];
        for (int row = 0; row < 12; ++row) {
            const double h = size(rng);
            double x = o[0];
            for (int k = 0; k < 12; ++k) {
                const double w = size(rng) * (k % 4 == 0 ? 5 : 1);
                out.push_back({x, y, x + w, y + h});
                out.push_back({x + w, y + h / 3, x + w, y + h / 2});
                out.push_back({x + w / 3, y + h, x + w / 2, y + h});
                out.push_back({x + w, y + h, x + w, y + h});
                x += w;
            }
            y += h;
        }
    }
    return out;
}

// Boxes whose edges lie on the lines of power-of-two cells counted from the lower-left corner of
// the extent, boxes of no width or height and points on those lines, and one box far away that
// crowds them all into a cell of a grid over the whole extent.
std::vector<Bounds> on_size_lines() {
    std::vector<Bounds> out{{4096, 4096, 4097, 4097}};
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j) {
            const double x = 0.25 * i, y = 0.25 * j, s = (i + j) % 3 == 0 ? 0.5 : 0.25;
            out.push_back({x, y, x + s, y + s});
            out.push_back({x + s, y, x + s, y + s / 2});
            out.push_back({x, y + s, x + s / 2, y + s});
            out.push_back({x, y, x, y});
            out.push_back({x + s, y + s, x + s, y + s});
        }
    return out;
}

// Strips of every aspect, from squares to a thousand to one, crossing and nested.
std::vector<Bounds> strips() {
    std::vector<Bounds> out;
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> at(0, 1000), aspect(0, 3);
    for (int k = 0; k < 600; ++k) {
        const double x = at(rng), y = at(rng), side = 1 + at(rng) / 10, stretch = std::pow(10.0, aspect(rng));
        out.push_back(k % 2 == 0 ? Bounds{x, y, x + side * stretch, y + side}
                                 : Bounds{x, y, x + side, y + side * stretch});
    }
    return out;
}

const Arrangement kArrangements[] = {
    {"parcels", parcels},
    {"holes and islands", holes_and_islands},
    {"crowded", crowded},
    {"nested", nested},
    {"mixed", mixed},
    {"on edges", on_edges},
    {"on cell lines", on_cell_lines},
    {"towns", towns},
    {"on size lines", on_size_lines},
    {"strips", strips},
};

ops::Scratch<uint32_t> ids(const std::vector<uint32_t>& chosen) {
    ops::Scratch<uint32_t> out;
    out.assign(chosen.begin(), chosen.end());
    return out;
}

TEST(BoxTree, GivesExactlyTheBoxesAPlainScanFinds) {
    for (const auto& arrangement : kArrangements) {
        const std::vector<Bounds> boxes = arrangement.boxes();
        std::vector<uint32_t> all(boxes.size()), odd;
        for (uint32_t i = 0; i < boxes.size(); ++i) {
            all[i] = i;
            if (i % 2 == 1) odd.push_back(i);
        }
        const ops::BoxTree tree(boxes, ids(all));
        const ops::BoxHolders index(boxes, ids(all)), odd_index(boxes, ids(odd));
        for (uint32_t q = 0; q < boxes.size(); q += 3) {
            const Bounds& b = boxes[q];
            const std::string where = std::string(arrangement.name) + ", box " + std::to_string(q);
            const auto holds = [&](const Bounds& o) { return o.holds(b); };
            std::vector<uint32_t> got;
            tree.holders_of(b, [&](uint32_t j) { got.push_back(j); });
            EXPECT_EQ(sorted(got), scanned(boxes, holds)) << where;
            got.clear();
            tree.overlapping(b, [&](uint32_t j) { got.push_back(j); });
            EXPECT_EQ(sorted(got), scanned(boxes, [&](const Bounds& o) { return o.overlaps(b); })) << where;
            got.clear();
            ops::BoxHolders::Holders walk(index, b);
            for (uint32_t j = 0; walk.next(j);) got.push_back(j);
            EXPECT_EQ(sorted(got), scanned(boxes, holds)) << where;
            got.clear();
            index.each_holder(b, [&](uint32_t j) {
                got.push_back(j);
                return true;
            });
            EXPECT_EQ(sorted(got), scanned(boxes, holds)) << where;
            got.clear();
            ops::BoxHolders::Holders odd_walk(odd_index, b);
            for (uint32_t j = 0; odd_walk.next(j);) got.push_back(j);
            std::vector<uint32_t> expected;
            for (uint32_t j : scanned(boxes, holds))
                if (j % 2 == 1) expected.push_back(j);
            EXPECT_EQ(sorted(got), expected) << where;
        }
    }
}

}  // namespace
