"""normalize_central_meridian of polygons and polylines that cross the antimeridian once, of any
size: folded into [-180, 180], with the area (length) and the point set of shapely's pieces cut at
the edge and moved a turn."""
import json
import math

import numpy as np
import pytest
from shapely.affinity import translate
from shapely.geometry import LineString, Polygon, box
from shapely.ops import unary_union

import vornix_geometry as vg
from as_shapely import shapely_of
from rings import circle

WGS84 = {"wkid": 4326}


def folded_peer(shape):
    """Shapely's fold: the part west of -180 moved a turn east, the part east of 180 a turn west."""
    pieces = [translate(shape.intersection(box(west, -90, west + 360, 90)), -west - 180) for west in (-540, -180, 180)]
    return unary_union([p for p in pieces if not p.is_empty])


def comb_across(teeth):
    """A clockwise comb whose teeth reach across the antimeridian: its rings cross it 2 * teeth times."""
    step = 50 / teeth
    right = [v for k in reversed(range(teeth))
             for v in ([178, (k + 0.75) * step], [185, (k + 0.75) * step], [185, (k + 0.25) * step], [178, (k + 0.25) * step])]
    return [[170, 0], [170, 50], [178, 50]] + right + [[178, 0], [170, 0]]


POLYGONS = {
    # Past the size the fold used to give back unchanged.
    "circle of 20,000 vertices": [circle(180, 20, 10, 20_000)],
    "circle with a hole across the edge": [circle(178, -40, 10, 1_000), circle(181, -40, 3, 300, clockwise=False)],
    "holes wholly on either side": [circle(178, -40, 10, 1_000), circle(185, -40, 2, 100, clockwise=False),
                                    circle(172, -40, 2, 100, clockwise=False)],
    "comb of 500 teeth across the edge": [comb_across(500)],
    "band wider than a turn": [[[-190, 10], [-190, 20], [190, 20], [190, 10], [-190, 10]]],
    "island of the far side": [circle(-185, 60, 4, 500)],
}


@pytest.mark.parametrize("rings", POLYGONS.values(), ids=POLYGONS.keys())
def test_a_polygon_across_the_antimeridian_folds_into_shapelys_pieces(rings):
    folded = vg.Polygon({"rings": rings, "spatialReference": WGS84}).normalize_central_meridian()
    expected = folded_peer(Polygon(rings[0], rings[1:]))
    xmin, _, xmax, _ = folded.extent
    assert -180 <= xmin and xmax <= 180
    assert folded.area == pytest.approx(expected.area, rel=1e-12)
    region, _ = shapely_of(folded)
    assert region.symmetric_difference(expected).area < 1e-9 * expected.area


def test_a_long_polyline_across_the_antimeridian_folds_into_shapelys_pieces():
    path = [[170 + 20 * k / 200_000, 10 * math.sin(k / 1_000)] for k in range(200_001)]
    folded = vg.Polyline({"paths": [path], "spatialReference": WGS84}).normalize_central_meridian()
    expected = folded_peer(LineString(path))
    xmin, _, xmax, _ = folded.extent
    assert -180 <= xmin and xmax <= 180
    assert folded.length == pytest.approx(expected.length, rel=1e-12)
    paths = json.loads(str(folded))["paths"]
    assert len(paths) == 2
    # The same vertices, the cut points computed alike up to rounding.
    ours = np.array(sorted(tuple(v[:2]) for p in paths for v in p))
    theirs = np.array(sorted(c for piece in expected.geoms for c in piece.coords))
    assert ours.shape == theirs.shape
    assert np.allclose(ours, theirs, rtol=0, atol=1e-9)


def test_heights_and_measures_stay_with_their_places_through_the_fold():
    # z and m linear in y: a vertex kept has its own, a cut point the ones of its place on the edge.
    ring = [[x, y, 2 * y, 3 - y] for x, y in circle(180, 20, 10, 2_000)]
    folded = vg.Polygon({"hasZ": True, "hasM": True, "rings": [ring], "spatialReference": WGS84})
    folded = folded.normalize_central_meridian()
    rings = json.loads(str(folded))["rings"]
    assert len(rings) == 2
    vertices = np.array([v for r in rings for v in r])
    assert vertices[:, 0].min() >= -180 and vertices[:, 0].max() <= 180
    assert np.allclose(vertices[:, 2], 2 * vertices[:, 1], rtol=0, atol=1e-9)
    assert np.allclose(vertices[:, 3], 3 - vertices[:, 1], rtol=0, atol=1e-9)
