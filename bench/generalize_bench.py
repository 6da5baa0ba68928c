"""generalize (Douglas-Peucker) against shapely 1.8's simplify(preserve_topology=False), the same GEOS
answer, on long lines of sizes shapely survives on the main thread: a zig-zag (every section ends
next to its start, quadratic for GEOS), a spiral (every turn comes near the farthest vertex) and a
random walk. Prints the best time of the rounds and the ratio shapely / ours (above 1: this module
is faster), and checks that both kept the same vertices.

Then real data: each dataset Debian ships with python3-geopandas (naturalearth's countries, New
York's boroughs), every feature generalized by a thousandth of the diagonal of the dataset's box;
the first pass of each side beside its best of 20, ours and shapely's in turn.

Then polygons of 10^3 to 10^6 vertices, sizes ten times apart to show the growth, ours and
shapely's interleaved round by round: a coastline (a ring roughened at every scale, as real shores
are; valid, so both keep the same vertices, checked) and a figure eight of the same roughness (one
ring crossing itself: shapely's zero buffer keeps one lobe, the module repairs it keeping both, so
the areas differ and no check is made).

    PYTHONPATH=build-release/python /usr/bin/python3 bench/generalize_bench.py [--rounds N] [--largest N]
"""
import argparse
import json
import math
import random
import time

import fiona
import shapely.geometry as sg
from shapely.geometry import LineString, Polygon

import vornix_geometry as vg


def best(function, rounds, summary=min):
    """The summary (the least, unless told) of the function's times over `rounds` calls, and its
    last result."""
    times = []
    for _ in range(rounds):
        start = time.perf_counter()
        result = function()
        times.append(time.perf_counter() - start)
    return summary(times), result


def lines():
    walk, x, y = [], 0.0, 0.0
    steps = random.Random(1)
    for _ in range(100_000):
        x, y = x + steps.uniform(-1, 1), y + steps.uniform(-1, 1)
        walk.append([x, y])
    yield "zig-zag, 20,000 vertices", 1e-6, [[float(i), float(i % 2)] for i in range(20_000)]
    yield "spiral, 50,000 vertices", 1e-6, [[(0.05 * i + 1) * math.cos(0.05 * i + 1),
                                             (0.05 * i + 1) * math.sin(0.05 * i + 1)] for i in range(50_000)]
    yield "random walk, 100,000 vertices", 0.5, walk


def roughened(corners, vertices, seed):
    """The closed polygon through `corners`, its edges split in two again and again, each new vertex
    pushed off the middle of its edge by up to a tenth of the edge's length, until `vertices`
    remain: rough at every scale, with segments of similar lengths, as a digitised shore."""
    steps = random.Random(seed)
    points = list(corners)
    while len(points) < vertices:
        finer = []
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            push = steps.uniform(-0.1, 0.1)
            finer += [(x0, y0), ((x0 + x1) / 2 - push * (y1 - y0), (y0 + y1) / 2 + push * (x1 - x0))]
        points = finer
    return points[:vertices]


def polygons(largest):
    """(title, size, tolerance, clockwise closed ring) from 10^3 vertices to `largest`."""
    square = [(0.0, 0.0), (0.0, 100.0), (100.0, 100.0), (100.0, 0.0)]
    eight = [(0.0, 0.0), (-50.0, 50.0), (-100.0, 0.0), (-50.0, -50.0), (0.0, 0.0), (50.0, 50.0), (100.0, 0.0),
             (50.0, -50.0)]
    size = 1000
    while size <= largest:
        for title, corners in (("coastline", square), ("figure eight", eight)):
            ring = roughened(corners, size, size)
            yield title, size, 0.05, [list(c) for c in ring + ring[:1]]
        size *= 10


def interleaved(ours, theirs, rounds):
    """The best time of each over `rounds`, taken in turns, and each one's last result."""
    a = b = float("inf")
    for _ in range(rounds):
        t, mine = best(ours, 1)
        a = min(a, t)
        t, peer = best(theirs, 1)
        b = min(b, t)
    return a, b, mine, peer


