"""Geodetic densify writes each new vertex as the input writes the segment it lies on: wrapped into
[-180, 180] where the input steps across the antimeridian (as pyproj's Geod.npts writes its points),
running on past 180 where the input runs on. The input's vertices stay exactly as they were and the
geodetic length does not change, for every curve type, in paths and rings, either way round."""
import json

import pyproj
import pytest

import vornix_geometry as vg

GEOD = pyproj.Geod(ellps="WGS84")
C = vg.GeodeticCurveType
# The curves that take the shorter way between their ends; the shape-preserving line runs as its
# ends are written.
SHORTER_WAY = {"Geodesic": C.Geodesic, "Loxodrome": C.Loxodrome, "GreatElliptic": C.GreatElliptic,
               "NormalSection": C.NormalSection}
STEP = 50_000.0

# (the input written wrapped, the same vertices run on) with z = m = the vertex's index
CROSSINGS = {
    "east along a parallel": [(179, 10), (-179, 10)],
    "west and south": [(-179.5, -40), (178, -41.5)],
    "a path in and out again": [(170, 60), (-170, 65), (-175, 70), (175, 71)],
    "a ring across the line": [(179, 10), (-179, 10), (-179, 12), (179, 12)],
    # one segment wrapped, the next runs on beyond 180 as written
    "wrapped, then running on": [(178, 0), (-179, 1), (182, 2)],
}


def run_on(points):
    """The same vertices with each longitude moved by whole turns to follow the one before."""
    out = [points[0]]
    for x, y in points[1:]:
        out.append((x + 360 * round((out[-1][0] - x) / 360), y))
    return out


def polyline(points, ring):
    coords = [[x, y, k, k] for k, (x, y) in enumerate(points)]
    key = "rings" if ring else "paths"
    return vg.Geometry({"hasZ": True, "hasM": True, key: [coords + coords[:1] if ring else coords],
                        "spatialReference": {"wkid": 4326}})


def vertices(g):
    d = json.loads(str(g))
    return (d.get("paths") or d["rings"])[0]


def segments(dense, original):
    """The added vertices of each segment of the input, split at the input's own vertices, which
    stand in it exactly as they were given (a ring comes back without its closing vertex)."""
    if original[-1] == original[0] and dense[-1] != dense[0]:
        dense = dense + dense[:1]
    at = [0]
    for v in original[1:]:
        at.append(dense.index(v, at[-1] + 1))
    assert at[-1] == len(dense) - 1
    return [dense[i + 1:j] for i, j in zip(at, at[1:])]


@pytest.mark.parametrize("curve", SHORTER_WAY)
@pytest.mark.parametrize("ring", [False, True], ids=["path", "ring"])
@pytest.mark.parametrize("reverse", [False, True], ids=["forward", "backward"])
@pytest.mark.parametrize("name", CROSSINGS)
def test_new_vertices_are_written_as_their_segment(name, reverse, ring, curve):
    given = CROSSINGS[name][::-1] if reverse else CROSSINGS[name]
    written = {"as given": given, "run on": run_on(given)}
    dense = {}
    for how, points in written.items():
        g = polyline(points, ring)
        d = g.densify(STEP, vg.LinearUnitId.Meters, SHORTER_WAY[curve])
        assert d.calculate_length(SHORTER_WAY[curve]) == pytest.approx(g.calculate_length(SHORTER_WAY[curve]), rel=1e-9)
        original = vertices(g)
        dense[how] = segments(vertices(d), original)
        for (a, b), added in zip(zip(original, original[1:]), dense[how]):
            assert added, "every segment is longer than the step"
            xs = [a[0]] + [v[0] for v in added] + [b[0]]
            # The new vertices step across the antimeridian at most where the segment does, once.
            jumps = sum(abs(q - p) > 180 for p, q in zip(xs, xs[1:]))
            assert jumps == (abs(b[0] - a[0]) > 180)
            if abs(b[0] - a[0]) > 180 and max(abs(a[0]), abs(b[0])) <= 180:
                assert all(-180 <= x <= 180 for x in xs[1:-1])
            # z and m run along the segment from one end's to the other's.
            for v in added:
                assert min(a[2], b[2]) < v[2] < max(a[2], b[2]) and v[3] == pytest.approx(v[2])
    # Written either way, the new vertices are the same points.
    for mine, theirs in zip(dense["as given"], dense["run on"]):
        assert len(mine) == len(theirs)
        for p, q in zip(mine, theirs):
            assert (p[0] - q[0]) % 360 == pytest.approx(0, abs=1e-9) or (p[0] - q[0]) % 360 == pytest.approx(360)
            assert p[1] == pytest.approx(q[1], abs=1e-9)


