"""generalize, convex_hull, simplify and buffer against shapely on real features (countries in degrees, New York's
boroughs in feet, with islands in the bays of their mainlands) and on shapes real data has.
generalize of polygons keeps the vertices shapely's simplify(preserve_topology=False) keeps (GEOS's
Douglas-Peucker with its repair), on rings given in any order and on exteriors that overlap, and a
ring that crosses itself keeps both of its lobes; a hull has shapely's vertices, rings GEOS cannot
hold left out; simplify gives valid features back unchanged, as shapely's make_valid does; buffer gives shapely's rings
with the same 18 chords a quarter. distance_to on the same features is in test_measures.py."""
import json
import math
import random

import pytest
from shapely.geometry import LineString, MultiLineString, MultiPoint, MultiPolygon, Polygon
from shapely.ops import unary_union
from shapely.validation import make_valid

import vornix_geometry as vg
from shape_peers_cases import oriented, polygon_of_rings, rings_of


def cycle(vertices):
    """A ring's vertices as a cycle, whatever its first vertex and direction: the same cycle gives the
    same tuple."""
    vertices = [tuple(v[:2]) for v in vertices]
    if len(vertices) > 1 and vertices[0] == vertices[-1]:
        vertices = vertices[:-1]
    if not vertices:
        return ()
    turns = []
    for run in (vertices, vertices[::-1]):
        start = run.index(min(run))
        turns.append(tuple(run[start:] + run[:start]))
    return min(turns)


def ours_as_cycles(result):
    return sorted(cycle(ring) for ring in json.loads(str(result)).get("rings", []))


def peer_as_cycles(result):
    return sorted(cycle(ring.coords) for ring in rings_of(result)) if not result.is_empty else []


TOLERANCES = {"countries": (0.05, 1.0, 5.0), "boroughs": (10.0, 500.0, 5000.0)}


def test_real_features_keep_the_vertices_shapely_keeps(dataset):
    name, features = dataset
    for tolerance in TOLERANCES[name]:
        for k, feature in enumerate(features):
            g = polygon_of_rings(rings_of(feature))
            peer = feature.simplify(tolerance, preserve_topology=False)
            removed, kept = g.generalize(tolerance, True), g.generalize(tolerance)
            assert ours_as_cycles(removed) == peer_as_cycles(peer), (name, k, tolerance)
            # Without removal, the rings that collapsed stay beside the peer's, enclosing nothing.
            extra = list(ours_as_cycles(kept))
            for ring in peer_as_cycles(peer):
                extra.remove(ring)
            assert all(Polygon(ring).area == 0 for ring in extra if len(ring) >= 3), (name, k, tolerance)
            assert kept.area == pytest.approx(peer.area), (name, k, tolerance)


def wiggled(corners, between):
    """A closed ring through the corners with `between` vertices on each edge, pushed off it by 0.01."""
    out = []
    for (x0, y0), (x1, y1) in zip(corners, corners[1:] + corners[:1]):
        out.append((x0, y0))
        for i in range(1, between + 1):
            t, push = i / (between + 1), 0.01 * (-1) ** i
            out.append((x0 + t * (x1 - x0) - push * (y1 - y0) / 10, y0 + t * (y1 - y0) + push * (x1 - x0) / 10))
    return out + out[:1]


SHELL = wiggled([(0, 0), (0, 10), (10, 10), (10, 0)], 9)
HOLE = wiggled([(2, 2), (4, 2), (4, 4), (2, 4)], 5)
ISLAND = wiggled([(2.5, 2.5), (3.5, 2.5), (3.5, 3.5), (2.5, 3.5)][::-1], 3)
FAR = wiggled([(20, 0), (20, 5), (25, 5), (25, 0)], 4)
OVERLAPPING = wiggled([(5, 5), (5, 15), (15, 15), (15, 5)], 9)

