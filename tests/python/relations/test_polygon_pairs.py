"""Relations and distances of two polygons against shapely: polygons apart are found so from their
rings alone, distances from the edges that face each other, and touches gives GEOS only the rings
near the other polygon. Random shapes on a small grid (so that pairs share edges, touch at
vertices, lie in each other's holes and overlap), stars with slanted edges through grid points,
and every pair of real neighbours."""
import math
import random

import pytest
from shapely import affinity
from shapely.geometry import MultiPolygon, Polygon, box
from shapely.ops import unary_union

import vornix_geometry as vg
from real_shapes_cases import module_polygon

RELATIONS = ["contains", "within", "intersects", "disjoint", "touches", "crosses", "overlaps", "equals"]


def cells(rng, size=6):
    """The union of random cells of a grid: shapes with holes, holes touching shells at a vertex,
    parts touching at corners."""
    chosen = [box(i, j, i + 1, j + 1) for i in range(size) for j in range(size) if rng.random() < 0.45]
    return unary_union(chosen or [box(0, 0, 1, 1)])


def star(rng, size=6):
    """A polygon through grid points sorted round a centre: slanted edges, collinear vertices."""
    cx, cy = rng.randint(1, size - 1), rng.randint(1, size - 1)
    points = {(rng.randint(0, size), rng.randint(0, size)) for _ in range(rng.randint(3, 9))} - {(cx, cy)}
    ordered = sorted(points, key=lambda p: math.atan2(p[1] - cy, p[0] - cx))
    shape = Polygon(ordered).buffer(0) if len(ordered) >= 3 else Polygon()
    return shape if not shape.is_empty and shape.area > 0 else box(cx - 1, cy - 1, cx, cy)


def shifted(peer, rng):
    """The shape moved by whole and half steps (apart, sharing edges, or overlapping), or shrunk
    about a grid point (inside the other or in one of its holes)."""
    if rng.random() < 0.3:
        return affinity.scale(peer, 0.25, 0.25, origin=(rng.randint(0, 6) + 0.5, rng.randint(0, 6) + 0.5))
    return affinity.translate(peer, rng.choice([-7, -3, -1, 0, 0.5, 1, 3, 7]), rng.choice([-7, -1, 0, 1, 7]))


def random_pairs(seed, count):
    rng = random.Random(seed)
    made = lambda: (cells if rng.random() < 0.6 else star)(rng)
    return [(a, shifted(b, rng) if rng.random() < 0.5 else b) for a, b in ((made(), made()) for _ in range(count))]


def check_pair(a, b):
    """Every relation and the intersection, both ways round: the intersection gives GEOS only the
    parts of each that may meet the other, and must cover what shapely's covers."""
    ours = module_polygon(a), module_polygon(b)
    for (x, y), (p, q) in [(ours, (a, b)), (ours[::-1], (b, a))]:
        for name in RELATIONS:
            assert getattr(x, name)(y) == getattr(p, name)(q), (name, p.wkt, q.wkt)
        assert x.intersect(y).area == pytest.approx(unary_union(p).intersection(q).area, rel=1e-9, abs=1e-12)


@pytest.mark.parametrize("seed", range(4))
def test_random_grid_pairs_agree_with_shapely(seed):
    for a, b in random_pairs(seed, 120):
        check_pair(a, b)


# Pairs whose boxes overlap while the shapes lie apart or only touch, each ring arranged as real
# data arranges them.
SQUARE = [(0, 0), (0, 9), (9, 9), (9, 0)]
HOLE = [(2, 2), (7, 2), (7, 7), (2, 7)]  # counter-clockwise in a clockwise shell


