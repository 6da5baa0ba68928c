"""Geodetic areas of the rings real data has: slivers and strips whose edges bow past their
vertices, holes across the antimeridian however their longitudes are written, rings from square
millimetres to past half the ellipsoid. Against pyproj.Geod (geodesics), GeographicLib's Planimeter
(rhumb lines) and shapely (the plane's reading of the rings). Which rings of a polygon are holes
when it is measured on the ellipsoid: parts spread over the globe, rings in any order and written
from any vertex, holes inside rings that span a whole turn of longitude (world boxes, bands between
parallels, caps round a pole) and the engine's own geodesic buffers past both poles."""
import itertools
import math
import random
import subprocess
from decimal import Decimal, localcontext

import pytest
import shapely.geometry
from pyproj import Geod, Transformer

import vornix_geometry as vg
from authority_ids_cases import IDS, authority_crs, lonlat_ring, projected_polygon
from ops_peers_cases import G
from rings import square

GEOD = Geod(ellps="WGS84")
WHOLE = 510065621724088.44  # WGS84's area, m²
CURVES = vg.GeodeticCurveType
TO_MERCATOR = Transformer.from_crs(4326, 3857, always_xy=True)
# Seconds a GeographicLib solver may take before it counts as hung: each run here takes some 0.03 s.
SOLVER_HANG = 60


def mercator(ring):
    xs, ys = TO_MERCATOR.transform([p[0] for p in ring], [p[1] for p in ring])
    # Longitudes past 180 keep running on in x, as they were written.
    return [[x + 2 * math.pi * 6378137 * round((p[0] - math.remainder(p[0], 360)) / 360), y]
            for x, y, p in zip(xs, ys, ring)]


def area(rings, wkid, curve):
    own = [mercator(r) if wkid == 3857 else r for r in rings]
    polygon = vg.Polygon({"rings": own, "spatialReference": {"wkid": wkid}})
    return polygon.calculate_area(curve)


def geodesic_region(ring):
    """pyproj's area of the region the ring draws (its sign says only which way the ring runs)."""
    lons, lats = zip(*ring)
    return abs(GEOD.polygon_area_perimeter(lons, lats)[0])


def rhumb_region(ring):
    """Planimeter's rhumb-line area, to 1e-5 m² (the most it prints)."""
    lines = "".join(f"{lat!r} {lon!r}\n" for lon, lat in ring)
    out = subprocess.run(["Planimeter", "-R", "-p", "10"], input=lines, capture_output=True, text=True, check=True,
                         timeout=SOLVER_HANG)
    return abs(float(out.stdout.split()[2]))


def peer(rings, curve):
    """The shell's region less its holes' by the peer of the curve type."""
    measure = rhumb_region if curve == CURVES.Loxodrome else geodesic_region
    return measure(rings[0]) - sum(measure(h) for h in rings[1:])


def reversed_rings(rings):
    return [r[::-1] for r in rings]


def stepped_strip(lon, lat, length, height, steps):
    """A strip along a parallel, its north side in steps: each step's geodesic bows poleward less
    than the long south side's does, so on the ellipsoid the strip winds the other way."""
    ring = [[lon, lat], [lon + length, lat]]
    for k in range(steps, 0, -1):
        y = lat + height * (1.5 if k % 2 else 1)
        ring += [[lon + length * k / steps, y], [lon + length * (k - 1) / steps, y]]
    return ring + [[lon, lat]]


def sliver(lon, lat, length_m, azimuth, offset):
    """A triangle on a geodesic of the given length, its apex moved off the middle by `offset` degrees."""
    lon2, lat2, _ = GEOD.fwd(lon, lat, azimuth, length_m)
    lon2 = lon + math.remainder(lon2 - lon, 360)  # written running on across the antimeridian
    return [[lon, lat], [lon2, lat2], [(lon + lon2) / 2 + offset, (lat + lat2) / 2 - offset], [lon, lat]]


def straight_in_lonlat(ring):
    """The ring with its edges followed in longitude and latitude by pieces of at most 100 m."""
    dense = []
    for a, b in zip(ring, ring[1:]):
        n = max(1, math.ceil(GEOD.line_length([a[0], b[0]], [a[1], b[1]]) / 100))
        dense += [[a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n] for k in range(n)]
    return dense + [ring[0]]


# Small rings, one ring each, drawn in longitude and latitude.
SMALL = {
    "sliver on a parallel": [[0, 60], [10, 60], [5, 60.05], [0, 60]],
    "sliver of 100 m": sliver(12.3456789012, 47.8901234567, 100, 63.3, 1e-7),
    "sliver of 35 km": sliver(-122.4194155, 37.7749295, 35000, 101.7, -3e-7),
    "sliver of 35 km across the antimeridian": sliver(179.9, -16.5, 35000, 80.0, 4e-7),
    "stepped strip": stepped_strip(20.123, 40.456, 25, 0.002, 5),
    "stepped strip in the south": stepped_strip(-70.5, -52.25, 12, 0.001, 8),
    "square millimetre": [[10, 45], [10, 45 + 1e-8], [10 + 1.4e-8, 45 + 1e-8], [10 + 1.4e-8, 45], [10, 45]],
    "triangle under 1e-5 m²": [[10, 45], [10, 45 + 1e-10], [10 + 1e-10, 45 + 1e-10], [10, 45]],
}