# Each case: the rings as given to the module, and what shapely generalizes (GEOS's reading of them).
RING_ORDERS = {
    "holes before their exterior": ([HOLE, FAR, ISLAND, SHELL], MultiPolygon([Polygon(SHELL, [HOLE]),
                                                                              Polygon(FAR), Polygon(ISLAND)])),
    "exteriors that overlap": ([SHELL, OVERLAPPING], unary_union([Polygon(SHELL), Polygon(OVERLAPPING)])),
}


@pytest.mark.parametrize("name", RING_ORDERS)
@pytest.mark.parametrize("tolerance", [0.0, 0.005, 0.05, 2.0])
def test_rings_in_any_order_keep_the_vertices_shapely_keeps(name, tolerance):
    rings, peer = RING_ORDERS[name]
    result = polygon_of_rings(rings).generalize(tolerance, True)
    assert ours_as_cycles(result) == peer_as_cycles(peer.simplify(tolerance, preserve_topology=False))


def test_a_ring_crossing_itself_keeps_both_lobes():
    # A figure eight: two wiggled squares of area 100, one run each way, crossing at the origin as
    # one ring. GEOS's zero buffer keeps one lobe of the generalized ring; the module keeps both.
    left = wiggled([(0, 0), (-10, 0), (-10, 10), (0, 10)], 9)[:-1]
    right = wiggled([(0, 0), (0, -10), (10, -10), (10, 0)], 9)[:-1]
    ring = left + right + left[:1]
    g = polygon_of_rings([ring])
    for tolerance in (0.0, 0.05):
        result = g.generalize(tolerance)
        assert result.area == pytest.approx(200, rel=1e-2)
        assert len(json.loads(str(result))["rings"]) == 2
    assert Polygon(ring).simplify(0.05, preserve_topology=False).area == pytest.approx(100, rel=1e-2)


def unrepaired(rings, tolerance):
    """The polygon of the rings generalized one by one as lines, before any repair."""
    kept = [list(LineString(ring).simplify(tolerance, preserve_topology=False).coords) for ring in rings]
    return Polygon(kept[0], kept[1:])


# Inputs that are not valid, each ring crossing itself elsewhere than the figure eight above: the
# generalized rings need repair, and the zero buffer that repairs a valid input's result would
# fill the hole's reversed lobe and drop the shore's, where the repair of an invalid input keeps
# each as the input has it.
CROSSING_THEMSELVES = {
    "a hole crossing itself": [SHELL, wiggled([(5, 5), (3, 3), (3, 7), (5, 5), (7, 3), (7, 7)][::-1], 3)],
    "a shore looping over itself": [wiggled([(0, 0), (0, 10), (10, 10), (10, 6), (13, 6), (13, 8), (11, 8),
                                             (11, 4), (10, 4), (10, 0)], 3)],
}


@pytest.mark.parametrize("name", CROSSING_THEMSELVES)
@pytest.mark.parametrize("tolerance", [0.0, 0.05])
def test_an_invalid_input_is_repaired_as_invalid(name, tolerance):
    rings = CROSSING_THEMSELVES[name]
    rough = unrepaired(rings, tolerance)
    assert abs(rough.buffer(0).area - make_valid(rough).area) > 1  # the two repairs differ here
    assert polygon_of_rings(rings).generalize(tolerance).area == pytest.approx(make_valid(rough).area, rel=1e-9)




def test_real_hulls_have_shapelys_vertices(dataset):
    _, features = dataset
    for k, feature in enumerate(features):
        assert ours_as_cycles(polygon_of_rings(rings_of(feature)).convex_hull()) == \
            peer_as_cycles(feature.convex_hull), k


def many_sided(points, per_side):
    """The clockwise ring through `points` with `per_side` vertices along each side."""
    out = []
    for a, b in zip(points, points[1:] + points[:1]):
        out += [(a[0] + (b[0] - a[0]) * k / per_side, a[1] + (b[1] - a[1]) * k / per_side) for k in range(per_side)]
    return out


def star(n, cx, cy, inner, outer):
    """A clockwise star of n points round (cx, cy), its tips on one circle and its notches on another."""
    return [(cx + (outer if k % 2 else inner) * math.cos(-math.pi * k / n),
             cy + (outer if k % 2 else inner) * math.sin(-math.pi * k / n)) for k in range(2 * n)]


