"""The geodetic buffer against the approximation users write instead: pyproj's azimuthal
equidistant projection about each feature's centroid, shapely's buffer at 18 segments a quarter
circle, and back. Natural Earth's 177 countries by 10 km at a deviation of 10 m (summed over the
dataset), Canada alone at 10 m and 1 m, New York's five boroughs (detailed coasts in US feet) by
100 m to 10 km at deviations of 1 m to 100 m (summed over the boroughs; the first pass of each
beside it), lines of 100 to 10,000 vertices (growth), and buffer_collection against the loop of
single buffers. Each line takes the median of the rounds,
ours and the peer's in turn within each round; `ratio` is ours over the peer's (below the goal is
good). The check compares the areas (Geod's) of both answers.

    PYTHONPATH=build-release/python /usr/bin/python3 bench/geodetic_buffer_bench.py [--rounds N] [--grid]

--grid times each borough alone (the 45 cases of distance and deviation) and the growth of Staten
Island's buffer as its coast is densified ten and a hundred times and as the distance grows.
"""
import argparse
import math
import random
import statistics
import time

import fiona
import pyproj
import shapely.geometry as sg
import shapely.ops

import vornix_geometry as vg

DATASETS = "/usr/lib/python3/dist-packages/geopandas/datasets"
GEOD = pyproj.Geod(ellps="WGS84")
M = vg.LinearUnitId.Meters
G = vg.GeodeticCurveType.Geodesic
DISTANCE = 10_000.0


def rings_of(geometry):
    polygons = [geometry["coordinates"]] if geometry["type"] == "Polygon" else geometry["coordinates"]
    return [[list(v) for v in ring] for polygon in polygons for ring in polygon]


def countries():
    with fiona.open(f"{DATASETS}/naturalearth_lowres/naturalearth_lowres.shp") as source:
        features = [(feature["properties"]["name"], feature["geometry"]) for feature in source]
    ours = [vg.Polygon({"rings": rings_of(g), "spatialReference": {"wkid": 4326}}) for _, g in features]
    theirs = [sg.shape(g) for _, g in features]
    names = [name for name, _ in features]
    return names, ours, theirs


def boroughs():
    with fiona.open(f"zip://{DATASETS}/nybb_16a.zip") as source:
        geometries = [feature["geometry"] for feature in source]
    ours = [vg.Polygon({"rings": rings_of(g), "spatialReference": {"wkid": 2263}}) for g in geometries]
    return ours, [sg.shape(g) for g in geometries]


def borough_names():
    with fiona.open(f"zip://{DATASETS}/nybb_16a.zip") as source:
        return [feature["properties"]["BoroName"] for feature in source]


def densified(geometry, times):
    """The polygon or multipolygon with each segment cut into `times` equal pieces (in the plane of
    its coordinates)."""
    def ring(points):
        out = [list(points[0])]
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            out += [[x0 + (x1 - x0) * k / times, y0 + (y1 - y0) * k / times] for k in range(1, times + 1)]
        return out
    polygons = [geometry["coordinates"]] if geometry["type"] == "Polygon" else geometry["coordinates"]
    return {"type": "MultiPolygon", "coordinates": [[ring(r) for r in polygon] for polygon in polygons]}


FEET_TO_DEGREES = pyproj.Transformer.from_crs(2263, 4326, always_xy=True).transform


def feet_buffer(shape, distance, resolution=18):
    """The approximation for a shape in US feet: about its centroid's azimuthal equidistant plane."""
    centre = shapely.ops.transform(FEET_TO_DEGREES, shape.centroid)
    aeqd = pyproj.CRS.from_proj4(f"+proj=aeqd +lat_0={centre.y} +lon_0={centre.x} +datum=WGS84 +units=m")
    there = pyproj.Transformer.from_crs(2263, aeqd, always_xy=True).transform
    back = pyproj.Transformer.from_crs(aeqd, 2263, always_xy=True).transform
    return shapely.ops.transform(back, shapely.ops.transform(there, shape).buffer(distance, resolution=resolution))


def first_passes(*functions):
    """Each function's first call, in turn."""
    times = []
    for function in functions:
        start = time.perf_counter()
        function()
        times.append(time.perf_counter() - start)
    return times


