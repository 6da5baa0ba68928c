"""Calls the module refuses at run time. mypy must report each line marked "refused" and no other."""
import vornix_geometry as vg
from vornix_geometry import projection, utils

square = vg.Polygon({"rings": [[[0, 0], [0, 1], [1, 1], [1, 0]]]})
line = vg.Polyline({"paths": [[[0, 0], [2, 2]]]})

square.intersects(1.5)  # refused: a float where a geometry is wanted
square.distance_to(other=2.0)  # refused: the same by keyword
vg.contains_collection(2.0, [square])  # refused: a float as the fixed geometry
vg.area_collection([square, 3.0])  # refused: a float among the geometries
vg.Geometry(3.0)  # refused: the factory takes a dictionary or VeltJSON text
square.cut(square)  # refused: the cutter is a polyline
square.clip(square)  # refused: clip takes an envelope
line.calculate_length(vg.GeodeticCurveType.Geodesic, 9001)  # refused: a unit code is no LinearUnitId
vg.area_collection([square], vg.GeodeticCurveType.Geodesic, vg.AreaUnitId.Acres)  # refused: only an AreaUnit here
square.generalize(0.5, 1)  # refused: the flag is a bool, not an int
vg.GeometryExtendOptions.RELOCATE_ENDS | 2  # refused: flags do not mix with ints
projection.project_collection([square], 4326)  # refused: a spatial reference is a dictionary or object
utils.wkt_to_geojson_dict(b"POINT (1 2)")  # refused: WKT is text
square.area = 2.0  # refused: a read-only property
vg.SpatialReference({"wkid": 4326}) < vg.SpatialReference({"wkid": 3857})  # refused: not ordered
vg.Point('{"x": 1, "y": 2}')  # refused: a class reads a dictionary or its own objects; text goes to Geometry
vg.Polygon(vg.Envelope({"xmin": 0, "ymin": 0, "xmax": 1, "ymax": 1}))  # refused: an envelope is no polygon
square.union(1.5)  # refused: a float where a geometry is wanted, in an overloaded operation
square.boundary().rings  # refused: the boundary of a polygon is a polyline, which has paths
line.cut(vg.Polyline({"paths": [[[1, 0], [1, 3]]]}))[0].rings  # refused: the pieces of a polyline are polylines