@pytest.mark.parametrize("wkid", [4326, 3857])
@pytest.mark.parametrize("name", SMALL)
def test_small_rings_hold_the_region_they_draw(name, wkid):
    """Geodesics and rhumb lines against their peers; the plane sections near the geodesic region
    (a great ellipse parts from the geodesic by metres over 1,000 km); ShapePreserving edges, straight
    in the reference's own coordinates, near their peer: rhumb lines in Web Mercator, pieces of 100 m
    in longitude and latitude. None of them the rest of the earth, in either winding."""
    ring = SMALL[name]
    if wkid == 3857:  # the peers measure the ring projected back, as the engine does
        back = Transformer.from_crs(3857, 4326, always_xy=True)
        ring = [list(back.transform(*p)) for p in mercator(ring)]
    geodesic, rhumb = geodesic_region(ring), rhumb_region(ring)
    # The engine follows the plane sections and straight lines by geodesic pieces up to 1 km long,
    # which part from the true line by up to a few millimetres: a band along the perimeter. The
    # peers' series carry up to about 1e-4 m² of their own rounding, which the engine leaves out
    # of rings where it would count (test_tiny_rings_keep_1e_9_of_their_area).
    rounding = 1e-4
    band = max(5e-3 * GEOD.polygon_area_perimeter(*zip(*ring))[1], rounding)
    straight = rhumb if wkid == 3857 else geodesic_region(straight_in_lonlat(ring))
    for written in ([SMALL[name]], reversed_rings([SMALL[name]])):
        assert area(written, wkid, CURVES.Geodesic) == pytest.approx(geodesic, rel=1e-9, abs=rounding)
        assert area(written, wkid, CURVES.Loxodrome) == pytest.approx(rhumb, rel=1e-9, abs=rounding)
        for curve, peer_area, rel in ((CURVES.GreatElliptic, geodesic, 1e-2), (CURVES.NormalSection, geodesic, 1e-2),
                                      (CURVES.ShapePreserving, straight, 1e-3)):
            got = area(written, wkid, curve)
            assert got < WHOLE / 2
            assert got == pytest.approx(peer_area, rel=rel, abs=band)


SHELL = [[179, 0], [179, 2], [181, 2], [181, 0], [179, 0]]
HOLE = [[179.5, 0.5], [180.5, 0.5], [180.5, 1.5], [179.5, 1.5], [179.5, 0.5]]
FAR_SHELL = [[170.25, -45.5], [170.25, -30.125], [195.75, -30.125], [195.75, -45.5], [170.25, -45.5]]
FAR_HOLE = [[172.1234567, -44.9], [193.9876543, -44.9], [193.9876543, -31.0], [172.1234567, -31.0],
            [172.1234567, -44.9]]


def wrapped(ring):
    return [[math.remainder(lon, 360), lat] for lon, lat in ring]


# Holes across the antimeridian: the same rings written running on past 180 or wrapped into
# [-180, 180], either ring or both; and a hole made of a sliver.
HOLED = {
    "hole across the antimeridian": [SHELL, HOLE],
    "a wide hole across the antimeridian": [FAR_SHELL, FAR_HOLE],
    # The shell's middle lies past 180 and the hole's short of it: the hole lies only in the shell's
    # copy a turn back.
    "a hole short of the antimeridian in a shell across it": [[[170, -10], [170, 10], [190, 10], [190, -10], [170, -10]],
                                                              [[172, -5], [175, -5], [175, 5], [172, 5], [172, -5]]],
    "sliver as a hole": [[[0, 59], [0, 61], [12, 61], [12, 59], [0, 59]], [[1, 60], [11, 60], [6, 60.05], [1, 60]]],
}
WRITINGS = {
    "unrolled": lambda rings: rings,
    "wrapped": lambda rings: [wrapped(r) for r in rings],
    "shell wrapped": lambda rings: [wrapped(rings[0])] + rings[1:],
    "holes wrapped": lambda rings: rings[:1] + [wrapped(r) for r in rings[1:]],
}


@pytest.mark.parametrize("wkid", [4326, 3857])
@pytest.mark.parametrize("writing", WRITINGS)
@pytest.mark.parametrize("name", HOLED)
def test_holes_keep_their_role_however_their_longitudes_are_written(name, writing, wkid):
    rings = HOLED[name]
    # In the plane, unrolled, the hole lies within its shell: the case is what it says.
    plane = shapely.geometry.Polygon(rings[0], rings[1:])
    assert plane.is_valid and plane.area < shapely.geometry.Polygon(rings[0]).area
    written = WRITINGS[writing](rings)
    for curve in (CURVES.Geodesic, CURVES.Loxodrome):
        expected = peer(rings, curve)
        assert area(written, wkid, curve) == pytest.approx(expected, rel=1e-9, abs=1e-5)
        assert area(reversed_rings(written), wkid, curve) == pytest.approx(expected, rel=1e-9, abs=1e-5)


