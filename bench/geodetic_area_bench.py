"""Geodetic area (geodesic edges) against pyproj's Geod.geometry_area_perimeter on the same
polygons: one ring of 1,000 to 100,000 vertices across the antimeridian, written wrapped, a shell
with 10 to 1,000 holes across it, and a world box with 10 to 1,000 holes (pyproj, which has no
reading of the world box, measures the holes alone, taken from the ellipsoid's area), and a coast
round the south pole of 1,000 to 100,000 vertices with lakes, closed along the antimeridian and the
pole or written as one open line round it (rings spanning a whole turn), and 10 to 1,000 rings of a
square metre (pyproj's series is off by its own rounding there). Sizes ten
times apart show how each grows. Prints the median time of the rounds and the ratio pyproj / ours
(above 1: this module is faster), and checks that both measured the same area.

    PYTHONPATH=build-release/python /usr/bin/python3 bench/geodetic_area_bench.py [--rounds N]
"""
import argparse
import math
import statistics

from pyproj import Geod
from shapely.geometry import MultiPolygon, Polygon

import vornix_geometry as vg
from generalize_bench import best

GEOD = Geod(ellps="WGS84")


def median(function, rounds):
    return best(function, rounds, statistics.median)


def wrapped(ring):
    return [[math.remainder(x, 360), y] for x, y in ring]


def star(vertices, lon=180.0, lat=-20.0, radius=5.0):
    """A clockwise star about (lon, lat), closed."""
    ring = [[lon + radius * (1 - 0.3 * (k % 2)) * math.sin(2 * math.pi * k / vertices),
             lat + radius * (1 - 0.3 * (k % 2)) * math.cos(2 * math.pi * k / vertices)] for k in range(vertices)]
    return ring + [ring[0]]


def holed(holes):
    """A 40 x 20 degree shell across the antimeridian with a grid of small square holes."""
    shell = [[160, -30], [160, -10], [200, -10], [200, -30], [160, -30]]
    side = math.ceil(math.sqrt(holes))
    rings = []
    for k in range(holes):
        x, y = 160.5 + 39 * (k % side) / side, -29.5 + 19 * (k // side) / side
        s = 0.5 * 19 / side
        rings.append([[x, y], [x + s, y], [x + s, y + s], [x, y + s], [x, y]])
    return shell, rings


def world_holes(holes):
    """A world box and a grid of small square holes over every longitude (clockwise shell)."""
    side = math.ceil(math.sqrt(holes))
    rings = []
    for k in range(holes):
        x, y = -179.5 + 359 * (k % side) / side, -60 + 120 * (k // side) / side
        s = 0.5 * 120 / side
        rings.append([[x, y], [x + s, y], [x + s, y + s], [x, y + s], [x, y]])
    return [[-180, -90], [-180, 90], [180, 90], [180, -90], [-180, -90]], rings


def south_coast(vertices, closed=True):
    """A wavy coast round the south pole from 180 W to 180 E, clockwise: closed along the antimeridian
    and the pole, whose copies a turn apart join along their seams, or as one open line round it."""
    coast = [[-180 + 360 * k / vertices, -70 + 3 * math.sin(k / 2)] for k in range(vertices)]
    if not closed:
        return coast + [coast[0]]
    return [[-180, -90]] + coast + [[180, coast[0][1]], [180, -90], [-180, -90]]


def lakes(count):
    """Small square lakes south of the coast, counter-clockwise, one across the antimeridian."""
    return [[[x, -85], [x + 1, -85], [x + 1, -84], [x, -84], [x, -85]]
            for x in (-179.5 + 359 * k / count for k in range(count))] + [
        [[179.5, -80], [180.5, -80], [180.5, -79], [179.5, -79], [179.5, -80]]]


def polygons():
    """(title, rings, pyproj's geometry, what pyproj's area is taken from: 0 or the ellipsoid's)"""
    for n in (1_000, 10_000, 100_000):
        ring = star(n)
        yield f"one ring, {n:,} vertices", [wrapped(ring)], Polygon(ring), 0
    for h in (10, 100, 1_000):
        shell, holes = holed(h)
        yield f"shell and {h:,} holes", [wrapped(shell)] + [wrapped(r) for r in holes], Polygon(shell, holes), 0
    # Whole-turn rings: read as their copies a turn apart joined along the seams, whose cost grows
    # with the vertices as pyproj's does (GEOS uniting the copies instead grows far faster).
    for closed in (True, False):
        for n in (1_000, 10_000, 100_000):
            coast, inner = south_coast(n, closed), lakes(10)
            form = "closed" if closed else "open"
            yield (f"{form} coast round a pole, {n:,}", [coast] + [wrapped(r) for r in inner], Polygon(coast, inner),
                   0)
    # Rings of a square metre, where the series' own rounding passes 1e-9 of the area: measured in a
    # local equal-area plane (pyproj's series is off by its rounding, about 1e-4 m² a ring).
    for count in (10, 100, 1_000):
        rings = [star(16, 10 + k * 0.01, 45, 5e-6) for k in range(count)]
        yield f"{count:,} rings of 1 m²", rings, MultiPolygon([Polygon(r) for r in rings]), 0
    e = math.sqrt(1 - (GEOD.b / GEOD.a) ** 2)
    whole = 2 * math.pi * GEOD.a ** 2 * (1 + (1 - e * e) / e * math.atanh(e))
    for h in (10, 100, 1_000):
        shell, holes = world_holes(h)
        yield f"world box and {h:,} holes", [shell] + holes, MultiPolygon([Polygon(r) for r in holes]), whole


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=7)
    args = parser.parse_args()
    geodesic = vg.GeodeticCurveType.Geodesic
    print(f"{'geodetic area':<36} {'ours (ms)':>10} {'pyproj (ms)':>12} {'ratio':>8}  same")
    for title, rings, peer, whole in polygons():
        ours = vg.Polygon({"rings": rings, "spatialReference": {"wkid": 4326}})
        a, area = median(lambda: ours.calculate_area(geodesic), args.rounds)
        b, (peer_area, _) = median(lambda: GEOD.geometry_area_perimeter(peer), args.rounds)
        same = math.isclose(area, abs(whole - abs(peer_area)), rel_tol=1e-9, abs_tol=2e-4 * len(rings))
        print(f"{title:<36} {a * 1e3:10.3f} {b * 1e3:12.3f} {b / a:7.2f}x  {same}")


if __name__ == "__main__":
    main()