def aeqd_about(shape):
    c = shape.centroid
    return pyproj.CRS.from_proj4(f"+proj=aeqd +lat_0={c.y} +lon_0={c.x} +datum=WGS84 +units=m")


def projected(shape):
    """The shape in the azimuthal equidistant plane about its centroid."""
    return shapely.ops.transform(pyproj.Transformer.from_crs(4326, aeqd_about(shape), always_xy=True).transform, shape)


def projected_buffer(shape, distance, resolution=18):
    """The approximation: buffered in the azimuthal equidistant plane about the centroid."""
    aeqd = aeqd_about(shape)
    there = pyproj.Transformer.from_crs(4326, aeqd, always_xy=True).transform
    back = pyproj.Transformer.from_crs(aeqd, 4326, always_xy=True).transform
    return shapely.ops.transform(back, shapely.ops.transform(there, shape).buffer(distance, resolution=resolution))


def geod_area(shape):
    return abs(GEOD.geometry_area_perimeter(shape)[0])


def our_area(polygon):
    return polygon.calculate_area(G)


def medians(rounds, *functions):
    times = [[] for _ in functions]
    answers = [None] * len(functions)
    for _ in range(rounds):
        for k, function in enumerate(functions):
            start = time.perf_counter()
            answers[k] = function()
            times[k].append(time.perf_counter() - start)
    return [statistics.median(t) for t in times], answers


def line(title, ours, peer, goal, check=""):
    ratio = ours / peer
    mark = "ok" if ratio <= goal else "above"
    print(f"{title:<58} {ours * 1e3:10.1f} {peer * 1e3:10.1f} {ratio:7.2f} {'<= ' + format(goal, '.2f'):>8}  {mark:<5} {check}")


def area_check(ours, theirs):
    worst = max(abs(our_area(a) - geod_area(b)) / geod_area(b) for a, b in zip(ours, theirs))
    return f"areas within {worst:.1e}"


def path(vertices):
    """A track of 1 km steps whose heading wanders (as a walk or a river does), from 10°E 45°N; the
    same start for every size, so a longer track has more length, not denser vertices."""
    steps = random.Random(3)
    lons, lats, heading = [10.0], [45.0], 60.0
    for _ in range(vertices - 1):
        heading += steps.uniform(-15, 15)
        lon, lat, _ = GEOD.fwd(lons[-1], lats[-1], heading, 1000.0)
        lons.append(lon)
        lats.append(lat)
    return [[x, y] for x, y in zip(lons, lats)]


