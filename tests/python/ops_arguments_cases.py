"""What test_ops_arguments.py shares with the files its cases moved to."""

import vornix_geometry as vg


SQUARE = {"rings": [[[0, 0], [0, 10], [10, 10], [10, 0], [0, 0]]]}


def geometry(d):
    return vg.Geometry(d)
