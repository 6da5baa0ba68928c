"""Relation tests of pairs far apart, which the methods answer from the boxes of the two models
without converting either: the answers and the errors must be the engine's own. The reference is
the same pair through a subclass, whose geometry is always converted through its __kxc_geo, and
shapely on real features."""
import math
import random

import pytest
import shapely.geometry as sg
from shapely.geometry import LineString, Point, box
from shapely.ops import unary_union

import engine_hooks
import real_features
import vornix_geometry as vg
from collection_functions_cases import BIG, WGS84
from collections_peers_cases import ALL, OURS, SHAPELY
from flat_envelopes_cases import ENVELOPES, OTHERS, agree, envelope
from ops_peers_cases import CASES, PAIRS
from ops_frame_cases import CROSSING_LINE, INNER_SQUARE, OUTER_SQUARE, PREDICATE_PARAMETERS, geometry, with_protocol
from ops_peers_cases import PREDICATES
from outcomes import outcome
from real_shapes_cases import SHAPES, UNITED, check_points, dataset_features, grid_probes, lines_along_rings
from real_shapes_cases import meets, module_line, module_point, module_polygon, parcels, probes_of, rings_of
from real_shapes_cases import segments_through, shell_with_holes
from rings import square_polygon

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


def test_points_against_real_features(sampled_features):
    rng = random.Random(7)
    shapes, count = sampled_features
    for g, peer in shapes:
        check_points(g, peer, probes_of(peer, rng, count))


def test_collection_relations_of_real_features(sampled_features):
    rng = random.Random(11)
    shapes, count = sampled_features
    for g, peer in shapes:
        probes = probes_of(peer, rng, count)
        points, peer_points = [module_point(x, y) for x, y in probes], [Point(p) for p in probes]
        inside = [p for p, q in zip(points, peer_points) if peer.contains(q)]
        assert vg.contains_collection(g, inside) is True
        assert vg.contains_collection(g, points) == all(peer.contains(q) for q in peer_points)
        assert vg.intersects_collection(g, points) == any(q.intersects(peer) for q in peer_points)
        assert vg.disjoint_from_collection(g, points) == all(peer.disjoint(q) for q in peer_points)
        assert vg.touches_collection(g, points) == any(peer.touches(q) for q in peer_points)


def test_polygons_and_lines_against_real_neighbours():
    """contains, within, intersects and disjoint, which GEOS's prepared form answers, on the
    boroughs against each other (neighbours share long edges) and against a square and lines
    inside and across each."""
    peers = dataset_features("nybb")
    ours = [module_polygon(p) for p in peers]
    as_module = lambda o: (module_polygon(o) if o.geom_type.endswith("Polygon")
                           else vg.Polyline({"paths": [list(map(list, o.coords))]}))
    for g, peer in zip(ours, peers):
        x0, y0, x1, y1 = peer.bounds
        cx, cy = peer.representative_point().coords[0]
        others = peers + [box(cx - 500, cy - 500, cx + 500, cy + 500), LineString([(x0 - 10, cy), (x1 + 10, cy)]),
                          LineString([(cx, cy), (cx + 300, cy + 200)])]
        items = [as_module(o) for o in others]
        for item, other in zip(items, others):
            for name in ["contains", "within", "intersects", "disjoint"]:
                assert getattr(g, name)(item) == getattr(peer, name)(other), name
                assert getattr(item, name)(g) == getattr(other, name)(peer), name
        assert vg.contains_collection(g, items[5:]) == all(peer.contains(o) for o in others[5:])
        assert vg.within_collection(g, items) == all(peer.within(o) for o in others)
        assert vg.intersects_collection(g, items[5:]) == any(o.intersects(peer) for o in others[5:])
        assert vg.disjoint_from_collection(g, items) == all(peer.disjoint(o) for o in others)


@pytest.mark.parametrize("name", SHAPES)
def test_points_against_shapes_real_data_has(name):
    peer = SHAPES[name]
    g = module_polygon(peer)
    probes = grid_probes(peer) + [tuple(c) for ring in rings_of(peer) for c in ring[:3]]
    # A point on each turned edge as exactly as doubles hold it, and one ulp either side.
    for ring in rings_of(peer)[:4]:
        (ax, ay), (bx, by) = ring[0], ring[1]
        mx, my = ax + (bx - ax) * 0.25, ay + (by - ay) * 0.25
        probes += [(mx, my), (math.nextafter(mx, math.inf), my), (math.nextafter(mx, -math.inf), my)]
    check_points(g, peer, probes)
    points = [module_point(x, y) for x, y in probes]
    assert vg.contains_collection(g, points) == all(peer.contains(Point(p)) for p in probes)
    inside = [p for p in probes if peer.contains(Point(p))]
    assert vg.contains_collection(g, [module_point(x, y) for x, y in inside]) is True


@pytest.mark.parametrize("name", list(SHAPES) + list(UNITED))
def test_lines_against_shapes_real_data_has(name):
    """intersects and disjoint of lines and areas, both ways round and as a collection's items, as
    shapely answers them: single segments and lines of several paths."""
    peer = SHAPES.get(name) or UNITED[name]
    g = module_polygon(peer)
    region = unary_union(peer) if name in UNITED else peer
    lines = segments_through(peer) + lines_along_rings(peer)
    lines = [[line] for line in lines] + [lines[k: k + 5] for k in range(0, len(lines), 37)]
    for paths in lines:
        ours, expected = module_line(paths), meets(paths, region)
        assert (g.intersects(ours), ours.intersects(g)) == (expected, expected), paths
        assert (g.disjoint(ours), ours.disjoint(g)) == (not expected, not expected), paths
    items = [module_line(paths) for paths in lines[:40]]
    assert vg.intersects_collection(g, items) == any(meets(p, region) for p in lines[:40])