def test_regions_past_half_the_ellipsoid_keep_their_size():
    # A geodesic buffer of 13,000 km holds about 73% of the ellipsoid: the larger side of the circle.
    centre = vg.Point({"x": 10, "y": 20, "spatialReference": {"wkid": 4326}})
    buffer = centre.buffer(1.3e7, vg.LinearUnitId.Meters, 100.0, CURVES.Geodesic)
    lons, lats, _ = GEOD.fwd([10] * 3600, [20] * 3600, [k / 10 for k in range(3600)], [1.3e7] * 3600)
    cap = WHOLE - abs(GEOD.polygon_area_perimeter(lons, lats)[0])
    assert cap > WHOLE / 2
    assert buffer.calculate_area(CURVES.Geodesic) == pytest.approx(cap, rel=1e-3)
    # The box -170..170 x -75..80 read the short way (20 degrees across the antimeridian).
    box = [[-170, -75], [-170, 80], [170, 80], [170, -75], [-170, -75]]
    short_way = rhumb_region(box)
    assert short_way < WHOLE / 10
    for ring in (box, box[::-1]):
        assert area([ring], 4326, CURVES.Loxodrome) == pytest.approx(short_way, rel=1e-12)


# Rings of square millimetres to a hundred square metres: GeographicLib's series (and its exact mode,
# Planimeter -E) carries about 1e-4 m² of its own rounding there, so the reference is the ellipsoidal
# Lambert azimuthal equal-area projection about each ring's first vertex worked out in 60 digits on
# the very doubles of its vertices (its edges, a few metres at most, bow in that plane by under 1e-12
# of the area).
_DIGITS = 60
_PI = Decimal("3.141592653589793238462643383279502884197169399375105820974944592307816")


def _sin(x):
    term = total = x
    k = 1
    while abs(term) > Decimal(10) ** -(_DIGITS + 5):
        term = -term * x * x / ((2 * k) * (2 * k + 1))
        total += term
        k += 1
    return total


def _cos(x):
    return _sin(_PI / 2 - x)


def laea_area(ring):
    """The area of the open ring (longitude, latitude) with straight edges in the plane, 60 digits."""
    with localcontext() as ctx:
        ctx.prec = _DIGITS
        a, f = Decimal(6378137), 1 / Decimal("298.257223563")
        e2 = f * (2 - f)
        e = e2.sqrt()

        def q(s):
            return (1 - e2) * (s / (1 - e2 * s * s) + ((1 + e * s) / (1 - e * s)).ln() / (2 * e))

        def rad(deg):
            return deg * _PI / 180

        qp = q(Decimal(1))
        rq = a * (qp / 2).sqrt()
        lon0, lat0 = (Decimal(v) for v in ring[0])
        s1 = _sin(rad(lat0))
        sb1 = q(s1) / qp
        cb1 = (1 - sb1 * sb1).sqrt()
        d = a * _cos(rad(lat0)) / (1 - e2 * s1 * s1).sqrt() / (rq * cb1)
        plane = []
        for lon, lat in ring:
            dlon = Decimal(lon) - lon0
            dlon -= 360 * round(dlon / 360)
            sb = q(_sin(rad(Decimal(lat)))) / qp
            cb = (1 - sb * sb).sqrt()
            cos_dlon = _cos(rad(dlon))
            b = rq * (2 / (1 + sb1 * sb + cb1 * cb * cos_dlon)).sqrt()
            plane.append((b * d * cb * _sin(rad(dlon)), b / d * (cb1 * sb - sb1 * cb * cos_dlon)))
        twice = sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(plane, plane[1:] + plane[:1]))
        return float(abs(twice) / 2)


def regular_ring(lon, lat, area, n=16):
    """A geodesic n-gon of about the area about the point, closed."""
    radius = math.sqrt(2 * area / (n * math.sin(2 * math.pi / n)))
    lons, lats, _ = GEOD.fwd([lon] * n, [lat] * n, [360 * k / n for k in range(n)], [radius] * n)
    ring = [[x, y] for x, y in zip(lons, lats)]
    return ring + ring[:1]


def round_pole(radius, north=True, n=72):
    """An n-gon at about `radius` metres from the pole, round it, closed."""
    lat = 90 - radius / 111694.0
    ring = [[-180 + 360 * k / n, lat if north else -lat] for k in range(n)]
    return ring + ring[:1]


TINY = {f"{area:g} m² at {lon}, {lat}": regular_ring(lon, lat, area)
        for lon, lat in ((10, 0.3), (-20, 0), (180, 0.0), (10, 45), (-70, -33), (10, 89.99))
        for area in (1e-6, 1e-4, 1e-2, 1, 1e2)}
