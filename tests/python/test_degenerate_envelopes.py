"""Envelopes without width or height are the segment or point they cover: the overlays that meet
them (their relations are in test_relations.py)."""
import itertools

import pytest

import vornix_geometry as vg
from flat_envelopes_cases import ENVELOPES, OTHERS, envelope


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
