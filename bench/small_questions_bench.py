"""Small questions about polygons of many rings, and points against areas: the label point of a
grid of parcels and of islands in holes, the intersection of a small square with a shell full of
holes, whether it contains a point in one of its holes, whether a line crossing every parcel of a
grid meets it, points against a shell with holes one at a time and as one contains_collection, and
a point beyond the box of a long ring or of a shell with many holes.
Each line gives our time, its ratio to the module's own conversion of the polygon into the engine
(`__kxc_geo`, which every question pays), shapely's time and the ratio shapely / ours (above 1:
this module is faster), at two sizes ten times apart, and the growth exponent of each between
them (log(t2/t1) / log(10)). Ours, the conversion and shapely are timed in turn, round after round.
Where shapely's own test would take minutes (relate builds the whole graph), shapely asks a
prepared geometry, prepared inside the timing.

    PYTHONPATH=build-release/python /usr/bin/python3 bench/small_questions_bench.py [--rounds N]
"""
import argparse
import math
import os
import sys

from shapely.geometry import LineString, Point, Polygon, box
from shapely.prepared import prep

import vornix_geometry as vg

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ring_reading_bench import alternated, holes, islands, kxc_geo, parcels, square  # noqa: E402


def module_polygon(rings):
    return vg.Polygon({"rings": [r + [r[0]] for r in rings]})


def serpentine(k):
    """A path along the middle of each row of a k by k grid of unit parcels, turning outside the
    grid: it crosses every parcel's ring."""
    path = []
    for j in range(k):
        xs = (-0.5, k + 0.5) if j % 2 == 0 else (k + 0.5, -0.5)
        path += [[xs[0], j + 0.5], [xs[1], j + 0.5]]
    return path


def probes(k, count=40):
    """`count` points spread over a shell of k by k unit holes at odd offsets (holes(count)):
    inside holes, on the shell's area between them, on hole edges, outside."""
    side = 2 * k + 1
    out = []
    for i in range(count):
        t = (i * 7919) % 1000 / 1000
        u = (i * 104729) % 997 / 997
        out.append((t * (side + 2) - 1, u * (side + 2) - 1))
    out[0] = (1.5, 1.5)  # inside the first hole
    out[1] = (1.0, 1.25)  # on its edge
    return out


def label_point(shape):
    def make(n):
        rings, peer = shape(n, True)
        g = module_polygon(rings)
        return g, (lambda: g.label_point()), (lambda: peer.representative_point()), len(rings)
    return make


def intersect_square(n):
    rings, peer = holes(n, True)
    g = module_polygon(rings)
    probe, peer_probe = module_polygon([square(2.5, 2.5, 2, True)]), box(2.5, 2.5, 4.5, 4.5)
    return g, (lambda: g.intersect(probe)), (lambda: peer.intersection(peer_probe)), len(rings)


def contains_point_in_hole(n):
    rings, peer = holes(n, True)
    g = module_polygon(rings)
    k = round(math.sqrt(n)) // 2
    x = y = 2 * k + 1.5
    point, peer_point = vg.Point({"x": x, "y": y}), Point(x, y)
    return g, (lambda: g.contains(point)), (lambda: prep(peer).contains(peer_point)), len(rings)


def point_outside_the_box(shape):
    """A point beyond the box of `shape`'s rings, as most points of a layer are for most features."""
    def make(n):
        rings, peer = shape(n)
        g = module_polygon(rings)
        point, peer_point = vg.Point({"x": -10.0, "y": -10.0}), Point(-10.0, -10.0)
        return g, (lambda: g.contains(point)), (lambda: peer.contains(peer_point)), len(rings)
    return make


def long_ring(n):
    """One clockwise ring of n vertices round a circle."""
    ring = [[math.cos(-2 * math.pi * k / n), math.sin(-2 * math.pi * k / n)] for k in range(n)]
    return [ring], Polygon(ring)


def line_across_parcels(n):
    rings, peer = parcels(n, True)
    g = module_polygon(rings)
    path = serpentine(round(math.sqrt(n)))
    line, peer_line = vg.Polyline({"paths": [path]}), LineString(path)
    return g, (lambda: g.intersects(line)), (lambda: prep(peer).intersects(peer_line)), len(rings)


def points_one_by_one(n):
    rings, peer = holes(n, True)
    g = module_polygon(rings)
    k = round(math.sqrt(n))
    pts = probes(k)
    ours, theirs = [vg.Point({"x": x, "y": y}) for x, y in pts], [Point(x, y) for x, y in pts]
    return (g, (lambda: [g.contains(p) for p in ours]), (lambda: [peer.contains(p) for p in theirs]), len(rings))


def points_as_collection(n):
    rings, peer = holes(n, True)
    g = module_polygon(rings)
    k = round(math.sqrt(n))
    pts = probes(k)
    inside = [p for p in pts if peer.contains(Point(p))] or [pts[2]]
    ours, theirs = [vg.Point({"x": x, "y": y}) for x, y in inside], [Point(x, y) for x, y in inside]
    return (g, (lambda: vg.contains_collection(g, ours)), (lambda: all(peer.contains(p) for p in theirs)),
            len(rings))


# (title, maker, sizes ten times apart, the goal of ours / conversion at the larger size)
ROWS = [
    ("label_point of parcels", label_point(parcels), (1_000, 10_000), 3),
    ("label_point of islands in holes", label_point(islands), (1_000, 10_000), 3),
    ("intersect of a square, shell with holes", intersect_square, (4_000, 40_000), 3),
    ("contains of a point in a hole*", contains_point_in_hole, (4_000, 40_000), 3),
    ("intersects of a line across parcels*", line_across_parcels, (4_000, 40_000), 15),
    ("contains of a point outside, long ring", point_outside_the_box(long_ring), (10_000, 100_000), None),
    ("contains of a point outside, many holes", point_outside_the_box(lambda n: holes(n, True)), (100, 1_000),
     None),
    ("contains of 40 points, one by one", points_one_by_one, (100, 1_000), None),
    ("contains_collection of points", points_as_collection, (100, 1_000), None),
]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    print(f"{'question':<42} {'rings':>6} {'ours ms':>9} {'/conv':>6} {'goal':>5} {'shapely ms':>10} {'ratio':>7}"
          f"  {'growth':>6} {'(shapely)':>9}")
    for title, make, sizes, goal in ROWS:
        times = []
        growth = lambda a, b: math.log(b / a) / math.log(sizes[1] / sizes[0])
        for n in sizes:
            g, ours, theirs, rings = make(n)
            ours_t, conversion, theirs_t = alternated([ours, lambda: kxc_geo(g), theirs], args.rounds)
            times.append((ours_t, theirs_t))
            last = n == sizes[-1]
            exponents = (f"  {growth(times[0][0], ours_t):6.2f} {growth(times[0][1], theirs_t):9.2f}" if last else "")
            print(f"{title:<42} {rings:>6} {ours_t * 1e3:9.3f} {ours_t / conversion:6.2f}"
                  f" {goal if goal and last else '':>5} {theirs_t * 1e3:10.3f} {theirs_t / ours_t:7.2f}{exponents}")
    print("* shapely asks a prepared geometry, prepared inside the timing: its relate would take minutes.")


if __name__ == "__main__":
    main()
