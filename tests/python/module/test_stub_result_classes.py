"""The class the stubs give each operation's result, held against what the module returns for
every kind of geometry, shapes a checker cannot tell apart included: empty ones, an envelope of no
width, a ring of no area, curves."""
import pytest

import vornix_geometry as vg
from stub_types import Stub, describes
from vornix_geometry import projection

SR = {"wkid": 4326}


def with_sr(d):
    return {**d, "spatialReference": SR}


SAMPLES = [vg.Geometry(with_sr(d)) for d in [
    {"x": 1, "y": 1}, {"x": 5, "y": 5, "z": 1, "m": 2}, {"x": None, "y": None},
    {"points": [[1, 1], [2, 3]]}, {"points": []}, {"points": [[0, 0], [0, 0]]}, {"points": [[0, 0], [0, 4], [4, 4]]},
    {"paths": [[[0, 0], [4, 4]]]}, {"paths": []}, {"paths": [[[0, 2], [4, 2]], [[2, 0], [2, 4]]]},
    {"curvePaths": [[[0, 0], {"c": [[4, 0], [2, 2]]}]]}, {"paths": [[[0, 0], [0, 4], [4, 4], [4, 0], [0, 0]]]},
    {"rings": [[[0, 0], [0, 4], [4, 4], [4, 0], [0, 0]]]}, {"rings": []}, {"rings": [[[0, 0], [1, 1], [2, 2], [0, 0]]]},
    {"rings": [[[10, 10], [10, 14], [14, 14], [14, 10], [10, 10]]]}, {"curveRings": [[[0, 0], {"c": [[0, 0], [2, 2]]}]]},
    {"xmin": 0, "ymin": 0, "xmax": 4, "ymax": 4}, {"xmin": None, "ymin": 0, "xmax": 4, "ymax": 4},
    {"xmin": 1, "ymin": 1, "xmax": 1, "ymax": 1}, {"xmin": 0, "ymin": 0, "xmax": 0, "ymax": 3},
    {"xmin": 20, "ymin": 20, "xmax": 24, "ymax": 24},
]]
ENVELOPE = vg.Envelope(with_sr({"xmin": 1, "ymin": 1, "xmax": 3, "ymax": 3}))
CUTTER = vg.Polyline(with_sr({"paths": [[[2, -1], [2, 20]]]}))
ORIGIN = vg.Point(with_sr({"x": 0, "y": 0}))


def transformation():
    # Made in the test that uses it: a datum transformation holds an engine object, which must not
    # outlive the test.
    return projection.get_transformations({"wkid": 4267}, SR)[0]


GEODETIC = (vg.LinearUnitId.Meters, vg.GeodeticCurveType.Geodesic)

# Each operation with arguments that are not geometries (the stub's type does not depend on them,
# so they vary only where the class of the result does: a rotation by 0 leaves an envelope one).
ONE_GEOMETRY = {
    "boundary": [()], "convex_hull": [()], "simplify": [()], "normalize_central_meridian": [()],
    "remove_m": [()], "remove_z": [()], "remove_z_and_m": [()], "set_m": [(1,)], "set_z": [(1,)],
    "set_z_and_m": [(1, 2)], "move_relative": [(1, 1)], "scale": [(2, 2, None), (2, 2, ORIGIN)],
    "rotate": [(0, None), (30, ORIGIN), (90, None), (360, None)], "generalize": [(0.1,), (0.1, True)],
    "clip": [(ENVELOPE,)], "project": [({"wkid": 3857},), (SR,)],
    "project_with_transformation": [({"wkid": 4267}, transformation)],
    "buffer": [(1,), (-1,), (1000, GEODETIC[0], 10, GEODETIC[1])],
    "densify": [(0.5,), (10000, *GEODETIC)], "_densify": [(0.5,)], "_densify_geodetic": [(10000, *GEODETIC)],
    "cut": [(CUTTER,)],
}
TWO_GEOMETRIES = ["union", "symmetric_difference", "intersect", "difference", "intersections", "combine_extents"]


@pytest.fixture(scope="module")
def stub():
    return Stub()


def results(call):
    """The result of a call, or nothing where the module refuses it (union of two dimensions)."""
    try:
        return [call()]
    except Exception as refusal:  # noqa: BLE001 - only the answers the module gives are checked
        assert "Corvane library error" in str(refusal), refusal
        return []


@pytest.mark.parametrize("method", ONE_GEOMETRY)
def test_one_geometry_operations_give_the_classes_the_stub_says(stub, method):
    calls = [tuple(arg() if callable(arg) else arg for arg in args) for args in ONE_GEOMETRY[method]]
    untrue = [(str(g), args, type(result).__name__)
              for g in SAMPLES for args in calls
              for result in results(lambda: getattr(g, method)(*args))
              if not describes(stub.returns(type(g), method, *args), result)]
    assert not untrue


@pytest.mark.parametrize("method", TWO_GEOMETRIES)
def test_overlays_give_the_classes_the_stub_says_for_both_kinds(stub, method):
    untrue = [(str(g), str(other), type(result).__name__)
              for g in SAMPLES for other in SAMPLES
              for result in results(lambda: getattr(g, method)(other))
              if not describes(stub.returns(type(g), method, other), result)]
    assert not untrue


# The collection functions give a list with an item for each geometry (or its pieces), whatever
# mix of classes they are given.
COLLECTION_FUNCTIONS = {
    "boundary_collection": (), "clip_collection": (ENVELOPE,), "cut_collection": (CUTTER,),
    "densify_collection": (0.5, None, None), "generalize_collection": (0.1, False),
    "move_relative_collection": (1, 1), "normalize_central_meridian_collection": (), "remove_m_collection": (),
    "remove_z_and_m_collection": (), "remove_z_collection": (), "rotate_collection": (30, None),
    "scale_collection": (2, 2, None), "simplify_collection": (), "label_point_collection": (),
}


@pytest.mark.parametrize("function", COLLECTION_FUNCTIONS)
def test_collection_functions_give_the_classes_the_stub_says(stub, function):
    args = COLLECTION_FUNCTIONS[function]
    given = getattr(vg, function)(SAMPLES, *args)
    assert describes(stub.returns(None, function, SAMPLES, *args), given)


@pytest.mark.parametrize("function", ["difference_geom_minus_collection", "intersection_collection",
                                      "intersections_collection", "difference_collection_minus_geom"])
def test_collections_against_one_geometry_give_the_classes_the_stub_says(stub, function):
    # The one geometry comes first but for the difference of the collection minus it.
    ordered = (lambda g: (SAMPLES, g)) if function.startswith("difference_collection") else (lambda g: (g, SAMPLES))
    untrue = [(str(g), given) for g in SAMPLES
              for given in results(lambda: getattr(vg, function)(*ordered(g)))
              if not describes(stub.returns(None, function, *ordered(g)), given)]
    assert not untrue
