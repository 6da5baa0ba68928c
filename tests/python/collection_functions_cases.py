"""The squares in WGS 84 that the collection functions' tests and the relation tests share."""
import vornix_geometry as vg

WGS84 = {"wkid": 4326}


def wgs84_square(x0, y0, size=1.0, sr=WGS84):
    return vg.Geometry({"rings": [[[x0, y0], [x0, y0 + size], [x0 + size, y0 + size], [x0 + size, y0],
                                   [x0, y0]]], "spatialReference": sr})


BIG = wgs84_square(-1, -1, 40)