DATASETS = "/usr/lib/python3/dist-packages/geopandas/datasets"
REAL_DATA = {"countries": f"{DATASETS}/naturalearth_lowres/naturalearth_lowres.shp",
             "boroughs": f"zip://{DATASETS}/nybb_16a.zip"}


def features(path):
    """Each feature as the module's polygon (every ring of a multipolygon in it) and as shapely's."""
    with fiona.open(path) as source:
        geometries = [feature["geometry"] for feature in source]
    ours = []
    for g in geometries:
        polygons = [g["coordinates"]] if g["type"] == "Polygon" else g["coordinates"]
        ours.append(vg.Polygon({"rings": [[list(v) for v in ring] for p in polygons for ring in p]}))
    return ours, [sg.shape(g) for g in geometries]


def real_data_lines(rounds=20):
    print(f"\n{'generalize of real data':<36} {'first':>10} {'best':>10} {'shapely first':>14} {'best':>10}"
          f" {'ratio':>8}")
    for name, path in REAL_DATA.items():
        ours, theirs = features(path)
        bounds = [s.bounds for s in theirs]
        x0, y0 = min(b[0] for b in bounds), min(b[1] for b in bounds)
        x1, y1 = max(b[2] for b in bounds), max(b[3] for b in bounds)
        tolerance = math.hypot(x1 - x0, y1 - y0) * 1e-3
        times = {"ours": [], "shapely": []}
        for _ in range(rounds):
            times["ours"].append(best(lambda: [g.generalize(tolerance) for g in ours], 1)[0])
            times["shapely"].append(best(lambda: [s.simplify(tolerance, preserve_topology=False) for s in theirs], 1)[0])
        a, b = times["ours"], times["shapely"]
        vertices = sum(len(r) for g in ours for r in json.loads(str(g))["rings"])
        title = f"{name}, {vertices:,} vertices"
        print(f"{title:<36} {a[0] * 1e3:10.2f} {min(a) * 1e3:10.2f} {b[0] * 1e3:14.2f} {min(b) * 1e3:10.2f}"
              f" {min(b) / min(a):7.2f}x")


def polygon_sweep(rounds, largest):
    print(f"\n{'generalize of a polygon':<36} {'ours (ms)':>10} {'shapely (ms)':>13} {'ratio':>8}  same")
    for title, size, tolerance, ring in polygons(largest):
        ours, theirs = vg.Polygon({"rings": [ring]}), Polygon(ring)
        a, b, kept, peer = interleaved(lambda: ours.generalize(tolerance),
                                       lambda: theirs.simplify(tolerance, preserve_topology=False),
                                       rounds if size < 10**6 else 3)
        if theirs.is_valid:
            rings = json.loads(str(kept))["rings"]
            open_ring = [list(c) for c in peer.exterior.coords][:-1]  # the module's text leaves rings open
            same = len(rings) == 1 and rings[0] == open_ring
        else:
            same = "-"
        print(f"{title + f', {size:,} vertices':<36} {a * 1e3:10.2f} {b * 1e3:13.2f} {b / a:7.2f}x  {same}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--largest", type=int, default=10**6)
    args = parser.parse_args()
    print(f"{'generalize':<36} {'ours (ms)':>10} {'shapely (ms)':>13} {'ratio':>8}  same")
    for title, tolerance, points in lines():
        ours, theirs = vg.Polyline({"paths": [points]}), LineString(points)
        a, kept = best(lambda: ours.generalize(tolerance), args.rounds)
        b, peer = best(lambda: theirs.simplify(tolerance, preserve_topology=False), args.rounds)
        same = json.loads(str(kept))["paths"][0] == [list(c) for c in peer.coords]
        print(f"{title:<36} {a * 1e3:10.1f} {b * 1e3:13.1f} {b / a:7.2f}x  {same}")
    real_data_lines()
    polygon_sweep(max(args.rounds, 5), args.largest)


if __name__ == "__main__":
    main()
