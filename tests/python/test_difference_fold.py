"""difference_geom_minus_collection against shapely's difference by the union of the items: the
same area and the same point set, with items far from the primary, inside it, overlapping each
other, of other dimensions, and none at all meeting it."""
import json
import math

import pytest
from shapely.geometry import LineString, Point, Polygon
from shapely.ops import unary_union

import vornix_geometry as vg
from test_central_meridian_fold import circle
from test_cut_peers import shapely_of


def stars(count, spread):
    """`count` clockwise rings of 5 to 12 vertices scattered (deterministically) over a square
    `spread` wide; neighbours overlap."""
    return [circle((i * 7.31) % spread, (i * 3.17) % spread, 1.5 + (i % 3), 5 + i % 8) for i in range(count)]


PRIMARY = circle(20, 20, 18, 9)
LINE = [[-5, 21.3], [45, 22.7]]

CASES = {
    "stars inside and across the edge": (stars(60, 40), []),
    "stars far away alone": ([[[x + 500, y] for x, y in r] for r in stars(20, 40)], []),
    "near and far stars": (stars(30, 40) + [[[x + 500, y] for x, y in r] for r in stars(20, 40)], []),
    "stars, a line and a point": (stars(20, 40), [LineString(LINE), Point(20, 20)]),
}


def our_items(rings, others):
    items = [vg.Polygon({"rings": [r]}) for r in rings]
    for other in others:
        if other.geom_type == "LineString":
            items.append(vg.Polyline({"paths": [[list(c) for c in other.coords]]}))
        else:
            items.append(vg.Point({"x": other.x, "y": other.y}))
    return items


@pytest.mark.parametrize("rings,others", CASES.values(), ids=CASES.keys())
def test_a_polygon_less_every_item_is_shapelys_difference_by_their_union(rings, others):
    rest = vg.difference_geom_minus_collection(vg.Polygon({"rings": [PRIMARY]}), our_items(rings, others))
    # A polygon less lines and points keeps every point of its area.
    expected = Polygon(PRIMARY).difference(unary_union([Polygon(r) for r in rings]))
    region, _ = shapely_of(rest)
    assert rest.area == pytest.approx(expected.area, rel=1e-9)
    assert region.symmetric_difference(expected).area < 1e-9 * expected.area


def test_a_polyline_less_polygons_and_lines_keeps_what_none_covers():
    rings = stars(40, 40)
    crossing = [[20, -5], [20, 45]]
    rest = vg.difference_geom_minus_collection(vg.Polyline({"paths": [LINE]}),
                                               our_items(rings, [LineString(crossing)]))
    expected = LineString(LINE).difference(unary_union([Polygon(r) for r in rings]))
    lines, _ = shapely_of(rest)
    assert rest.length == pytest.approx(expected.length, rel=1e-9)
    # The pieces' ends are computed crossings, off the line by rounding: compared by distance.
    assert lines.hausdorff_distance(expected) < 1e-9


def test_an_envelope_that_no_item_meets_comes_back_as_the_polygon_a_difference_gives():
    envelope = vg.Envelope({"xmin": 0, "ymin": 0, "xmax": 2, "ymax": 1})
    rest = vg.difference_geom_minus_collection(envelope, [vg.Polygon({"rings": [circle(50, 50, 1, 5)]})])
    assert isinstance(rest, vg.Polygon)
    assert rest.area == pytest.approx(2.0)


def test_items_of_every_dimension_take_their_part_of_a_multipoint():
    points = vg.MultiPoint({"points": [[1, 1], [5, 5], [9, 0], [30, 30]]})
    items = [vg.Polygon({"rings": [circle(1, 1, 1, 5)]}), vg.Polyline({"paths": [[[0, 0], [10, 10]]]}),
             vg.Point({"x": 9, "y": 0})]
    rest = json.loads(str(vg.difference_geom_minus_collection(points, items)))
    assert rest["points"] == [[30, 30]]
