"""clip keeps the parts it is given: each exterior is clipped on its own with its holes, so parcels
that touch come back the parcels they were, each shapely's intersection of that parcel with the
box, whether the box cuts them or holds them whole. An envelope without width or height holds no
region: a geometry not lying wholly in it clips to an empty one, whatever its kind."""
import json
import math
import random

import pytest
from shapely.geometry import Polygon, box
from shapely.ops import unary_union

import vornix_geometry as vg
from rings import square


def parts_of(g):
    """Our polygon as (exterior, holes) shapely polygons: exteriors run clockwise, and each hole
    lies in the smallest exterior holding it."""
    rings = json.loads(str(g))["rings"]
    # (Measured from the ring's first vertex: products of coordinates near 1e9 lose the sign.)
    signed = [(sum((a[0] - r[0][0]) * (b[1] - r[0][1]) - (b[0] - r[0][0]) * (a[1] - r[0][1])
                   for a, b in zip(r, r[1:] + r[:1])), r) for r in rings]
    exteriors = sorted((Polygon(r) for s, r in signed if s < 0), key=lambda p: p.area)
    holes = [Polygon(r) for s, r in signed if s > 0]
    owned = {i: [] for i in range(len(exteriors))}
    for h in holes:
        owned[next(i for i, e in enumerate(exteriors) if e.contains(h.representative_point()))].append(h)
    return [Polygon(e.exterior, [h.exterior for h in owned[i]]) for i, e in enumerate(exteriors)]


def assert_clipped_part_by_part(rings_of_parts, bounds):
    """Each part (exterior, holes) clipped by the box as shapely clips it, parts kept apart."""
    g = vg.Polygon({"rings": [r for shell, holes in rings_of_parts for r in [shell] + holes]})
    clipped = g.clip(vg.Envelope(dict(zip(["xmin", "ymin", "xmax", "ymax"], bounds))))
    theirs = [Polygon(shell, holes).intersection(box(*bounds)) for shell, holes in rings_of_parts]
    theirs = [p for t in theirs for p in getattr(t, "geoms", [t]) if p.geom_type == "Polygon" and p.area > 0]
    ours = parts_of(clipped)
    assert len(ours) == len(theirs)
    assert sorted(p.area for p in ours) == pytest.approx(sorted(p.area for p in theirs), rel=1e-12)
    assert unary_union(ours).symmetric_difference(unary_union(theirs)).area <= 1e-9 * max(1, clipped.area)


PARCELS = [(square(0, 0, 10), []), (square(10, 0, 10), []), (square(0, 10, 10), []), (square(10, 10, 10), [])]
LAKE = [(square(0, 0, 30), [square(5, 5, 20)[::-1]]), (square(10, 10, 10), []), (square(20, 20, 5), [])]


@pytest.mark.parametrize("parts, bounds", [
    (PARCELS, (5, 5, 15, 15)),          # the box cuts every parcel
    (PARCELS, (-1, -1, 30, 30)),        # and holds every one whole
    (PARCELS, (5, -5, 8, 25)),          # meets two, along their shared edge
    (PARCELS, (10, 0, 20, 10)),         # is one of them
    (LAKE, (8, 8, 22, 22)),             # an island in a lake, one touching the lake's shore
    (LAKE, (-5, 12, 35, 13)),           # a strip across the shell, the lake and an island
    # two parts overlapping: each is clipped as it was given
    ([(square(0, 0, 10), []), (square(5, 5, 10), [])], (3, 3, 12, 12)),
])
def test_clip_keeps_each_part(parts, bounds):
    assert_clipped_part_by_part(parts, bounds)


def test_clip_of_many_parcels_to_boxes_anywhere():
    rng = random.Random(6)
    parcels = [(square(x, y, 1), []) for x in range(30) for y in range(30)]
    for _ in range(20):
        x0, y0 = rng.uniform(-2, 31), rng.uniform(-2, 31)
        assert_clipped_part_by_part(parcels, (x0, y0, x0 + rng.uniform(0, 8), y0 + rng.uniform(0, 8)))


