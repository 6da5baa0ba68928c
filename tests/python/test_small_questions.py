"""Relations, label points and intersections that the engine answers without GEOS's full relate or
a GEOS polygon per ring, against shapely: on real features (the countries and New York's boroughs
that geopandas ships) and on shapes real data has (holes, islands inside holes, parcels sharing
edges, coordinates of many digits). Points are placed on vertices, on edges, in holes and in
islands; both argument orders are asked."""
import math
import random

import pytest
from shapely import affinity
from shapely.geometry import LineString, MultiPolygon, Point, Polygon, box
from shapely.geometry.polygon import orient
from shapely.ops import unary_union

import vornix_geometry as vg

RELATIONS = ["contains", "within", "intersects", "disjoint", "touches", "crosses", "overlaps"]


def rings_of(peer):
    polygons = [peer] if peer.geom_type == "Polygon" else list(peer.geoms)
    rings = []
    for p in polygons:
        rings.append([list(c[:2]) for c in p.exterior.coords])
        rings += [[list(c[:2]) for c in h.coords] for h in p.interiors]
    return rings


def module_polygon(peer):
    return vg.Polygon({"rings": rings_of(peer)})


def module_point(x, y):
    return vg.Point({"x": x, "y": y})


def check_points(g, peer, probes):
    """Every relation of each probe point with the area, both ways round, as shapely answers it."""
    for x, y in probes:
        p, q = module_point(x, y), Point(x, y)
        for name in RELATIONS:
            assert getattr(g, name)(p) == getattr(peer, name)(q), (name, x, y)
            assert getattr(p, name)(g) == getattr(q, name)(peer), (name, x, y)


