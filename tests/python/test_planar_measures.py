"""Length and extent over a part's vertices, taken several at a time: equal to shapely's to the last
bit on real features and on parts of every small count of vertices (every remainder of the chords
taken two and four at a time, rings and paths), with vertices left out (NaN) and heights and
measures that only some vertices have."""
import math

import numpy as np
import pytest
import shapely.geometry as sg

import real_features
import vornix_geometry as vg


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
