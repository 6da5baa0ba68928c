"""The rings that tests build by hand, squares and circles, clockwise (the way an exterior runs)
unless asked otherwise, and a square as one of our polygons."""
import math

import vornix_geometry as vg


def square(x0, y0, size, clockwise=True):
    """A closed square ring with its corner at (x0, y0)."""
    ring = [[x0, y0], [x0, y0 + size], [x0 + size, y0 + size], [x0 + size, y0], [x0, y0]]
    return ring if clockwise else ring[::-1]


def circle(cx, cy, radius, n, clockwise=True):
    """A closed ring of n vertices on the circle."""
    turn = -1 if clockwise else 1
    ring = [[cx + radius * math.cos(turn * 2 * math.pi * k / n), cy + radius * math.sin(turn * 2 * math.pi * k / n)]
            for k in range(n)]
    return ring + [ring[0]]


def square_polygon(x0, y0, size=1.0, sr=None, z=None, m=None):
    """Our polygon of one clockwise square; with z or m every vertex has that value."""
    extra = [v for v in (z, m) if v is not None]
    d = {"rings": [[[x, y, *extra] for x, y in square(x0, y0, size)]], "hasZ": z is not None, "hasM": m is not None}
    return vg.Polygon({**d, "spatialReference": sr} if sr else d)
