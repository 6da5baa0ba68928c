"""Answers checked against peers users trust: relation tests, relate matrices, overlay measures,
distance, buffer and convex hull against shapely; geodetic measures, densify and buffer against
pyproj's Geod and GeographicLib's RhumbSolve; projection against pyproj's Transformer."""
import itertools
import json
import math
import random
import shutil
import subprocess

import numpy as np
import pyproj
import pytest
import shapely.affinity
import shapely.wkb
import shapely.wkt as shapely_wkt
from shapely.geometry import LineString, MultiLineString, Point, Polygon

import vornix_geometry as vg
from ops_peers_cases import CASES, WKT, ours
from ops_peers_cases import G, GEOD
from ops_peers_cases import PREDICATES, PROJECTIONS


EMPTIES = {"empty_polygon": ({"rings": []}, Polygon()), "empty_line": ({"paths": []}, LineString())}


def measure(geometry):
    return geometry.area if geometry.geom_type.endswith("Polygon") else geometry.length


def our_measure(geometry):
    return geometry.area if type(geometry) is vg.Polygon else geometry.length


OVERLAYS = [("intersect", "intersection"), ("union", "union"), ("difference", "difference"),
            ("symmetric_difference", "symmetric_difference")]
AREAL = [n for n in CASES if CASES[n][1].geom_type.endswith("Polygon")]
LINEAR = [n for n in CASES if CASES[n][1].geom_type.endswith("LineString")]


@pytest.mark.parametrize("a,b", list(itertools.product(AREAL, repeat=2)) + list(itertools.product(LINEAR, AREAL)))
def test_overlay_measures_agree_with_shapely(a, b):
    (ga, sa), (gb, sb) = CASES[a], CASES[b]
    for ours_name, theirs_name in OVERLAYS:
        if theirs_name != "intersection" and a in LINEAR:
            continue
        # The result keeps the lower dimension: areas for two areas, lengths for a line and an area.
        theirs = getattr(sa, theirs_name)(sb)
        expected = theirs.area if a in AREAL else theirs.length
        assert our_measure(getattr(ga, ours_name)(gb)) == pytest.approx(expected, rel=1e-9, abs=1e-9), ours_name


@pytest.mark.parametrize("name", CASES)
@pytest.mark.parametrize("distance", [0.5, 3.0])
def test_buffer_and_hull_agree_with_shapely(name, distance):
    g, s = CASES[name]
    # The engine draws 18 chords per quarter circle.
    assert g.buffer(distance).area == pytest.approx(s.buffer(distance, resolution=18).area, rel=1e-4)
    hull, expected = g.convex_hull(), s.convex_hull
    assert our_measure(hull) == pytest.approx(measure(expected), rel=1e-12)


# Shapes moved by shapely's affine translation, read back through WKB (every digit kept): many
# digits, z carried, and an envelope as the box it bounds.
MOVED = {**WKT, "many_digits_z": "LINESTRING Z (612345.6789012 4812345.678901 7.25, 612399.0000001 4812300.123456789 -3.5)"}


@pytest.mark.parametrize("name", MOVED)
@pytest.mark.parametrize("dx,dy", [(10, -5), (0.1, 1e-7), (-123456.789012, 98765.4321)])
def test_move_agrees_with_shapely(name, dx, dy):
    s = shapely_wkt.loads(MOVED[name])
    moved = ours(MOVED[name]).move_relative(dx, dy)
    expected = vg.Geometry(json.loads(json.dumps(vg.utils.wkb_to_veltjson_dict(
        shapely.wkb.dumps(shapely.affinity.translate(s, dx, dy))))))
    assert moved.JSON == expected.JSON
    sides = ["xmin", "ymin", "xmax", "ymax"]
    box = vg.Envelope(dict(zip(sides, s.bounds))).move_relative(dx, dy)
    assert [getattr(box, side) for side in sides] == list(shapely.affinity.translate(s, dx, dy).bounds)


# A traverse with many digits in two paths, the second not starting where the first ends.
TRAVERSE = [[(612345.6789012, 4812345.678901), (612399.0000001, 4812300.123456789), (612401.25, 4812410.5)],
            [(612300.125, 4812402.75), (612250.5, 4812350.0625)]]


def traverse():
    return vg.Polyline({"paths": [[list(v) for v in path] for path in TRAVERSE]}), MultiLineString(TRAVERSE)


