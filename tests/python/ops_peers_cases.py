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


# (source wkid, target wkid, points in the source's axis order x/lon first)
PROJECTIONS = [
    (4326, 3857, [(0, 0), (13.4, 52.5), (-122.4, 37.8), (179.9, -60)]),
    (3857, 4326, [(1491681.0, 6893740.0), (-13627361.0, 4544761.0)]),
    (4326, 32632, [(9.0, 48.0), (7.5, 53.5), (11.9, 45.1)]),
    (32632, 4326, [(500000.0, 5316000.0), (400000.0, 5900000.0)]),
    (4326, 27700, [(-0.1276, 51.5072), (-3.19, 55.95)]),
    (4326, 31467, [(9.0, 48.0), (10.5, 52.3), (7.2, 50.1)]),
]