@pytest.mark.parametrize("reverse", [False, True], ids=["forward", "backward"])
@pytest.mark.parametrize("name", CROSSINGS)
def test_geodesic_vertices_are_those_of_npts(name, reverse):
    given = CROSSINGS[name][::-1] if reverse else CROSSINGS[name]
    g = polyline(given, False)
    original = vertices(g)
    added = segments(vertices(g.densify(STEP, vg.LinearUnitId.Meters, C.Geodesic)), original)
    for (a, b), mine in zip(zip(original, original[1:]), added):
        theirs = GEOD.npts(a[0], a[1], b[0], b[1], len(mine))
        if abs(b[0] - a[0]) <= 180:  # run on as the input does: npts's points, unwrapped
            theirs = run_on([tuple(a[:2])] + theirs)[1:]
        elif max(abs(a[0]), abs(b[0])) > 180:  # (where an end lies past 180 the other test tells)
            mine = [[x - 360 * round((x - t[0]) / 360), y] for (x, y, *_), t in zip(mine, theirs)]
        assert [c for v in mine for c in v[:2]] == pytest.approx([c for t in theirs for c in t], abs=1e-9)


def test_the_shape_preserving_line_runs_as_written():
    # Written from 179 to -179 it is the straight line of longitude the long way round.
    g = polyline([(179, 10), (-179, 10)], False)
    xs = [v[0] for v in vertices(g.densify(STEP, vg.LinearUnitId.Meters, C.ShapePreserving))]
    assert xs[0] == 179 and xs[-1] == -179 and all(p > q for p, q in zip(xs, xs[1:]))
    # Two turns and more, in pieces wider than half a turn, still as written.
    g = polyline([(0, 1), (400, 1)], False)
    xs = [v[0] for v in vertices(g.densify(30_000_000.0, vg.LinearUnitId.Meters, C.ShapePreserving))]
    assert xs == pytest.approx([0, 200, 400])


def test_a_mercator_line_is_written_as_its_input():
    # x of 179 and -179 degrees in Web Mercator, wrapped and run on.
    edge = 20037508.342789244
    to_lonlat = pyproj.Transformer.from_crs(3857, 4326, always_xy=True)
    for a, b in [(edge * 179 / 180, -edge * 179 / 180), (edge * 179 / 180, edge * 181 / 180)]:
        g = vg.Polyline({"paths": [[[a, 0], [b, 0]]], "spatialReference": {"wkid": 3857}})
        xs = [v[0] for v in vertices(g.densify(STEP, vg.LinearUnitId.Meters, C.Geodesic))]
        assert xs[0] == a and xs[-1] == b and len(xs) > 3
        assert sum(abs(q - p) > edge for p, q in zip(xs, xs[1:])) == (abs(b - a) > edge)
        lons = [to_lonlat.transform(x, 0)[0] for x in xs[1:-1]]
        assert all(abs(abs(lon) - 180) < 1 for lon in lons)


def test_densify_collection_writes_them_alike():
    lines = [polyline(p, False) for p in CROSSINGS.values()]
    together = vg.densify_collection(lines, STEP, vg.LinearUnitId.Meters, C.Geodesic)
    assert [vertices(d) for d in together] == [vertices(g.densify(STEP, vg.LinearUnitId.Meters, C.Geodesic))
                                               for g in lines]
