"""The shapes and the relation methods with their parameter names that the operation frame's tests
and the relation tests share."""
import vornix_geometry as vg

# A square, a square inside it, and a line across both.
OUTER_SQUARE = {"rings": [[[0, 0], [0, 10], [10, 10], [10, 0], [0, 0]]]}
INNER_SQUARE = {"rings": [[[2, 2], [2, 4], [4, 4], [4, 2], [2, 2]]]}
CROSSING_LINE = {"paths": [[[5, -5], [5, 15]]]}


def geometry(d):
    return vg.Geometry(d)


def with_protocol(cls, kxc_geo):
    """A subclass of `cls` whose __kxc_geo is `kxc_geo` (set by name: a method defined in a class body
    as __kxc_geo would be name-mangled)."""
    sub = type("Sub" + cls.__name__, (cls,), {})
    setattr(sub, "__kxc_geo", kxc_geo)
    return sub


# (method, parameter name, (outer, inner) answer, (inner, outer) answer)
PREDICATE_PARAMETERS = [
    ("contains", "other", True, False),
    ("within", "rhs", False, True),
    ("crosses", "rhs", False, False),
    ("disjoint", "other", False, False),
    ("equals", "other", False, False),
    ("intersects", "other", True, True),
    ("overlaps", "other", False, False),
    ("touches", "rhs", False, False),
]