def test_real_buffers_are_shapelys(dataset):
    name, features = dataset
    distance = {"countries": 0.4, "boroughs": 217.0}[name]
    for k, feature in enumerate(features):
        ours = polygon_of_rings(rings_of(feature)).buffer(distance)
        assert ours_as_cycles(ours) == peer_as_cycles(oriented(feature.buffer(distance, resolution=18))), k


# Each case: the rings given to the module, and the polygon shapely takes the hull of. Those of
# thousands of vertices have most of them thrown away before GEOS sees them: along the sides of the
# hull (ties for the extreme points, points on the octagon), far from the origin (x + y rounded).
BIG_SQUARE = many_sided([(0, 0), (0, 10), (10, 10), (10, 0)], 1000)
COMB = [(0.0, 0.0), (0.0, 10.0)] + [p for k in range(500) for p in [(k + 0.5, 10.0), (k + 0.5, 1.0), (k + 1.0, 1.0),
                                                                     (k + 1.0, 10.0)]] + [(500.0, 0.0)]
FAR_STAR = star(1500, 4.5e15, -3.25e15, 1e9, 3e9)
CIRCLE = star(2500, 0.5, 0.25, 7.0, 7.0)
HULL_CASES = {
    "a square with a thousand vertices a side": ([BIG_SQUARE], Polygon(BIG_SQUARE)),
    "a comb whose teeth end on one line": ([COMB], Polygon(COMB)),
    "a star far from the origin": ([FAR_STAR], Polygon(FAR_STAR)),
    "a circle, every vertex a corner": ([CIRCLE], Polygon(CIRCLE)),
    "a few points many times over": ([many_sided([(0, 0), (0, 4), (4, 4), (4, 0)], 10)] * 3,
                                     MultiPolygon([Polygon(many_sided([(0, 0), (0, 4), (4, 4), (4, 0)], 10))])),
    "a square with islands in it": ([BIG_SQUARE, many_sided([(4, 4), (4, 6), (6, 6), (6, 4)], 400)],
                                    MultiPolygon([Polygon(BIG_SQUARE)])),
    "holes before their exterior": ([HOLE, FAR, ISLAND, SHELL], MultiPolygon([Polygon(SHELL, [HOLE]),
                                                                              Polygon(FAR), Polygon(ISLAND)])),
    "a ring of two points far out": ([SHELL, [(50, 50), (60, 60), (50, 50), (50, 50)]], Polygon(SHELL)),
    "a ring along a line": ([[(0, 0), (1, 1), (2, 2), (0, 0)]], Polygon([(0, 0), (1, 1), (2, 2)])),
}


@pytest.mark.parametrize("name", HULL_CASES)
def test_hulls_are_shapelys(name):
    rings, peer = HULL_CASES[name]
    hull = polygon_of_rings(rings).convex_hull()
    expected = peer.convex_hull
    if expected.geom_type == "Polygon":
        assert ours_as_cycles(hull) == peer_as_cycles(expected)
    else:
        assert [[tuple(v) for v in path] for path in json.loads(str(hull))["paths"]] == [list(expected.coords)]


def test_hulls_of_points_on_a_grid_are_shapelys():
    """Rings of many points on a small grid: ties for every extreme point, points on the octagon of
    the extremes and on the hull's sides, repeated points; each hull as shapely's of the points."""
    rng = random.Random(5)
    for trial in range(600):
        k, n = rng.choice([4, 6, 9, 30]), rng.randint(60, 200)
        rings = []
        while sum(len(r) for r in rings) < n:
            rings.append([(float(rng.randint(0, k)), float(rng.randint(0, k))) for _ in range(rng.randint(3, 40))])
        expected = MultiPoint([p for r in rings for p in r]).convex_hull
        if expected.geom_type == "Polygon":
            assert ours_as_cycles(polygon_of_rings(rings).convex_hull()) == peer_as_cycles(expected), trial


def open_rings(g):
    """The rings of the module's text, each without a closing vertex (which results leave out)."""
    rings = json.loads(str(g))["rings"]
    return [ring[:-1] if len(ring) > 1 and ring[0] == ring[-1] else ring for ring in rings]


