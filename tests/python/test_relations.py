"""Relation tests of pairs far apart, which the methods answer from the boxes of the two models
without converting either: the answers and the errors must be the engine's own. The reference is
the same pair through a subclass, whose geometry is always converted through its __kxc_geo, and
shapely on real features."""
import math

import pytest
import shapely.geometry as sg

import real_features
import vornix_geometry as vg
from collections_peers_cases import ALL, OURS, SHAPELY
from ops_peers_cases import CASES
from ops_peers_cases import PAIRS
from ops_peers_cases import PREDICATES
from polygon_pairs_cases import neighbours

RELATIONS = ["contains", "within", "disjoint", "intersects", "touches", "crosses", "overlaps"]


class ConvertedPolygon(vg.Polygon):
    pass


class ConvertedPolyline(vg.Polyline):
    pass


class ConvertedPoint(vg.Point):
    pass


def converted(g):
    """The same model behind a subclass: the relation then converts it whatever the boxes say."""
    kind = {vg.Polygon: ConvertedPolygon, vg.Polyline: ConvertedPolyline, vg.Point: ConvertedPoint}[type(g)]
    return kind(g)


def outcome(call):
    try:
        return ("answer", call())
    except Exception as e:  # the library error, compared by type and text
        return ("error", type(e), str(e))


@pytest.fixture(scope="module", params=sorted(real_features.FILES))
def features(request):
    ours, theirs, _, reference = real_features.read(request.param)
    return ours, theirs, reference


def test_points_over_a_whole_layer_agree_with_shapely(features):
    """Points spread over the layer's extent (most far outside any one feature's box, some on a
    feature's box edge or on a vertex) against every feature, both ways round."""
    ours, theirs, reference = features
    x0 = min(s.bounds[0] for s in theirs)
    y0 = min(s.bounds[1] for s in theirs)
    x1 = max(s.bounds[2] for s in theirs)
    y1 = max(s.bounds[3] for s in theirs)
    xy = [(x0 + (x1 - x0) * (i + 0.5) / 5, y0 + (y1 - y0) * (j + 0.5) / 4) for i in range(5) for j in range(4)]
    # On a box's edge: the westmost vertex of a feature, and the corner of another's box.
    first = theirs[0] if theirs[0].geom_type == "Polygon" else theirs[0].geoms[0]
    xy += [min(first.exterior.coords), theirs[-1].bounds[:2]]
    points = [(vg.Point({"x": x, "y": y, "spatialReference": reference}), sg.Point(x, y)) for x, y in xy]
    for name in RELATIONS:
        ours_answers = [getattr(g, name)(p) for p, _ in points for g in ours]
        theirs_answers = [getattr(s, name)(q) for _, q in points for s in theirs]
        assert ours_answers == theirs_answers, name
        ours_answers = [getattr(p, name)(g) for p, _ in points for g in ours[:30]]
        theirs_answers = [getattr(q, name)(s) for _, q in points for s in theirs[:30]]
        assert ours_answers == theirs_answers, name


def test_feature_pairs_agree_with_shapely(features):
    ours, theirs, _ = features
    pairs = [(i, j) for i in range(min(len(ours), 40)) for j in range(len(ours)) if i != j][:600]
    for name in ["disjoint", "intersects", "touches", "within"]:
        assert [getattr(ours[i], name)(ours[j]) for i, j in pairs] == \
               [getattr(theirs[i], name)(theirs[j]) for i, j in pairs], name


SQUARE = [[0, 0], [0, 10], [10, 10], [10, 0], [0, 0]]
NAN = float("nan")
INF = float("inf")


def polygon(rings=None, **extra):
    return vg.Polygon({"rings": [SQUARE] if rings is None else rings, **extra})


def point(x, y, **extra):
    return vg.Point({"x": x, "y": y, **extra})


