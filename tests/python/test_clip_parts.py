"""clip keeps the parts it is given: each exterior is clipped on its own with its holes, so parcels
that touch come back the parcels they were, each shapely's intersection of that parcel with the
box, whether the box cuts them or holds them whole. An envelope without width or height holds no
region: a geometry not lying wholly in it clips to an empty one, whatever its kind."""
import json
import random

import pytest
from shapely.geometry import Polygon, box
from shapely.ops import unary_union

import vornix_geometry as vg


def square(x, y, size=10):
    return [[x, y], [x, y + size], [x + size, y + size], [x + size, y], [x, y]]


def parts_of(g):
    """Our polygon as (exterior, holes) shapely polygons: exteriors run clockwise, and each hole
    lies in the smallest exterior holding it."""
    rings = json.loads(str(g))["rings"]
    signed = [(sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(r, r[1:] + r[:1])), r) for r in rings]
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


PARCELS = [(square(0, 0), []), (square(10, 0), []), (square(0, 10), []), (square(10, 10), [])]
LAKE = [(square(0, 0, 30), [square(5, 5, 20)[::-1]]), (square(10, 10), []), (square(20, 20, 5), [])]


@pytest.mark.parametrize("parts, bounds", [
    (PARCELS, (5, 5, 15, 15)),          # the box cuts every parcel
    (PARCELS, (-1, -1, 30, 30)),        # and holds every one whole
    (PARCELS, (5, -5, 8, 25)),          # meets two, along their shared edge
    (PARCELS, (10, 0, 20, 10)),         # is one of them
    (LAKE, (8, 8, 22, 22)),             # an island in a lake, one touching the lake's shore
    (LAKE, (-5, 12, 35, 13)),           # a strip across the shell, the lake and an island
    # two parts overlapping: each is clipped as it was given
    ([(square(0, 0), []), (square(5, 5), [])], (3, 3, 12, 12)),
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
    ({"rings": [square(0, 0)]}, False),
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