def test_positions_along_a_path_agree_with_shapely():
    g, s = traverse()
    for distance in [0.0, 1e-3, 37.5, s.length / 2, s.length - 1e-6, s.length]:
        p, expected = g.with_point_along(distance), s.interpolate(distance)
        assert (p.x, p.y) == pytest.approx((expected.x, expected.y), abs=1e-8), distance
    # A point half a metre off each segment, between the traverse's ends.
    for path in TRAVERSE:
        for (ax, ay), (bx, by) in zip(path, path[1:]):
            length = math.hypot(bx - ax, by - ay)
            x, y = ax + (bx - ax) * 0.3 - (by - ay) / length * 0.5, ay + (by - ay) * 0.3 + (bx - ax) / length * 0.5
            assert g.fraction_along(vg.Point({"x": x, "y": y}), -1) == pytest.approx(
                s.project(Point(x, y), normalized=True), rel=1e-12)


def along_segments(path, step):
    """Each segment of the path in equal pieces no longer than step, by shapely's interpolation."""
    vertices = []
    for a, b in zip(path, path[1:]):
        segment = LineString([a, b])
        pieces = math.ceil(segment.length / step)
        vertices += [segment.interpolate(k / pieces, normalized=True).coords[0] for k in range(pieces)]
    return vertices + [path[-1]]


@pytest.mark.parametrize("step", [7.5, 40.0, 1000.0])
def test_densify_agrees_with_shapely(step):
    g, _ = traverse()
    dense = json.loads(g.densify(step).JSON)["paths"]
    expected = [along_segments(path, step) for path in TRAVERSE]
    assert [len(path) for path in dense] == [len(path) for path in expected]
    for path, peer in zip(dense, expected):
        assert path == [pytest.approx(list(v), abs=1e-8) for v in peer]


@pytest.mark.parametrize("name", EMPTIES)
def test_empties_agree_with_shapely(name):
    d, s = EMPTIES[name]
    g = vg.Geometry(d)
    other, shapely_other = CASES["holed"]
    assert {p: getattr(g, p)(other) for p in PREDICATES} == {p: getattr(s, p)(shapely_other) for p in PREDICATES}
    assert g.area in (0.0, None) and g.length == 0.0
    assert math.isnan(g.distance_to(other))
    assert other.intersect(g).is_empty
    if type(g) is vg.Polygon:
        assert other.union(g).area == pytest.approx(shapely_other.area)


GEODETIC_LINES = [
    "LINESTRING (0 0, 90 0)",
    "LINESTRING (-74 40.7, 2.35 48.85, 139.7 35.7)",
    "MULTILINESTRING ((0 0, 0 89), (179 0, -179 1))",
]


@pytest.mark.parametrize("wkt", GEODETIC_LINES)
def test_geodetic_length_agrees_with_geod(wkt):
    g, s = ours(wkt), shapely_wkt.loads(wkt)
    assert g.calculate_length(G) == pytest.approx(GEOD.geometry_length(s), rel=1e-9)
    assert g.calculate_length(G, vg.LinearUnitId.Kilometers) == pytest.approx(GEOD.geometry_length(s) / 1000, rel=1e-9)


@pytest.mark.parametrize("wkt", GEODETIC_LINES)
@pytest.mark.parametrize("step", [50_000.0, 1_000_000.0])
def test_geodetic_densify_puts_vertices_on_the_geodesic(wkt, step):
    g = ours(wkt)
    dense = g.densify(step, vg.LinearUnitId.Meters, G)
    assert dense.calculate_length(G) == pytest.approx(g.calculate_length(G), rel=1e-9)
    for original, path in zip(json.loads(str(g))["paths"], json.loads(str(dense))["paths"]):
        assert path[0] == original[0] and path[-1] == original[-1]
        for (x0, y0), (x1, y1) in zip(path, path[1:]):
            assert GEOD.inv(x0, y0, x1, y1)[2] <= step * (1 + 1e-9)
        # Each new vertex lies on the geodesic between the original vertices around it.
        for (x0, y0), (x1, y1) in zip(original, original[1:]):
            inside = [v for v in path if v not in original and min(x0, x1) - 1e-9 <= v[0] <= max(x0, x1) + 1e-9]
            total = GEOD.inv(x0, y0, x1, y1)[2]
            for vx, vy in inside[:5]:
                legs = GEOD.inv(x0, y0, vx, vy)[2] + GEOD.inv(vx, vy, x1, y1)[2]
                assert legs == pytest.approx(total, rel=1e-9)