def probes_of(peer, rng, count=12):
    """Vertices, exact middles of axis-parallel edges, points a little off edges, and points spread
    over the box."""
    coords = [c for ring in rings_of(peer) for c in ring]
    picked = rng.sample(coords, min(count, len(coords)))
    out = [tuple(c) for c in picked]
    for ring in rings_of(peer)[:3]:
        for a, b in list(zip(ring, ring[1:]))[: count // 3]:
            mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
            out += [(mx, my), (math.nextafter(mx, math.inf), my), (mx, math.nextafter(my, -math.inf))]
    x0, y0, x1, y1 = peer.bounds
    out += [(rng.uniform(x0, x1), rng.uniform(y0, y1)) for _ in range(count)]
    rp = peer.representative_point()
    return out + [(rp.x, rp.y)]


def real_features(name):
    geopandas = pytest.importorskip("geopandas")
    frame = geopandas.read_file(geopandas.datasets.get_path(name))
    return list(frame.geometry)


@pytest.fixture(scope="module", params=["naturalearth_lowres", "nybb"])
def features(request):
    """Every fourth country, every borough (some 15,000 vertices each: fewer probes)."""
    peers = real_features(request.param)
    if request.param == "naturalearth_lowres":
        return [(module_polygon(p), p) for p in peers[::4]], 12
    return [(module_polygon(p), p) for p in peers], 4


def test_points_against_real_features(features):
    rng = random.Random(7)
    shapes, count = features
    for g, peer in shapes:
        check_points(g, peer, probes_of(peer, rng, count))


def test_collection_relations_of_real_features(features):
    rng = random.Random(11)
    shapes, count = features
    for g, peer in shapes:
        probes = probes_of(peer, rng, count)
        points, peer_points = [module_point(x, y) for x, y in probes], [Point(p) for p in probes]
        inside = [p for p, q in zip(points, peer_points) if peer.contains(q)]
        assert vg.contains_collection(g, inside) is True
        assert vg.contains_collection(g, points) == all(peer.contains(q) for q in peer_points)
        assert vg.intersects_collection(g, points) == any(q.intersects(peer) for q in peer_points)
        assert vg.disjoint_from_collection(g, points) == all(peer.disjoint(q) for q in peer_points)
        assert vg.touches_collection(g, points) == any(peer.touches(q) for q in peer_points)


def test_polygons_and_lines_against_real_neighbours():
    """contains, within, intersects and disjoint, which GEOS's prepared form answers, on the
    boroughs against each other (neighbours share long edges) and against a square and lines
    inside and across each."""
    peers = real_features("nybb")
    ours = [module_polygon(p) for p in peers]
    as_module = lambda o: (module_polygon(o) if o.geom_type.endswith("Polygon")
                           else vg.Polyline({"paths": [list(map(list, o.coords))]}))
    for g, peer in zip(ours, peers):
        x0, y0, x1, y1 = peer.bounds
        cx, cy = peer.representative_point().coords[0]
        others = peers + [box(cx - 500, cy - 500, cx + 500, cy + 500), LineString([(x0 - 10, cy), (x1 + 10, cy)]),
                          LineString([(cx, cy), (cx + 300, cy + 200)])]
        items = [as_module(o) for o in others]
        for item, other in zip(items, others):
            for name in ["contains", "within", "intersects", "disjoint"]:
                assert getattr(g, name)(item) == getattr(peer, name)(other), name
                assert getattr(item, name)(g) == getattr(other, name)(peer), name
        assert vg.contains_collection(g, items[5:]) == all(peer.contains(o) for o in others[5:])
        assert vg.within_collection(g, items) == all(peer.within(o) for o in others)
        assert vg.intersects_collection(g, items[5:]) == any(o.intersects(peer) for o in others[5:])
        assert vg.disjoint_from_collection(g, items) == all(peer.disjoint(o) for o in others)


def square(x0, y0, size):
    return [(x0, y0), (x0 + size, y0), (x0 + size, y0 + size), (x0, y0 + size), (x0, y0)]


def shell_with_holes(k):
    return Polygon(square(0, 0, 2 * k + 1), [square(2 * i + 1, 2 * j + 1, 1) for i in range(k) for j in range(k)])


def islands_in_holes(k):
    lakes = [square(4 * i + 1, 4 * j + 1, 3) for i in range(k) for j in range(k)]
    isles = [Polygon(square(4 * i + 2, 4 * j + 2, 1)) for i in range(k) for j in range(k)]
    return MultiPolygon([Polygon(square(0, 0, 4 * k + 1), lakes)] + isles)


def parcels(k):
    return MultiPolygon([Polygon(square(i, j, 1)) for i in range(k) for j in range(k)])


def turned(peer, angle=0.3, scale=1.0 / 3):
    """The shape turned and scaled so that every coordinate has many digits."""
    c, s = math.cos(angle) * scale, math.sin(angle) * scale
    return affinity.affine_transform(peer, [c, -s, s, c, 0.1, 0.7])


SHAPES = {
    "shell with holes": shell_with_holes(6),
    "islands in holes": islands_in_holes(4),
    "parcels sharing edges": parcels(4),
    "corners touching": MultiPolygon([Polygon(square(0, 0, 1)), Polygon(square(1, 1, 1))]),
    "turned shell with holes": turned(shell_with_holes(4)),
    "turned islands": turned(islands_in_holes(3)),
}


def grid_probes(peer, steps=24):
    """Points on a grid through the box at quarter steps: on vertices, along edges, in holes and
    islands (for the turned shapes the same points turned: off every grid, many digits)."""
    x0, y0, x1, y1 = peer.bounds
    return [(x0 - 0.5 + (x1 - x0 + 1) * i / steps, y0 - 0.5 + (y1 - y0 + 1) * j / steps)
            for i in range(steps + 1) for j in range(steps + 1)]


@pytest.mark.parametrize("name", SHAPES)
def test_points_against_shapes_real_data_has(name):
    peer = SHAPES[name]
    g = module_polygon(peer)
    probes = grid_probes(peer) + [tuple(c) for ring in rings_of(peer) for c in ring[:3]]
    # A point on each turned edge as exactly as doubles hold it, and one ulp either side.
    for ring in rings_of(peer)[:4]:
        (ax, ay), (bx, by) = ring[0], ring[1]
        mx, my = ax + (bx - ax) * 0.25, ay + (by - ay) * 0.25
        probes += [(mx, my), (math.nextafter(mx, math.inf), my), (math.nextafter(mx, -math.inf), my)]
    check_points(g, peer, probes)
    points = [module_point(x, y) for x, y in probes]
    assert vg.contains_collection(g, points) == all(peer.contains(Point(p)) for p in probes)
    inside = [p for p in probes if peer.contains(Point(p))]
    assert vg.contains_collection(g, [module_point(x, y) for x, y in inside]) is True


@pytest.mark.parametrize("name", SHAPES)
def test_label_points_lie_inside(name):
    peer = SHAPES[name]
    label = module_polygon(peer).label_point()
    assert unary_union(peer).contains(Point(label.x, label.y))


def test_label_points_of_real_features_and_of_crossing_exteriors():
    # Two exteriors that cross: the region is their union.
    crossing = MultiPolygon([Polygon(square(0, 0, 4)), Polygon(square(2, 2, 4))])
    peers = [crossing, parcels(30), islands_in_holes(12)] + real_features("nybb") + real_features("naturalearth_lowres")
    for peer in peers:
        label = module_polygon(peer).label_point()
        assert unary_union(peer).contains(Point(label.x, label.y))


def ulps_from(y, n):
    """y moved by n units in the last place."""
    for _ in range(abs(n)):
        y = math.nextafter(y, math.copysign(math.inf, n))
    return y


def near_middle_shapes(origin, size, rng):
    """Squares [origin, origin + 2 size]^2 with a hole whose top edge, bottom edge, upper apex or
    lower apex lies within two units in the last place of the square's middle height, and shell
    vertices on either side there too: the heights nearest the middle are adjacent doubles, or
    equal to it, so that no line passes strictly between them."""
    o, s = origin, size
    top = o + 2 * s
    middle = (o + top) / 2
    at = lambda: ulps_from(middle, rng.randint(-2, 2))  # noqa: E731
    x0, x1, xm = o + 0.5 * s, o + 1.5 * s, o + s
    holes = {
        "top edge": [(x0, o + 0.4 * s), (x0, at()), (x1, at()), (x1, o + 0.4 * s)],
        "bottom edge": [(x0, at()), (x0, o + 1.6 * s), (x1, o + 1.6 * s), (x1, at())],
        "upper apex": [(x0, o + 0.4 * s), (xm, at()), (x1, o + 0.4 * s)],
        "lower apex": [(x0, o + 1.6 * s), (xm, at()), (x1, o + 1.6 * s)],
        "band": [(o + 0.1 * s, at()), (o + 0.1 * s, at()), (o + 1.9 * s, at()), (o + 1.9 * s, at())],
    }
    for name, hole in holes.items():
        shell = [(o, o), (o, at()), (o, top), (top, top), (top, at()), (top, o)]
        yield name, orient(Polygon(shell, [hole]), sign=-1.0)  # holes counter-clockwise


@pytest.mark.parametrize("origin, size", [(0, 1), (1, 1), (-1e3, 10), (1e6, 1), (1e9, 1e3), (1e9, 1)])
def test_label_points_lie_strictly_inside_where_the_middle_meets_a_vertex(origin, size):
    """Whatever lies at the middle height within rounding, the label point is in the interior
    (shapely's relate puts it there), on no edge of a hole or of the shell."""
    rng = random.Random(origin + size)
    for trial in range(40):
        for name, peer in near_middle_shapes(origin, size, rng):
            if not peer.is_valid:
                continue
            label = module_polygon(peer).label_point()
            assert Point(label.x, label.y).relate(peer)[0] == "0", (name, trial, label.x, label.y)


@pytest.mark.parametrize("name", SHAPES)
def test_intersections_with_small_squares(name):
    """An intersection with a small square gives GEOS only the rings near it: the same region as
    shapely's (equal areas, and all of it inside shapely's)."""
    peer = SHAPES[name]
    g = module_polygon(peer)
    x0, y0, x1, y1 = peer.bounds
    for i in range(5):
        sx, sy = x0 + (x1 - x0) * (0.13 + 0.19 * i), y0 + (y1 - y0) * (0.11 + 0.17 * i)
        piece = box(sx, sy, sx + (x1 - x0) / 7, sy + (y1 - y0) / 9)
        ours, expected = g.intersect(module_polygon(piece)), peer.intersection(piece)
        assert ours.area == pytest.approx(expected.area, rel=1e-12, abs=1e-12)
        if not expected.is_empty:
            assert ours.intersect(module_polygon(expected)).area == pytest.approx(expected.area, rel=1e-9)


def module_line(paths):
    return vg.Polyline({"paths": [[list(c) for c in path] for path in paths]})


def meets(paths, region):
    """Whether shapely finds any path of two or more vertices meeting the region; a path of no
    length is taken as the point it stands on (GEOS's relate drops such a line inside a polygon with
    holes, where its prepared form and its rectangle test keep it)."""
    parts = [Point(p[0]) if len(set(p)) == 1 else LineString(p) for p in paths if len(p) >= 2]
    return any(part.intersects(region) for part in parts)


def segments_through(peer, steps=12):
    """Short segments between neighbouring points of a grid at quarter steps through the box (along
    rows, columns and diagonals, and of no length): they touch vertices, run along edges, cross
    them, lie in holes and on islands."""
    points = grid_probes(peer, steps)
    columns = steps + 1
    out = []
    for k, p in enumerate(points):
        out.append([p, p])
        if k + columns < len(points):
            out.append([p, points[k + columns]])
        if (k + 1) % columns:
            out.append([p, points[k + 1]])
            if k + columns + 1 < len(points):
                out.append([p, points[k + columns + 1]])
    return out


def lines_along_rings(peer):
    """Lines drawn from the rings themselves: along an edge and past its end (overlapping it), from a
    vertex straight out (touching it there only), a quarter of the way along an edge to the ring's
    centre (many digits on a turned shape), and a short one in the middle of the ring."""
    out = []
    for ring in rings_of(peer)[:6]:
        (ax, ay), (bx, by) = ring[0], ring[1]
        cx, cy = sum(x for x, _ in ring[:-1]) / (len(ring) - 1), sum(y for _, y in ring[:-1]) / (len(ring) - 1)
        out += [[(ax, ay), (2 * bx - ax, 2 * by - ay)],
                [(ax, ay), (2 * ax - cx, 2 * ay - cy)],
                [(ax + (bx - ax) * 0.25, ay + (by - ay) * 0.25), (cx, cy)],
                [(cx - 0.01, cy), (cx + 0.01, cy)]]
    return out


# Polygons GEOS holds only once their exteriors are united, compared with that union.
UNITED = {
    "crossing exteriors": MultiPolygon([Polygon(square(0, 0, 4)), Polygon(square(2, 2, 4))]),
    "exterior inside another": MultiPolygon([Polygon(square(0, 0, 6), [square(1, 1, 4)]), Polygon(square(2, 2, 1))]),
}


@pytest.mark.parametrize("name", list(SHAPES) + list(UNITED))
def test_lines_against_shapes_real_data_has(name):
    """intersects and disjoint of lines and areas, both ways round and as a collection's items, as
    shapely answers them: single segments and lines of several paths."""
    peer = SHAPES.get(name) or UNITED[name]
    g = module_polygon(peer)
    region = unary_union(peer) if name in UNITED else peer
    lines = segments_through(peer) + lines_along_rings(peer)
    lines = [[line] for line in lines] + [lines[k: k + 5] for k in range(0, len(lines), 37)]
    for paths in lines:
        ours, expected = module_line(paths), meets(paths, region)
        assert (g.intersects(ours), ours.intersects(g)) == (expected, expected), paths
        assert (g.disjoint(ours), ours.disjoint(g)) == (not expected, not expected), paths
    items = [module_line(paths) for paths in lines[:40]]
    assert vg.intersects_collection(g, items) == any(meets(p, region) for p in lines[:40])


def test_lines_across_many_parcels():
    """A line across a grid of parcels sharing edges, one running along a row of their shared
    edges, one in a hole of a shell of many holes, and lines with empty or one-point paths."""
    k = 30
    serpentine = [[(-0.5 if j % 2 == 0 else k + 0.5, j + 0.5), (k + 0.5 if j % 2 == 0 else -0.5, j + 0.5)]
                  for j in range(k)]
    grid, shell = parcels(k), shell_with_holes(k)
    cases = [
        (grid, [[p for segment in serpentine for p in segment]]),
        (grid, [[(-1, 7), (k + 1, 7)]]),
        (grid, [[(k + 1, 0), (k + 1, k)], [(-1, -1)]]),
        (shell, [[(2 * k - 0.75, 2 * k - 0.5), (2 * k - 0.25, 2 * k - 0.5)]]),
        (shell, [[(2 * k - 1, 2 * k - 0.5), (2 * k - 0.25, 2 * k - 0.5)]]),
        (shell, [[(2 * k - 1.5, 2 * k - 0.5), (2 * k - 0.25, 2 * k - 0.5)]]),
        (shell, [[], [(3.5, 3.5)], [(1.25, 1.5), (1.75, 1.5)]]),
        (shell, []),
    ]
    for peer, paths in cases:
        g, ours, expected = module_polygon(peer), module_line(paths), meets(paths, peer)
        assert g.intersects(ours) == ours.intersects(g) == expected, paths
        assert g.disjoint(ours) == (not expected), paths