# Pairs of which every relation must answer, or fail, as it does with both geometries converted.
EDGES = [
    ("far apart", polygon(), point(50, 50)),
    ("on the box's edge, outside the area", polygon([[[0, 0], [0, 10], [10, 0], [0, 0]]]), point(10, 10)),
    ("on a vertex", polygon(), point(10, 10)),
    ("on an edge", polygon(), point(10, 5)),
    ("inside", polygon(), point(5, 5)),
    ("an empty point", polygon(), point(NAN, 5)),
    ("a point without y", polygon(), point(50, NAN)),
    ("an empty polygon", polygon([]), point(50, 50)),
    ("a ring with a NaN vertex, far", polygon([[[0, 0], [0, 10], [NAN, 10], [10, 0], [0, 0]]]), point(50, 50)),
    ("a ring with a NaN vertex, inside", polygon([[[0, 0], [0, 10], [NAN, 10], [10, 0], [0, 0]]]), point(2, 2)),
    ("an infinite vertex", polygon([[[0, 0], [0, 10], [INF, 10], [10, 0], [0, 0]]]), point(50, 50)),
    ("z and m", polygon([[[0, 0, 1, 2], [0, 10, 1, 2], [10, 10, 1, 2], [0, 0, 1, 2]]], hasZ=True, hasM=True),
     point(50, 50, z=7, m=8)),
    ("other spatial references", polygon(spatialReference={"wkid": 4326}),
     point(50, 50, spatialReference={"wkid": 3857})),
    ("one spatial reference", polygon(spatialReference={"wkid": 4326}), point(50, 50)),
    ("references that differ as records", polygon(spatialReference={"wkid": 3857}),
     point(50, 50, spatialReference={"wkid": 102100})),
    ("an unknown id on both", polygon(spatialReference={"wkid": 999999}),
     point(50, 50, spatialReference={"wkid": 999999})),
    ("an unknown id on one", polygon(), point(50, 50, spatialReference={"wkid": 999999})),
    ("unreadable text", polygon(spatialReference={"wkt": "garbage"}), point(50, 50)),
    # A straight part far off, and a curved one whose vertices lie along y = 0 and whose arc bulges
    # up to y = 2, past the box of every vertex.
    ("a curved ring's bulge", vg.Polygon({"rings": [[[10, 10], [10, 11], [11, 11], [10, 10]]],
                                          "curveRings": [[[0, 0], [4, 0], {"c": [[0, 0], [2, 2]]}]]}), point(2, 1)),
    ("a curved path's bulge", vg.Polyline({"paths": [[[10, 10], [11, 11]]],
                                           "curvePaths": [[[0, 0], {"c": [[4, 0], [2, 2]]}]]}),
     polygon([[[1.5, 1.5], [1.5, 2.5], [2.5, 2.5], [2.5, 1.5], [1.5, 1.5]]])),
    ("lines far apart", vg.Polyline({"paths": [[[0, 0], [1, 1]]]}), vg.Polyline({"paths": [[[5, 5], [6, 7]]]})),
    ("polygons far apart", polygon(), polygon([[[20, 20], [20, 30], [30, 30], [20, 20]]])),
]


@pytest.mark.parametrize("name, a, b", EDGES, ids=[e[0] for e in EDGES])
def test_edges_answer_as_the_converted_pair(name, a, b):
    for relation in RELATIONS:
        for first, second in [(a, b), (b, a)]:
            expected = outcome(lambda: getattr(converted(first), relation)(converted(second)))
            assert outcome(lambda: getattr(first, relation)(second)) == expected, relation


def test_the_far_pair_matches_shapely_on_the_small_cases():
    assert polygon().disjoint(point(50, 50)) and not polygon().intersects(point(50, 50))
    assert polygon([[[0, 0], [0, 10], [10, 0], [0, 0]]]).touches(point(10, 10)) is False
    assert polygon().touches(point(10, 10)) is True
    with pytest.raises(Exception, match="different spatial references"):
        polygon(spatialReference={"wkid": 4326}).contains(point(50, 50, spatialReference={"wkid": 3857}))
    with pytest.raises(Exception, match="999999"):
        polygon().contains(point(50, 50, spatialReference={"wkid": 999999}))