@pytest.mark.parametrize("lon,lat,distance", [(10.0, 50.0, 1000.0), (-70.0, -33.0, 250_000.0), (0.0, 85.0, 50_000.0)])
def test_geodetic_buffer_of_a_point_lies_at_the_distance(lon, lat, distance):
    p = vg.Geometry({"x": lon, "y": lat, "spatialReference": {"wkid": 4326}})
    deviation = distance * 1e-4
    ring = json.loads(str(p.buffer(distance, vg.LinearUnitId.Meters, deviation, G)))["rings"][0]
    for x, y in ring:
        assert GEOD.inv(lon, lat, x, y)[2] == pytest.approx(distance, abs=deviation)


@pytest.mark.parametrize("distance", [50_000.0, -50_000.0])
def test_geodetic_buffer_of_a_gently_turning_ring_follows_it_at_the_distance(distance):
    # A 400-gon on a circle of 100 km turns a little at every vertex: the buffer's joints there
    # must leave no notch, every vertex and edge midpoint of the outline at 100 km ± the distance.
    lon, lat, radius, deviation = 10.0, 50.0, 100_000.0, 100.0
    circle = [list(GEOD.fwd(lon, lat, 360.0 * k / 400, radius)[:2]) for k in range(400)]
    polygon = vg.Polygon({"rings": [circle[::-1] + [circle[-1]]], "spatialReference": {"wkid": 4326}})
    rings = json.loads(str(polygon.buffer(distance, vg.LinearUnitId.Meters, deviation, G)))["rings"]
    assert len(rings) == 1
    ring = rings[0]
    midpoints = [((a[0] + b[0]) / 2, (a[1] + b[1]) / 2) for a, b in zip(ring, ring[1:] + ring[:1])]
    sagitta = radius * (1 - math.cos(math.pi / 400))
    for x, y in ring + midpoints:
        assert GEOD.inv(lon, lat, x, y)[2] == pytest.approx(radius + distance, abs=deviation + sagitta)


# The ellipsoid's whole area, in closed form.
E = math.sqrt(GEOD.es)
ELLIPSOID_AREA = 2 * math.pi * GEOD.a**2 * (1 + (1 - GEOD.es) / E * math.atanh(E))


@pytest.mark.parametrize("lon,lat,distance", [(0.0, 45.0, 14e6), (0.0, 0.0, 10.01e6), (0.0, 0.0, 11e6), (100.0, -20.0, 12e6)])
def test_geodetic_buffers_over_the_poles_hold_their_centre(lon, lat, distance):
    centre = vg.Geometry({"x": lon, "y": lat, "spatialReference": {"wkid": 4326}})
    antipode = vg.Geometry({"x": lon - 180 if lon > 0 else lon + 180, "y": -lat, "spatialReference": {"wkid": 4326}})
    deviation = 100.0
    buffer = centre.buffer(distance, vg.LinearUnitId.Meters, deviation, G)
    assert buffer.contains(centre) and not buffer.contains(antipode) and buffer.is_simple()
    # Geod's circle, its points in the order of growing azimuth: clockwise round the centre, which
    # lies on their right. Geod signs the region on the left, reduced into (-A/2, A/2].
    n = 3600
    lons, lats, _ = GEOD.fwd([lon] * n, [lat] * n, [360.0 * i / n for i in range(n)], [distance] * n)
    signed, _ = GEOD.polygon_area_perimeter(lons, lats)
    expected = -signed % ELLIPSOID_AREA
    assert buffer.calculate_area(G) == pytest.approx(expected, abs=2 * math.pi * GEOD.a * deviation)


@pytest.mark.parametrize("path,distance,curve", [
    ([[0, 0], [10, 0]], 1e6, "Geodesic"),
    ([[10, 10], [20, 20], [10, 30], [30, 10]], 1e5, "Loxodrome"),
    ([[10, 10], [20, 20], [10, 30], [30, 10]], 1e5, "Geodesic"),
    ([[10, 10], [20, 20], [10, 30], [30, 10]], 1e3, "Loxodrome"),
    # Crumbs of the union a tenth of a millimetre across, far within the deviation of 1 m.
    ([[-26.0413, -55.9639], [-11.5451, -47.0259], [-36.8299, -62.3641], [-38.0771, -47.8387], [-31.2163, -63.7343],
      [-12.4497, -50.4352]], 1e3, "Loxodrome"),
])
def test_geodetic_buffers_of_lines_hold_no_zero_area_rings(path, distance, curve):
    line = vg.Geometry({"paths": [path], "spatialReference": {"wkid": 4326}})
    buffer = line.buffer(distance, vg.LinearUnitId.Meters, 0.0, getattr(vg.GeodeticCurveType, curve))
    assert buffer.is_simple()
    assert all(Polygon(ring).area > 0 for ring in json.loads(str(buffer))["rings"])