def grid(rounds):
    """Each borough alone by each distance at each deviation, and the growth of one coast's buffer."""
    city, city_shapes = boroughs()
    print(f"{'borough, distance / deviation':<58} {'ours ms':>10} {'peer ms':>10} {'ratio':>7}")
    for name, mine, theirs in zip(borough_names(), city, city_shapes):
        for distance in (100.0, 1_000.0, 10_000.0):
            for deviation in (1.0, 10.0, 100.0):
                (a, b), _ = medians(rounds, lambda: mine.buffer(distance, M, deviation, G),
                                    lambda: feet_buffer(theirs, distance))
                line(f"{name} {distance:g} m / {deviation:g} m", a, b, 1.0)
    with fiona.open(f"zip://{DATASETS}/nybb_16a.zip") as source:
        coast = next(iter(source))["geometry"]
    sizes = []
    for times, distance in ((1, 100.0), (10, 100.0), (100, 100.0), (1, 1_000.0), (1, 10_000.0)):
        dense = densified(coast, times)
        mine = vg.Polygon({"rings": rings_of(dense), "spatialReference": {"wkid": 2263}})
        theirs = sg.shape(dense)
        first_ours, first_peer = first_passes(lambda: mine.buffer(distance, M, 1.0, G),
                                              lambda: feet_buffer(theirs, distance))
        (a, b), _ = medians(rounds, lambda: mine.buffer(distance, M, 1.0, G), lambda: feet_buffer(theirs, distance))
        sizes.append((times, distance, a, b))
        line(f"Staten Island x{times} vertices by {distance:g} m, deviation 1 m", a, b, 1.0,
             f"first pass {first_ours * 1e3:.1f} / {first_peer * 1e3:.1f} ms")
    _, _, a0, b0 = sizes[0]
    for times, distance, a, b in sizes[1:]:
        grown = f"x{times} vertices" if times > 1 else f"{distance:g} m"
        print(f"  growth to {grown}: ours x{a / a0:.1f}, peer x{b / b0:.1f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--grid", action="store_true", help="each borough alone, and the growth of one coast")
    args = parser.parse_args()
    if args.grid:
        grid(args.rounds)
        return
    names, ours, theirs = countries()
    canada = names.index("Canada")
    print(f"{'operation':<58} {'ours ms':>10} {'peer ms':>10} {'ratio':>7} {'goal':>8}")
    for deviation, goal in [(10.0, 1.0)]:
        (a, b), (x, y) = medians(args.rounds, lambda: [g.buffer(DISTANCE, M, deviation, G) for g in ours],
                                 lambda: [projected_buffer(s, DISTANCE) for s in theirs])
        line(f"177 countries by 10 km, deviation {deviation:g} m", a, b, goal, area_check(x, y))
    for deviation, goal in [(10.0, 1.0), (1.0, 2.0)]:
        if refused(f"Canada by 10 km, deviation {deviation:g} m", lambda: ours[canada].buffer(DISTANCE, M, deviation, G)):
            continue
        (a, b), (x, y) = medians(args.rounds, lambda: ours[canada].buffer(DISTANCE, M, deviation, G),
                                 lambda: projected_buffer(theirs[canada], DISTANCE))
        line(f"Canada by 10 km, deviation {deviation:g} m", a, b, goal, area_check([x], [y]))
    city, city_shapes = boroughs()
    for distance in (100.0, 1_000.0, 10_000.0):
        for deviation in (1.0, 10.0, 100.0):
            title = f"5 boroughs by {distance:g} m, deviation {deviation:g} m"
            mine = lambda: [g.buffer(distance, M, deviation, G) for g in city]
            peer = lambda: [feet_buffer(s, distance) for s in city_shapes]
            first_ours, first_peer = first_passes(mine, peer)
            (a, b), _ = medians(args.rounds, mine, peer)
            line(title, a, b, 1.0, f"first pass {first_ours / first_peer:.2f}")
    (a, b), (x, y) = medians(
        args.rounds, lambda: vg.buffer_collection(ours, [DISTANCE], False, M, 10.0, G),
        lambda: [g.buffer(DISTANCE, M, 10.0, G) for g in ours])
    line("buffer_collection of the countries / loop of buffers", a, b, 1.0)
    growth = []
    for n in (100, 1_000, 10_000):
        coordinates = path(n)
        mine = vg.Polyline({"paths": [coordinates], "spatialReference": {"wkid": 4326}})
        theirs_line = sg.LineString(coordinates)
        title = f"track of {n:,} vertices by 10 km, deviation 10 m"
        if refused(title, lambda: mine.buffer(DISTANCE, M, 10.0, G)):
            continue
        (a, b), (x, y) = medians(args.rounds, lambda: mine.buffer(DISTANCE, M, 10.0, G),
                                 lambda: projected_buffer(theirs_line, DISTANCE))
        # The peer's planar buffer alone, without pyproj's set-up per call, grows as GEOS's buffer does.
        plane = projected(theirs_line)
        (c,), _ = medians(args.rounds, lambda: plane.buffer(DISTANCE, resolution=18))
        growth.append((a, b, c))
        line(title, a, b, math.inf, area_check([x], [y]))
    for (a0, b0, c0), (a1, b1, c1), n in zip(growth, growth[1:], (100, 1_000)):
        print(f"  growth {n:,} -> {10 * n:,} vertices: ours x{a1 / a0:.1f}, peer x{b1 / b0:.1f}"
              f" (its planar buffer alone x{c1 / c0:.1f})")


def refused(title, call):
    """Whether the module refuses the call; a refusal is a result of its own, printed."""
    try:
        call()
    except Exception as error:
        print(f"{title}: refused ({error})")
        return True
    return False

if __name__ == "__main__":
    main()