TINY.update({"1 m round the north pole": round_pole(1), "1 m round the south pole": round_pole(1, north=False),
             "10 m round the north pole": round_pole(10), "a sliver of 1 mm across": [[10, 45], [10.0001, 45.00005],
                                                                                   [10, 45.00000001], [10, 45]]})


@pytest.mark.parametrize("name", TINY)
def test_tiny_rings_keep_1e_9_of_their_area(name):
    """Far better in fact: the plane is worked in differences from a vertex, which keep about 1e-15
    of the area (4e-13 a hundredth of a degree from a pole), where differences of whole latitudes
    would keep only the metres' rounding, 1e-6 of a square millimetre."""
    ring = TINY[name]
    expected = laea_area(ring[:-1])
    for written in (ring, ring[::-1]):
        got = vg.Polygon({"rings": [written], "spatialReference": {"wkid": 4326}}).calculate_area(CURVES.Geodesic)
        assert got == pytest.approx(expected, rel=1e-11, abs=0)


def densified(ring, pieces):
    """The closed ring with pyproj's points along each geodesic edge, open."""
    out = []
    for (x0, y0), (x1, y1) in zip(ring, ring[1:]):
        out += [[x0, y0]] + [list(p) for p in GEOD.npts(x0, y0, x1, y1, pieces - 1)]
    return out


@pytest.mark.parametrize("radius,n", [(1000, 72), (5000, 16)])
@pytest.mark.parametrize("north", [True, False], ids=["north", "south"])
def test_kilometres_round_a_pole_keep_1e_9_of_their_area(radius, n, north):
    """The series rounds each edge's term round a pole (results in whole 1/32 m²), past 1e-9 of
    rings of kilometres; their edges of kilometres bow by more than that in the plane."""
    ring = round_pole(radius, north, n)
    got = vg.Polygon({"rings": [ring], "spatialReference": {"wkid": 4326}}).calculate_area(CURVES.Geodesic)
    assert got == pytest.approx(laea_area(densified(ring, 64)), rel=1e-9)


def rhumb_densified(ring, pieces):
    """The closed ring with RhumbSolve's points along each rhumb-line edge, open."""
    edges = list(zip(ring, ring[1:]))
    lines = "".join(f"{y0!r} {x0!r} {y1!r} {x1!r}\n" for (x0, y0), (x1, y1) in edges)
    out = subprocess.run(["RhumbSolve", "-i", "-p", "12"], input=lines, capture_output=True, text=True, check=True,
                         timeout=SOLVER_HANG)
    steps = [(float(a), float(s)) for a, s, _ in (line.split() for line in out.stdout.splitlines())]
    lines = "".join(f"{y0!r} {x0!r} {azimuth!r} {length * k / pieces!r}\n"
                    for ((x0, y0), _), (azimuth, length) in zip(edges, steps) for k in range(pieces))
    out = subprocess.run(["RhumbSolve", "-p", "12"], input=lines, capture_output=True, text=True, check=True,
                         timeout=SOLVER_HANG)
    points = [[float(x), float(y)] for y, x, _ in (line.split() for line in out.stdout.splitlines())]
    # The vertices as they stand: RhumbSolve's own rounding moves them by 1e-10 m.
    points[::pieces] = ring[:-1]
    return points


# Regular rings, whose edges' bows mostly cancel, and a triangle on a parallel, whose long edge bows
# alone; each with RhumbSolve's points where that bow counts (RhumbSolve places a point within
# 1e-10 m, which would count on rings of square centimetres).
TINY_RHUMB = {f"{area:g} m² at {lat}": (regular_ring(10, lat, area, n=8), pieces)
              for lat in (0.3, 45, -80) for area, pieces in ((1e-4, 1), (1, 8), (1e2, 32))}
TINY_RHUMB["triangle on the parallel at 80 S"] = ([[10, -80], [10.0005, -80.0001], [10.001, -80], [10, -80]], 64)


@pytest.mark.parametrize("name", TINY_RHUMB)
def test_tiny_loxodrome_rings_keep_1e_9_of_their_area(name):
    """Rhumb lines bow in the plane by up to their latitude's tangent over the earth's radius."""
    ring, pieces = TINY_RHUMB[name]
    got = vg.Polygon({"rings": [ring], "spatialReference": {"wkid": 4326}}).calculate_area(CURVES.Loxodrome)
    assert got == pytest.approx(laea_area(rhumb_densified(ring, pieces)), rel=1e-9, abs=1e-12)


# Geodesy on WGS84 against Geod, to 1e-9 relative. Polygons as lists of rings in lon/lat, the
# exterior first and clockwise on the ellipsoid, holes counter-clockwise, as this module keeps them.
GEODETIC = {
    "degree": [[[0, 0], [0, 1], [1, 1], [1, 0], [0, 0]]],
    "holed": [[[-10, 40], [-10, 60], [20, 60], [20, 40], [-10, 40]], [[0, 45], [5, 45], [5, 50], [0, 50], [0, 45]]],
    "antimeridian": [[[170, -10], [170, 10], [-170, 10], [-170, -10], [170, -10]]],
    "polar_cap": [[[0, 80], [-120, 80], [-240, 80], [0, 80]]],
    "two_parts": [[[0, 0], [0, 1], [1, 1], [0, 0]], [[10, 10], [10, 12], [12, 12], [10, 10]]],
}


