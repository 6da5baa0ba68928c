"""The overlays: difference_geom_minus_collection against shapely's difference by the union of the
items (the same area and point set, with items far from the primary, inside it, overlapping each
other, of other dimensions, and none at all meeting it), and against the chain of differences it
stands for; overlays with an empty geometry of another kind, against shapely (an empty input has no
dimension, so a union or symmetric difference with it is the other input, and intersection and
difference stay what they were); and the overlays that meet envelopes without width or height,
which are the segment or point they cover; intersections of shapes real data has with small
squares."""
import itertools
import json
import math

import pytest
import shapely.wkt as shapely_wkt
from shapely.geometry import LineString, MultiPoint, Point, Polygon, box
from shapely.ops import unary_union

import engine_hooks
import vornix_geometry as vg
from flat_envelopes_cases import ENVELOPES, OTHERS, envelope
from real_shapes_cases import SHAPES, module_polygon
from as_shapely import shapely_of
from outcomes import outcome
from rings import circle, square_polygon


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


# The fold against the chain of differences it stands for: each item goes through the engine's
# difference in turn, which checks its spatial reference and coordinates, and the result takes the
# first reference an operand had and every operand's z and m, whether or not the item can take
# anything away. Items far from the primary never reach GEOS in the fold, and must still be checked.
W, M = {"wkid": 4326}, {"wkid": 3857}
INF, NAN = math.inf, math.nan


def near(sr=None, **kw):
    return square_polygon(2, 2, 3, sr, **kw)


def far(sr=None, **kw):
    return square_polygon(100, 100, 1, sr, **kw)


def point(x, y, sr=None):
    return vg.Point({"x": x, "y": y, "spatialReference": sr} if sr else {"x": x, "y": y})


def chain(primary, items):
    """What a caller gets from .difference() item by item, each item made a geometry at its turn."""
    rest = primary
    for item in items:
        rest = rest.difference(item if isinstance(item, vg.Geometry) else vg.Geometry(item))
    return rest


def described(g):
    """A result by kind, spatial reference, dimensions and point set."""
    d = json.loads(str(g))
    if "rings" in d or "paths" in d:
        shape = shapely_of(g.remove_z_and_m())[0]
    else:
        shape = MultiPoint([tuple(p[:2]) for p in d["points"]]) if "points" in d else None
    return type(g), d.get("spatialReference"), g.has_z, g.has_m, g.is_empty, shape


def same_point_set(a, b):
    if a is None or b is None or a.is_empty or b.is_empty:
        return (a is None or a.is_empty) == (b is None or b.is_empty)
    size = (lambda g: g.area) if a.geom_type.endswith("Polygon") else (lambda g: g.length)
    if a.geom_type.endswith("Point"):
        return a.equals(b)
    return size(a.symmetric_difference(b)) <= 1e-9 * max(size(a), 1)


TEN_W = square_polygon(0, 0, 10, W)
TEN = square_polygon(0, 0, 10)
EMPTY_ITEMS = [point(NAN, 0, M), vg.MultiPoint({"points": [], "spatialReference": M}),
               vg.Polyline({"paths": [], "spatialReference": M}), vg.Polygon({"rings": [], "spatialReference": M})]