FLAT = {"no height": {"xmin": 2, "ymin": 5, "xmax": 8, "ymax": 5}, "no width": {"xmin": 5, "ymin": 2, "xmax": 5, "ymax": 8}}


@pytest.mark.parametrize("flat", FLAT)
@pytest.mark.parametrize("geometry, whole", [
    ({"rings": [square(0, 0, 10)]}, False),
    ({"paths": [[[0, 0], [10, 10]]]}, False),
    ({"points": [[5, 5], [9, 9]]}, False),
    ({"points": [[5, 5]]}, True),
    ({"x": 5, "y": 5}, True),
    ({"x": 1, "y": 1}, False),
])
def test_an_envelope_without_area_clips_every_kind_alike(flat, geometry, whole):
    g = vg.Geometry(geometry)
    clipped = g.clip(vg.Envelope(FLAT[flat]))
    assert type(clipped) is type(g)
    assert (json.loads(str(clipped)) == geometry) if whole else clipped.is_empty


def moved(parts, offset):
    """The parts shifted by `offset` in x and y: the same shapes where coordinates carry many digits."""
    shift = lambda ring: [[x + offset, y + offset] for x, y in ring]
    return [(shift(shell), [shift(h) for h in holes]) for shell, holes in parts]


def diamond(cx, cy, r):
    return [[cx - r, cy], [cx, cy + r], [cx + r, cy], [cx, cy - r], [cx - r, cy]]


COMB = [([[0, -1], [0, 1], [1, 1], [1, 0], [2, 0], [2, 1], [3, 1], [3, 0], [4, 0], [4, 1], [5, 1], [5, -1], [0, -1]], [])]
SHAPES = {
    "parcels that touch": (PARCELS, (5, 5, 15, 15)),
    "holes crossing the box's edges": ([(square(0, 0, 30), [square(5, 5, 8)[::-1], square(17, 17, 8)[::-1]])],
                                       (10, -5, 40, 20)),
    "an island in a hole across the box": (LAKE, (12, -2, 40, 22.5)),
    "a box inside a hole": (LAKE, (6, 6, 8, 8)),
    "a box inside a shell, a hole beside it": (LAKE, (1, 1, 4, 28)),
    "a vertex on the box's edge from inside": ([(diamond(5, 5, 5), [])], (2, -1, 10, 20)),
    "a vertex on the box's edge from outside": ([(diamond(15, 5, 5), []), (square(0, 0, 10), [])], (2, 2, 10, 8)),
    "an edge along the box's edge, inside": ([(square(0, 0, 10), [])], (0, -5, 5, 10)),
    "an edge along the box's edge, outside": ([(square(10, 0, 10), []), (square(0, 0, 10), [])], (5, 5, 10, 15)),
    "a crossing at the box's corner": ([(diamond(5, 5, 5), [])], (5, 0, 12.5, 12.5)),
    "a comb across its teeth": (COMB, (-1, 0.25, 6, 0.75)),
    "a comb along its gaps' floor": (COMB, (-1, 0, 6, 0.5)),
    "a slanted ring across corners": ([([[1, -3], [-3, 6], [8, 13], [13, 2], [1, -3]], [])], (0, 0, 10, 10)),
    # every edge passes a corner of the box, off two of its sides at once, and none meets it
    "a box inside a ring round its corners": ([(diamond(5, 5, 12), [])], (2, 3, 8, 7)),
    "a box inside a hole round its corners": ([(square(-20, -20, 50), [diamond(5, 5, 12)[::-1]])], (2, 3, 8, 7)),
    # a ring touching itself at a vertex on the box's edge: the two stretches meeting the edge there
    # join only as the overlay joins them (joined otherwise, the loop outside comes back as area)
    "a ring touching itself on the box's edge": ([([[1, 1], [5, 10], [3, 15], [7, 15], [5, 10], [9, 1], [1, 1]], [])],
                                                 (0, 0, 10, 10)),
}


