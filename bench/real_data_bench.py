"""Real data against the peers: every operation over whole datasets that Debian ships with
python3-geopandas, read from their files, through this module and through shapely 1.8 (or pyproj)
on the same vertices.

  countries: naturalearth_lowres, 177 features in WGS 84 (points: 40 of naturalearth_cities);
  boroughs:  nybb_16a.zip, New York's five boroughs in US feet, 76,063 vertices in 106 rings
             (points: 40 on a grid over their extent).

union_collection is also timed on each dataset's parts (every polygon of a multipolygon on its
own) and on those parts buffered so that neighbours overlap (countries by 0.5 degrees, boroughs by
2,000 feet), each buffered part given to both sides with the same vertices.

Each line times one call over the whole dataset (a list comprehension over its features, or one
collection call), the best of the rounds, ours and the peer's in turn within each round so that both
see the same load; beside each best stands its first pass, the very first run of that operation on
those data in this process (a user's script runs each operation once), and ours first over best.
`ratio` is the peer's time over ours (above 1: this module is faster); the lines measured against the
module's own conversion into the engine (`__kxc_geo`, the floor every operation pays) give ours over
that instead (`c`, below the goal is good). That conversion drops each engine geometry before the next
is made, as an operation does. Each line checks that both sides gave the same answer where they
compute the same thing. A figure that cannot be right (zero, or below the conversion it includes or
the plain copy of the vertices it writes) is an error, and the benchmark fails (floors.py).

    PYTHONPATH=build-release/python /usr/bin/python3 bench/real_data_bench.py [--rounds N] [--dataset NAME]
"""
import argparse
import math
import sys
import time

import fiona
import numpy as np
import pyproj
import shapely.geometry as sg
import shapely.ops
from shapely.validation import make_valid

import floors
import vornix_geometry as vg
from operations_bench import each_dropped

DATASETS = "/usr/lib/python3/dist-packages/geopandas/datasets"
POINTS = 40


class Dataset:
    """The features of one file as the module's polygons and as shapely's, with the points and
    pairs the relation lines ask about."""

    def __init__(self, name, path, wkid, points):
        self.name, self.wkid = name, wkid
        self.reference = {"wkid": wkid}
        with fiona.open(path) as source:
            geometries = [feature["geometry"] for feature in source]
        # One polygon per feature, every ring of a multipolygon in it, as the module's text holds them.
        self.ours = [vg.Polygon({"rings": rings_of(g), "spatialReference": self.reference}) for g in geometries]
        self.theirs = [sg.shape(g) for g in geometries]
        self.vertices = sum(len(ring) for g in geometries for ring in rings_of(g))
        self.point_xy = points(self)
        self.our_points = [vg.Point({"x": x, "y": y, "spatialReference": self.reference}) for x, y in self.point_xy]
        self.their_points = [sg.Point(x, y) for x, y in self.point_xy]
        # Neighbours: features whose boxes overlap.
        bounds = [s.bounds for s in self.theirs]
        self.neighbours = [(i, j) for i in range(len(bounds)) for j in range(i + 1, len(bounds))
                           if boxes_overlap(bounds[i], bounds[j])]
        box = combined(bounds)
        self.scale = math.hypot(box[2] - box[0], box[3] - box[1])
        # Per feature, 40 points inside it, so that contains_collection tests every one.
        rng = np.random.default_rng(7)
        self.inside = [inside_points(s, rng) for s in self.theirs]
        self.our_inside = [[vg.Point({"x": x, "y": y, "spatialReference": self.reference}) for x, y in pts]
                           for pts in self.inside]
        self.their_inside = [[sg.Point(x, y) for x, y in pts] for pts in self.inside]


def rings_of(geometry):
    polygons = [geometry["coordinates"]] if geometry["type"] == "Polygon" else geometry["coordinates"]
    return [[list(v) for v in ring] for polygon in polygons for ring in polygon]


def boxes_overlap(a, b):
    return a[0] <= b[2] and b[0] <= a[2] and a[1] <= b[3] and b[1] <= a[3]


def combined(bounds):
    return (min(b[0] for b in bounds), min(b[1] for b in bounds), max(b[2] for b in bounds), max(b[3] for b in bounds))