AGAINST_CHAIN = {
    "another reference alone, far": (TEN_W, [far(M)]),
    "another reference after an item that meets": (TEN_W, [near(W), far(M)]),
    "another reference before an item that meets": (TEN_W, [far(M), near(W)]),
    "another reference that meets": (TEN_W, [far(W), near(M)]),
    "no reference: a far item's is taken": (TEN, [far(M), near()]),
    "no reference: a far item's is taken, a later one differs": (TEN, [far(M), near(), far(W)]),
    "no reference: a meeting item's is taken, a far one differs": (TEN, [near(W), far(M)]),
    "no reference: the first of two ways to write one": (TEN, [far({"wkid": 3857, "latestWkid": 3857}), near(M)]),
    "an envelope that no item meets becomes a polygon": (vg.Envelope({"xmin": 0, "ymin": 0, "xmax": 1, "ymax": 1}),
                                                         [far(), far()]),
    "an envelope and a far item of another reference": (vg.Envelope({"xmin": 0, "ymin": 0, "xmax": 1, "ymax": 1,
                                                                     "spatialReference": W}), [far(M)]),
    "z only on a far item": (TEN, [near(), far(z=5)]),
    "m only on a far item, before one that meets": (TEN, [far(m=7), near()]),
    "z and m on far items alone": (TEN, [far(z=1), far(m=2)]),
    "an empty item of another reference": (TEN_W, EMPTY_ITEMS[:1]),
    "an empty item of another reference after one that meets": (TEN_W, [near(W)] + EMPTY_ITEMS[1:2]),
    "empty items of every kind give their reference": (TEN, EMPTY_ITEMS),
    "an infinite coordinate far away": (TEN, [near(), point(INF, 0)]),
    "a coordinate beyond 1e100 far away": (TEN, [point(1e200, 0), near()]),
    # The fold passes by far items it knows the overlays take; at the limit and one step past it, its
    # limit and the engine's must be the same.
    "a coordinate at the limit far away": (TEN, [point(1e100, 0), near()]),
    "a coordinate a step past the limit far away": (TEN, [point(math.nextafter(1e100, math.inf), 0), near()]),
    "no geometry after a far item of another reference": (TEN_W, [far(M), {"no": "geometry"}]),
    "no geometry after items that meet": (TEN_W, [near(W), far(W), {"x": "a", "y": 1}]),
    "a primary with an infinite coordinate": (point(INF, 0), [far()]),
    "an empty primary": (vg.Polygon({"rings": [], "spatialReference": W}), [far(W), near()]),
    "an empty primary and another reference": (vg.Polygon({"rings": [], "spatialReference": W}), [far(M)]),
    "a polyline less far and near items": (vg.Polyline({"paths": [LINE]}), [far(M), near(), far(z=1)]),
    "a multipoint less points": (vg.MultiPoint({"points": [[1, 1], [3, 3]]}), [point(3, 3), point(50, 50, M)]),
}


@pytest.mark.parametrize("primary,items", AGAINST_CHAIN.values(), ids=AGAINST_CHAIN.keys())
def test_the_fold_gives_what_the_chain_of_differences_gives(primary, items):
    expected = outcome(lambda: chain(primary, items), described)
    got = outcome(lambda: vg.difference_geom_minus_collection(primary, iter(items)), described)
    assert got[:-1] == expected[:-1]
    if len(expected) > 2:
        assert same_point_set(got[-1], expected[-1])



def raising_after(items, error):
    yield from items
    raise error


@pytest.mark.parametrize("items", [
    lambda: iter([near(), far(), {"no": "geometry"}]),
    lambda: raising_after([far(), near()], ValueError("raised by the iterable")),
], ids=["an item that is no geometry", "the iterator's error"])
def test_an_items_error_comes_after_the_engine_errors_of_the_items_before_it(items):
    # The chain subtracts `near` before it reads further, and its failure is what a caller sees.
    with engine_hooks.failing("KX_GeometryEngine_difference", engine_hooks.REPORT_ERROR):
        with pytest.raises(Exception) as info:
            vg.difference_geom_minus_collection(TEN, items())
    assert type(info.value) is Exception
    assert str(info.value).startswith("Corvane library error: 'Injected failure in KX_GeometryEngine_difference")
    assert engine_hooks.live_objects() == 0


def test_a_primary_the_overlays_refuse_fails_at_the_first_item_as_in_the_chain():
    # The chain stops at its first difference: a stop the iterable would raise next never comes.
    primary = vg.Polyline({"paths": [[[0, 0], [1e200, 1e200]]]})
    with pytest.raises(BaseException) as info:
        vg.difference_geom_minus_collection(primary, raising_after([far()], KeyboardInterrupt()))
    assert type(info.value) is Exception
    assert "Coordinates are too large for the overlay" in str(info.value)


def test_a_stop_is_raised_at_once_without_the_differences_before_it():
    stop = KeyboardInterrupt()
    with engine_hooks.failing("KX_GeometryEngine_difference", engine_hooks.REPORT_ERROR):
        with pytest.raises(BaseException) as info:
            vg.difference_geom_minus_collection(TEN, raising_after([near(), far()], stop))
    assert info.value is stop
    assert engine_hooks.live_objects() == 0


GEOMETRIES = {
    "point": "POINT (1 1)",
    "multipoint": "MULTIPOINT ((1 1), (2 2))",
    "polyline": "LINESTRING (0 0, 5 5)",
    "polygon": "POLYGON ((0 0, 0 1, 1 1, 1 0, 0 0))",
}
EMPTIES = {
    "empty point": ('{"x": null, "y": null}', "POINT EMPTY"),
    "empty multipoint": ('{"points": []}', "MULTIPOINT EMPTY"),
    "empty polyline": ('{"paths": []}', "LINESTRING EMPTY"),
    "empty polygon": ('{"rings": []}', "POLYGON EMPTY"),
    "empty envelope": ('{"xmin": null, "ymin": null, "xmax": null, "ymax": null}', "POLYGON EMPTY"),
}
# The class of each kind's overlays: points and multipoints unite to a multipoint.
RESULT_CLASS = {"point": vg.MultiPoint, "multipoint": vg.MultiPoint, "polyline": vg.Polyline, "polygon": vg.Polygon}


