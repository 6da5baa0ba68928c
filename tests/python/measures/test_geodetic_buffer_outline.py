"""The outline of geodetic buffers against pyproj's Geod: every vertex (a sample of them on long
outlines) lies within the deviation inside the distance from the input, never outside it; areas
lie within the deviation's own bound of the true buffer; fine deviations on real coastlines are
served, and only an output past the vertex budget is refused."""
import json
import math

import fiona
import numpy as np
import pyproj
import pytest
from shapely.geometry import LinearRing, MultiPolygon, Polygon


import vornix_geometry as vg

GEOD = pyproj.Geod(ellps="WGS84")
M = vg.LinearUnitId.Meters
G = vg.GeodeticCurveType.Geodesic
DATASETS = "/usr/lib/python3/dist-packages/geopandas/datasets"


def segment_distance(lon, lat, a, b):
    """The geodesic distance from (lon, lat) to the geodesic a-b, its nearest point found on a grid
    of the segment and refined about the best until the grid's step is under a micrometre."""
    azimuth, _, length = GEOD.inv(a[0], a[1], b[0], b[1])
    lo, hi = 0.0, length
    best = math.inf
    while True:
        s = np.linspace(lo, hi, 401)
        lons, lats, _ = GEOD.fwd(np.full_like(s, a[0]), np.full_like(s, a[1]), np.full_like(s, azimuth), s)
        d = GEOD.inv(np.full_like(s, lon), np.full_like(s, lat), lons, lats)[2]
        k = int(np.argmin(d))
        best = min(best, float(d[k]))
        step = (hi - lo) / 400
        if step < 1e-6:
            return best
        lo, hi = max(0.0, s[k] - step), min(length, s[k] + step)


def distance_to(lon, lat, paths):
    """From a point to the nearest of the paths (lists of vertices; one vertex: a point)."""
    best = math.inf
    for path in paths:
        ends = GEOD.inv(np.full(len(path), lon), np.full(len(path), lat), [p[0] for p in path], [p[1] for p in path])[2]
        best = min(best, float(np.min(ends)))
        for (a, b), near in zip(zip(path, path[1:]), np.minimum(ends[:-1], ends[1:])):
            length = GEOD.inv(a[0], a[1], b[0], b[1])[2]
            if near - length / 2 <= best and length > 0:
                best = min(best, segment_distance(lon, lat, a, b))
    return best


