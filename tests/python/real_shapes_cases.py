"""Shapes real data has (holes, islands inside holes, parcels sharing edges, coordinates of many
digits), real features (the countries and New York's boroughs that geopandas ships) and the probe
points and lines placed on them, shared by the relation, label point and intersection tests."""
import math

import pytest
from shapely import affinity
from shapely.geometry import LineString, MultiPolygon, Point, Polygon

import vornix_geometry as vg
from rings import square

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


def dataset_features(name):
    geopandas = pytest.importorskip("geopandas")
    frame = geopandas.read_file(geopandas.datasets.get_path(name))
    return list(frame.geometry)


def shell_with_holes(k):
    return Polygon(square(0, 0, 2 * k + 1, clockwise=False),
                   [square(2 * i + 1, 2 * j + 1, 1, clockwise=False) for i in range(k) for j in range(k)])


def islands_in_holes(k):
    lakes = [square(4 * i + 1, 4 * j + 1, 3, clockwise=False) for i in range(k) for j in range(k)]
    isles = [Polygon(square(4 * i + 2, 4 * j + 2, 1, clockwise=False)) for i in range(k) for j in range(k)]
    return MultiPolygon([Polygon(square(0, 0, 4 * k + 1, clockwise=False), lakes)] + isles)


def parcels(k):
    return MultiPolygon([Polygon(square(i, j, 1, clockwise=False)) for i in range(k) for j in range(k)])


def turned(peer, angle=0.3, scale=1.0 / 3):
    """The shape turned and scaled so that every coordinate has many digits."""
    c, s = math.cos(angle) * scale, math.sin(angle) * scale
    return affinity.affine_transform(peer, [c, -s, s, c, 0.1, 0.7])


SHAPES = {
    "shell with holes": shell_with_holes(6),
    "islands in holes": islands_in_holes(4),
    "parcels sharing edges": parcels(4),
    "corners touching": MultiPolygon([Polygon(square(0, 0, 1, clockwise=False)),
                                      Polygon(square(1, 1, 1, clockwise=False))]),
    "turned shell with holes": turned(shell_with_holes(4)),
    "turned islands": turned(islands_in_holes(3)),
}


def grid_probes(peer, steps=24):
    """Points on a grid through the box at quarter steps: on vertices, along edges, in holes and
    islands (for the turned shapes the same points turned: off every grid, many digits)."""
    x0, y0, x1, y1 = peer.bounds
    return [(x0 - 0.5 + (x1 - x0 + 1) * i / steps, y0 - 0.5 + (y1 - y0 + 1) * j / steps)
            for i in range(steps + 1) for j in range(steps + 1)]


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
    "crossing exteriors": MultiPolygon([Polygon(square(0, 0, 4, clockwise=False)),
                                        Polygon(square(2, 2, 4, clockwise=False))]),
    "exterior inside another": MultiPolygon([Polygon(square(0, 0, 6, clockwise=False), [square(1, 1, 4, clockwise=False)]),
                                             Polygon(square(2, 2, 1, clockwise=False))]),
}
