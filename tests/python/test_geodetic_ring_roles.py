"""Which rings of a polygon are holes when it is measured on the ellipsoid: parts spread over the
globe, rings in any order and written from any vertex, holes inside rings that span a whole turn of
longitude (world boxes, bands between parallels, caps round a pole) and the engine's own geodesic
buffers past both poles. Against pyproj.Geod."""
import itertools
import math
import random

import pytest
import shapely.geometry

import vornix_geometry as vg
from test_geodetic_areas import CURVES, GEOD, WHOLE, area, geodesic_region, peer, wrapped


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
WRITINGS = {"unrolled": lambda r: r, "wrapped": wrapped, "a turn on": lambda r: [[x + 360, y] for x, y in r],
            "a turn back": lambda r: [[x - 360, y] for x, y in r]}


@pytest.mark.parametrize("wkid", [4326, 3857])
@pytest.mark.parametrize("ogc", [False, True], ids=["clockwise shells", "counter-clockwise shells"])
@pytest.mark.parametrize("writing", WRITINGS)
def test_parts_spread_over_the_globe_keep_their_holes_in_any_order_and_from_any_vertex(writing, ogc, wkid):
    peer = expected(SPREAD_SHELLS, SPREAD_HOLES)
    rings = [r[::-1] if ogc else r for r in SPREAD]
    for (name, order), start in itertools.product(ORDERS.items(), range(4)):
        written = [WRITINGS[writing](from_vertex(rings[i], start + i)) for i in order]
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
            written = [r if r is rings[0] else WRITINGS[writing](r) for r in order]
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
