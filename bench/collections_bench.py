"""Collection functions on 100,000 geometries against their peers in the same run: area_collection and
intersects_collection against shapely 1.8 looping in Python, project_collection against pyproj's
Transformer.transform on arrays. Then where the module's time goes: the model of each item converted
into an engine geometry (its __kxc_geo), and a cheap map (move_relative_collection by 0, 0) that pays
the same conversions in and out as project_collection, leaving the projection itself as the rest.
The same without spatial references shows what making the engine's spatial reference of every item
costs. Prints the best time of each and the ratio to the peer (above 1: this module is faster).

    PYTHONPATH=build/python /usr/bin/python3 bench/collections_bench.py [--count N] [--rounds N]
"""
import argparse
import math
import sys
import time

import numpy as np
import pyproj
from shapely.geometry import Point as ShapelyPoint
from shapely.geometry import Polygon as ShapelyPolygon
from shapely.ops import unary_union

import floors
import vornix_geometry as vg
from operations_bench import each_dropped

WGS84 = {"wkid": 4326}


def best(function, rounds):
    times = []
    for _ in range(rounds):
        start = time.perf_counter()
        function()
        times.append(time.perf_counter() - start)
    return min(times)


def report(title, ours, peer, count, error=""):
    ratio = f"{peer / ours:7.2f}x" if peer else ""
    peer_text = f"{peer * 1e3:10.1f} ms" if peer else " " * 13
    print(f"{title:<46} {ours * 1e3:10.1f} ms {peer_text} {ratio}   {ours / count * 1e9:8.0f} ns/item  {error}")


