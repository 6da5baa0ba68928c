"""Real features (countries in degrees, New York's boroughs in feet, with islands in the bays of
their mainlands) in this module's orientation, and polygons made from shapely's rings, shared by the
shape operation and distance tests."""
from shapely.geometry import MultiPolygon
from shapely.geometry.polygon import orient

import vornix_geometry as vg

DATASETS = "/usr/lib/python3/dist-packages/geopandas/datasets/"
SOURCES = {"countries": DATASETS + "naturalearth_lowres", "boroughs": "zip://" + DATASETS + "nybb_16a.zip"}


def members(g):
    return [g] if g.geom_type == "Polygon" else list(g.geoms)


def oriented(g):
    """The shapely geometry with this module's orientation: exteriors clockwise, holes counter-clockwise."""
    return MultiPolygon([orient(p, sign=-1.0) for p in members(g)])


def polygon_of_rings(rings):
    return vg.Polygon({"rings": [[list(c) for c in getattr(ring, "coords", ring)] for ring in rings]})


def rings_of(g):
    return [ring for p in members(g) for ring in [p.exterior] + list(p.interiors)]

