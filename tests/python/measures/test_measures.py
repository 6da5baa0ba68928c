"""The planar measures of geometries: distance, area and length, against peers and on edge cases;
length and extent over a part's vertices, taken several at a time, equal to shapely's to the last
bit on real features and on parts of every small count of vertices (every remainder of the chords
taken two and four at a time, rings and paths), with vertices left out (NaN) and heights and
measures that only some vertices have."""
import math

import numpy as np
import pytest
import shapely.geometry as sg
from shapely.geometry import Polygon, box

import engine_hooks
import real_features
import vornix_geometry as vg
from ops_arguments_cases import SQUARE, geometry
from ops_peers_cases import CASES, PAIRS
from shape_peers_cases import polygon_of_rings, rings_of
from real_shapes_cases import module_polygon


def test_planar_measures_leave_a_given_unit_aside():
    g = geometry(SQUARE)
    assert g.calculate_area(unit=vg.AreaUnitId.SquareKilometers) == 100.0
    assert g.calculate_area(unit=vg.AreaUnit(vg.AreaUnitId.SquareKilometers)) == 100.0
    assert g.calculate_length(unit=vg.LinearUnitId.Kilometers) == 40.0


def test_area_unit_refused_by_the_engine_is_a_runtime_error_even_for_the_planar_area():
    with engine_hooks.failing("KX_AreaUnit_create", engine_hooks.REPORT_ERROR):
        with pytest.raises(RuntimeError, match=r'^Error \{ code: \d+, msg: "Injected failure in KX_AreaUnit_create\.", '):
            geometry(SQUARE).calculate_area(unit=vg.AreaUnitId.Acres)


def test_empty_extent_and_distance_are_nan():
    empty = geometry({"paths": []})
    assert all(math.isnan(v) for v in empty.extent)
    assert math.isnan(empty.distance_to(geometry(SQUARE)))
    assert math.isnan(geometry(SQUARE).distance_to(empty))


def test_distance_combine_and_lists():
    a, b = geometry(SQUARE), geometry({"x": 13, "y": 14})
    assert a.distance_to(b) == 5.0 and b.distance_to(other=a) == 5.0
    combined = a.combine_extents(b)
    assert type(combined) is vg.Envelope and (combined.xmax, combined.ymax) == (13.0, 14.0)
    pieces = a.cut(vg.Polyline({"paths": [[[5, -1], [5, 11]]]}))
    assert [type(p) for p in pieces] == [vg.Polygon, vg.Polygon]
    assert sorted(p.area for p in pieces) == [50.0, 50.0]
    assert a.cut(vg.Polyline({"paths": [[[20, -1], [20, 11]]]})) == []
    assert a.intersections(geometry({"x": 50, "y": 50})) == []
    touching = a.intersections(geometry({"paths": [[[5, 5], [5, 20]]]}))
    assert [type(p) for p in touching] == [vg.Polyline]


@pytest.mark.parametrize("a,b", PAIRS)
def test_distance_agrees_with_shapely(a, b):
    (ga, sa), (gb, sb) = CASES[a], CASES[b]
    assert ga.distance_to(gb) == pytest.approx(sa.distance(sb), rel=1e-12, abs=1e-12)


def test_distance_of_shapes_nothing_or_little_of_which_geos_holds():
    square = module_polygon(box(0, 0, 1, 1))
    nothing = vg.Polygon({"rings": [[[5, 5], [6, 6], [5, 5]]]})  # no area: GEOS holds no ring
    assert math.isnan(square.distance_to(nothing)) and math.isnan(nothing.distance_to(square))
    with_nan = vg.Polygon({"rings": [[[5, 5], [5, 6], [float("nan"), 7], [6, 6], [6, 5], [5, 5]]]})
    assert square.distance_to(with_nan) == pytest.approx(box(0, 0, 1, 1).distance(box(5, 5, 6, 6)), rel=1e-15)
    point_path = vg.Polyline({"paths": [[[3, 4], [3, 4]]]})  # a path of no length is its point
    assert square.distance_to(point_path) == pytest.approx(math.hypot(2, 3), rel=1e-15)


def test_real_distances_agree_with_shapely(neighbours):
    ours, theirs, _ = neighbours
    pairs = [(i, j) for i in range(len(ours)) for j in range(i + 1, len(ours))][:2000]
    for i, j in pairs:
        assert ours[i].distance_to(ours[j]) == theirs[i].distance(theirs[j])


def test_real_features_are_as_far_apart_as_shapely_says(dataset):
    _, features = dataset
    ours = [polygon_of_rings(rings_of(f)) for f in features]
    pairs = [(i, (i * 7 + 3) % len(features)) for i in range(len(features))]
    pairs += [(i, j) for i in range(len(features)) for j in range(i + 1, len(features))
              if features[i].envelope.intersects(features[j].envelope)][:100]
    for i, j in pairs:
        assert ours[i].distance_to(ours[j]) == features[i].distance(features[j]), (i, j)



