"""The module used as the demo uses it, written as a typed program: mypy must pass it against the
module's stubs, and it must run against the module itself, so that what the stubs allow works."""
import json
import math
from typing import assert_type

import vornix_geometry as vg
from vornix_geometry import projection, utils

WEB_MERCATOR = {"wkid": 3857}
WGS84 = {"wkid": 4326}

field = vg.Polygon({"rings": [[[0, 0], [0, 10], [10, 10], [10, 0], [0, 0]],
                              [[2, 2], [4, 2], [4, 4], [2, 4], [2, 2]]],
                    "spatialReference": WEB_MERCATOR})
road = vg.Geometry('{"curvePaths": [[[0, 0], [5, 0], {"c": [[15, 0], [10, 5]]}]],'
                   ' "spatialReference": {"wkid": 3857}}')
wells = vg.MultiPoint({"hasZ": True, "hasM": True, "points": [[1, 2, 30, 0], [5, 6, 35, 10]]})
assert isinstance(road, vg.Polyline) and road.has_curves

# Live views: a curve segment is one of four classes, told apart by isinstance.
arc = road.curve_paths[0][2]
assert isinstance(arc, vg.CircularArc)
arc.interior_y = -5
field.rings[0][2].x = 12
wells.points.append([9, 9, 40, 20])
last = wells.points[2]
assert_type(last.m, float | None)
assert last.m == 20
for vertex in field.rings[0]:
    assert_type(vertex, vg.Coord)
    assert len(vertex) == 2
assert [len(part) for part in road.curve_paths] == [3]

square = vg.Polygon({"rings": [[[5, 5], [5, 15], [15, 15], [15, 5]]], "spatialReference": WEB_MERCATOR})
assert field.intersects(square) and not field.contains(square)
assert field.relate(square, "T*T***T**")
overlays = [field.intersect(square), field.union(square), field.difference(square)]
assert all(isinstance(result.area, float) for result in overlays)

assert_type(field.area, float)
assert_type(road.length, float)
circle = vg.Point({"x": 0, "y": 0}).buffer(10)
assert_type(circle, vg.Polygon)
assert abs(circle.area - math.pi * 100) < 1

cell = vg.Polygon({"rings": [[[0, 0], [0, 1], [1, 1], [1, 0]]], "spatialReference": WGS84})
km2 = cell.calculate_area(vg.GeodeticCurveType.Geodesic, vg.AreaUnit(vg.AreaUnitId.SquareKilometers))
meridian = vg.Polyline({"paths": [[[0, 0], [0, 1]]], "spatialReference": WGS84})
metres = meridian.calculate_length(vg.GeodeticCurveType.Geodesic)
ring = vg.Point({"x": 0, "y": 60, "spatialReference": WGS84}).buffer(
    100, vg.LinearUnitId.Kilometers, 0, vg.GeodeticCurveType.Geodesic)
ring_km2 = ring.calculate_area(vg.GeodeticCurveType.Geodesic, vg.AreaUnitId.SquareKilometers)
assert 12000 < km2 < 13000 and 110000 < metres < 112000 and 31000 < ring_km2 < 32000

gate = vg.Point({"x": 13.3777, "y": 52.5163, "spatialReference": WGS84})
projected = gate.project(WEB_MERCATOR)
assert isinstance(projected, vg.Point) and projected.x > 1e6
reference = projected.spatial_reference
assert reference is not None and reference.wkid == 3857
transformations = projection.get_transformations({"wkid": 4267}, WGS84)
assert_type(transformations, list[projection.DatumTransformation])
first = transformations[0]
assert isinstance(first.name, str) and first.object_type in ("Geographic", "HorizontalVertical")
nad27 = vg.Point({"x": -100, "y": 40, "spatialReference": {"wkid": 4267}})
moved = nad27.project_with_transformation(vg.SpatialReference(WGS84), first)
assert isinstance(moved, vg.Point)

squares = (vg.Polygon({"rings": [[[0, 0], [0, side], [side, side], [side, 0]]]}) for side in range(1, 4))
assert vg.area_collection(squares) == 14
items: list[vg.Geometry | dict[str, object] | str] = [field, {"x": 1, "y": 2}, str(square)]
assert vg.is_simple_collection(items) == [True, True, True]
buffers = vg.Geometry.buffer_collection(items, [1.0], False)
assert_type(buffers, list[vg.Polygon])
assert len(buffers) == 3

wkt = "POLYGON Z ((0 0 1, 0 10 1, 10 10 2, 10 0 2, 0 0 1))"
velt = utils.wkt_to_veltjson_dict(wkt)
assert isinstance(vg.Geometry(json.dumps(velt)), vg.Polygon)
outer = utils.wkt_to_geojson_dict(wkt)["coordinates"][0]
assert utils.is_clockwise(outer) is True
point = utils.wkb_to_geojson_dict(bytes.fromhex("0101000020E6100000000000000000F03F0000000000000040"))
assert point["type"] == "Point"

options = vg.GeometryExtendOptions.RELOCATE_ENDS | vg.GeometryExtendOptions.KEEP_END_ATTRIBUTES
extended = vg.Polyline({"paths": [[[0, 0], [1, 0]]]}).extend(vg.Polyline({"paths": [[[3, -1], [3, 1]]]}), options)
assert extended is None or isinstance(extended, vg.Polyline)
assert vg.__version__ == "1.0.284" and int(vg.AreaUnitId.SquareMeters) == 109404

# What the stubs say each member gives, held against what it gives.
box = vg.Envelope({"xmin": 0, "ymin": 0, "xmax": 5, "ymax": 5})
assert box.zmin is None and box.idmin is None and box.geometry_type == "Envelope"
assert_type(square.extent, tuple[float, float, float, float])
assert square.extent == (5.0, 5.0, 15.0, 15.0) and square.centroid == (10.0, 10.0)
assert isinstance(square.envelope, vg.Envelope) and isinstance(square.label_point(), vg.Point)
assert isinstance(road.label_point, vg.Point) and square.is_polygon() is True
assert vg.Point({"x": 1, "y": 2}).id is None and isinstance(square.to_dict(), dict)
clipped = square.clip(box)
assert isinstance(clipped, vg.Polygon) and clipped.area == 0
assert vg.Geometry.convex_hull_collection([square, field], False)[0].area == 100
hull = vg.Geometry.convex_hull_collection([square, field], True)
assert isinstance(hull, vg.Polygon)
assert_type(vg.label_point_collection([square]), list[vg.Point])
assert_type(vg.distances_from_collection(box, [square]), list[float])
assert isinstance(vg.difference_geom_minus_collection(field, [square]), vg.Polygon)
assert len(vg.densify_collection([road], 1, None, None)) == 1
assert len(vg.buffer_collection([square], [1], True)) == 1
pieces = square.cut(vg.Polyline({"paths": [[[10, 0], [10, 20]]]}))
assert_type(pieces, list[vg.Polygon])
assert len(pieces) == 2
directory = projection.get_tarnel_dir()
assert directory is None or isinstance(directory, str)
inverse = first.get_inverse()
assert isinstance(inverse.input_spatial_reference, vg.SpatialReference)
unit = vg.AreaUnit(vg.AreaUnitId.Hectares)
assert unit.to_square_meters(1) == 10000 and isinstance(unit.area_unit_id(), vg.AreaUnitId)
