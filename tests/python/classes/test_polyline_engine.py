"""Polylines through the real engine and back: every dimension with lines, Bezier curves, circular
and elliptic arcs keep their text; no engine object outlives a call."""
import json

import pytest

import engine_hooks
import vornix_geometry as vg

DIMS = [{}, {"hasZ": True}, {"hasM": True}, {"hasZ": True, "hasM": True}]


def shape(dims):
    def v(x, y, z, m):
        return [x, y] + ([z] if dims.get("hasZ") else []) + ([m] if dims.get("hasM") else [])
    return {**dims, "spatialReference": {"wkid": 4326},
            "paths": [[v(0, 0, 1, 2), v(1.5, -1e-7, 3, 4)], [v(5e-324, 1e21, -0.0, 7)]],
            "curvePaths": [[v(0, 0, 1, 2), {"a": [v(2, 1, 5, 6), [2, 0], 1, 1, 0, 2, 0.5]},
                            {"c": [v(4, 1, 7, 8), [3, 2]]}, {"b": [v(6, 0, 9, 10), [5, 1], [5, -1]]},
                            v(7, 7, 11, 12)]]}


@pytest.mark.parametrize("dims", DIMS, ids=["xy", "xyz", "xym", "xyzm"])
def test_round_trip_through_the_engine(dims):
    p = vg.Polyline(shape(dims))
    back = vg.Geometry(p.JSON)
    assert type(back) is vg.Polyline
    assert str(back) == str(p)
    assert (back.has_z, back.has_m) == (p.has_z, p.has_m)
    assert engine_hooks.live_objects() == 0


def test_empty_polyline_round_trip():
    for d in ({}, {"paths": [[]]}, {"paths": [[], [[1, 2]]]}):
        p = vg.Polyline(d)
        assert str(vg.Geometry(p.JSON)) == str(p)


def test_ratio_one_ellipse_comes_back_as_a_circular_arc():
    p = vg.Polyline({"curvePaths": [[[0, 0], {"a": [[2, 0], [1, 0], 1, 1, 0, 1, 1.0]}]]})
    assert str(p) == '{"curvePaths": [[[0, 0], {"a": [[2, 0], [1, 0], 1, 1]}]], "paths": []}'
    back = vg.Geometry(p.JSON)
    arc = back.curve_paths[0][1]
    assert type(arc) is vg.CircularArc
    assert (arc.x, arc.y) == (2.0, 0.0) and arc.interior_x == pytest.approx(1.0)
    assert abs(arc.interior_y) == pytest.approx(1.0)


def test_engine_refusal_of_the_model_leaves_nothing_alive():
    p = vg.Polyline({"spatialReference": {"wkid": 999999}, "paths": [[[0, 0]]]})
    with pytest.raises(Exception) as info:
        p.__kxc_geo()
    assert type(info.value) is Exception and str(info.value).startswith("Corvane library error: '")
    with pytest.raises(Exception):
        p.JSON
    assert engine_hooks.live_objects() == 0
    assert str(p) == '{"spatialReference": {"wkid":999999}, "paths": [[[0, 0]]]}'


def test_nul_in_a_well_known_text_is_an_ordinary_error():
    p = vg.Polyline({"spatialReference": {"wkt": "GEOGCS[\x00]"}, "paths": [[[0, 0], [1, 1]]]})
    with pytest.raises(Exception) as info:
        p.__kxc_geo()
    assert type(info.value) is Exception and str(info.value).startswith("Corvane library error: '")
    assert str(p) == '{"spatialReference": {"wkt":"GEOGCS[\\u0000]"}, "paths": [[[0, 0], [1, 1]]]}'
    p.spatial_reference = {"wkid": 4326}
    assert type(vg.Geometry(p.JSON)) is vg.Polyline  # the polyline's lock was not poisoned


# Read back from the engine, each dimension fills its own arrays: z where the geometry has z, m where
# it has m, none of one in the place of the other. A large part's arrays are blocks the next result
# of about their size takes again once this one is dropped: read back twice, the second result has
# its own vertices, none of the first's.
@pytest.mark.parametrize("vertices", [5, 70_000], ids=["small", "large"])
@pytest.mark.parametrize("dims", DIMS, ids=["xy", "xyz", "xym", "xyzm"])
@pytest.mark.parametrize("cls,key", [(vg.Polyline, "paths"), (vg.Polygon, "rings")])
def test_vertices_read_back_keep_each_dimension(cls, key, dims, vertices):
    def v(k):
        return [k, -k] + ([1000 + k] if dims.get("hasZ") else []) + ([-1000 - k] if dims.get("hasM") else [])
    written = [v(0)] + [v(0.5 + k * 0.25) for k in range(vertices - 2)] + [v(0)]
    geometry = cls({**dims, key: [written]})
    for dx, dy in ((1.0, 2.0), (-3.0, 0.5)):
        moved = geometry.move_relative(dx, dy)
        back = json.loads(moved.JSON)[key][0]
        assert back == [[c[0] + dx, c[1] + dy] + c[2:] for c in written]
        assert (moved.has_z, moved.has_m) == (bool(dims.get("hasZ")), bool(dims.get("hasM")))
        del moved
    assert engine_hooks.live_objects() == 0