def geod_area_perimeter(rings):
    area = perimeter = 0.0
    for ring in rings:
        lons, lats = zip(*ring)
        signed, length = GEOD.polygon_area_perimeter(lons, lats)
        area -= signed  # Geod counts counter-clockwise rings positive
        perimeter += length
    return area, perimeter


@pytest.mark.parametrize("name", GEODETIC)
def test_geodetic_area_and_perimeter_agree_with_geod(name):
    rings = GEODETIC[name]
    g = vg.Geometry({"rings": rings, "spatialReference": {"wkid": 4326}})
    area, perimeter = geod_area_perimeter(rings)
    assert g.calculate_area(G) == pytest.approx(area, rel=1e-9)
    assert g.calculate_area(G, vg.AreaUnitId.SquareKilometers) == pytest.approx(area / 1e6, rel=1e-9)
    assert g.boundary().calculate_length(G) == pytest.approx(perimeter, rel=1e-9)


# Squares from about a square millimetre to about 1e13 m2, at a latitude where a degree of longitude
# and of latitude differ, wound either way, whichever side the region lies on as the ring runs:
# every digit GeographicLib gives where its series' own rounding (about 1e-4 m²) stays under 1e-9
# of the area, and below that the exact plane's area (test_geodetic_areas.laea_area) to 1e-9.
@pytest.mark.parametrize("side", [1e-8, 1e-6, 1e-4, 0.01, 1.0, 30.0])
@pytest.mark.parametrize("clockwise", [True, False])
def test_geodetic_area_keeps_geods_precision_at_every_size(side, clockwise):
    lon, lat = 12.345678901234, 47.123456789012
    ring = [[lon, lat], [lon, lat + side], [lon + side, lat + side], [lon + side, lat], [lon, lat]]
    ring = ring if clockwise else ring[::-1]
    lons, lats = zip(*ring)
    g = vg.Geometry({"rings": [ring], "spatialReference": {"wkid": 4326}})
    if side <= 1e-4:
        assert g.calculate_area(G) == pytest.approx(laea_area(ring[:-1]), rel=1e-9, abs=1e-12)
    else:
        assert g.calculate_area(G) == pytest.approx(abs(GEOD.polygon_area_perimeter(lons, lats)[0]), rel=1e-12)


def test_geodetic_area_does_not_depend_on_winding():
    rings = [square(0, 0, 1, clockwise) for clockwise in (True, False)]
    areas = [vg.Polygon({"rings": [r], "spatialReference": {"wkid": 4326}}).calculate_area(vg.GeodeticCurveType.Geodesic)
             for r in rings]
    # pyproj's signed area only says which way the ring runs; the region is the degree square.
    expected = abs(Geod(ellps="WGS84").polygon_area_perimeter(*zip(*rings[0]))[0])
    assert areas[0] == areas[1] and areas[0] == pytest.approx(expected, rel=1e-12)


def test_geodetic_area_reads_rings_as_every_operation_does():
    wgs84 = {"wkid": 4326}
    one = vg.Polygon({"rings": [square(0, 0, 1, True)], "spatialReference": wgs84})
    overlapping = vg.Polygon({"rings": [square(0, 0, 1, True), square(0.25, 0.25, 0.5, True)], "spatialReference": wgs84})
    holed = vg.Polygon({"rings": [square(0, 0, 1, True), square(0.25, 0.25, 0.5, False)], "spatialReference": wgs84})
    inner = vg.Polygon({"rings": [square(0.25, 0.25, 0.5, True)], "spatialReference": wgs84})
    area = lambda g: g.calculate_area(vg.GeodeticCurveType.Geodesic)
    assert area(overlapping) == pytest.approx(area(one) + area(inner), rel=1e-12)
    assert area(holed) == pytest.approx(area(one) - area(inner), rel=1e-12)


@pytest.mark.parametrize("wkid,place", IDS, ids=str)
def test_geodesic_area_is_pyprojs_on_the_ids_ellipsoid(wkid, place):
    lons, lats = zip(*lonlat_ring(place))
    expected = abs(authority_crs(wkid).get_geod().polygon_area_perimeter(lons, lats)[0])
    assert projected_polygon(wkid, place).calculate_area(G) == pytest.approx(expected, rel=1e-9)


def box(x0, x1, y0, y1):
    """Clockwise, closed."""
    return [[x0, y0], [x0, y1], [x1, y1], [x1, y0], [x0, y0]]


def from_vertex(ring, k):
    """The same closed ring written from its k-th vertex."""
    open_ring = ring[:-1]
    k %= len(open_ring)
    return open_ring[k:] + open_ring[:k] + [open_ring[k]]


