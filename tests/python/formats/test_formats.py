"""VeltJSON in and out: dictionaries of every kind and dimension, straight and curved, with their
defaults and refusals, and the coordinate lists inside them; str() (this module's VeltJSON text)
and JSON (the engine's text) byte for byte for every kind, empties and NaN included, and the round
trip of both through the engine's reader."""
import json
import math

import pyproj
import pytest

import vornix_geometry as vg

DIMS = [(False, False), (True, False), (False, True), (True, True)]


def coord_text(values, has_z, has_m):
    """The vertex as a part with these dimensions stores it: z, then m (the third item without z)."""
    kept = values[:2] + values[2:2 + has_z + has_m]
    return "[" + ", ".join(f"{v:g}" for v in kept) + "]"


def dims_text(has_z, has_m):
    return ('"hasZ": true, ' if has_z else "") + ('"hasM": true, ' if has_m else "")


V1, V2, V3 = [0, 0, 3, 4], [2, 0, 7, 8], [1, -1, 11, 12]


def cases():
    for has_z, has_m in DIMS:
        d = {"hasZ": has_z, "hasM": has_m}
        c = [coord_text(v, has_z, has_m) for v in (V1, V2, V3)]
        head = "{" + dims_text(has_z, has_m)
        arc = '{"c": [' + c[1] + ", [1, 1]]}"
        yield vg.MultiPoint, {**d, "points": [V1, V2]}, f'{head}"points": [{c[0]}, {c[1]}]}}'
        yield vg.Polyline, {**d, "paths": [[V1, V2]]}, f'{head}"paths": [[{c[0]}, {c[1]}]]}}'
        yield (vg.Polyline, {**d, "curvePaths": [[V1, {"c": [V2, [1, 1]]}]]},
               f'{head}"curvePaths": [[{c[0]}, {arc}]], "paths": []}}')
        yield vg.Polygon, {**d, "rings": [[V1, V2, V3]]}, f'{head}"rings": [[{c[0]}, {c[1]}, {c[2]}]]}}'
        yield (vg.Polygon, {**d, "curveRings": [[V1, {"c": [V2, [1, 1]]}]], "rings": [[V3, V2, V1]]},
               f'{head}"curveRings": [[{c[0]}, {arc}]], "rings": [[{c[2]}, {c[1]}, {c[0]}]]}}')


@pytest.mark.parametrize("cls, d, text", list(cases()))
def test_every_kind_and_dimension(cls, d, text):
    g = cls(d)
    assert str(g) == text
    assert (g.has_z, g.has_m) == (d["hasZ"], d["hasM"])
    assert type(vg.Geometry(d)) is cls and str(vg.Geometry(d)) == text


@pytest.mark.parametrize("cls, d", [(cls, d) for cls, d, _ in cases()])
def test_every_kind_round_trips_through_the_engine(cls, d):
    g = cls(d)
    again = vg.Geometry(g.JSON)
    assert type(again) is cls and str(again) == str(g)


