"""The table of geometries, ours and shapely's, that the collection and relation tests share."""

import json
import shapely.wkt as shapely_wkt
import vornix_geometry as vg


WKT = {
    "point": "POINT (1 1)",
    "corner point": "POINT (0 0)",
    "multipoint": "MULTIPOINT ((2 2), (20 20))",
    "line": "LINESTRING (-1 5, 11 5)",
    "edge line": "LINESTRING (0 0, 0 10)",
    "inner line": "LINESTRING (2 2, 3 3)",
    "multiline": "MULTILINESTRING ((0 -2, 4 -2), (12 12, 14 16))",
    "square": "POLYGON ((0 0, 10 0, 10 10, 0 10, 0 0))",
    "holed": "POLYGON ((0 0, 10 0, 10 10, 0 10, 0 0), (4 4, 6 4, 6 6, 4 6, 4 4))",
    "overlapping": "POLYGON ((5 5, 15 5, 15 15, 5 15, 5 5))",
    "touching": "POLYGON ((10 0, 20 0, 20 10, 10 10, 10 0))",
    "inside": "POLYGON ((1 1, 3 1, 3 3, 1 3, 1 1))",
    "disjoint": "POLYGON ((30 30, 31 30, 31 31, 30 31, 30 30))",
    "multipolygon": "MULTIPOLYGON (((0 0, 2 0, 2 2, 0 0)), ((40 40, 42 40, 42 42, 40 40)))",
}


SHAPELY = {name: shapely_wkt.loads(text) for name, text in WKT.items()}


def ours(name):
    return vg.Geometry(json.loads(json.dumps(vg.utils.wkt_to_veltjson_dict(WKT[name]))))


OURS = {name: ours(name) for name in WKT}


ALL = list(WKT)
