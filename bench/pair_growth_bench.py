"""Relations, intersections and distances of pairs of polygons at sizes ten times apart, against
shapely: neighbours sharing a long zig-zag border (touches), a ring lying apart from another inside
its box (touches, which the rings answer alone), a coast with an island in every bay inside a frame
that shares the coast's base (intersect: the islands lie in the frame's box, apart from it), and
two rings whose boxes lie apart (distance_to). Each line gives our time, shapely's, the ratio
shapely / ours (above 1: this module is faster), and the growth exponent of each from one size to
the next (log(t2/t1) / log(10); goal: ours no faster than shapely's). Ours and shapely are timed in
turn, round after round, so that both see the same load.

    PYTHONPATH=build-release/python /usr/bin/python3 bench/pair_growth_bench.py [--rounds N]
"""
import argparse
import math
import os
import sys
import time

from shapely.geometry import MultiPolygon, Polygon

import vornix_geometry as vg

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from real_data_bench import coast_with_islands  # noqa: E402


def ours_and_theirs(rings):
    """The module's polygon of the rings (the model's winding) and shapely's polygons of them."""
    return vg.Polygon({"rings": rings}), MultiPolygon([Polygon(r) for r in rings])


def zigzag_neighbours(n):
    """Two polygons, one below and one above a zig-zag border of n vertices, clockwise each."""
    border = [[float(k), 0.5 * (k % 2)] for k in range(n)]
    below = [[0.0, -1.0]] + border + [[n - 1.0, -1.0], [0.0, -1.0]]
    above = [[n - 1.0, 2.0]] + border[::-1] + [[0.0, 2.0], [n - 1.0, 2.0]]
    return ours_and_theirs([below]), ours_and_theirs([above]), "touches"


def circle(n, cx, cy, r):
    ring = [[cx + r * math.cos(-2 * math.pi * k / n), cy + r * math.sin(-2 * math.pi * k / n)] for k in range(n)]
    return ring + [ring[0]]


def apart_in_box(n):
    """A circle and a smaller one in the corner of its box, outside it."""
    return ours_and_theirs([circle(n, 0, 0, 1)]), ours_and_theirs([circle(n, 0.95, 0.95, 0.2)]), "touches"


def coast_in_frame(n):
    """A coast of n / 22 teeth with an island in every bay, and a frame round it sharing its base."""
    teeth = max(2, n // 22)
    coast = coast_with_islands(teeth)
    outer = [[-1.0, -1.0], [-1.0, 12.0], [teeth + 1.0, 12.0], [teeth + 1.0, -1.0], [-1.0, -1.0]]
    hole = [[0.0, 0.0], [teeth + 0.0, 0.0], [teeth + 0.0, 11.0], [0.0, 11.0], [0.0, 0.0]]
    frame = vg.Polygon({"rings": [outer, hole]}), Polygon(outer, [hole])
    return ours_and_theirs(coast), frame, "intersect"


def rings_apart(n):
    return ours_and_theirs([circle(n, 0, 0, 1)]), ours_and_theirs([circle(n, 3, 0.5, 1)]), "distance_to"


PEER = {"touches": "touches", "intersect": "intersection", "distance_to": "distance"}

ROWS = [
    ("touches, a shared zig-zag border", zigzag_neighbours, (1_000, 10_000, 100_000)),
    ("touches, apart inside the other's box", apart_in_box, (1_000, 10_000, 100_000)),
    ("intersect, a coast's islands in a frame", coast_in_frame, (1_000, 10_000, 100_000)),
    ("distance_to, rings whose boxes lie apart", rings_apart, (1_000, 10_000, 100_000)),
]


def best_of(rounds, *functions):
    best = [math.inf] * len(functions)
    for _ in range(rounds):
        for k, f in enumerate(functions):
            start = time.perf_counter()
            f()
            best[k] = min(best[k], time.perf_counter() - start)
    return best


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    print(f"{'pair':<42} {'vertices':>9} {'ours ms':>9} {'shapely ms':>10} {'ratio':>7} {'growth':>7} {'(shapely)':>9}")
    for title, make, sizes in ROWS:
        previous = None
        for n in sizes:
            (a, pa), (b, pb), name = make(n)
            ours = getattr(a, name)
            theirs = getattr(pa, PEER[name])
            assert name == "intersect" or ours(b) == theirs(pb), title
            ours_t, theirs_t = best_of(args.rounds, lambda: ours(b), lambda: theirs(pb))
            grow = ("" if previous is None else
                    f"{math.log10(ours_t / previous[0]):7.2f} {math.log10(theirs_t / previous[1]):9.2f}")
            print(f"{title:<42} {n:>9,} {ours_t * 1e3:9.3f} {theirs_t * 1e3:10.3f} {theirs_t / ours_t:7.2f} {grow}")
            previous = ours_t, theirs_t


if __name__ == "__main__":
    main()