def expected(shells, holes):
    return sum(geodesic_region(s) for s in shells) - sum(geodesic_region(h) for h in holes)


# Parts far apart, holes in several of them: a hole across the antimeridian, parts more than half a
# turn from each other (a hole whose first vertex lies more than half a turn from the first ring's
# middle was read as a second exterior), a part near a pole.
SPREAD_SHELLS = [box(10, 60, 0, 40), box(-170, -160, 0, 10), box(170, 200, -40, -20), box(-60, -20, 60, 80),
                 box(100, 140, -70, -50)]
SPREAD_HOLES = [box(30, 40, 10, 20)[::-1], box(178, 185, -35, -30)[::-1], box(190, 195, -28, -22)[::-1],
                box(110, 130, -65, -55)[::-1]]
SPREAD = SPREAD_SHELLS + SPREAD_HOLES

# Ring orders: as listed, the far part first (the order that failed), holes first, each reversed,
# and a few shuffles.
_rng = random.Random(34)
ORDERS = {"listed": list(range(len(SPREAD))), "far part first": [1, 0, 5] + [2, 3, 4, 6, 7, 8],
          "holes first": list(range(5, 9)) + list(range(5))}
ORDERS.update({f"{name} reversed": order[::-1] for name, order in list(ORDERS.items())})
ORDERS.update({f"shuffle {k}": _rng.sample(range(len(SPREAD)), len(SPREAD)) for k in range(4)})
RING_WRITINGS = {"unrolled": lambda r: r, "wrapped": wrapped, "a turn on": lambda r: [[x + 360, y] for x, y in r],
            "a turn back": lambda r: [[x - 360, y] for x, y in r]}


@pytest.mark.parametrize("wkid", [4326, 3857])
@pytest.mark.parametrize("ogc", [False, True], ids=["clockwise shells", "counter-clockwise shells"])
@pytest.mark.parametrize("writing", RING_WRITINGS)
def test_parts_spread_over_the_globe_keep_their_holes_in_any_order_and_from_any_vertex(writing, ogc, wkid):
    peer = expected(SPREAD_SHELLS, SPREAD_HOLES)
    rings = [r[::-1] if ogc else r for r in SPREAD]
    for (name, order), start in itertools.product(ORDERS.items(), range(4)):
        written = [RING_WRITINGS[writing](from_vertex(rings[i], start + i)) for i in order]
        got = area(written, wkid, CURVES.Geodesic)
        assert got == pytest.approx(peer, rel=1e-9), (name, start)


def band(south, north, per_parallel, west=-180.0):
    """A clockwise ring between two parallels over a whole turn from `west`, closed along the
    meridian there; a parallel at a pole is written as a pole edge."""
    lons = [west + 360 * k / per_parallel for k in range(per_parallel + 1)]
    return [[west, south]] + [[x, north] for x in lons] + [[x, south] for x in lons[::-1]]


def cap_outside(lat, per_parallel):
    """The area north of the ring of geodesics through equally spaced vertices of a parallel."""
    if abs(lat) == 90:
        return 0.0 if lat == 90 else WHOLE
    lons = [360 * k / per_parallel for k in range(per_parallel)]
    signed = GEOD.polygon_area_perimeter(lons, [lat] * per_parallel)[0]  # run east: north on the left
    return signed if signed > 0 else WHOLE + signed


def band_area(south, north, per_parallel):
    return cap_outside(south, per_parallel) - cap_outside(north, per_parallel)


# Rings spanning a whole turn, with holes between their parallels (clear of the bow of the geodesics
# of the parallels' edges): one to three, the second across the antimeridian, or across the ring's
# own seam where that lies elsewhere.
HOLES = [box(20, 40, 0, 20), box(170, 195, -30, -20), box(-100, -60, 30, 45)]
WHOLE_TURN = {
    "world box": (band(-90, 90, 1), -90, 90, 1, HOLES),
    "world box, vertices along the poles": (band(-90, 90, 4), -90, 90, 4, HOLES),
    "world box from the prime meridian": (band(-90, 90, 2, west=0), -90, 90, 2, [HOLES[0], box(-5, 5, 50, 60), HOLES[2]]),
    "band between parallels": (band(-50, 60, 8), -50, 60, 8, HOLES),
    "band of many vertices, seam at 20 E": (band(-40, 55, 36, west=20), -40, 55, 36,
                                            [HOLES[0], box(15, 25, -10, 0), HOLES[1]]),
    "cap round the north pole": (band(10, 90, 16), 10, 90, 16, [box(20, 40, 30, 50), box(170, 195, 30, 40)]),
    "cap round the south pole": (band(-90, -15, 16), -90, -15, 16, [box(20, 40, -60, -30), box(175, 190, -40, -25)]),
}


