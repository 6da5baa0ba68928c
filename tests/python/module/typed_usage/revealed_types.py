"""What the checkers make of each constructor and each operation's result: every reveal_type names,
after its `#`, the type both mypy and pyright must reveal ("mypy:" gives mypy's where the two
differ), and running the file holds each type to the object it describes."""
from typing import reveal_type

import vornix_geometry as vg

SR = {"wkid": 4326}
SQUARE = {"rings": [[[0, 0], [0, 4], [4, 4], [4, 0], [0, 0]]], "spatialReference": SR}

# Constructors: each class gives its own class; the factory one of the five.
point = vg.Point({"x": 1, "y": 1, "spatialReference": SR})
reveal_type(point)  # Point
reveal_type(vg.Point(point))  # Point
multipoint = vg.MultiPoint({"points": [[1, 1], [3, 2]], "spatialReference": SR})
reveal_type(multipoint)  # MultiPoint
line = vg.Polyline({"paths": [[[0, 0], [4, 4]]], "spatialReference": SR})
reveal_type(line)  # Polyline
polygon = vg.Polygon(SQUARE)
reveal_type(polygon)  # Polygon
envelope = vg.Envelope({"xmin": 1, "ymin": 1, "xmax": 3, "ymax": 3, "spatialReference": SR})
reveal_type(envelope)  # Envelope
reveal_type(vg.Geometry(SQUARE))  # Point | MultiPoint | Polyline | Polygon | Envelope (mypy: Geometry)
reveal_type(vg.Geometry(str(line)))  # Point | MultiPoint | Polyline | Polygon | Envelope (mypy: Geometry)
cutter = vg.Polyline({"paths": [[[2, -1], [2, 9]]], "spatialReference": SR})

# Overlays: by the kinds of both geometries.
reveal_type(point.union(multipoint))  # MultiPoint
reveal_type(line.union(line))  # Polyline
reveal_type(polygon.union(envelope))  # Polygon
reveal_type(envelope.symmetric_difference(envelope))  # Polygon
# Dimensions mix where one side is empty, so the type cannot refuse the call.
reveal_type(polygon.union(vg.Polyline({"paths": []})))  # MultiPoint | Polyline | Polygon
reveal_type(polygon.intersect(point))  # Point
reveal_type(polygon.intersect(multipoint))  # MultiPoint
reveal_type(polygon.intersect(line))  # Polyline
reveal_type(envelope.intersect(polygon))  # Polygon
reveal_type(line.intersect(polygon))  # Polyline
reveal_type(multipoint.intersect(envelope))  # MultiPoint
reveal_type(point.intersect(polygon))  # Point
reveal_type(polygon.difference(line))  # Polygon
reveal_type(envelope.difference(polygon))  # Polygon
reveal_type(polygon.intersections(line))  # list[MultiPoint | Polyline | Polygon]

# One-geometry operations: by the kind of self.
reveal_type(polygon.boundary())  # Polyline
reveal_type(envelope.boundary())  # Polyline
reveal_type(line.boundary())  # MultiPoint
reveal_type(point.convex_hull())  # Point
reveal_type(line.convex_hull())  # Point | MultiPoint | Polyline | Polygon
reveal_type(envelope.simplify())  # Envelope
reveal_type(line.normalize_central_meridian())  # Polyline | None
reveal_type(multipoint.remove_z_and_m())  # MultiPoint
reveal_type(point.set_z(5))  # Point
reveal_type(envelope.move_relative(1, 1))  # Envelope
reveal_type(envelope.scale(2, 2, None))  # Envelope
reveal_type(envelope.rotate(30, point))  # Envelope | Polygon
reveal_type(line.rotate(30, None))  # Polyline
reveal_type(envelope.generalize(0.5))  # Polygon
reveal_type(envelope.densify(0.5))  # Polygon
reveal_type(multipoint.densify(0.5))  # MultiPoint
reveal_type(line.clip(envelope))  # Polyline
reveal_type(point.project({"wkid": 3857}))  # Point
reveal_type(line.buffer(1))  # Polygon
reveal_type(polygon.cut(cutter))  # list[Polygon]
reveal_type(line.cut(cutter))  # list[Polyline]
reveal_type(polygon.label_point())  # Point
reveal_type(line.label_point)  # Point
reveal_type(envelope.envelope)  # Envelope

# A value typed only `Geometry` gets whatever the operation can give, and so every member the
# classes share.
shape: vg.Geometry = vg.Geometry(SQUARE)
reveal_type(shape.move_relative(1, 1))  # Point | MultiPoint | Polyline | Polygon | Envelope
reveal_type(shape.union(polygon))  # MultiPoint | Polyline | Polygon
reveal_type(shape.union(polygon).spatial_reference)  # SpatialReference | None
reveal_type(shape.cut(cutter))  # list[Polyline] | list[Polygon]
reveal_type(shape.boundary())  # MultiPoint | Polyline
reveal_type(shape.generalize(1))  # Point | MultiPoint | Polyline | Polygon

# Collection functions: lists of what each item can give.
items = [point, multipoint, line, polygon, envelope]
reveal_type(vg.Geometry.union_collection([polygon, envelope]))  # MultiPoint | Polyline | Polygon
reveal_type(vg.boundary_collection(items))  # list[MultiPoint | Polyline]
reveal_type(vg.rotate_collection(items, 30, None))  # list[Point | MultiPoint | Polyline | Polygon | Envelope]
reveal_type(vg.densify_collection(items, 1, None, None))  # list[Point | MultiPoint | Polyline | Polygon]
reveal_type(vg.cut_collection(items, cutter))  # list[Polyline | Polygon]
reveal_type(vg.difference_geom_minus_collection(envelope, []))  # Envelope | Polygon
reveal_type(vg.difference_geom_minus_collection(line, items))  # Polyline
reveal_type(vg.projection.project_collection(items, {"wkid": 3857}))  # list[Point | MultiPoint | Polyline | Polygon | Envelope]
