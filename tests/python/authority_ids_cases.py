"""References given by IDs that no EPSG code stands for, each with a place inside its area of use,
and shapes made there, shared by the tests of those IDs and the geodetic area tests."""
import pyproj

import vornix_geometry as vg

# ID and a place (longitude, latitude) inside its area of use.
IDS = [(102100, (10.0, 50.0)), (102113, (-75.0, 40.0)), (102003, (-100.0, 40.0)), (54009, (120.0, -30.0)),
       (102008, (-90.0, 55.0))]


def authority_crs(wkid):
    return pyproj.CRS.from_authority("ESRI", wkid)


def to_id(wkid):
    return pyproj.Transformer.from_crs(authority_crs(wkid).geodetic_crs, authority_crs(wkid), always_xy=True)


def lonlat_ring(place, size=0.5):
    """A quadrilateral of `size` degrees, clockwise, with its closing vertex."""
    lon, lat = place
    return [(lon, lat), (lon, lat + size), (lon + size, lat + size * 1.5), (lon + size, lat), (lon, lat)]


def projected_polygon(wkid, place):
    xs, ys = to_id(wkid).transform(*zip(*lonlat_ring(place)))
    return vg.Polygon({"rings": [[list(p) for p in zip(xs, ys)]], "spatialReference": {"wkid": wkid}})

