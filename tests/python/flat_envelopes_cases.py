"""Envelopes without width or height, each with the shapely shape it covers, what they are tested
against, and the check that every relation and relate agree with shapely's."""
from shapely.geometry import LineString, Point, Polygon

import vornix_geometry as vg

PREDICATE_NAMES = ["contains", "crosses", "disjoint", "equals", "intersects", "overlaps", "touches", "within"]

# Each envelope and the shape it covers.
ENVELOPES = {
    "no width, on the square's edge": ((10, 2, 10, 5), LineString([(10, 2), (10, 5)])),
    "no width, across the square's edge": ((10, -2, 10, 5), LineString([(10, -2), (10, 5)])),
    "no width, inside": ((3, 2, 3, 5), LineString([(3, 2), (3, 5)])),
    "no height, through the square": ((-5, 4, 15, 4), LineString([(-5, 4), (15, 4)])),
    "no height, along the line": ((2, 10, 5, 10), LineString([(2, 10), (5, 10)])),
    "a point on the square's corner": ((10, 10, 10, 10), Point(10, 10)),
    "a point inside": ((4, 4, 4, 4), Point(4, 4)),
    "a point outside": ((30, 30, 30, 30), Point(30, 30)),
}

# What they are tested against: ours and shapely's.
OTHERS = {
    "square": ({"rings": [[[0, 0], [0, 10], [10, 10], [10, 0], [0, 0]]]}, Polygon([(0, 0), (0, 10), (10, 10), (10, 0)])),
    "envelope": ({"xmin": 0, "ymin": 0, "xmax": 10, "ymax": 10}, Polygon([(0, 0), (0, 10), (10, 10), (10, 0)])),
    "line along the top": ({"paths": [[[0, 10], [4, 10]]]}, LineString([(0, 10), (4, 10)])),
    "point": ({"x": 10, "y": 3}, Point(10, 3)),
    "same envelope as a line": ({"xmin": 10, "ymin": 2, "xmax": 10, "ymax": 5}, LineString([(10, 2), (10, 5)])),
}


def envelope(name):
    (xmin, ymin, xmax, ymax), shape = ENVELOPES[name]
    return vg.Geometry({"xmin": xmin, "ymin": ymin, "xmax": xmax, "ymax": ymax}), shape


def agree(ours, other, theirs, their_other):
    assert {p: getattr(ours, p)(other) for p in PREDICATE_NAMES if p != "equals"} == \
        {p: getattr(theirs, p)(their_other) for p in PREDICATE_NAMES if p != "equals"}
    # Equal is the same kind occupying the same space.
    assert ours.equals(other) is (type(ours) is type(other) and theirs.equals(their_other))
    matrix = theirs.relate(their_other)
    assert ours.relate(other, matrix) is True
    wrong = ("F" if matrix[0] != "F" else "0") + matrix[1:]
    assert ours.relate(other, wrong) is False