def test_lines_across_many_parcels():
    """A line across a grid of parcels sharing edges, one running along a row of their shared
    edges, one in a hole of a shell of many holes, and lines with empty or one-point paths."""
    k = 30
    serpentine = [[(-0.5 if j % 2 == 0 else k + 0.5, j + 0.5), (k + 0.5 if j % 2 == 0 else -0.5, j + 0.5)]
                  for j in range(k)]
    grid, shell = parcels(k), shell_with_holes(k)
    cases = [
        (grid, [[p for segment in serpentine for p in segment]]),
        (grid, [[(-1, 7), (k + 1, 7)]]),
        (grid, [[(k + 1, 0), (k + 1, k)], [(-1, -1)]]),
        (shell, [[(2 * k - 0.75, 2 * k - 0.5), (2 * k - 0.25, 2 * k - 0.5)]]),
        (shell, [[(2 * k - 1, 2 * k - 0.5), (2 * k - 0.25, 2 * k - 0.5)]]),
        (shell, [[(2 * k - 1.5, 2 * k - 0.5), (2 * k - 0.25, 2 * k - 0.5)]]),
        (shell, [[], [(3.5, 3.5)], [(1.25, 1.5), (1.75, 1.5)]]),
        (shell, []),
    ]
    for peer, paths in cases:
        g, ours, expected = module_polygon(peer), module_line(paths), meets(paths, peer)
        assert g.intersects(ours) == ours.intersects(g) == expected, paths
        assert g.disjoint(ours) == (not expected), paths


@pytest.mark.parametrize("name,param,forward,backward", PREDICATE_PARAMETERS)
def test_predicates_hand_the_engine_self_first(name, param, forward, backward):
    outer, inner = geometry(OUTER_SQUARE), geometry(INNER_SQUARE)
    assert getattr(outer, name)(inner) is forward
    assert getattr(inner, name)(outer) is backward
    assert getattr(outer, name)(**{param: inner}) is forward
    assert getattr(vg.Geometry, name).__text_signature__ == f"($self, {param})"


RELATE = [
    ("T*****FF*", geometry(OUTER_SQUARE), geometry({"paths": [[[1, 1], [2, 2]]]}), True),
    ("TTTFFTFFT", geometry(OUTER_SQUARE), geometry({"paths": [[[1, 1], [2, 2]]]}), True),
    ("102FF*FF*", geometry(OUTER_SQUARE), geometry({"paths": [[[0, 5], [20, 5]]]}), False),
    ("FF*FF****", geometry(OUTER_SQUARE), geometry({"x": 20, "y": 20}), True),
    ("T*F**F***", geometry(INNER_SQUARE), geometry(OUTER_SQUARE), True),
]


@pytest.mark.parametrize("pattern,a,b,answer", RELATE)
def test_relate_relays_the_pattern(pattern, a, b, answer):
    assert a.relate(b, pattern) is answer
    assert a.relate(other=b, relation=pattern) is answer


def test_relate_checks_the_geometry_before_the_pattern_and_both_before_converting():
    g = geometry(OUTER_SQUARE)
    with pytest.raises(TypeError, match="^argument 'other'"):
        g.relate({"x": 1}, 5)
    with pytest.raises(TypeError, match="^argument 'relation': 'int' object cannot be cast as 'str'$"):
        g.relate(vg.Polyline(CROSSING_LINE), 5)


def test_relate_engine_judges_the_pattern():
    with pytest.raises(Exception) as info:
        geometry(OUTER_SQUARE).relate(geometry(INNER_SQUARE), "TT")
    assert type(info.value) is Exception and info.value.args[0].startswith("Corvane library error: '")


@pytest.mark.parametrize("pattern,position", [("T*\0", 2), ("\0", 0), ("é\0T", 1)])
def test_relate_refuses_a_nul_before_anything_is_converted(pattern, position):
    converted = []

    def kxc_geo(self):
        converted.append(self)
        return getattr(vg.Polygon, "__kxc_geo")(self)
    g = with_protocol(vg.Polygon, kxc_geo)(OUTER_SQUARE)
    assert g.equals(g) and len(converted) == 2
    with pytest.raises(ValueError) as info:
        g.relate(g, pattern)
    assert str(info.value) == f"The relation pattern holds a NUL character at position {position}."
    assert len(converted) == 2
    assert engine_hooks.live_objects() == 0


@pytest.mark.parametrize("other", OTHERS)
@pytest.mark.parametrize("name", ENVELOPES)
def test_a_flat_envelope_relates_as_the_shape_it_covers(name, other):
    e, shape = envelope(name)
    d, their_other = OTHERS[other]
    g = vg.Geometry(d)
    agree(e, g, shape, their_other)
    agree(g, e, their_other, shape)


def test_within_collection_asks_whether_the_container_lies_within_each_item():
    inner = square_polygon(1, 1, sr=WGS84)
    assert vg.within_collection(inner, [BIG, square_polygon(0, 0, 5, WGS84)]) is True
    assert vg.within_collection(BIG, [inner]) is False
    assert "container lies within every geometry" in vg.within_collection.__doc__
