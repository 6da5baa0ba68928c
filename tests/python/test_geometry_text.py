"""str() (this module's VeltJSON text) and JSON (the engine's text) byte for byte for every kind,
empties and NaN included, and the round trip of both through the engine's reader."""
import json

import pyproj
import pytest

import vornix_geometry as vg

NAN = float("nan")
G = vg.GeodeticCurveType.Geodesic


@pytest.mark.parametrize("cls, d, text, engine_text", [
    (vg.Point, {"x": NAN, "y": 0}, '{"x": null, "y": null}', '{"x":null,"y":0.0}'),
    (vg.Point, {"x": 1, "y": 2, "m": NAN}, '{"x": 1, "y": 2, "m": NaN}', '{"x":1.0,"y":2.0,"m":null}'),
    (vg.Point, {"x": -0.0, "y": 5e-324, "z": 1e21, "spatialReference": {"wkid": 4326}},
     '{"spatialReference": {"wkid":4326}, "x": -0, "y": 0.000' + "0" * 320 + '5, "z": 1000000000000000000000}',
     None),
    (vg.MultiPoint, {"points": []}, '{"points": []}', '{"points":[]}'),
    (vg.MultiPoint, {"points": [[1, 2, None, 4]], "hasZ": True, "hasM": True},
     '{"hasZ": true, "hasM": true, "points": [[1, 2, NaN, 4]]}',
     '{"hasZ":true,"hasM":true,"points":[[1.0,2.0,null,4.0]]}'),
    (vg.Polyline, {"paths": []}, '{"paths": []}', '{"paths":[]}'),
    (vg.Polygon, {}, '{"rings": []}', '{"rings":[]}'),
    (vg.Polygon, {"rings": [[[0, 0], [0, 1], [1, 1]]], "hasM": True, "spatialReference": {"wkid": 3857}},
     '{"hasM": true, "spatialReference": {"wkid":3857}, "rings": [[[0, 0, NaN], [0, 1, NaN], [1, 1, NaN]]]}',
     '{"hasM":true,"rings":[[[0.0,0.0,null],[0.0,1.0,null],[1.0,1.0,null],[0.0,0.0,null]]],'
     '"spatialReference":{"wkid":3857}}'),
    (vg.Polygon, {"curveRings": [[[0, 0], {"b": [[2, 0], [0, 1], [2, 1]]}]]},
     '{"curveRings": [[[0, 0], {"b": [[2, 0], [0, 1], [2, 1]]}]], "rings": []}',
     '{"curveRings":[[[0.0,0.0],{"b":[[2.0,0.0],[0.0,1.0],[2.0,1.0]]},[0.0,0.0]]]}'),
])
def test_text_and_engine_text(cls, d, text, engine_text):
    g = cls(d)
    assert str(g) == repr(g) == text
    if engine_text is not None:
        assert g.JSON == engine_text
    again = vg.Geometry(g.JSON)
    assert type(again) is cls and str(again) == text
    assert str(vg.Geometry(g.JSON.encode())) == text


@pytest.mark.parametrize("make", [
    lambda sr: vg.Point({"x": 1, "y": 2, "spatialReference": sr}),
    lambda sr: vg.Envelope({"xmin": 0, "ymin": 0, "xmax": 1, "ymax": 1, "spatialReference": sr}),
    lambda sr: vg.MultiPoint({"points": [], "spatialReference": sr}),
    lambda sr: vg.Polygon({"spatialReference": sr}),
])
@pytest.mark.parametrize("sr, message", [
    ({"wkid": 999999}, r"^Corvane library error: 'Unknown well-known ID 999999"),
    ({"latestWkid": 1, "wkid": 4326}, r"^Corvane library error: 'Unknown well-known ID 1"),
    ({"wkt": "nonsense"}, r"^Corvane library error: 'Invalid well-known text"),
])
def test_a_spatial_reference_the_engine_refuses_is_an_exception_and_harms_nothing(make, sr, message):
    g = make(sr)
    text = str(g)
    calls = [g.__kxc_geo] + ([lambda: g.JSON] if hasattr(type(g), "JSON") else [])
    for call in calls:
        with pytest.raises(Exception, match=message) as info:
            call()
        assert type(info.value) is Exception
    assert str(g) == text
    g.spatial_reference = {"wkid": 4326}
    g.__kxc_geo()


# Shapes of every kind the module makes, as given and as operations return them, to read back
# through the engine from their text: NaN for a missing z or m, -0, many digits, curves, empties,
# identified and unidentified references. A ring given closed is left out: the engine closes
# every ring, and its vertices come back open.
def _square_m():
    return vg.Polygon({"hasM": True, "rings": [[[0, 0, 1], [0, 4, 2], [4, 4, NAN], [4, 0, 4]]]})


def _line_z():
    return vg.Polyline({"hasZ": True, "paths": [[[0, 0, 1], [10, 0, 2], [10, 10, 3]]], "spatialReference": {"wkid": 3857}})


def _curves():
    return vg.Polyline({"hasZ": True, "curvePaths": [[
        [0, 0, 1], {"c": [[2, 0, NAN], [1, 1]]}, {"b": [[3, 1, 2], [2.5, 0], [3, 0.5]]}, [4, 0, -0.0],
        {"a": [[2, 1, 3], [2, 0], 1, 0, 0, 2, 0.5]}, {"a": [[0, 0, 4], [2, 0], 1, 0, 0, 2, 0.5]}]]})


def _other():
    return vg.Polygon({"rings": [[[2, 2], [2, 6], [6, 6], [6, 2]]]})