def outline(buffer, most=60):
    """The buffer's vertices, less those that close rings along the antimeridian or a pole: evenly
    sampled down to `most`, and every vertex where the outline turns into its region (where two
    offsets meet, the point most apt to lie outside)."""
    chosen = []
    for ring in json.loads(str(buffer))["rings"]:
        ring = ring[:-1]
        for k, (x, y) in enumerate(ring):
            (x0, y0), (x1, y1) = ring[k - 1], ring[(k + 1) % len(ring)]
            inward = (x - x0) * (y1 - y) - (y - y0) * (x1 - x) > 0  # a left turn: regions lie on the right
            chosen.append((x, y, inward))
    kept = [(x, y) for x, y, _ in chosen if abs(x) != 180 and abs(y) != 90]
    turning = [(x, y) for x, y, inward in chosen if inward and abs(x) != 180 and abs(y) != 90]
    return kept[:: max(1, len(kept) // most)] + turning[:: max(1, len(turning) // most)]


def region(rings):
    """The rings as shapely's polygons in longitude and latitude: clockwise exteriors, each other
    ring a hole of the first exterior that holds it."""
    polygons = []
    for ring in rings:
        owner = None if not LinearRing(ring).is_ccw else next(
            (p for p in polygons if Polygon(p[0]).contains(Polygon(ring).representative_point())), None)
        if owner is None:
            polygons.append((ring, []))
        else:
            owner[1].append(ring)
    return MultiPolygon([Polygon(shell, holes) for shell, holes in polygons])


def track(start, headings, step):
    """A path from `start` along the headings (degrees), `step` metres each."""
    points = [list(start)]
    for heading in headings:
        lon, lat, _ = GEOD.fwd(points[-1][0], points[-1][1], heading, step)
        points.append([lon, lat])
    return points


def geometry(kind, coordinates):
    key = {"point": None, "line": "paths", "polygon": "rings"}[kind]
    if key is None:
        return vg.Geometry({"x": coordinates[0], "y": coordinates[1], "spatialReference": {"wkid": 4326}})
    return vg.Geometry({key: coordinates, "spatialReference": {"wkid": 4326}})


def paths_of(kind, coordinates):
    return [[coordinates]] if kind == "point" else coordinates


def metres_at_40n(*rings):
    """Rings given in metres east and north of 0°E 40°N, in degrees."""
    return [[[x / 85276.0, 40 + y / 110950.0] for x, y in ring] for ring in rings]


# (name, kind, coordinates, distance, deviation): the equator, middle latitudes, near and across a
# pole and the antimeridian, 1 m to 10,000 km.
CASES = [
    # The bay's mouth is closed before the offset; the island crosses it, so the closed coast and
    # the island overlap.
    ("bay 8 m across with an island through its mouth, 100 m within 1 m", "polygon",
     metres_at_40n([(0, 0), (0, 200), (96, 200), (96, 150), (104, 150), (104, 200), (200, 200), (200, 0), (0, 0)],
                   [(98, 160), (98, 205), (102, 205), (102, 160), (98, 160)]), 100.0, 1.0),
    ("point, 1 m at the equator", "point", [0.0, 0.0], 1.0, 0.01),
    ("point, 100 km at middle latitudes", "point", [10.0, 50.0], 1e5, 1.0),
    ("point, 50 km round the north pole", "point", [30.0, 89.8], 5e4, 5.0),
    ("point, 10 km across the antimeridian", "point", [179.99, -30.0], 1e4, 1.0),
    ("point, 10,000 km past both poles", "point", [20.0, 10.0], 1e7, 1000.0),
    ("line, 6,000 km within 1 km", "line", [[[-60, 10], [60, 10]]], 6e6, 1000.0),
    ("line, 10,000 km within 1 km", "line", [[[0, 0], [10, 5]]], 1e7, 1000.0),
    ("line, 2,000 km within 10 m", "line", [[[0, 0], [40, 0]]], 2e6, 10.0),
    ("line, 2,000 km within the default", "line", [[[0, 0], [40, 0]]], 2e6, 0.0),
    ("line turning both ways, 30 km", "line", [[[5, 45], [6, 45.5], [6.2, 44.6], [7.5, 45.2], [7.4, 46]]], 3e4, 1.0),
    ("line across the antimeridian", "line", [[[170, 60], [-170, 62], [-160, 50]]], 5e4, 2.0),
    ("line over the north pole", "line", [[[0, 80], [180, 80]]], 2e5, 10.0),
    ("line round the south pole", "line", [[[0, -85], [90, -85], [180, -86], [-90, -85]]], 1e5, 10.0),
    ("lines, 1 m apart", "line", [[[0, 0], [1e-4, 1e-4]], [[2e-5, 0], [2e-5, 1e-4]]], 1.0, 0.01),
    ("polygon with a notch, 10 km within 1 m", "polygon",
     [[[0, 40], [0, 41], [1, 41], [0.5, 40.5], [1, 40], [0, 40]]], 1e4, 1.0),
    ("gently turning line, 30 km within 1 m", "line", [track((5, 45), [80, 84, 80, 76, 80, 83, 86], 50e3)], 3e4, 1.0),
    ("lines crossing at a shallow angle, 100 m within 1 cm", "line",
     [[[10, 40], [11.5, 41]], [[10, 40.3], [11.5, 40.7]]], 100.0, 0.01),
    ("lines crossing far from the centre, 50 km within 100 m", "line",
     [[[-70, 0], [0, 0], [35, 0], [70, 0]], [[-70, -3], [-64, 3]]], 5e4, 100.0),
    ("zigzag of short steps, 20 km", "line", [[[0, 0], [0.05, 0.1], [0.1, 0], [0.15, 0.1], [0.2, 0], [0.25, 0.1]]],
     2e4, 1.0),
    ("lines crossing, 1,500 km within 10 m", "line", [[[-20, -10], [20, 10]], [[-20, 10], [20, -10]]], 1.5e6, 10.0),
    ("polygon written counter-clockwise round a clockwise hole", "polygon",
     [[[0, 0], [1, 0], [1, 1], [0, 1], [0, 0]], [[0.2, 0.2], [0.2, 0.8], [0.8, 0.8], [0.8, 0.2], [0.2, 0.2]]], 5e3, 1.0),
    ("polygon with a hole narrower than twice the distance", "polygon",
     [[[0, 0], [0, 1], [1, 1], [1, 0], [0, 0]], [[0.45, 0.3], [0.55, 0.3], [0.55, 0.7], [0.45, 0.7], [0.45, 0.3]]],
     1e4, 1.0),
    ("polygon crossing itself, 10 km", "polygon", [[[0, 0], [1, 1], [1, 0], [0, 1], [0, 0]]], 1e4, 1.0),
    ("polygon with a hole touching its shell, 5 km", "polygon",
     [[[0, 0], [0, 1], [1, 1], [1, 0], [0, 0]], [[0, 0.5], [0.5, 0.7], [0.5, 0.3], [0, 0.5]]], 5e3, 1.0),
    ("polygon with a hole, 5 km", "polygon",
     [[[0, 0], [0, 1], [1, 1], [1, 0], [0, 0]], [[0.3, 0.3], [0.7, 0.3], [0.7, 0.7], [0.3, 0.7], [0.3, 0.3]]], 5e3, 1.0),
    ("polygon across the antimeridian, 300 km", "polygon",
     [[[175, -20], [175, -10], [-175, -10], [-175, -20], [175, -20]]], 3e5, 30.0),
    ("polygon round the north pole, 100 km", "polygon",
     [[[-180, 80], [-90, 80], [0, 80], [90, 80], [180, 80], [180, 90], [-180, 90], [-180, 80]]], 1e5, 10.0),
    ("polygon of 100 m, 1 m within 1 cm", "polygon",
     [[[8, 47], [8, 47.0009], [8.0013, 47.0009], [8.0013, 47], [8, 47]]], 1.0, 0.01),
    ("polygon, 10,000 km within 1 km", "polygon", [[[0, 0], [0, 2], [2, 2], [2, 0], [0, 0]]], 1e7, 1000.0),
    ("polygon shrunk by 50 km", "polygon", [[[0, 40], [0, 42], [3, 42], [3, 40], [0, 40]]], -5e4, 5.0),
    # Loops a few hundred metres from a pole, under a metre: each ring's closing edge is a straight
    # line of longitude and latitude as much as any other, and left as it stood it crossed the
    # outline next to it.
    ("looping line by the south pole, 12 cm", "line",
     [[[-50.082, -89.980219], [-61.2292, -89.98399], [-48.8063, -89.980387], [-49.3879, -89.983819],
       [-65.6363, -89.981546], [-73.5188, -89.979151], [-73.6269, -89.977852], [-67.3219, -89.977543]]], 0.1178, 0.001),
    ("folded line by the north pole, 3 m", "line",
     [[[-33.1115, 89.954027], [-55.1694, 89.943183], [-34.161, 89.954491], [-20.0245, 89.936539]]], 3.2543, 1.085),
    ("polygon crossing itself by the north pole, 27 cm", "polygon",
     [[[105.9372, 89.604596], [106.4916, 89.60619], [105.8174, 89.600677], [105.9361, 89.597102], [104.6112, 89.596294],
       [104.1476, 89.590106], [103.066, 89.586524], [105.9372, 89.604596]]], 0.2699, 0.09),
    # Paths folding back in steps of centimetres, buffered by far more: their offset curves leave
    # gaps just inside the outline, holes of points all within the distance.
    ("line folding back in centimetres, 12 m within 1 cm", "line",
     [[[-179.997357596, 1.321417882], [-179.997358091, 1.321418066], [-179.997357836, 1.321417719],
       [-179.997357383, 1.321417081], [-179.997357845, 1.321417329], [-179.997357925, 1.321417475]]], 12.2286, 0.01),
    ("line folding back in centimetres, 20 cm within 2 cm", "line",
     [[[-179.99101448, 68.07388092], [-179.99101386, 68.0738808], [-179.99101421, 68.07388075],
       [-179.9910134, 68.07388068], [-179.99101307, 68.0738807], [-179.99101306, 68.07388061],
       [-179.99101351, 68.07388051]]], 0.20541, 0.020541),
    ("diamond near the south pole, 3.77 m", "polygon",
     [[[0, -81.4], [0.0135, -81.3973], [0.027, -81.4], [0.0135, -81.4027], [0, -81.4]]], 3.77, 0.01),
]


@pytest.mark.parametrize("name, kind, coordinates, distance, deviation", CASES, ids=[c[0] for c in CASES])
def test_outline_vertices_lie_within_the_deviation_inside_the_distance(name, kind, coordinates, distance, deviation):
    buffer = geometry(kind, coordinates).buffer(distance, M, deviation, G)
    deviation = deviation or min(abs(distance) / 1000, 1000.0)
    d = abs(distance)
    paths = paths_of(kind, coordinates)
    vertices = outline(buffer)
    assert vertices
    for x, y in vertices:
        found = distance_to(x, y, paths)
        assert d - deviation <= found <= d * (1 + 1e-6) + 1e-9, (x, y, found - d)
    # Read as straight lines of longitude and latitude, the rings make a valid polygon, and none is
    # without area: each has three distinct vertices and a measurable side.
    rings = json.loads(str(buffer))["rings"]
    assert region(rings).is_valid
    for ring in rings:
        assert len({tuple(v) for v in ring}) >= 3
        assert abs(GEOD.polygon_area_perimeter([v[0] for v in ring], [v[1] for v in ring])[0]) > 0


def split_vertices(buffer):
    """The vertices where the rings are cut at the antimeridian (those along a pole close them)."""
    return [(x, y) for ring in json.loads(str(buffer))["rings"] for x, y in ring if abs(x) == 180 and abs(y) != 90]


@pytest.mark.parametrize("kind, coordinates, distance, deviation", [
    ("point", [lon, 89.9], 2e4, 400.0) for lon in (5.0, 10.0, 20.0, 45.0, 90.0)] + [
    ("point", [-178.0, -89.5], 1e5, 1e3),
    ("point", [179.9, 60.0], 5e4, 500.0),
    ("line", [[[170, 80], [-100, 85]]], 1e5, 1e3),
    ("polygon", [[[175, -20], [175, -10], [-175, -10], [-175, -20], [175, -20]]], 3e5, 1e3),
])
def test_rings_are_cut_at_the_antimeridian_on_their_outline(kind, coordinates, distance, deviation):
    # The cut lies on the chord of the outline that crosses the antimeridian, not on the straight
    # line of longitude and latitude between its ends, which near a pole bows far outside.
    cut = split_vertices(geometry(kind, coordinates).buffer(distance, M, deviation, G))
    assert cut
    for x, y in cut:
        found = distance_to(x, y, paths_of(kind, coordinates))
        assert distance - deviation <= found <= distance * (1 + 1e-6), (x, y, found - distance)


@pytest.mark.parametrize("kind, coordinates, distance, deviation", [
    ("point", [0.0, 90.0], 1e5, 0.001),
    ("point", [0.0, 89.995], 1e5, 0.001),
    ("point", [0.0, 80.0], 1.5e6, 0.01),
    ("point", [0.0, 47.0], 5e6, 0.1),
    ("point", [0.0, 0.0], 1.2e7, 1.0),
    ("line", [[[0, 85], [180, 85]]], 1e5, 0.01),
])
def test_fine_buffers_round_a_pole_are_served(kind, coordinates, distance, deviation):
    # Tens of thousands of vertices round a pole, or past both: folded into one turn of longitude
    # whatever their number, alone or united with others.
    g = geometry(kind, coordinates)
    for buffer in (g.buffer(distance, M, deviation, G), vg.buffer_collection([g], [distance], True, M, deviation, G)[0]):
        paths = paths_of(kind, coordinates)
        for x, y in outline(buffer, 20) + split_vertices(buffer):
            found = distance_to(x, y, paths)
            assert distance - deviation <= found <= distance * (1 + 1e-6) + 1e-9, (x, y, found - distance)


@pytest.mark.parametrize("distance", [-6e4, -1e6, -3.4e6])
def test_polygons_shrunk_past_their_size_leave_nothing(distance):
    # A triangle about 100 km across: shrunk by more than its inradius, nothing of it is left.
    ring = [[-21.339, -66.349], [-20.896, -65.575], [-20.122, -65.613], [-21.339, -66.349]]
    assert json.loads(str(geometry("polygon", [ring]).buffer(distance, M, abs(distance) * 1e-4, G)))["rings"] == []


@pytest.mark.parametrize("kind, coordinates, distance, deviation", [
    ("line", [[[-120, 70], [-100, 72]]], 1e4, 1.0),
    ("polygon", [[[-60, 60], [-60, 75], [-20, 75], [-20, 60], [-60, 60]]], 5e4, 10.0),
])
def test_outlines_read_as_straight_lines_of_longitude_and_latitude_keep_near_the_distance(
        kind, coordinates, distance, deviation):
    # Long chords far north bow hundreds of metres from the straight line of longitude and latitude
    # between their ends: read that way (as planar tools read it) the outline stays within the
    # deviation of its geodesic reading.
    rings = json.loads(str(geometry(kind, coordinates).buffer(distance, M, deviation, G)))["rings"]
    edges = [(a, b) for ring in rings for a, b in zip(ring, ring[1:])]
    for a, b in edges[:: max(1, len(edges) // 60)]:
        found = distance_to((a[0] + b[0]) / 2, (a[1] + b[1]) / 2, coordinates)
        assert distance - 2 * deviation <= found <= distance + deviation


def circle_area(lon, lat, distance, n=36000):
    lons, lats, _ = GEOD.fwd([lon] * n, [lat] * n, [360.0 * i / n for i in range(n)], [distance] * n)
    return abs(GEOD.polygon_area_perimeter(lons, lats)[0])


@pytest.mark.parametrize("lon, lat, distance, deviation", [(10.0, 50.0, 1e5, 1.0), (-70.0, -33.0, 2e6, 100.0),
                                                           (0.0, 0.0, 1.0, 0.001)])
def test_circle_areas_lie_within_the_deviation_of_the_true_circle(lon, lat, distance, deviation):
    area = geometry("point", [lon, lat]).buffer(distance, M, deviation, G).calculate_area(G)
    true = circle_area(lon, lat, distance)
    perimeter = 2 * math.pi * distance
    assert true - perimeter * deviation <= area <= true * (1 + 1e-9)


@pytest.mark.parametrize("kind, coordinates, distance, deviation", [
    ("line", [[[-60, 10], [60, 10]]], 6e6, 1000.0),
    ("line", [[[5, 45], [6, 45.5], [6.2, 44.6], [7.5, 45.2], [7.4, 46]]], 3e4, 10.0),
    ("polygon", [[[0, 40], [0, 41], [1, 41], [0.5, 40.5], [1, 40], [0, 40]]], 1e4, 10.0),
    ("polygon", [[[0, 40], [0, 42], [3, 42], [3, 40], [0, 40]]], -5e4, 50.0),
])
def test_areas_lie_within_the_deviation_of_a_fine_buffer(kind, coordinates, distance, deviation):
    g = geometry(kind, coordinates)
    coarse = g.buffer(distance, M, deviation, G)
    fine = g.buffer(distance, M, deviation / 100, G)
    # The outline lies inside the distance: a grown buffer a little smaller, a shrunk one larger.
    gap = (fine.calculate_area(G) - coarse.calculate_area(G)) * math.copysign(1, distance)
    perimeter = coarse.calculate_length(G)
    assert -perimeter * deviation / 100 <= gap <= perimeter * deviation


SQUARE = [[0, 0], [0, 1], [1, 1], [1, 0], [0, 0]]
LAKE = [[0.3, 0.3], [0.7, 0.3], [0.7, 0.7], [0.3, 0.7], [0.3, 0.3]]
ISLAND = [[0.45, 0.45], [0.45, 0.55], [0.55, 0.55], [0.55, 0.45], [0.45, 0.45]]
FIELD = [[2, 0], [2, 1], [3, 1], [3, 0], [2, 0]]


@pytest.mark.parametrize("rings, grown, shrunk", [
    ([SQUARE, LAKE], [SQUARE], [LAKE]),
    ([SQUARE, LAKE, FIELD], [SQUARE, FIELD], [LAKE]),
    ([SQUARE, LAKE, ISLAND], [SQUARE, ISLAND], [LAKE]),
], ids=["lake", "lake beside a field", "island in a lake"])
def test_grown_polygons_keep_holes_wider_than_twice_the_distance(rings, grown, shrunk):
    # The area is each exterior grown, less each hole shrunk (the holes' regions, the rings given
    # clockwise, shrunk as polygons of their own); the exteriors and the island lie apart.
    def area_and_length(ring, distance):
        b = geometry("polygon", [ring]).buffer(distance, M, 1.0, G)
        return b.calculate_area(G), b.calculate_length(G)
    buffer = geometry("polygon", rings).buffer(5e3, M, 1.0, G)
    parts = [area_and_length(r, 5e3) for r in grown] + [area_and_length(r[::-1], -5e3) for r in shrunk]
    expected = sum(a for a, _ in parts[:len(grown)]) - sum(a for a, _ in parts[len(grown):])
    assert abs(buffer.calculate_area(G) - expected) <= 2 * sum(length for _, length in parts)


@pytest.fixture(scope="module")
def canada():
    with fiona.open(f"{DATASETS}/naturalearth_lowres/naturalearth_lowres.shp") as source:
        feature = next(f for f in source if f["properties"]["name"] == "Canada")
    rings = [[list(v) for v in ring] for polygon in feature["geometry"]["coordinates"] for ring in polygon]
    return rings


@pytest.mark.parametrize("deviation", [1.0, 0.1])
def test_fine_deviations_on_a_long_coast_are_served(canada, deviation):
    polygon = vg.Polygon({"rings": canada, "spatialReference": {"wkid": 4326}})
    buffer = polygon.buffer(1e4, M, deviation, G)
    grown = buffer.calculate_area(G) - polygon.calculate_area(G)
    # About the coast's length times the distance: the band is there, no more and no less.
    coast = polygon.calculate_length(G)
    assert 0.5 * coast * 1e4 < grown < 1.05 * coast * 1e4
    for x, y in outline(buffer, 20):
        assert 1e4 - deviation <= distance_to(x, y, canada) <= 1e4 * (1 + 1e-6)


@pytest.fixture(scope="module")
def staten_island():
    """New York's first borough in US feet: a coast of 8,991 vertices, bays within bays."""
    with fiona.open(f"zip://{DATASETS}/nybb_16a.zip") as source:
        polygons = next(iter(source))["geometry"]["coordinates"]
    return [[list(v) for v in ring] for polygon in polygons for ring in polygon]


@pytest.mark.parametrize("distance, deviation", [(1e4, 100.0), (1e3, 10.0), (100.0, 1.0)])
def test_detailed_coasts_keep_within_the_deviation_inside_the_distance(staten_island, distance, deviation):
    # At kilometres, each inward step of the coast makes a loop of the offset, and the bays the
    # distance swallows are closed across their mouths: no vertex may move out past the distance
    # for it, nor the gaps the loops leave just inside the outline stay as holes.
    feet = pyproj.Transformer.from_crs(2263, 4326, always_xy=True).transform
    buffer = vg.Polygon({"rings": staten_island, "spatialReference": {"wkid": 2263}}).buffer(distance, M, deviation, G)
    coast = [[feet(x, y) for x, y in ring] for ring in staten_island]
    a = np.array([p for ring in coast for p in ring[:-1]])
    b = np.array([p for ring in coast for p in ring[1:]])
    scale = np.array([math.cos(math.radians(40.6)), 1.0])
    for ring in json.loads(str(buffer))["rings"]:
        for x, y in ring[:: max(1, len(ring) // 40)]:
            p = np.array(feet(x, y))
            # The few segments nearest in a local plane, then measured on the ellipsoid.
            ab, ap = (b - a) * scale, (p - a) * scale
            t = np.clip((ab * ap).sum(1) / np.maximum((ab * ab).sum(1), 1e-30), 0, 1)
            near = np.argsort(np.hypot(*(ap - t[:, None] * ab).T))[:4]
            found = min(segment_distance(p[0], p[1], a[k], b[k]) for k in near)
            assert distance - deviation <= found <= distance * (1 + 1e-6), (x, y, found - distance)


def test_only_an_output_past_the_vertex_budget_is_refused():
    line = geometry("line", [[[0, 0], [60, 30], [120, 0]]])
    with pytest.raises(Exception, match="Too many vertices: The maximum deviation is too small for the geometry"):
        line.buffer(1e5, M, 1e-9, G)