def test_valid_real_features_are_simplified_to_themselves(dataset):
    _, features = dataset
    for k, feature in enumerate(features):
        g = polygon_of_rings(rings_of(feature))
        if feature.is_valid:  # every ring, vertex and z the same, in the same order
            assert open_rings(g.simplify()) == open_rings(g), k
        else:
            assert g.simplify().area == pytest.approx(make_valid(feature).area, rel=1e-9), k


def region_of(result):
    """Our polygon result as shapely's region: clockwise exteriors less counter-clockwise holes."""
    def twice_area(r):  # about the first vertex, so that far from the origin the digits stay
        o = r[0]
        return sum((a[0] - o[0]) * (b[1] - o[1]) - (b[0] - o[0]) * (a[1] - o[1]) for a, b in zip(r, r[1:] + r[:1]))
    signed = [(twice_area(r), r) for r in json.loads(str(result)).get("rings", [])]
    shells = unary_union([Polygon(r) for s, r in signed if s < 0])
    holes = [Polygon(r) for s, r in signed if s > 0]
    return shells.difference(unary_union(holes)) if holes else shells


def moved(x, ulps):
    """x moved by `ulps` units in the last place."""
    for _ in range(abs(ulps)):
        x = math.nextafter(x, math.copysign(math.inf, ulps))
    return x


def rounding_paths(b):
    """Paths that step within one to four units in the last place, or not at all (a point recorded
    twice, a GPS fix repeated): all but the last never leave the neighbourhood of (b, b), and the
    last ends in such steps; each with the path shapely buffers in its place, where not the path
    itself: a path wandering back and forth makes GEOS give up at the input's precision and answer
    at a reduced one (0.1% to 1% of the area off), and steps at a path's end turn GEOS's end cap to
    the last tiny step (1e-5 of the area)."""
    rng = random.Random(b)
    wandering = [(moved(b, rng.randint(-2, 2)), moved(b, rng.randint(-2, 2))) for _ in range(40)]
    at_end = [(b, b), (b + 2, b), (moved(b + 2, 1), b), (moved(b + 2, 3), moved(b, -1))]
    paths = {
        "two vertices a unit apart": [(b, b), (b, moved(b, 1))],
        "two vertices four units apart": [(b, b), (moved(b, 4), b)],
        "three vertices stepping on": [(b, b), (moved(b, 2), b), (moved(b, 3), moved(b, 1))],
        "two vertices at one place": [(b, b), (b, b)],
        "many vertices at one place": [(b, b)] * 7,
    }
    cases = {name: (path, path) for name, path in paths.items()}
    cases["many vertices wandering"] = (wandering, wandering[:1] * 2)
    cases["steps at the end"] = (at_end, [at_end[0], at_end[-1]])
    return cases


@pytest.mark.parametrize("base", [1.0, -3.5e4, 1e6, 1e9])
def test_paths_within_rounding_of_a_point_buffer_as_shapelys(base):
    """Each such path buffers as shapely buffers it (or the path in its place: a disc round a point
    that a path never leaves, the end cap where the path ends), alone and beside a path of real
    length: area and point set to 1e-9 of the area (GEOS sets its arcs out from the directions of
    the tiny steps) and the few units in the last place by which the path wanders."""
    normal = [(base + 3.0, base), (base + 5.0, base + 1.0)]
    for name, (path, peer) in rounding_paths(base).items():
        for paths, peers in (([path], [peer]), ([path, normal], [peer, normal]), ([normal, path], [normal, peer])):
            ours = region_of(vg.Polyline({"paths": [[list(v) for v in p] for p in paths]}).buffer(1.0))
            theirs = MultiLineString(peers).buffer(1.0, resolution=18)
            rounding = 1e-9 * theirs.area + 16 * math.ulp(base) * theirs.boundary.length
            assert abs(ours.area - theirs.area) <= rounding, (name, len(paths))
            assert ours.symmetric_difference(theirs).area <= rounding, (name, len(paths))
