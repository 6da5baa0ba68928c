"""What test_ops_peers.py shares with the files its cases moved to."""

import itertools
import json
import shapely.wkt as shapely_wkt
import vornix_geometry as vg
import pyproj


# Points, lines, polygons with holes, multiparts; touching, overlapping, disjoint and nested.
WKT = {
    "point_in": "POINT (2 2)",
    "point_on_edge": "POINT (10 5)",
    "point_out": "POINT (30 30)",
    "multipoint": "MULTIPOINT ((1 1), (12 12))",
    "diagonal": "LINESTRING (0 0, 10 10)",
    "crossing": "LINESTRING (-5 5, 15 5)",
    "edge_line": "LINESTRING (10 0, 10 10)",
    "multiline": "MULTILINESTRING ((0 20, 5 25), (2 2, 3 3))",
    "holed": "POLYGON ((0 0, 10 0, 10 10, 0 10, 0 0), (4 4, 6 4, 6 6, 4 6, 4 4))",
    "overlapping": "POLYGON ((5 5, 15 5, 15 15, 5 15, 5 5))",
    "touching": "POLYGON ((10 0, 20 0, 20 10, 10 10, 10 0))",
    "inner": "POLYGON ((1 1, 3 1, 3 3, 1 3, 1 1))",
    "in_hole": "POLYGON ((4.5 4.5, 5.5 4.5, 5.5 5.5, 4.5 5.5, 4.5 4.5))",
    "disjoint": "POLYGON ((30 0, 40 0, 40 10, 30 10, 30 0))",
    "multipolygon": "MULTIPOLYGON (((0 0, 2 0, 2 2, 0 2, 0 0)), ((8 8, 12 8, 12 12, 8 12, 8 8)))",
}


def ours(wkt):
    # The builder writes tuples; the classes read lists, as json.loads gives them.
    return vg.Geometry(json.loads(json.dumps(vg.utils.wkt_to_veltjson_dict(wkt))))


CASES = {name: (ours(w), shapely_wkt.loads(w)) for name, w in WKT.items()}


PAIRS = list(itertools.product(CASES, repeat=2))


GEOD = pyproj.Geod(ellps="WGS84")


G = vg.GeodeticCurveType.Geodesic


PREDICATES = ["contains", "crosses", "disjoint", "intersects", "overlaps", "touches", "within"]