def rhumb_length(points):
    solver = shutil.which("RhumbSolve")
    assert solver is not None, "RhumbSolve (geographiclib-tools) is not installed: run scripts/install-deps"
    lines = "".join(f"{y0} {x0} {y1} {x1}\n" for (x0, y0), (x1, y1) in zip(points, points[1:]))
    out = subprocess.run([solver, "-i", "-p", "9"], input=lines, capture_output=True, text=True, check=True,
                         timeout=60).stdout  # some 0.03 s of work
    return sum(float(line.split()[1]) for line in out.splitlines())


@pytest.mark.parametrize("points", [[(0, 0), (90, 45)], [(-74, 40.7), (2.35, 48.85), (139.7, 35.7)]])
def test_loxodrome_length_agrees_with_rhumbsolve(points):
    g = vg.Geometry({"paths": [[list(p) for p in points]], "spatialReference": {"wkid": 4326}})
    assert g.calculate_length(vg.GeodeticCurveType.Loxodrome) == pytest.approx(rhumb_length(points), rel=1e-9)


@pytest.mark.parametrize("lat,lon0,lon1", [(-89.99, 0.0, 180.0), (89.9, 170.0, -170.0), (60.0, -10.0, 100.0)])
def test_shape_preserving_along_a_parallel_agrees_with_rhumbsolve(lat, lon0, lon1):
    # A straight line of longitude and latitude along a parallel is the loxodrome, even near a pole;
    # RhumbSolve measures it in pieces of less than half a turn (the second runs the long way, 340°).
    g = vg.Geometry({"paths": [[[lon0, lat], [lon1, lat]]], "spatialReference": {"wkid": 4326}})
    pieces = [(lon0 + (lon1 - lon0) * k / 4, lat) for k in range(5)]
    assert g.calculate_length(vg.GeodeticCurveType.ShapePreserving) == pytest.approx(rhumb_length(pieces), rel=1e-8)


def shape_preserving_length(points, pieces=20000):
    """The straight line of longitude and latitude as geodesics between points 1/pieces apart along
    each segment: their turn is then far below any error that counts."""
    t = np.linspace(0.0, 1.0, pieces + 1)
    return sum(GEOD.line_length(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t) for (x0, y0), (x1, y1) in zip(points, points[1:]))


# Random paths poleward of 70 degrees, which turn towards the meridians as well as along parallels.
_rng = random.Random(76)
POLEWARD_PATHS = [[(38.27, -82.41), (45.34, -84.93)]] + [
    [(_rng.uniform(-180, 180), sign * _rng.uniform(70, 89.9)) for _ in range(3)] for sign in (1, -1) for _ in range(12)]


def test_shape_preserving_length_poleward_of_70_degrees_keeps_1e_8():
    for path in POLEWARD_PATHS:
        g = vg.Geometry({"paths": [[list(p) for p in path]], "spatialReference": {"wkid": 4326}})
        assert g.calculate_length(vg.GeodeticCurveType.ShapePreserving) == pytest.approx(
            shape_preserving_length(path), rel=1e-8), path


@pytest.mark.parametrize("source,target,points", PROJECTIONS)
def test_project_agrees_with_transformer(source, target, points):
    transformer = pyproj.Transformer.from_crs(source, target, always_xy=True)
    g = vg.Geometry({"points": [list(p) for p in points], "spatialReference": {"wkid": source}})
    projected = g.project({"wkid": target})
    assert type(projected) is vg.MultiPoint
    d = json.loads(str(projected))
    assert d["spatialReference"]["wkid"] == target
    for (x, y), (px, py) in zip(points, d["points"]):
        ex, ey = transformer.transform(x, y)
        tolerance = 1e-8 if target == 4326 else 1e-3  # 1 mm, or about 1 mm in degrees
        assert (px, py) == (pytest.approx(ex, abs=tolerance), pytest.approx(ey, abs=tolerance))


def test_project_keeps_the_class_and_curves():
    arc = vg.Geometry({"curvePaths": [[[0, 0], {"c": [[2, 0], [1, 1]]}]], "spatialReference": {"wkid": 4326}})
    projected = arc.project({"wkid": 3857})
    assert type(projected) is vg.Polyline
    assert projected.length == pytest.approx(math.pi * 111319.49, rel=1e-2)
    polygon = ours(WKT["holed"]).project(vg.SpatialReference({"wkid": 3857}))
    assert type(polygon) is vg.Polygon