def test_a_subclass_protocol_is_asked_even_when_far_apart():
    asked = []

    class Watched(vg.Polygon):
        def __kxc_geo(self):
            asked.append(True)
            return vg.Polygon.__dict__["__kxc_geo"](self)

    setattr(Watched, "__kxc_geo", Watched._Watched__kxc_geo)
    g = Watched(polygon())
    assert g.contains(point(50, 50)) is False
    assert point(50, 50).within(g) is False
    assert len(asked) == 2


FAR_VERTEX = [60, 60]


def refill(part):
    part.clear()
    for vertex in [[0, 0], [0, 10], FAR_VERTEX, [10, 0], [0, 0]]:
        part.append(vertex)


# Edits through a part's view that widen its box to the point at (50, 50), each after a test that
# read the box before it.
@pytest.mark.parametrize("edit", [
    lambda part: part.__setitem__(2, FAR_VERTEX),
    lambda part: part.insert(2, FAR_VERTEX),
    lambda part: part.append(FAR_VERTEX),
    refill,
], ids=["set", "insert", "append", "clear and append"])
def test_edits_through_views_move_the_box(edit):
    g, p = polygon(), point(50, 50)
    assert not g.contains(p) and g.disjoint(p)
    edit(g.rings[0])
    for relation in RELATIONS:
        assert outcome(lambda: getattr(g, relation)(p)) == outcome(lambda: getattr(converted(g), relation)(p))
    assert g.intersects(p)  # inside, or on the edge an inserted vertex makes


EVERY = [(vg.contains_collection, "contains"), (vg.within_collection, "within"),
         (vg.disjoint_from_collection, "disjoint")]


SOME = [(vg.crosses_collection, "crosses"), (vg.touches_collection, "touches"),
        (vg.overlaps_collection, "overlaps"), (vg.intersects_collection, "intersects")]


@pytest.mark.parametrize("primary", ALL)
def test_relation_tests_agree_with_shapely(primary):
    p = SHAPELY[primary]
    for group in (ALL[:5], ALL[5:9], ALL[9:], [ALL[ALL.index(primary) - 1]], ALL):
        items = [SHAPELY[n] for n in group]
        for function, predicate in EVERY:
            assert function(OURS[primary], [OURS[n] for n in group]) is all(getattr(p, predicate)(i) for i in items), \
                (function.__name__, group)
        for function, predicate in SOME:
            assert function(OURS[primary], (OURS[n] for n in group)) is any(getattr(p, predicate)(i) for i in items), \
                (function.__name__, group)


@pytest.mark.parametrize("a,b", PAIRS)
def test_relations_agree_with_shapely(a, b):
    (ga, sa), (gb, sb) = CASES[a], CASES[b]
    assert {p: getattr(ga, p)(gb) for p in PREDICATES} == {p: getattr(sa, p)(sb) for p in PREDICATES}
    assert ga.equals(gb) is (sa.geom_type == sb.geom_type and sa.equals(sb))
    matrix = sa.relate(sb)
    assert ga.relate(gb, matrix) is True
    # One cell changed to another dimension must fail.
    wrong = "F" if matrix[0] != "F" else "2"
    assert ga.relate(gb, wrong + matrix[1:]) is False


def test_touches_collection_of_real_neighbours(neighbours):
    """The fixed geometry asked again takes its whole GEOS form: the same answers."""
    ours, theirs, pairs = neighbours
    for i in sorted({i for i, _ in pairs})[:40]:
        others = [j for a, j in pairs if a == i]
        assert vg.touches_collection(ours[i], [ours[j] for j in others]) == \
               any(theirs[i].touches(theirs[j]) for j in others)
        assert vg.disjoint_from_collection(ours[i], [ours[j] for j in others]) == \
               all(theirs[i].disjoint(theirs[j]) for j in others)
