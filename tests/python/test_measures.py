"""The planar measures of geometries: distance, area and length, against peers and on edge cases."""

import math
import pytest
from shapely.geometry import box
import engine_hooks
import vornix_geometry as vg
from ops_arguments_cases import SQUARE, geometry
from ops_peers_cases import CASES, PAIRS
from polygon_pairs_cases import neighbours
from test_small_questions import module_polygon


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