def coast_of_bays(teeth, island_across_a_shore=False):
    """A coast of long narrow bays open to the north, an island in each bay: every height crosses
    every tooth of land, so its rings are read across the bays. One more island may lie across a
    tooth's shore."""
    coast = [(0, 0), (0, 10)]
    for k in range(teeth):
        coast += [(k + 0.5, 10), (k + 0.5, 1), (k + 1, 1), (k + 1, 10)]
    coast[-1] = (teeth, 0)
    islands = [box(k + 0.6, 2 + k % 6, k + 0.9, 2.3 + k % 6) for k in range(teeth - 1)]
    if island_across_a_shore:
        islands.append(box(teeth // 2 + 0.4, 8.5, teeth // 2 + 0.75, 8.7))
    return MultiPolygon([Polygon(coast)] + islands)


CASES = {
    "island in a lake": (Polygon(SQUARE, [HOLE]), box(3, 3, 6, 6)),
    "inside, apart from every ring": (Polygon(SQUARE), box(3, 3, 6, 6)),
    "island filling its lake": (Polygon(SQUARE, [HOLE]), box(2, 2, 7, 7)),
    "island touching its lake's shore": (Polygon(SQUARE, [HOLE]), Polygon([(2, 2), (4, 3), (3, 4)])),
    "hole touching the shell": (Polygon(SQUARE, [[(0, 4), (3, 3), (3, 6)]]), box(1, 4, 2, 5)),
    "an L around a square": (Polygon([(0, 0), (0, 6), (2, 6), (2, 2), (6, 2), (6, 0)]), box(3, 3, 6, 6)),
    "an L touching at a corner": (Polygon([(0, 0), (0, 6), (2, 6), (2, 2), (6, 2), (6, 0)]), box(2, 2, 6, 6)),
    "parts, one inside the other's box": (MultiPolygon([box(0, 0, 1, 1), box(8, 8, 9, 9)]), box(4, 4, 5, 5)),
    "far islands of both": (MultiPolygon([box(0, 0, 4, 4), box(20, 20, 21, 21)]),
                            MultiPolygon([box(4, 0, 8, 4), box(-30, 5, -29, 6)])),
    "exteriors crossing, apart from the other": (MultiPolygon([box(0, 0, 4, 4), box(2, 2, 6, 6)]), box(5, 0, 6, 1)),
    "exteriors crossing, touching the other": (MultiPolygon([box(0, 0, 4, 4), box(2, 2, 6, 6)]), box(6, 2, 7, 3)),
    "an island in the bay of the other's box": (MultiPolygon([box(0, 0, 2, 9), box(4, 4, 5, 5)]),
                                                Polygon([(2, 0), (2, 9), (9, 9), (9, 8), (3, 8), (3, 1), (9, 1), (9, 0)])),
    "an exterior in the other's hole": (MultiPolygon([box(3, 3, 6, 6), box(20, 0, 21, 1)]), Polygon(SQUARE, [HOLE])),
    "many digits, a ulp apart": (box(0.1, 0.1, 0.7, 0.3), box(math.nextafter(0.7, 1), 0.1, 0.9, 0.3)),
    "many digits, sharing an edge": (box(0.1, 0.1, 0.7, 0.3), box(0.7, 0.1, 0.9, 0.3)),
    "a coast of narrow bays in a frame": (coast_of_bays(60), Polygon([(-1, -1), (-1, 12), (61, 12), (61, -1)],
                                                                     [[(0, 0), (60, 0), (60, 11), (0, 11)]])),
    "a coast of narrow bays and a box across them": (coast_of_bays(60, True), box(10.2, 3, 30.7, 9)),
}


@pytest.mark.parametrize("name", CASES)
def test_pairs_real_data_has(name):
    a, b = CASES[name]
    ours = module_polygon(a), module_polygon(b)
    region = unary_union(a), b
    for name in RELATIONS[:-1]:
        assert getattr(ours[0], name)(ours[1]) == getattr(region[0], name)(region[1]), name
        assert getattr(ours[1], name)(ours[0]) == getattr(region[1], name)(region[0]), name
    shared = region[0].intersection(region[1]).area
    assert ours[0].intersect(ours[1]).area == pytest.approx(shared, abs=1e-12)
    assert ours[1].intersect(ours[0]).area == pytest.approx(shared, abs=1e-12)
    for line in [ring for ring in (region[1].geoms if region[1].geom_type == "MultiPolygon" else [region[1]])]:
        path = module_line(line.exterior)
        assert ours[0].intersect(path).length == pytest.approx(region[0].intersection(line.exterior).length, abs=1e-12)


def test_real_neighbours_agree_with_shapely(neighbours):
    ours, theirs, pairs = neighbours
    for name in RELATIONS[:-1]:
        assert [getattr(ours[i], name)(ours[j]) for i, j in pairs] == \
               [getattr(theirs[i], name)(theirs[j]) for i, j in pairs], name


def turned(peer, rng):
    """The shape turned and scaled off every grid: coordinates of many digits."""
    angle = rng.uniform(0, math.pi)
    c, s = math.cos(angle) / 3, math.sin(angle) / 3
    return affinity.affine_transform(peer, [c, -s, s, c, 1234.5678, -0.1])


def module_line(peer):
    return vg.Polyline({"paths": [[list(c[:2]) for c in peer.coords]]})


def check_distance(ours, theirs):
    for x, y, p, q in [(*ours, *theirs), (*ours[::-1], *theirs[::-1])]:
        expected = p.distance(q)
        assert x.distance_to(y) == expected, (p.wkt, q.wkt)


@pytest.mark.parametrize("seed", range(3))
def test_distances_of_random_pairs_agree_with_shapely(seed):
    """Pairs apart (boxes apart or overlapping), touching and overlapping, turned to many digits;
    polygons against polygons, against their own rings as lines, and lines against lines."""
    rng = random.Random(100 + seed)
    for a, b in random_pairs(seed, 80):
        if rng.random() < 0.5:
            a, b = turned(a, random.Random(seed)), turned(b, random.Random(seed))
        check_distance((module_polygon(a), module_polygon(b)), (a, b))
        line = (a if a.geom_type == "Polygon" else a.geoms[0]).exterior
        check_distance((module_line(line), module_polygon(b)), (line, b))
        other = (b if b.geom_type == "Polygon" else b.geoms[0]).exterior
        check_distance((module_line(line), module_line(other)), (line, other))