def inside_points(shape, rng):
    x0, y0, x1, y1 = shape.bounds
    found = []
    while len(found) < POINTS:
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        if shape.contains(sg.Point(x, y)):
            found.append((float(x), float(y)))
    return found


def cities(_):
    with fiona.open(f"{DATASETS}/naturalearth_cities/naturalearth_cities.shp") as source:
        xy = [tuple(feature["geometry"]["coordinates"]) for feature in source]
    return xy[:: max(1, len(xy) // POINTS)][:POINTS]


def grid_over_extent(dataset):
    x0, y0, x1, y1 = combined([s.bounds for s in dataset.theirs])
    return [(x0 + (x1 - x0) * (i + 0.5) / 8, y0 + (y1 - y0) * (j + 0.5) / 5) for i in range(8) for j in range(5)]


def load(names):
    every = {
        "countries": lambda: Dataset("countries", f"{DATASETS}/naturalearth_lowres/naturalearth_lowres.shp", 4326, cities),
        "boroughs": lambda: Dataset("boroughs", f"zip://{DATASETS}/nybb_16a.zip", 2263, grid_over_extent),
    }
    return [every[name]() for name in names]


# The time of the very first run of each operation on each dataset in this process, by key.
FIRST_PASSES = {}


def best_of(rounds, *functions, keys=None):
    """The best time of each function over the rounds, the functions run in turn within a round;
    also the last answer of each, and the first pass of each: the time of the process's first run
    under its key (keys: one per function, such as (dataset, operation)), else of this call's first."""
    best = [math.inf] * len(functions)
    answers = [None] * len(functions)
    first = [None] * len(functions)
    for _ in range(rounds):
        for k, function in enumerate(functions):
            start = time.perf_counter()
            answers[k] = function()
            elapsed = time.perf_counter() - start
            best[k] = min(best[k], elapsed)
            if first[k] is None:
                first[k] = elapsed if keys is None else FIRST_PASSES.setdefault(keys[k], elapsed)
    return best, answers, first


def print_header():
    print(f"{'dataset':<10} {'operation':<52} {'ours ms':>9} {'first':>9} {'peer ms':>9} {'first':>9} {'ratio':>7}"
          f" {'goal':>9}        {'1st/best':>8}  check")


def line(dataset, title, ours, peer, goal, check="", against_conversion=False, firsts=(None, None)):
    """One line: best times (s) of ours and the peer and the first passes beside them; against the
    conversion, ours over it, which cannot be below 1 (the operation pays the conversion)."""
    if against_conversion:
        ratio, goal_text = ours / peer, f"<= {goal:.2f}"
        met = ratio <= goal
        ratio_text = f"{ratio:6.2f}c"
        error = floors.check(f"{dataset.name} {title}", ratio, 1.0)
    else:
        ratio, goal_text = peer / ours, f">= {goal:.2f}"
        met = ratio >= goal
        ratio_text = f"{ratio:6.2f}x"
        error = floors.check(f"{dataset.name} {title}", min(ours, peer))
    mark = error or ("ok" if met else "below")
    first_text = [f"{f * 1e3:9.2f}" if f is not None else f"{'':9}" for f in firsts]
    first_over_best = f"{firsts[0] / ours:7.2f}x" if firsts[0] is not None else ""
    print(f"{dataset.name:<10} {title:<52} {ours * 1e3:9.2f} {first_text[0]} {peer * 1e3:9.2f} {first_text[1]}"
          f" {ratio_text:>7} {goal_text:>9}  {mark:<5} {first_over_best:>8}  {check}")


def same(flag):
    return "same" if flag else "DIFFERENT"


def close_areas(ours, theirs, rel=1e-6):
    return all(math.isclose(a.area, b.area, rel_tol=rel, abs_tol=1e-9 * max(1.0, abs(b.area))) for a, b in zip(ours, theirs))


def compare(dataset, rounds, title, ours, peer, goal, check=None, against_conversion=False, keys=None):
    """One line of ours against the peer (or the conversion); `keys` name the two operations when the
    title does not (an operation timed again on another line keeps its first pass)."""
    keys = keys or (title, f"peer: {title}")
    (a, b), (x, y), firsts = best_of(rounds, ours, peer, keys=[(dataset.name, key) for key in keys])
    line(dataset, title, a, b, goal, "" if check is None else same(check(x, y)), against_conversion, firsts)
    return a, b


# How far each dataset's parts are buffered for the union of overlapping neighbours, in its units.
UNION_BUFFER = {"countries": 0.5, "boroughs": 2_000.0}


def parts_of(dataset, distance=None):
    """The dataset's polygons one part at a time (buffered by `distance` where given), exteriors
    clockwise as the module's text holds them, as the module's and shapely's polygons."""
    theirs = [p for s in dataset.theirs for p in getattr(s, "geoms", [s])]
    if distance is not None:
        theirs = [p for s in theirs for b in [s.buffer(distance, resolution=8)] for p in getattr(b, "geoms", [b])]
    theirs = [sg.polygon.orient(p, sign=-1.0) for p in theirs]
    ours = [vg.Polygon({"rings": [[list(v) for v in r.coords] for r in [p.exterior, *p.interiors]],
                        "spatialReference": dataset.reference}) for p in theirs]
    return ours, theirs


def union_lines(d, rounds):
    for distance in (None, UNION_BUFFER[d.name]):
        ours, theirs = parts_of(d, distance)
        what = "parts" if distance is None else f"parts buffered {distance:g}"
        compare(d, rounds, f"union_collection / unary_union, {len(ours)} {what}",
                lambda: vg.Geometry.union_collection(ours), lambda: shapely.ops.unary_union(theirs), 1.0,
                lambda x, y: close_areas([x], [y], 1e-9))


def planar_lines(d, rounds):
    ours, theirs = d.ours, d.theirs
    tolerance = d.scale * 1e-3
    convert = getattr(vg.Polygon, "__kxc_geo")
    conversion = lambda: each_dropped(convert, ours)

    compare(d, rounds, "label_point / representative_point", lambda: [g.label_point() for g in ours],
            lambda: [s.representative_point() for s in theirs], 1.0,
            lambda x, y: all(s.contains(sg.Point(p.x, p.y)) for p, s in zip(x, theirs)))
    compare(d, rounds, f"generalize({tolerance:.3g}) / simplify(preserve_topology=False)",
            lambda: [g.generalize(tolerance) for g in ours],
            lambda: [s.simplify(tolerance, preserve_topology=False) for s in theirs], 1.0)
    compare(d, rounds, "boundary", lambda: [g.boundary() for g in ours], lambda: [s.boundary for s in theirs], 1.0,
            lambda x, y: all(math.isclose(a.length, b.length, rel_tol=1e-9) for a, b in zip(x, y)),
            keys=("boundary", "peer: boundary"))
    compare(d, rounds, f"point in area: {POINTS} points x each feature contains",
            lambda: [g.contains(p) for p in d.our_points for g in ours],
            lambda: [s.contains(p) for p in d.their_points for s in theirs], 2.0, lambda x, y: x == y)
    compare(d, rounds, f"contains_collection(feature, {POINTS} inside) / loop",
            lambda: [vg.contains_collection(g, pts) for g, pts in zip(ours, d.our_inside)],
            lambda: [all(s.contains(p) for p in pts) for s, pts in zip(theirs, d.their_inside)], 3.0,
            lambda x, y: x == y)
    compare(d, rounds, "simplify (valid data) / make_valid", lambda: [g.simplify() for g in ours],
            lambda: [make_valid(s) for s in theirs], 1.0, lambda x, y: close_areas(x, y))
    pairs = d.neighbours
    compare(d, rounds, f"touches, {len(pairs)} pairs of neighbours", lambda: [ours[i].touches(ours[j]) for i, j in pairs],
            lambda: [theirs[i].touches(theirs[j]) for i, j in pairs], 1.0, lambda x, y: x == y)
    compare(d, rounds, f"intersect, {len(pairs)} pairs of neighbours",
            lambda: [ours[i].intersect(ours[j]) for i, j in pairs],
            lambda: [theirs[i].intersection(theirs[j]) for i, j in pairs], 1.0,
            lambda x, y: all(math.isclose(a.area, b.area, rel_tol=1e-6, abs_tol=1e-9 * d.scale ** 2) for a, b in zip(x, y)))
    compare(d, rounds, "convex_hull", lambda: [g.convex_hull() for g in ours], lambda: [s.convex_hull for s in theirs],
            1.0, lambda x, y: close_areas(x, y, 1e-9))
    following = [(i, (i + 1) % len(ours)) for i in range(len(ours))]
    compare(d, rounds, f"distance_to, {len(following)} pairs (each and the next)",
            lambda: [ours[i].distance_to(ours[j]) for i, j in following],
            lambda: [theirs[i].distance(theirs[j]) for i, j in following], 1.0,
            lambda x, y: all(math.isclose(a, b, rel_tol=1e-9, abs_tol=1e-12 * d.scale) for a, b in zip(x, y)))
    distance = d.scale * 1e-3
    compare(d, rounds, f"buffer({distance:.3g}) / resolution 18", lambda: [g.buffer(distance) for g in ours],
            lambda: [s.buffer(distance, resolution=18) for s in theirs], 0.95, lambda x, y: close_areas(x, y, 1e-3))
    compare(d, rounds, "union_collection / unary_union", lambda: vg.Geometry.union_collection(ours),
            lambda: shapely.ops.unary_union(theirs), 1.0, lambda x, y: close_areas([x], [y], 1e-9))
    for name, ours_measure, peer_measure in [("area", lambda g: g.area, lambda s: s.area),
                                             ("length", lambda g: g.length, lambda s: s.length),
                                             ("extent", lambda g: g.extent, lambda s: s.bounds)]:
        compare(d, rounds, f"{name}", lambda m=ours_measure: [m(g) for g in ours],
                lambda m=peer_measure: [m(s) for s in theirs], 1.0,
                lambda x, y: all(np.allclose(a, b, rtol=1e-9) for a, b in zip(x, y)))
        compare(d, rounds, f"{name} / conversion (__kxc_geo)", lambda m=ours_measure: [m(g) for g in ours], conversion,
                1.2, against_conversion=True, keys=(name, "conversion"))
    compare(d, rounds, "boundary / conversion (__kxc_geo)", lambda: [g.boundary() for g in ours], conversion, 3.0,
            against_conversion=True, keys=("boundary", "conversion"))
    read_back_line(d, rounds, conversion)


def read_back_line(d, rounds, conversion):
    """Read-back: move_relative(0, 0) converts in, moves and converts out; less the conversion in, the
    time left is the result's way back into a model, over as many vertices. It writes at least each
    vertex's x and y into the model's arrays: a plain copy of those bytes is its floor. The peer columns
    hold the conversion's."""
    source, target = np.ones(2 * d.vertices), np.empty(2 * d.vertices)
    (moved, into, copy), _, (moved_first, into_first, _) = best_of(
        rounds, lambda: [g.move_relative(0.0, 0.0) for g in d.ours], conversion, lambda: np.copyto(target, source),
        keys=[(d.name, "move_relative"), (d.name, "conversion"), (d.name, "plain copy")])
    # The first pass of the move less the best conversion: the conversion's own first pass was an
    # earlier line's.
    back, back_first = moved - into, moved_first - into
    ratio = back / into
    title = "read-back (move_relative(0, 0) less conversion)"
    mark = floors.check(f"{d.name} {title}", back, copy) or ("ok" if ratio <= 1.5 else "below")
    print(f"{d.name:<10} {title:<52} {back * 1e3:9.2f} {back_first * 1e3:9.2f} {into * 1e3:9.2f} {into_first * 1e3:9.2f}"
          f" {ratio:6.2f}c {'<= 1.50':>9}  {mark:<5} {back_first / back if back > 0 else math.nan:7.2f}x  "
          f"{back / d.vertices * 1e9:.1f} against {into / d.vertices * 1e9:.1f} ns/vertex, floor (copy of x, y)"
          f" {copy / d.vertices * 1e9:.2f}")


def geodetic_lines(d, rounds):
    ours, theirs = d.ours, d.theirs
    target = vg.SpatialReference({"wkid": 3857})
    transformer = pyproj.Transformer.from_crs(d.wkid, 3857, always_xy=True)
    compare(d, rounds, "project_collection to 3857 / pyproj + transform",
            lambda: vg.projection.project_collection(ours, target),
            lambda: [shapely.ops.transform(transformer.transform, s) for s in theirs], 3.0,
            lambda x, y: all(np.allclose(a.extent, b.bounds, rtol=1e-9) for a, b in zip(x, y)
                             if all(map(math.isfinite, b.bounds))))
    geod = pyproj.Geod(ellps="WGS84")
    geodesic = vg.GeodeticCurveType.Geodesic
    compare(d, rounds, "geodetic area / pyproj.Geod", lambda: [g.calculate_area(geodesic) for g in ours],
            lambda: [abs(geod.geometry_area_perimeter(s)[0]) for s in theirs], 2.0,
            lambda x, y: all(math.isclose(a, b, rel_tol=1e-6) for a, b in zip(x, y)))


def coast_with_islands(teeth):
    """A clockwise coast of `teeth` teeth (4 vertices each) and an island of 16 vertices in every bay,
    as the rings of one polygon: the arrangement of the boroughs (islands in the boxes of their
    mainlands) at any size."""
    coast = [[0.0, 0.0], [0.0, 10.0]]
    for k in range(teeth):
        coast += [[k + 0.5, 10.0], [k + 0.5, 1.0], [k + 1.0, 1.0], [k + 1.0, 10.0]]
    coast += [[teeth + 0.0, 0.0], [0.0, 0.0]]
    islands = []
    for k in range(teeth - 1):
        cx, cy = k + 0.75, 2.0 + (k % 7)
        ring = [[cx + 0.2 * math.cos(-2 * math.pi * j / 16), cy + 0.2 * math.sin(-2 * math.pi * j / 16)] for j in range(16)]
        islands.append(ring + [ring[0]])
    return [coast] + islands


def growth_lines(rounds):
    """The changed paths at sizes ten times apart: the reading of a coast's islands (label_point) and
    the read-back (boundary), against shapely, with each side's growth from one size to the next."""
    print(f"\n{'coast with islands, teeth':<28} {'vertices':>9} {'label ms':>9} {'shapely':>9} {'ratio':>7} "
          f"{'growth':>7} {'peer':>6}   {'boundary ms':>11} {'shapely':>9} {'ratio':>7} {'growth':>7} {'peer':>6}")
    previous = None
    for teeth in (100, 1_000, 10_000):
        rings = coast_with_islands(teeth)
        ours = vg.Polygon({"rings": rings})
        theirs = sg.MultiPolygon([sg.Polygon(r) for r in rings])
        (label, peer_label, bound, peer_bound), _, _ = best_of(
            rounds, ours.label_point, theirs.representative_point, ours.boundary, lambda: theirs.boundary)
        now = (label, peer_label, bound, peer_bound)
        grow = ["" if previous is None else f"{b / a:6.1f}x" for a, b in zip(previous or now, now)]
        vertices = sum(len(r) for r in rings)
        print(f"{teeth:<28,} {vertices:>9,} {label * 1e3:9.2f} {peer_label * 1e3:9.2f} {peer_label / label:6.2f}x "
              f"{grow[0]:>7} {grow[1]:>6}   {bound * 1e3:11.2f} {peer_bound * 1e3:9.2f} {peer_bound / bound:6.2f}x "
              f"{grow[2]:>7} {grow[3]:>6}")
        previous = now


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=20)
    parser.add_argument("--dataset", choices=("countries", "boroughs"), action="append")
    parser.add_argument("--only-union", action="store_true", help="the union lines alone")
    args = parser.parse_args()
    datasets = load(args.dataset or ["countries", "boroughs"])
    for d in datasets:
        print(f"{d.name}: {len(d.ours)} features, {d.vertices:,} vertices, {len(d.neighbours)} pairs of neighbours")
    print_header()
    for d in datasets:
        if args.only_union:
            union_lines(d, args.rounds)
            continue
        planar_lines(d, args.rounds)
        union_lines(d, args.rounds)
        if d.wkid == 4326:
            geodetic_lines(d, args.rounds)
    if not args.only_union:
        growth_lines(args.rounds)
    return floors.finish()


if __name__ == "__main__":
    sys.exit(main())