def circle(n, cx, cy, r):
    """A clockwise ring of n vertices, closed."""
    ring = [(cx + r * math.cos(-2 * math.pi * i / n), cy + r * math.sin(-2 * math.pi * i / n)) for i in range(n)]
    return ring + ring[:1]


def zigzag(n, y, x0=0.0):
    return [(x0 + i * 0.01, y + 0.3 * (i % 2)) for i in range(n)]


# Long single parts (prepared: one tree of the first one's segments) and short ones (measured
# directly), apart, touching, crossing and one inside the other: each case the module's pair of
# geometries and shapely's.
def pair(kind_a, a, kind_b, b):
    make = {"polygon": lambda c: (polygon_of_rings([c]), Polygon(c)),
            "line": lambda c: (vg.Polyline({"paths": [[list(v) for v in c]]}), __import__("shapely.geometry").geometry.LineString(c))}
    (ga, sa), (gb, sb) = make[kind_a](a), make[kind_b](b)
    return ga, gb, sa, sb


DISTANCE_CASES = {
    "long rings apart": pair("polygon", circle(2000, 0, 0, 1), "polygon", circle(1500, 2.5, 0.3, 1)),
    "long ring inside another": pair("polygon", circle(2000, 0, 0, 10), "polygon", circle(1500, 1, 1, 2)),
    "inner ring as the first": pair("polygon", circle(1500, 1, 1, 2), "polygon", circle(2000, 0, 0, 10)),
    "long rings crossing": pair("polygon", circle(2000, 0, 0, 1), "polygon", circle(1500, 1.5, 0, 1)),
    "long line inside a ring": pair("polygon", circle(2000, 0, 0, 100), "line", zigzag(1000, 0.5)),
    "long line along a ring": pair("line", zigzag(1000, 1.2), "polygon", circle(2000, 5, -50, 50)),
    "long lines apart": pair("line", zigzag(1000, 0), "line", zigzag(1000, 0.31, 0.005)),
    "short rings apart": pair("polygon", circle(10, 0, 0, 1), "polygon", circle(12, 3, 0, 1)),
}


@pytest.mark.parametrize("name", DISTANCE_CASES)
def test_distances_are_shapelys(name):
    ga, gb, sa, sb = DISTANCE_CASES[name]
    assert ga.distance_to(gb) == sa.distance(sb)
    assert gb.distance_to(ga) == sb.distance(sa)


@pytest.fixture(scope="module", params=sorted(real_features.FILES))
def features(request):
    return real_features.read(request.param)


def test_real_lengths_and_extents_are_shapelys_exactly(features):
    ours, theirs, rings, _ = features
    for g, s, written in zip(ours, theirs, rings):
        assert g.length == s.length
        assert g.extent == s.bounds
        for ring in written[:20]:
            assert vg.Polyline({"paths": [ring[:-1]]}).length == sg.LineString(ring[:-1]).length


# Vertices off any grid, so that every chord rounds.
def wobbly(count):
    return [[math.sin(k * 1.7) * 1e3 + k / 3, math.cos(k * 2.3) * 7e2 - k / 7] for k in range(count)]


@pytest.mark.parametrize("count", range(1, 12))
def test_lengths_of_short_parts(count):
    points = wobbly(count)
    path = vg.Polyline({"paths": [points]}).length
    assert path == (sg.LineString(points).length if count > 1 else 0.0)
    if count >= 3:
        assert vg.Polygon({"rings": [points + [points[0]]]}).length == sg.Polygon(points).length


@pytest.mark.parametrize("missing", [0, 3, 6])
def test_a_vertex_without_a_place_is_left_out_of_the_length(missing):
    points = wobbly(7)
    with_gap = [p if k != missing else [float("nan"), p[1]] for k, p in enumerate(points)]
    located = [p for k, p in enumerate(points) if k != missing]
    assert vg.Polyline({"paths": [with_gap]}).length == sg.LineString(located).length


NAN, INF = float("nan"), float("inf")
@pytest.mark.parametrize("z, m", [
    ([1.5, -2.0, NAN, 7.25, 0.0], [NAN] * 5),
    ([NAN] * 5, [3.0, NAN, -1.0, 4.0, NAN]),
    ([NAN, 2.0, NAN, NAN, NAN], [-INF, 5.0, 6.0, NAN, 1.0]),
    ([NAN] * 5, [NAN] * 5),
], ids=["z, one missing", "m, two missing", "one z, an infinite m", "none given"])
def test_extent_ranges_of_heights_and_measures_only_some_vertices_have(z, m):
    xy = wobbly(5)
    g = vg.Polyline({"hasZ": True, "hasM": True, "paths": [[[x, y, zk, mk] for (x, y), zk, mk in zip(xy, z, m)]]})
    e = g.envelope
    assert (e.xmin, e.ymin, e.xmax, e.ymax) == sg.LineString(xy).bounds
    for given, low, high in [(z, e.zmin, e.zmax), (m, e.mmin, e.mmax)]:
        values = [v for v in given if not math.isnan(v)]
        np.testing.assert_array_equal([low, high], [min(values), max(values)] if values else [NAN, NAN])