@pytest.mark.parametrize("cls, d, text", [
    (vg.MultiPoint, {"points": [[1, 2, 3]]}, '{"points": [[1, 2]]}'),
    (vg.MultiPoint, {"points": [[1, 2]], "hasZ": True}, '{"hasZ": true, "points": [[1, 2, NaN]]}'),
    (vg.MultiPoint, {"points": [[1, 2, 3]], "hasZ": 1, "hasM": "true"}, '{"points": [[1, 2]]}'),
    (vg.MultiPoint, {"points": [[1, 2, 3]], "hasM": True}, '{"hasM": true, "points": [[1, 2, 3]]}'),
    (vg.MultiPoint, {"points": [[1, 2, None, 7, 9]], "hasZ": True, "hasM": True},
     '{"hasZ": true, "hasM": true, "points": [[1, 2, NaN, 7]]}'),
    (vg.MultiPoint, {"points": [[1, 2, "a", []]], "hasZ": True, "hasM": True},
     '{"hasZ": true, "hasM": true, "points": [[1, 2, NaN, NaN]]}'),
    (vg.MultiPoint, {"points": [], "spatialReference": {"wkid": 4326, "vcsWkid": 5773}},
     '{"spatialReference": {"wkid":4326,"vcsWkid":5773}, "points": []}'),
    (vg.Polyline, {"paths": []}, '{"paths": []}'),
    (vg.Polyline, {"paths": [[]]}, '{"paths": [[]]}'),
    (vg.Polygon, {}, '{"rings": []}'),
    (vg.Polygon, {"hasZ": True}, '{"hasZ": true, "rings": []}'),
    (vg.Polygon, {"rings": [[[0, 0], [1, 1], [2, 0]]], "type": "polygon", "attributes": {}},
     '{"rings": [[[0, 0], [1, 1], [2, 0]]]}'),
    (vg.Polygon, {"rings": [[[0, 0, 5], [1, 1], [2, 0]]], "hasZ": True},
     '{"hasZ": true, "rings": [[[0, 0, 5], [1, 1, NaN], [2, 0, NaN]]]}'),
    (vg.Polygon, {"curveRings": [[[0, 0], {"a": [[2, 0], [1, 0], 0, 1, 0, 1, 0.5]}]]},
     '{"curveRings": [[[0, 0], {"a": [[2, 0], [1, 0], 0, 1, 0, 1, 0.5]}]], "rings": []}'),
    (vg.Polygon, {"curveRings": [[[0, 0], {"b": [[2, 0], [0, 1], [2, 1]]}, [1, -1]]]},
     '{"curveRings": [[[0, 0], {"b": [[2, 0], [0, 1], [2, 1]]}, [1, -1]]], "rings": []}'),
])
def test_defaults(cls, d, text):
    assert str(cls(d)) == text


RESOLUTION = "^Resolution error: 'Did not find points in multipoint dict'$"


@pytest.mark.parametrize("cls, d, exc, message", [
    (vg.MultiPoint, {}, Exception, RESOLUTION),
    (vg.MultiPoint, {"points": None}, TypeError, r"^'NoneType' object cannot be cast as 'list'$"),
    (vg.MultiPoint, {"points": ([1, 2],)}, TypeError, r"^'tuple' object cannot be cast as 'list'$"),
    (vg.MultiPoint, {"points": [(1, 2)]}, TypeError, r"^'tuple' object cannot be cast as 'list'$"),
    (vg.MultiPoint, {"points": [[1]]}, IndexError, r"list index out of range"),
    (vg.MultiPoint, {"points": [[None, 2]]}, TypeError, r"must be real number, not NoneType"),
    (vg.MultiPoint, {"points": [[1, "2"]]}, TypeError, r"must be real number, not str"),
    (vg.MultiPoint, {"points": [], "spatialReference": 5}, Exception,
     r"^Python cast error: ''int' object cannot be cast as 'dict''$"),
    (vg.Polyline, {"paths": [[[0, 0]], 5]}, TypeError, r"^'int' object cannot be cast as 'list'$"),
    (vg.Polygon, {"rings": None}, TypeError, r"^'NoneType' object cannot be cast as 'list'$"),
    (vg.Polygon, {"rings": ()}, TypeError, r"^'tuple' object cannot be cast as 'list'$"),
    (vg.Polygon, {"curveRings": None}, TypeError, r"^'NoneType' object cannot be cast as 'list'$"),
    (vg.Polygon, {"rings": [[[0, 0], [1, 1]]]}, Exception,
     r"^Ring must have sufficient data to enclose an area: Linear ring requires len >= 3, but got: 2$"),
    (vg.Polygon, {"curveRings": [[[0, 0]]]}, Exception,
     r"^Ring must have sufficient data to enclose an area: Curved ring requires at least 2 vertices, but got: 1$"),
    (vg.Polygon, {"curveRings": [[[0, 0], [1, 1]]]}, Exception,
     r"^Ring must have sufficient data to enclose an area: Curved ring with only two vertices requires a curved "
     r"segment in order to enclose an area$"),
    (vg.Polygon, {"curveRings": [[{"c": [[2, 0], [1, 1]]}, [0, 0]]]}, ValueError,
     r"^Tried to create curve part with a curve as the first segment- must have a regular coordinate as start "
     r"vertex$"),
    (vg.Polygon, {"rings": [[[0, 0], [1, 1], [2, 0]]], "spatialReference": None}, Exception,
     r"^Python cast error: ''NoneType' object cannot be cast as 'dict''$"),
    (vg.Polygon, 1, TypeError, r"^Polygon.push_part expects a Part or a dict$"),
    (vg.MultiPoint, [[1, 2]], TypeError, r"^MultiPoint from_py expects a MultiPoint or dict$"),
    (vg.MultiPoint, vg.Polygon({}), TypeError, r"^MultiPoint from_py expects a MultiPoint or dict$"),
])
def test_refusals(cls, d, exc, message):
    with pytest.raises(exc, match=message) as info:
        cls(d)
    assert type(info.value) is exc