@pytest.mark.parametrize("offset", [0, 1e6, 1e9])
@pytest.mark.parametrize("name", SHAPES)
def test_clip_agrees_with_the_intersection_of_each_part(name, offset):
    parts, bounds = SHAPES[name]
    assert_clipped_part_by_part(moved(parts, offset), [b + offset for b in bounds])


def test_new_vertices_take_z_and_m_along_the_cut_segment():
    # z = x and m = y at every vertex: a vertex cut anywhere on an edge has them still.
    ring = [[0, 0], [-4, 6], [3, 11], [12, 7], [9, -2], [0, 0]]
    g = vg.Polygon({"hasZ": True, "hasM": True, "rings": [[[x, y, x, y] for x, y in ring]]})
    clipped = g.clip(vg.Envelope({"xmin": -1, "ymin": 1, "xmax": 10, "ymax": 9}))
    cut = [v for r in json.loads(str(clipped))["rings"] for v in r if v[:2] not in ([-1, 1], [-1, 9], [10, 9], [10, 1])]
    assert len(cut) >= 6
    for x, y, z, m in cut:
        assert z == pytest.approx(x, abs=1e-12) and m == pytest.approx(y, abs=1e-12)


LINES = {
    "along the bottom edge": [[[-5, 0], [15, 0]]],
    "up the left edge, then across": [[[0, -5], [0, 3], [4, 3]]],
    "in and out twice": [[[-1, 1], [2, 1], [2, 7], [3, 7], [3, 4], [7, 4]]],
    "touching a corner": [[[-1, 1], [1, -1]], [[4, 4], [6, 6], [6, 2]]],
    "a corner cut": [[[-1, 3], [3, -1]]],
}


@pytest.mark.parametrize("offset", [0, 1e6, 1e9])
@pytest.mark.parametrize("name", LINES)
def test_polylines_clip_to_the_closed_box(name, offset):
    from shapely.geometry import MultiLineString
    paths = [[[x + offset, y + offset] for x, y in p] for p in LINES[name]]
    bounds = [offset, offset, 5 + offset, 5 + offset]
    clipped = vg.Polyline({"paths": paths}).clip(vg.Envelope(dict(zip(["xmin", "ymin", "xmax", "ymax"], bounds))))
    theirs = MultiLineString(paths).intersection(box(*bounds))
    theirs = unary_union([g for g in getattr(theirs, "geoms", [theirs]) if g.geom_type == "LineString"])
    ours = unary_union([MultiLineString(json.loads(str(clipped))["paths"])]) if not clipped.is_empty else None
    assert clipped.length == pytest.approx(theirs.length, rel=1e-12)
    assert (ours is None and theirs.is_empty) or ours.equals(theirs)


def test_multipoints_keep_the_points_of_the_closed_box():
    points = [[0, 0], [5, 2], [2.5, 2.5], [5.000001, 1], [-1, -1], [3, 5]]
    clipped = vg.MultiPoint({"points": points}).clip(vg.Envelope({"xmin": 0, "ymin": 0, "xmax": 5, "ymax": 5}))
    assert json.loads(str(clipped))["points"] == [[0, 0], [5, 2], [2.5, 2.5], [3, 5]]


def test_corners_take_z_along_the_sides_walked_and_no_m():
    # The top edge (z = x) leaves the box at (5, 10), z 5, and enters at (2, 10), z 2; the walk down
    # the right side, along the bottom and up the left side passes (5, 3) after 7 of its 17 units
    # and (2, 3) after 10.
    ring = [[0, 0], [0, 10], [10, 10], [10, 0], [0, 0]]
    g = vg.Polygon({"hasZ": True, "hasM": True, "rings": [[[x, y, x, y] for x, y in ring]]})
    clipped = json.loads(str(g.clip(vg.Envelope({"xmin": 2, "ymin": 3, "xmax": 5, "ymax": 20}))))["rings"]
    corners = {tuple(v[:2]): v[2:] for r in clipped for v in r if v[1] == 3}
    assert corners[(5, 3)][0] == pytest.approx(5 - 3 * 7 / 17) and corners[(2, 3)][0] == pytest.approx(5 - 3 * 10 / 17)
    assert all(v[1] is None or math.isnan(v[1]) for v in corners.values())