def squares(count):
    """Small squares (5 vertices) on a grid, none touching another."""
    rings = []
    for i in range(count):
        x, y = (i % 1000) * 3.0, (i // 1000) * 3.0
        rings.append([[x, y], [x, y + 1], [x + 1, y + 1], [x + 1, y], [x, y]])
    return rings


def star(cx, cy, radius, points):
    """A closed clockwise star ring of 2 * points vertices."""
    ring = []
    for i in range(2 * points):
        r = radius if i % 2 == 0 else radius / 2
        a = -math.pi * i / points
        ring.append([cx + r * math.cos(a), cy + r * math.sin(a)])
    return ring + [ring[0]]


def growth(small, large, sizes):
    return math.log(large / small) / math.log(sizes[1] / sizes[0])


def difference_fold_rows(rounds):
    """difference_geom_minus_collection of a disc less `n` stars of 5 to 50 vertices spread over a
    square twice its size (about a quarter of them meet it), against shapely's difference by their
    unary_union, at sizes ten times apart."""
    sizes = (100, 1_000, 10_000)
    print(f"\n{'difference_geom_minus_collection':<46} {'ours':>13} {'peer':>13} {'ratio':>8}")
    times = {}
    for n in sizes:
        side = 10 * math.sqrt(n)
        disc = [[side / 2 + side / 4 * math.cos(-2 * math.pi * k / 2_000),
                 side / 2 + side / 4 * math.sin(-2 * math.pi * k / 2_000)] for k in range(2_000)]
        disc.append(disc[0])
        centres = np.random.default_rng(n).uniform(0, side, (n, 2)).tolist()
        rings = [star(x, y, 0.5 + i % 4 / 2, 3 + i % 23) for i, (x, y) in enumerate(centres)]
        primary, items = vg.Polygon({"rings": [disc]}), [vg.Polygon({"rings": [r]}) for r in rings]
        peer_primary, peer_items = ShapelyPolygon(disc), [ShapelyPolygon(r) for r in rings]
        r = max(1, rounds if n < 10_000 else 2)
        ours = best(lambda: vg.difference_geom_minus_collection(primary, items), r)
        theirs = best(lambda: peer_primary.difference(unary_union(peer_items)), r)
        times[n] = (ours, theirs)
        report(f"{n:,} stars  (goal <= 1.5x shapely's time)", ours, theirs, n)
    for a, b in zip(sizes, sizes[1:]):
        print(f"{'growth exponent ' + f'{a:,} -> {b:,}':<46} {growth(times[a][0], times[b][0], (a, b)):13.2f} "
              f"{growth(times[a][1], times[b][1], (a, b)):13.2f}   (goal <= 1.3)")


def boundary_rows(rounds):
    """boundary_collection of n polygons against shapely's loop, at sizes ten times apart."""
    sizes = (10_000, 100_000)
    print(f"\n{'boundary_collection / shapely loop':<46} {'ours':>13} {'peer':>13} {'ratio':>8}")
    times = {}
    for n in sizes:
        rings = squares(n)
        ours_items, peer_items = [vg.Polygon({"rings": [r]}) for r in rings], [ShapelyPolygon(r) for r in rings]
        times[n] = (best(lambda: vg.boundary_collection(ours_items), rounds),
                    best(lambda: [g.boundary for g in peer_items], rounds))
        report(f"{n:,} polygons", times[n][0], times[n][1], n)
    print(f"{'growth exponent':<46} {growth(times[sizes[0]][0], times[sizes[1]][0], sizes):13.2f} "
          f"{growth(times[sizes[0]][1], times[sizes[1]][1], sizes):13.2f}   (goal <= 1.15)")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=100_000)
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    n, rounds = args.count, args.rounds

    rings = squares(n)
    ours = [vg.Polygon({"rings": [r], "spatialReference": WGS84}) for r in rings]
    theirs = [ShapelyPolygon(r) for r in rings]
    probe = vg.Polygon({"rings": [[[-10, -10], [-10, -5], [-5, -5], [-5, -10], [-10, -10]]],
                        "spatialReference": WGS84})
    shapely_probe = ShapelyPolygon([[-10, -10], [-10, -5], [-5, -5], [-5, -10], [-10, -10]])

    print(f"{n} geometries{'':<33} {'ours':>13} {'peer':>13} {'ratio':>8}")
    a = best(lambda: vg.area_collection(ours), rounds)
    report("area_collection / shapely loop", a, best(lambda: sum(g.area for g in theirs), rounds), n)
    # Nothing intersects the probe: every item is read.
    i = best(lambda: vg.intersects_collection(probe, ours), rounds)
    report("intersects_collection / shapely loop", i,
           best(lambda: any(shapely_probe.intersects(g) for g in theirs), rounds), n)

    lon = np.random.default_rng(1).uniform(-170, 170, n)
    lat = np.random.default_rng(2).uniform(-80, 80, n)
    points = [vg.Point({"x": x, "y": y, "spatialReference": WGS84}) for x, y in zip(lon.tolist(), lat.tolist())]
    target = vg.SpatialReference({"wkid": 3857})
    transformer = pyproj.Transformer.from_crs(4326, 3857, always_xy=True)
    p = best(lambda: vg.projection.project_collection(points, target), rounds)
    report("project_collection / Transformer on arrays", p, best(lambda: transformer.transform(lon, lat), rounds), n)

    print("\nwhere the time goes")
    bare = [vg.Polygon({"rings": [r]}) for r in rings]
    bare_probe = vg.Polygon({"rings": [[[-10, -10], [-10, -5], [-5, -5], [-5, -10], [-10, -10]]]})
    report("area_collection, no spatial reference", best(lambda: vg.area_collection(bare), rounds),
           best(lambda: sum(g.area for g in theirs), rounds), n)
    report("intersects_collection, no spatial reference",
           best(lambda: vg.intersects_collection(bare_probe, bare), rounds),
           best(lambda: any(shapely_probe.intersects(g) for g in theirs), rounds), n)
    bare_kxc_geo = getattr(vg.Polygon, "__kxc_geo")
    # Each engine geometry dropped before the next is made, as the collection functions drop them.
    report("polygons without one: model to engine", best(lambda: each_dropped(bare_kxc_geo, bare), rounds), 0, n)
    kxc_geo = getattr(vg.Polygon, "__kxc_geo")
    convert = best(lambda: each_dropped(kxc_geo, ours), rounds)
    report("polygons: model to engine (__kxc_geo each)", convert, 0, n)
    point_kxc_geo = getattr(vg.Point, "__kxc_geo")
    report("points: model to engine (__kxc_geo each)", best(lambda: each_dropped(point_kxc_geo, points), rounds), 0, n)
    moved = best(lambda: vg.move_relative_collection(points, 0.0, 0.0), rounds)
    report("points: move_relative_collection (in and out)", moved, 0, n)
    alone = p - moved
    report("points: projection alone (project - move)", alone, 0, n, floors.check("projection alone", alone))
    report("shapely: Point objects from arrays", best(lambda: [ShapelyPoint(x, y) for x, y in zip(lon, lat)], 1), 0, n)

    difference_fold_rows(rounds)
    boundary_rows(rounds)
    return floors.finish()


if __name__ == "__main__":
    sys.exit(main())