class Ordinate:
    """A number-like value whose conversion fails in a chosen way."""

    def __init__(self, error):
        self.error = error

    def __float__(self):
        raise self.error


@pytest.mark.parametrize("z", [Ordinate(TypeError("no")), Ordinate(ValueError("no")), Ordinate(RuntimeError("no")),
                               Ordinate(MemoryError()), Ordinate(ZeroDivisionError()), 10**400, "1", None])
def test_z_or_m_that_does_not_convert_is_absent_whatever_exception_it_raises(z):
    assert str(vg.MultiPoint({"points": [[1, 2, z]], "hasZ": True})) == '{"hasZ": true, "points": [[1, 2, NaN]]}'
    p = vg.Polyline({"hasZ": True, "hasM": True, "paths": [[[1.0, 2.0, z, z]]]})
    assert str(p.paths[0]) == "[[1, 2, NaN, NaN]]"
    assert math.isnan(p.paths[0][0].z) and math.isnan(p.paths[0][0].m)


@pytest.mark.parametrize("error", [KeyboardInterrupt(), SystemExit(3)])
def test_what_is_no_exception_still_propagates_from_a_z_or_m(error):
    with pytest.raises(type(error)):
        vg.MultiPoint({"points": [[1, 2, 3, Ordinate(error)]], "hasZ": True, "hasM": True})
    with pytest.raises(type(error)):
        vg.Polygon({"rings": [[[0, 0], [1, 1], [2, 0, Ordinate(error)]]], "hasM": True})


def test_readers_copy_and_leave_the_dictionary_alone():
    ring = [[0, 0], [1, 1], [2, 0]]
    d = {"rings": [ring], "spatialReference": {"wkid": 4326}}
    p = vg.Polygon(d)
    ring[0][0] = 99
    d["spatialReference"]["wkid"] = 1
    assert str(p) == '{"spatialReference": {"wkid":4326}, "rings": [[[0, 0], [1, 1], [2, 0]]]}'
    assert d == {"rings": [[[99, 0], [1, 1], [2, 0]]], "spatialReference": {"wkid": 1}}


@pytest.mark.parametrize("d, text", [
    ({}, "{}"),
    ({"wkid": 0, "latestWkid": 3857, "vcsWkid": None, "latestVcsWkid": 115700, "wkt": "W", "wkt2": "V"},
     '{"wkid":0,"latestWkid":3857,"latestVcsWkid":115700,"wkt":"W","wkt2":"V"}'),
])
def test_spatial_reference_layout(d, text):
    assert str(vg.SpatialReference(d)) == text
    p = vg.Point({"x": 1, "y": 2, "spatialReference": d})
    assert str(p) == '{"spatialReference": ' + text + ', "x": 1, "y": 2}'