def test_a_part_the_box_holds_keeps_its_curves_while_another_is_cut():
    # A half disc (an arc closed by its chord) wholly inside, a square across the box's side.
    g = vg.Polygon({"curveRings": [[[2, 2], {"c": [[6, 2], [4, 4]]}, [2, 2]], square(8, 0, 10)]})
    clipped = json.loads(str(g.clip(vg.Envelope({"xmin": 0, "ymin": 0, "xmax": 12, "ymax": 12}))))
    assert clipped["curveRings"] == json.loads(str(g.move_relative(0, 0)))["curveRings"][:1]
    assert clipped["rings"] and abs(g.clip(vg.Envelope({"xmin": 0, "ymin": 0, "xmax": 12, "ymax": 12})).area
                                    - (2 * math.pi + 40)) < 1e-9


def wound(peer, exteriors_clockwise, holes_clockwise):
    """The rings of a shapely polygon or multipolygon, exteriors and holes each run the way asked."""
    from shapely.geometry import LinearRing
    rings = []
    for p in getattr(peer, "geoms", [peer]):
        for ring, clockwise in [(p.exterior, exteriors_clockwise)] + [(h, holes_clockwise) for h in p.interiors]:
            coords = [list(c[:2]) for c in ring.coords]
            rings.append(coords[::-1] if LinearRing(coords).is_ccw == clockwise else coords)
    return rings


def south_africa():
    from real_shapes_cases import dataset_features
    return max(dataset_features("naturalearth_lowres"), key=lambda p: len(list(getattr(p, "interiors", []))))


# (exteriors clockwise, holes clockwise): the model's winding, OGC's, and each of them with the holes
# wound like the exteriors, which the ring reading reads as exteriors inside exteriors (model) or
# as holes by their nesting (all counter-clockwise).
WINDINGS = {"model": (True, False), "ogc": (False, True), "holes as exteriors": (True, True),
            "all counter-clockwise": (False, False)}


@pytest.mark.parametrize("winding", WINDINGS)
@pytest.mark.parametrize("shape", ["shell with holes", "islands in holes", "turned islands", "South Africa"])
def test_clip_gives_what_intersect_gives_for_every_winding(shape, winding):
    from real_shapes_cases import SHAPES as REAL_SHAPES
    peer = south_africa() if shape == "South Africa" else REAL_SHAPES[shape]
    g = vg.Polygon({"rings": wound(peer, *WINDINGS[winding])})
    x0, y0, x1, y1 = peer.bounds
    for fx0, fy0, fx1, fy1 in [(0.1, 0.1, 0.9, 0.9), (0.3, -0.1, 0.75, 0.45), (0.45, 0.4, 0.7, 1.1), (0.2, 0.5, 0.5, 0.8)]:
        bounds = (x0 + fx0 * (x1 - x0), y0 + fy0 * (y1 - y0), x0 + fx1 * (x1 - x0), y0 + fy1 * (y1 - y0))
        envelope = vg.Envelope(dict(zip(["xmin", "ymin", "xmax", "ymax"], bounds)))
        rectangle = vg.Polygon({"rings": [[[bounds[0], bounds[1]], [bounds[0], bounds[3]], [bounds[2], bounds[3]],
                                           [bounds[2], bounds[1]], [bounds[0], bounds[1]]]]})
        clipped, intersected = g.clip(envelope), g.intersect(rectangle)
        assert clipped.area == pytest.approx(intersected.area, rel=1e-12), bounds
        assert clipped.symmetric_difference(intersected).area <= 1e-12 * intersected.area, bounds
