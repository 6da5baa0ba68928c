"""Our results as shapely sees them, for the tests that hold a result to a peer's."""
import json

from shapely.geometry import MultiLineString, Polygon
from shapely.ops import unary_union


def shapely_of(g):
    """One of our results as shapely sees it, and how many parts it has."""
    d = json.loads(str(g))
    if "paths" in d:
        return MultiLineString(d["paths"]), len(d["paths"])
    # Exteriors run clockwise, holes the other way.
    signed = [(sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(r, r[1:] + r[:1])), r) for r in d["rings"]]
    shells = [Polygon(r) for s, r in signed if s < 0]
    holes = [Polygon(r) for s, r in signed if s > 0]
    return unary_union(shells).difference(unary_union(holes)), len(shells)