@pytest.mark.parametrize("ogc", [False, True], ids=["clockwise shell", "counter-clockwise shell"])
@pytest.mark.parametrize("holes", [1, 2, 3])
@pytest.mark.parametrize("name", WHOLE_TURN)
def test_whole_turn_rings_hold_the_holes_between_their_parallels(name, holes, ogc):
    shell, south, north, per_parallel, candidates = WHOLE_TURN[name]
    chosen = candidates[:holes]
    peer = band_area(south, north, per_parallel) - sum(geodesic_region(h) for h in chosen)
    rings = [shell] + [h[::-1] for h in chosen]
    rings = [r[::-1] for r in rings] if ogc else rings
    for order in (rings, rings[::-1]):
        for writing in ("unrolled", "wrapped"):
            written = [r if r is rings[0] else RING_WRITINGS[writing](r) for r in order]
            assert area(written, 4326, CURVES.Geodesic) == pytest.approx(peer, rel=1e-9), (writing, order is rings)


def south_coast(west_top=-70.0, east_top=-70.0, seam=(), touch=False):
    """A clockwise ring round the south pole, as a continent's coast is closed along the antimeridian:
    up the seam at 180 W (through the heights in `seam`), east along a wavy coast, down the seam at
    180 E and back along the pole. The coast may end at another height than it starts (a notch at
    the seam), or touch 180 E on its way (`touch`)."""
    coast = [[-180.0 + 10 * k, -70 + 3 * math.sin(k / 2)] for k in range(1, 36)]
    if touch:
        coast[20] = [180.0, -72.0]
    up = [[-180.0, -90.0]] + [[-180.0, y] for y in seam] + [[-180.0, west_top]]
    down = [[180.0, east_top]] + [[180.0, y] for y in seam[::-1]] + [[180.0, -90.0]]
    return up + coast + down + [[-180.0, -90.0]]


# Whole-turn rings whose copies a turn apart join along their seams, and those that do not (a notch
# at the seam, a coast touching it), each written from several vertices so that the seams fall
# anywhere in the ring's order; with lakes (one across the antimeridian) and islands off the coast.
COASTS = {"seams of one edge": south_coast(), "seams of three edges": south_coast(seam=(-85.0, -80.0)),
          "notch at the seam": south_coast(east_top=-71.0), "coast touching the seam": south_coast(touch=True)}
LAKES = [box(20, 40, -85, -80)[::-1], box(170, 195, -88, -84)[::-1]]
ISLANDS = [box(-60, -50, -60, -55), box(100, 110, -62, -58)]


@pytest.mark.parametrize("ogc", [False, True], ids=["clockwise shell", "counter-clockwise shell"])
@pytest.mark.parametrize("name", COASTS)
def test_coasts_closed_along_the_antimeridian_hold_their_lakes(name, ogc):
    coast = COASTS[name]
    peer = geodesic_region(coast) - sum(geodesic_region(h) for h in LAKES) + sum(geodesic_region(i) for i in ISLANDS)
    for start in range(0, len(coast) - 1, 7):
        rings = [from_vertex(coast, start)] + LAKES + ISLANDS
        rings = [r[::-1] for r in rings] if ogc else rings
        for order in (rings, rings[::-1]):
            assert area(order, 4326, CURVES.Geodesic) == pytest.approx(peer, rel=1e-9), (start, order is rings)


@pytest.mark.parametrize("ogc", [False, True], ids=["clockwise shell", "counter-clockwise shell"])
def test_a_band_in_web_mercator_holds_its_holes(ogc):
    """The same in a projection whose x runs round a turn: the band and its holes projected."""
    shell = band(-50, 60, 8)
    holes = HOLES[:2]
    peer = band_area(-50, 60, 8) - sum(geodesic_region(h) for h in holes)
    rings = [shell] + [h[::-1] for h in holes]
    rings = [r[::-1] for r in rings] if ogc else rings
    for order in (rings, rings[::-1]):
        assert area(order, 3857, CURVES.Geodesic) == pytest.approx(peer, rel=1e-9)


def geodesic_circle(lon, lat, radius):
    """pyproj's circle of the radius about the point (3,600 points): the region about the centre,
    and its perimeter."""
    n = 3600
    lons, lats, _ = GEOD.fwd([lon] * n, [lat] * n, [360 * k / n for k in range(n)], [radius] * n)
    signed, perimeter = GEOD.polygon_area_perimeter(lons, lats)  # clockwise about the centre
    return (-signed if signed < 0 else WHOLE - signed), perimeter


# Centres whose far side is a clean hole, lies across the antimeridian (the fold leaves notches at
# the seam), or near a pole; radii from 5,000 km to just short of the largest buffer.
BUFFER_CENTRES = [(-95.529, 0.536), (0.0, 0.0), (2.5, -12.0), (179.5, 45.0), (10.0, 89.0), (-30.0, -60.0)]
RADII_KM = [5000, 8000, 10000, 11568.447, 12500, 13500, 14500]