def _odd_name_wkt():
    """A reference no ID stands for, its name holding the tokens the reader rewrites outside strings."""
    named = pyproj.CRS("+proj=laea +lat_0=50 +lon_0=10 +ellps=GRS80 +units=m").to_wkt().replace('"unknown"', '"NaN -0"', 1)
    return vg.Geometry(vg.Point({"x": 1, "y": 2, "spatialReference": {"wkt": named}}).JSON)


WGS84 = {"wkid": 4326}
READ_BACK = {
    "point zm, z missing": lambda: vg.Point({"x": 1.5, "y": -2, "z": NAN, "m": 3, "spatialReference": {"wkid": 102100}}),
    "point extremes": lambda: vg.Point({"x": -0.0, "y": 5e-324, "z": 1e21, "m": 0.1 + 0.2}),
    "empty point with m": lambda: vg.Point({"x": NAN, "y": 0, "m": 1}),
    "multipoint zm": lambda: vg.MultiPoint({"hasZ": True, "hasM": True, "points": [[1, 2, NAN, 4], [-0.0, 0.2, 3, NAN]]}),
    "empty multipoint with m": lambda: vg.MultiPoint({"hasM": True, "points": []}),
    "envelope zm": lambda: vg.Envelope({"xmin": 0, "ymin": 1, "xmax": 2, "ymax": 3, "zmin": NAN, "zmax": 4,
                                        "mmin": 1, "mmax": NAN}),
    "empty envelope": lambda: vg.Envelope({"xmin": NAN, "ymin": 0, "xmax": 1, "ymax": 1, "spatialReference": {"wkid": 54009}}),
    "polyline zm with an empty path": lambda: vg.Polyline({"hasZ": True, "hasM": True,
                                                           "paths": [[[0, 0, 1, NAN], [1, 1, NAN, 3]], []]}),
    "empty polygon with z": lambda: vg.Polygon({"hasZ": True, "rings": []}),
    "polygon with a hole and a vertical reference": lambda: vg.Polygon({
        "rings": [[[0, 0], [0, 10], [10, 10], [10, 0]], [[2, 2], [8, 2], [8, 8], [2, 8]]],
        "spatialReference": {"wkid": 4326, "vcsWkid": 5773}}),
    "curves with z": _curves,
    "curve ring with m": lambda: vg.Polygon({"hasM": True, "curveRings": [[[0, 0, 1], [2, 0, NAN], {"c": [[0, 0, 1], [1, -1]]}]]}),
    "unidentified reference": _odd_name_wkt,
    "buffer of a line with z": lambda: _line_z().buffer(1),
    "buffer with m": lambda: _square_m().buffer(0.5),
    "intersection": lambda: _square_m().intersect(_other()),
    "union": lambda: _square_m().union(_other()),
    "difference": lambda: _square_m().difference(_other()),
    "symmetric difference": lambda: _square_m().symmetric_difference(_other()),
    "intersections": lambda: _line_z().intersections(vg.Polygon({"rings": [[[5, -1], [5, 5], [11, 5], [11, -1]]],
                                                                 "spatialReference": {"wkid": 3857}}))[-1],
    "clip": lambda: _square_m().clip(vg.Envelope({"xmin": 1, "ymin": 1, "xmax": 3, "ymax": 3})),
    "cut": lambda: _line_z().cut(vg.Polyline({"paths": [[[5, -1], [5, 1]]], "spatialReference": {"wkid": 3857}}))[1],
    "densify with z": lambda: _line_z().densify(3),
    "densify with m": lambda: _square_m().densify(1.5),
    "densify of curves": lambda: _curves().densify(0.5),
    "geodetic densify": lambda: vg.Polyline({"paths": [[[0, 0], [40, 30]]], "spatialReference": WGS84}).densify(
        500, vg.LinearUnitId.Kilometers, G),
    "project with z into another authority": lambda: vg.Polyline({
        "hasZ": True, "paths": [[[10, 50, 1], [11, 51, NAN]]], "spatialReference": WGS84}).project({"wkid": 102100}),
    "project with m": lambda: vg.Polygon({"hasM": True, "rings": [[[-100, 40, 1], [-100, 41, NAN], [-99, 41, 3]]],
                                          "spatialReference": WGS84}).project({"wkid": 102003}),
    "geodetic buffer": lambda: vg.Point({"x": 10, "y": 50, "spatialReference": WGS84}).buffer(
        1000, vg.LinearUnitId.Meters, 0.0, G),
    "generalize": lambda: _line_z().generalize(0.5),
    "boundary": lambda: _line_z().boundary(),
    "label point": lambda: _square_m().label_point(),
    "extent": lambda: _square_m().envelope,
}


@pytest.mark.parametrize("make", READ_BACK.values(), ids=READ_BACK.keys())
def test_the_text_the_module_writes_reads_back_as_itself(make):
    g = make()
    text = str(g)
    again = vg.Geometry(text)
    assert type(again) is type(g)
    assert str(again) == text


@pytest.mark.parametrize("reference,read_back", [
    ({"wkid": 102100, "latestWkid": 3857}, {"wkid": 3857}),
    ({"wkid": 4326, "latestWkid": 4326, "vcsWkid": 5703, "latestVcsWkid": 5703}, {"wkid": 4326, "vcsWkid": 5703}),
    ({"wkid": 4326, "wkt": "ignored beside an ID"}, {"wkid": 4326}),
    ({"wkid": 102100}, {"wkid": 102100}),
])
def test_a_reference_reads_back_by_its_latest_ids(reference, read_back):
    g = vg.Point({"x": 1, "y": 2, "spatialReference": reference})
    assert json.loads(str(vg.Geometry(str(g))))["spatialReference"] == read_back
