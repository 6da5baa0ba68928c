"""Label points, which the engine finds without a GEOS polygon per ring, against shapely: on real
features (the countries and New York's boroughs that geopandas ships) and on shapes real data has
(holes, islands inside holes, parcels sharing edges, coordinates of many digits). The relations
of the same shapes are in test_relations.py, their intersections in test_overlays.py."""
import math
import random

import pytest
from shapely.geometry import MultiPolygon, Point, Polygon
from shapely.geometry.polygon import orient
from shapely.ops import unary_union

from real_shapes_cases import SHAPES, dataset_features, islands_in_holes, module_polygon, parcels
from rings import square


@pytest.mark.parametrize("name", SHAPES)
def test_label_points_lie_inside(name):
    peer = SHAPES[name]
    label = module_polygon(peer).label_point()
    assert unary_union(peer).contains(Point(label.x, label.y))


def test_label_points_of_real_features_and_of_crossing_exteriors():
    # Two exteriors that cross: the region is their union.
    crossing = MultiPolygon([Polygon(square(0, 0, 4, clockwise=False)), Polygon(square(2, 2, 4, clockwise=False))])
    peers = [crossing, parcels(30), islands_in_holes(12)] + dataset_features("nybb") + dataset_features("naturalearth_lowres")
    for peer in peers:
        label = module_polygon(peer).label_point()
        assert unary_union(peer).contains(Point(label.x, label.y))


def ulps_from(y, n):
    """y moved by n units in the last place."""
    for _ in range(abs(n)):
        y = math.nextafter(y, math.copysign(math.inf, n))
    return y


def near_middle_shapes(origin, size, rng):
    """Squares [origin, origin + 2 size]^2 with a hole whose top edge, bottom edge, upper apex or
    lower apex lies within two units in the last place of the square's middle height, and shell
    vertices on either side there too: the heights nearest the middle are adjacent doubles, or
    equal to it, so that no line passes strictly between them."""
    o, s = origin, size
    top = o + 2 * s
    middle = (o + top) / 2
    at = lambda: ulps_from(middle, rng.randint(-2, 2))  # noqa: E731
    x0, x1, xm = o + 0.5 * s, o + 1.5 * s, o + s
    holes = {
        "top edge": [(x0, o + 0.4 * s), (x0, at()), (x1, at()), (x1, o + 0.4 * s)],
        "bottom edge": [(x0, at()), (x0, o + 1.6 * s), (x1, o + 1.6 * s), (x1, at())],
        "upper apex": [(x0, o + 0.4 * s), (xm, at()), (x1, o + 0.4 * s)],
        "lower apex": [(x0, o + 1.6 * s), (xm, at()), (x1, o + 1.6 * s)],
        "band": [(o + 0.1 * s, at()), (o + 0.1 * s, at()), (o + 1.9 * s, at()), (o + 1.9 * s, at())],
    }
    for name, hole in holes.items():
        shell = [(o, o), (o, at()), (o, top), (top, top), (top, at()), (top, o)]
        yield name, orient(Polygon(shell, [hole]), sign=-1.0)  # holes counter-clockwise


@pytest.mark.parametrize("origin, size", [(0, 1), (1, 1), (-1e3, 10), (1e6, 1), (1e9, 1e3), (1e9, 1)])
def test_label_points_lie_strictly_inside_where_the_middle_meets_a_vertex(origin, size):
    """Whatever lies at the middle height within rounding, the label point is in the interior
    (shapely's relate puts it there), on no edge of a hole or of the shell."""
    rng = random.Random(origin + size)
    for trial in range(40):
        for name, peer in near_middle_shapes(origin, size, rng):
            if not peer.is_valid:
                continue
            label = module_polygon(peer).label_point()
            assert Point(label.x, label.y).relate(peer)[0] == "0", (name, trial, label.x, label.y)