@pytest.mark.parametrize("centre", BUFFER_CENTRES, ids=str)
def test_geodesic_buffers_measure_back_to_the_circle(centre):
    """A buffer passing both poles is a whole turn with its far side as a hole, notched at the seam
    where the far side crosses the antimeridian: it measures the circle's region, within its own
    deviation along the perimeter, and never past the ellipsoid."""
    lon, lat = centre
    point = vg.Point({"x": lon, "y": lat, "spatialReference": {"wkid": 4326}})
    deviation = 100.0
    for radius in (r * 1000 for r in RADII_KM):
        region, perimeter = geodesic_circle(lon, lat, radius)
        got = point.buffer(radius, vg.LinearUnitId.Meters, deviation, CURVES.Geodesic).calculate_area(CURVES.Geodesic)
        assert 0 <= got <= WHOLE
        assert abs(got - region) <= deviation * perimeter, radius


def test_buffers_in_web_mercator_measure_back_to_the_circle():
    """The same buffers made in Web Mercator (which cannot hold the poles) measure no more than the
    ellipsoid and no more than the circle."""
    point = vg.Point({"x": 0.0, "y": 0.0, "spatialReference": {"wkid": 3857}})
    for radius in (r * 1000 for r in RADII_KM):
        region, _ = geodesic_circle(0.0, 0.0, radius)
        got = point.buffer(radius, vg.LinearUnitId.Meters, 100.0, CURVES.Geodesic).calculate_area(CURVES.Geodesic)
        assert 0 < got <= min(region * (1 + 1e-6), WHOLE)


def parallel(lat, east=True, step=5):
    """The parallel as one open line round its pole, from 180 W, east or west: no edge along the pole
    or the antimeridian closes it."""
    lons = [-180 + step * k for k in range(360 // step)]
    ring = [[lon, lat] for lon in (lons if east else [-180] + lons[:0:-1])]
    return ring + [ring[0]]


def closed_along_the_pole(ring):
    """The same ring closed along the pole its smaller side holds: a turn on, up to the pole, back."""
    lon, lat = ring[0]
    pole = 90 if sum(p[1] for p in ring) > 0 else -90
    return ring[:-1] + [[lon + 360, lat], [lon + 360, pole], [lon, pole], [lon, lat]]


def wavy_coast(lat, east=True):
    """A coast round a pole, running east or west, written wrapped into [-180, 180): its longitudes
    jump back a turn where they pass 180."""
    sign = 1 if east else -1
    ring = [[math.remainder(37 + sign * 7.5 * k, 360), lat + 3 * math.sin(k / 2)] for k in range(48)]
    return ring + [ring[0]]


def mirrored(ring):
    return [[x, -y] for x, y in ring]


# Rings that go round a pole as their edges run, written as open lines or closed along the pole; with
# holes (one across the antimeridian) or an inner parallel, the annulus between them. Each measures
# its smaller side, the rings inside it on the ellipsoid its holes.
NORTH_LAKES = [box(10, 30, 70, 75)[::-1], box(170, 195, 82, 86)[::-1]]
AROUND_POLE = {
    f"{form}{shell} running {'east' if east else 'west'} with lakes": (make, [wavy_coast(65, east)] if shell == "coast" else [parallel(60, east)], NORTH_LAKES)
    for form, make in (("", lambda r: r), ("closed along the pole, ", closed_along_the_pole))
    for shell in ("parallel", "coast") for east in (True, False)
} | {
    f"annulus 60 {a} 80 {b}": (lambda r: r, [parallel(60, a == "east"), parallel(80, b == "east")], [])
    for a in ("east", "west") for b in ("east", "west")
}


def clockwise(ring):
    return shapely.geometry.LinearRing(ring).is_ccw is False


@pytest.mark.parametrize("south", [False, True], ids=["north", "south"])
@pytest.mark.parametrize("curve", [CURVES.Geodesic, CURVES.Loxodrome], ids=["geodesic", "loxodrome"])
@pytest.mark.parametrize("name", AROUND_POLE)
def test_rings_round_a_pole_hold_their_holes_open_or_closed(name, curve, south):
    make, shells, lakes = AROUND_POLE[name]
    rings = [make(shells[0])] + shells[1:] + lakes
    rings = [mirrored(r) for r in rings] if south else rings
    # Each ring's smaller side by the peer, the outer ring less the others inside it.
    expected = peer(rings, curve)
    assert expected < peer(rings[:1], curve)
    shell, inner = rings[0], rings[1:]
    if make is closed_along_the_pole:
        # A ring closed along the pole winds in the plane: its lakes wind the other way, and are
        # measured in Web Mercator, which cannot hold the pole, only as open rings.
        windings, wkids = [[r if clockwise(r) != clockwise(shell) else r[::-1] for r in inner]], [4326]
    else:
        # An open one does not: the rings inside it are its holes whichever way they wind.
        windings, wkids = [inner, [r[::-1] for r in inner]], [4326, 3857]
    for wkid, inner in itertools.product(wkids, windings):
        for order in ([shell] + inner, inner[::-1] + [shell]):
            assert area(order, wkid, curve) == pytest.approx(expected, rel=1e-9), (wkid, order)