class Emptying:
    """A number whose conversion empties the dictionary being read (the values' only owner)."""

    def __init__(self, target, value):
        self.target, self.value = target, value

    def __float__(self):
        self.target.clear()
        return self.value

    __index__ = __float__


def test_values_outlive_code_that_empties_the_dictionary():
    d = {"hasZ": True}
    d["points"] = [[1, 2, Emptying(d, 3.0)], [4, 5, 6]]
    assert str(vg.MultiPoint(d)) == '{"hasZ": true, "points": [[1, 2, 3], [4, 5, 6]]}'
    d = {}
    d["rings"] = [[[0, 0], [1, Emptying(d, 1.0)], [2, 0]]]
    assert str(vg.Polygon(d)) == '{"rings": [[[0, 0], [1, 1], [2, 0]]]}'
    sr = {}
    sr.update(wkid=Emptying(sr, 0), wkt="W")
    assert str(vg.Point({"x": 1, "y": 2, "spatialReference": sr})).startswith('{"spatialReference": {"wkid":')


# The empty geometries the module writes as dictionaries: to_dict() (the engine's JSON text) and its
# own text read as JSON. A null coordinate marks the empty point and envelope, and a null z or m
# keeps its dimension, as the text does: each dictionary reads back as its text reads back.
EMPTIES = {
    "point": lambda: vg.Point({"x": math.nan, "y": 0}),
    "point z": lambda: vg.Point({"x": math.nan, "y": 0, "z": 1}),
    "point m": lambda: vg.Point({"x": math.nan, "y": 0, "m": 1}),
    "point zm with a reference": lambda: vg.Point({"x": math.nan, "y": 0, "z": 1, "m": 2,
                                                   "spatialReference": {"wkid": 4326}}),
    "multipoint zm": lambda: vg.MultiPoint({"points": [], "hasZ": True, "hasM": True}),
    "polyline m": lambda: vg.Polyline({"paths": [], "hasM": True}),
    "polyline with an empty path": lambda: vg.Polyline({"paths": [[]]}),
    "polygon z with a reference": lambda: vg.Polygon({"rings": [], "hasZ": True, "spatialReference": {"wkid": 3857}}),
    "envelope": lambda: vg.Envelope({"xmin": math.nan, "ymin": 0, "xmax": 1, "ymax": 1}),
    "envelope z": lambda: vg.Envelope({"xmin": math.nan, "ymin": 0, "xmax": 1, "ymax": 1, "zmin": 1, "zmax": 2}),
    "envelope m with a reference": lambda: vg.Envelope({"xmin": math.nan, "ymin": 0, "xmax": 1, "ymax": 1, "mmin": 1,
                                                        "mmax": 2, "spatialReference": {"wkid": 4326}}),
}


@pytest.mark.parametrize("make", EMPTIES.values(), ids=EMPTIES.keys())
def test_the_dictionaries_of_empty_geometries_read_back(make):
    g = make()
    written = [json.loads(str(g))] + ([] if isinstance(g, vg.Envelope) else [g.to_dict()])
    for d in written:
        for read in (vg.Geometry(d), type(g)(d)):
            assert type(read) is type(g) and read.is_empty == g.is_empty
            assert str(read) == str(vg.Geometry(json.dumps(d)))
    assert str(vg.Geometry(written[0])) == str(g)


@pytest.mark.parametrize("cls,d,text", [
    (vg.Point, {"x": None}, '{"x": null, "y": null}'),
    (vg.Point, {"x": None, "y": 5, "m": 3}, '{"x": null, "y": null, "m": null}'),
    (vg.Envelope, {"xmin": None, "ymin": 0}, '{"xmin": null, "ymin": null, "xmax": null, "ymax": null}'),
])
def test_a_null_first_coordinate_is_the_empty_form(cls, d, text):
    assert str(cls(d)) == text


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
