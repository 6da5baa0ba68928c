"""Real features (the countries and New York's boroughs that python3-geopandas ships) against shapely:
how their rings are read (islands in the bays of long coasts, exteriors whose boxes overlap), and how
results come back (every vertex exact, z and m kept)."""
import json
import math

import pytest
import shapely.geometry as sg
from shapely.ops import unary_union

import engine_hooks
import real_features
import vornix_geometry as vg
from rings import square


@pytest.fixture(scope="module", params=sorted(real_features.FILES))
def features(request):
    return real_features.read(request.param)


def test_real_rings_read_as_shapely_reads_them(features):
    ours, theirs, _, reference = features
    for g, s in zip(ours, theirs):
        assert g.area == pytest.approx(s.area, rel=1e-9)
        label = g.label_point()
        assert s.contains(sg.Point(label.x, label.y))
        x0, y0, x1, y1 = s.bounds
        probes = [(x0 + (x1 - x0) * (i + 0.37) / 6, y0 + (y1 - y0) * (j + 0.61) / 6) for i in range(6) for j in range(6)]
        assert [g.contains(vg.Point({"x": x, "y": y, "spatialReference": reference})) for x, y in probes] == \
               [s.contains(sg.Point(p)) for p in probes]
    neighbours = [(i, j) for i in range(len(ours)) for j in range(i + 1, len(ours))
                  if theirs[i].envelope.intersects(theirs[j].envelope)][:200]
    assert [ours[i].touches(ours[j]) for i, j in neighbours] == [theirs[i].touches(theirs[j]) for i, j in neighbours]
    for i, j in neighbours[:40]:
        assert ours[i].intersect(ours[j]).area == pytest.approx(theirs[i].intersection(theirs[j]).area,
                                                               rel=1e-6, abs=1e-12 * theirs[i].area)


def comb(teeth):
    """A clockwise coast of `teeth` teeth one unit apart, each 10 high, bays 0.5 wide between them."""
    points = [[0.0, 0.0], [0.0, 10.0]]
    for k in range(teeth):
        points += [[k + 0.5, 10.0], [k + 0.5, 1.0], [k + 1.0, 1.0], [k + 1.0, 10.0]]
    return points + [[teeth + 0.0, 0.0], [0.0, 0.0]]


def island(cx, cy, r, vertices=24):
    """A clockwise ring of many vertices round (cx, cy)."""
    points = [[cx + r * math.cos(-2 * math.pi * k / vertices), cy + r * math.sin(-2 * math.pi * k / vertices)]
              for k in range(vertices)]
    return points + [points[0]]


# Islands against a coast of 40 teeth (161 vertices, filed by height): in a bay, across the coast
# into a tooth, touching the coast at a vertex, and inside a tooth. Those that share area with the
# coast are united with it by every operation that needs the region.
@pytest.mark.parametrize("name, extra", [
    ("in a bay", [island(20.75, 5.0, 0.2)]),
    ("across the coast", [island(20.5, 5.0, 0.2)]),
    ("touching the coast", [[[20.5, 5.0], [20.6, 5.2], [20.7, 5.0], [20.6, 4.8], [20.5, 5.0]]]),
    ("inside a tooth", [island(20.25, 5.0, 0.1)]),
    ("many, in every bay", [island(k + 0.75, 2.0 + (k % 7), 0.2) for k in range(39)]),
])
def test_islands_beside_a_long_coast(name, extra):
    rings = [comb(40)] + extra
    g = vg.Polygon({"rings": rings})
    region = unary_union([sg.Polygon(r) for r in rings])
    window = [[-1, -1], [-1, 11], [41, 11], [41, -1], [-1, -1]]
    assert g.intersect(vg.Polygon({"rings": [window]})).area == pytest.approx(region.area, rel=1e-12)
    label = g.label_point()
    assert region.contains(sg.Point(label.x, label.y))


# A label point lies in the part that the widest section cuts, wherever that part is listed, whatever
# the width of the other parts' boxes: islands listed before their coast, a sliver whose box is the
# widest beside a square, a frame round a large hole (its hole listed first) beside a square.
SLIVER = [[0.0, 0.0], [99.0, 50.0], [100.0, 50.0], [1.0, 0.0], [0.0, 0.0]]
FRAME = [square(0, 0, 100), square(1, 1, 98)[::-1]]
@pytest.mark.parametrize("name, rings, part", [
    ("islands before the coast", [island(k + 0.75, 2.0 + (k % 7), 0.2) for k in range(39)] + [comb(40)], 39),
    ("sliver with the widest box", [SLIVER, square(200, 0, 10)], 1),
    ("square before the sliver", [square(200, 0, 10), SLIVER], 0),
    ("frame round a hole, its hole first", [FRAME[1], square(200, 0, 10), FRAME[0]], 1),
])
def test_label_point_lies_in_the_part_of_the_widest_section(name, rings, part):
    label = vg.Polygon({"rings": rings}).label_point()
    assert sg.Polygon(rings[part]).contains(sg.Point(label.x, label.y))
    assert unary_union([sg.Polygon(r) for r in rings if not sg.LinearRing(r).is_ccw]).difference(
        unary_union([sg.Polygon(r) for r in rings if sg.LinearRing(r).is_ccw])).contains(sg.Point(label.x, label.y))