def ours(wkt):
    return vg.Geometry(json.loads(json.dumps(vg.utils.wkt_to_veltjson_dict(wkt))))


def same(result, expected):
    """Our result holds what shapely's does: the same measures, the same points in space."""
    if expected.is_empty:
        return result.is_empty
    other = ours(expected.wkt)
    return (result.area or 0.0) == pytest.approx(expected.area) and result.length == pytest.approx(expected.length) \
        and result.within(other) and other.within(result)


@pytest.mark.parametrize("empty", EMPTIES)
@pytest.mark.parametrize("kind", GEOMETRIES)
def test_overlays_with_an_empty_of_another_kind_agree_with_shapely(kind, empty):
    text, empty_wkt = EMPTIES[empty]
    g, e = ours(GEOMETRIES[kind]), vg.Geometry(text)
    s, se = shapely_wkt.loads(GEOMETRIES[kind]), shapely_wkt.loads(empty_wkt)
    # Union and symmetric difference, either way round, are the other input, of its kind.
    for a, b, sa, sb in ((g, e, s, se), (e, g, se, s)):
        for name in ("union", "symmetric_difference"):
            result = getattr(a, name)(b)
            assert type(result) is RESULT_CLASS[kind], name
            assert same(result, getattr(sa, name)(sb)), name
    # Intersection and difference were sound before and stay so.
    assert g.intersect(e).is_empty and e.intersect(g).is_empty and e.difference(g).is_empty
    assert same(g.difference(e), s.difference(se))


# The class our overlays give for shapely's empty result of each dimension.
CLASS_OF_DIMENSION = {0: vg.MultiPoint, 1: vg.Polyline, 2: vg.Polygon}


def dimension(shapely_geometry):
    return {"Point": 0, "MultiPoint": 0, "LineString": 1, "Polygon": 2}[shapely_geometry.geom_type]


@pytest.mark.parametrize("second", EMPTIES)
@pytest.mark.parametrize("first", EMPTIES)
def test_two_empties_give_an_empty_of_the_higher_dimension(first, second):
    (text_a, wkt_a), (text_b, wkt_b) = EMPTIES[first], EMPTIES[second]
    a, b = vg.Geometry(text_a), vg.Geometry(text_b)
    sa, sb = shapely_wkt.loads(wkt_a), shapely_wkt.loads(wkt_b)
    for name in ("union", "symmetric_difference"):
        theirs = getattr(sa, name)(sb)
        result = getattr(a, name)(b)
        assert result.is_empty and theirs.is_empty, name
        assert type(result) is CLASS_OF_DIMENSION[dimension(theirs)], name
    united = vg.Geometry.union_collection([a, b])
    assert united.is_empty and type(united) is CLASS_OF_DIMENSION[dimension(sa.union(sb))]


def test_union_collection_skips_empties_of_other_kinds():
    square = ours(GEOMETRIES["polygon"])
    items = [vg.Geometry('{"paths": []}'), square, vg.Geometry('{"x": null, "y": null}')]
    assert vg.Geometry.union_collection(items).area == pytest.approx(1.0)
    with pytest.raises(Exception, match="one dimension"):
        vg.Geometry.union_collection([square, ours(GEOMETRIES["polyline"])])


@pytest.mark.parametrize("name", ENVELOPES)
def test_overlays_and_buffers_of_a_flat_envelope(name):
    e, shape = envelope(name)
    square_d, square = OTHERS["square"]
    s = vg.Geometry(square_d)
    assert e.length == pytest.approx(2 * shape.length)  # its boundary runs there and back
    assert s.union(e).area == pytest.approx(square.area)
    assert s.difference(e).area == pytest.approx(square.area)
    assert s.intersect(e).is_empty  # no area in common
    line_d, line = OTHERS["line along the top"]
    assert e.intersect(vg.Geometry(line_d)).length == pytest.approx(shape.intersection(line).length)
    assert e.buffer(1).area == pytest.approx(shape.buffer(1, resolution=18).area, rel=1e-9)
    for a, b in itertools.permutations([e, vg.Geometry(OTHERS["point"][0])]):
        assert a.distance_to(b) == pytest.approx(shape.distance(OTHERS["point"][1]))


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