# An infinite coordinate is refused wherever it lies: in a ring the label point reads, in a part
# too small to be a ring, beside a NaN in a ring that has area without it.
INF = float("inf")
@pytest.mark.parametrize("rings", [
    [[[0, 0], [0, INF], [1, 1], [1, 0], [0, 0]]],
    [square(0, 0, 1), [[5, 5], [INF, 5], [5, 5]]],
    [square(0, 0, 1), [[2, 2], [2, 3], [INF, 2.5], [3, 3], [float("nan"), 2], [2, 2]]],
], ids=["in a ring", "in a part of two vertices", "beside a NaN"])
def test_label_point_refuses_an_infinite_coordinate(rings):
    with pytest.raises(Exception, match="Coordinates must be finite"):
        vg.Polygon({"rings": rings}).label_point()


def test_results_come_back_vertex_for_vertex(features):
    ours, _, rings, _ = features
    for g, written in zip(ours, rings):
        assert g.move_relative(0.0, 0.0).to_dict()["rings"] == written
        assert g.boundary().to_dict()["paths"] == written


def test_boundary_keeps_z_and_m():
    written = [[x, y, float(k), x * 0.5] for k, (x, y) in enumerate(island(3.0, 4.0, 2.0, 1000)[:-1])]
    g = vg.Polygon({"hasZ": True, "hasM": True, "rings": [written + [written[0]]]})
    assert g.boundary().to_dict()["paths"] == [written + [written[0]]]
    assert g.move_relative(0.0, 0.0).to_dict()["rings"] == [written + [written[0]]]


# Results read back vertex for vertex whatever their parts hold: missing z and m (NaN), many digits,
# true curves, paths and rings of many parts, one after another of other dimensions and references.
NAN = float("nan")
READ_BACK = [
    {"hasZ": True, "hasM": True, "rings": [[[0.1, 0.2, NAN, 1.0], [0.1, 1e-300, 2.0, NAN], [1.0 / 3, 7e15 + 1, NAN, NAN],
                                            [0.1, 0.2, NAN, 1.0]]]},
    {"hasM": True, "paths": [[[5.000000000000001, 1, NAN], [2, 2, 3]], [[0, 0, 1], [1, 1, 2], [2, 0, NAN]]],
     "spatialReference": {"wkid": 3857}},
    {"hasZ": True, "curveRings": [[[0, 0, 1], [2, 0, NAN], {"c": [[0, 0, 1], [1, -1]]}],
                                  [[10, 0, 5], {"b": [[12, 0, 6], [10, 1], [12, 1]]}, [11, -3, NAN], [10, 0, 5]]],
     "spatialReference": {"wkid": 4326}},
    {"hasZ": True, "hasM": True, "points": [[1, 2, NAN, 4], [0.3, 0.2, 3, NAN], [1e308, -1e-308, 0, 0]]},
    {"curvePaths": [[[0, 0], {"a": [[4, 0], [2, 0], 0, 1, 0, 2, 0.5]}, [5, 5]]], "spatialReference": {"wkid": 2263}},
]


def test_results_read_back_exactly_as_written():
    written = [vg.Geometry(json.dumps(d, allow_nan=True)) for d in READ_BACK]
    for _ in range(2):  # the second round reads into the points the first one left
        for g in written:
            moved = g.move_relative(0.0, 0.0)
            assert str(moved) == str(g)
            assert moved.ids is None and moved.spatial_reference == g.spatial_reference


# A fault while a result's vertices are read back stops the call with the engine function's name, and
# leaves no engine point behind: each point handed out is destroyed on the way out of the error too.
@pytest.mark.parametrize("function, mode, message", [
    ("KX_ImmutablePointCollection_getPoint", "REPORT_ERROR", "Index of point out of range"),
    ("KX_ImmutablePointCollection_getPoint", "RETURN_NULL", "Unexpected null handle"),
    ("KX_Point_getX", "REPORT_ERROR", "internal function KX_Point_getX"),
    ("KX_Point_getM", "REPORT_ERROR", "internal function KX_Point_getM"),
])
def test_a_fault_in_the_read_back_leaves_no_point(function, mode, message):
    written = [[x, y, 1.0, 2.0] for x, y in island(3.0, 4.0, 2.0, 50)]
    g = vg.Polygon({"hasZ": True, "hasM": True, "rings": [written]})
    g.move_relative(0.0, 0.0)
    before = engine_hooks.live_objects()
    with engine_hooks.failing(function, getattr(engine_hooks, mode)):
        with pytest.raises(BaseException, match=message) as info:
            g.move_relative(0.0, 0.0)
    assert type(info.value).__qualname__ == "PanicException"
    assert engine_hooks.live_objects() == before
