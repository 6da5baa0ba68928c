"""Collection arguments: any iterable read once and lazily, the rule that picks the error reaching
Python after a batch call, items left unread after the deciding or failing item, and no reference
or engine object left behind."""
import ctypes
import functools
import gc
import itertools
import json
import operator
import os
import signal
import sys

import numpy as np
import pytest

import engine_hooks
import vornix_geometry as vg
from rings import square_polygon


W = {"wkid": 4326}
A, B, C = square_polygon(0, 0, sr=W), square_polygon(10, 0, 2, W), square_polygon(20, 0, 3, W)
BIG, FAR = square_polygon(-1, -1, 40, W), square_polygon(100, 100, sr=W)
LINE = vg.Geometry({"paths": [[[-1, 0.5], [2, 0.5]]], "spatialReference": {"wkid": 4326}})
FUNCTION = "Injected failure in {}: Raised by a test hook"


class Untouchable(vg.Polygon):
    """An item whose conversion fails the test: items after the deciding one are never converted."""


setattr(Untouchable, "__kxc_geo", lambda self: pytest.fail("an item after the end of the stream was converted"))
NEVER = Untouchable({"rings": [[[0, 0], [0, 1], [1, 1], [0, 0]]]})


class CountingIterable:
    """Counts how often it is iterated and how many items were taken."""

    def __init__(self, items):
        self.items, self.iterations, self.taken = list(items), 0, 0

    def __iter__(self):
        self.iterations += 1
        for item in self.items:
            self.taken += 1
            yield item


def raising_after(items, error):
    yield from items
    raise error


def library_error(function):
    return f"Corvane library error: '{FUNCTION.format(function)}'"


ITERABLES = [
    ("list", list),
    ("tuple", tuple),
    ("generator", lambda items: (i for i in items)),
    ("set", set),
    ("dict", dict.fromkeys),  # iterating a dict yields its keys
    ("dict keys", lambda items: dict.fromkeys(items).keys()),
    ("iterator", iter),
]


@pytest.mark.parametrize("kind,make", ITERABLES)
def test_every_kind_of_iterable_is_read(kind, make):
    assert vg.area_collection(make([A, B])) == 5.0
    assert vg.area_collection(make([A, B]), vg.GeodeticCurveType.Geodesic) > 0
    assert vg.Geometry.union_collection(make([A, B])).area == 5.0
    assert [p.area for p in vg.buffer_collection(make([A]), make([0.5]))] == [pytest.approx(3.0 + 0.25 * np.pi, rel=1e-3)]
    assert len(vg.boundary_collection(make([A, B]))) == 2
    assert vg.contains_collection(BIG, make([A, B])) is True


@pytest.mark.parametrize("distances", [
    np.array([1.0, 2.0]), np.array([1, 2], dtype=np.int32), [1, 2.0], (np.float32(1), 2), iter([1.0, 2.0])])
def test_distances_take_anything_that_converts_to_float(distances):
    buffers = vg.Geometry.buffer_collection([A, B], distances, False)
    assert [round(b.area, 1) for b in buffers] == [round(vg.buffer_collection([g], [d])[0].area, 1)
                                                    for g, d in zip([A, B], [1.0, 2.0])]


@pytest.mark.parametrize("call", [
    lambda items: vg.area_collection(items),
    lambda items: vg.length_collection(items),
    lambda items: vg.boundary_collection(items),
    lambda items: vg.Geometry.union_collection(items),
    lambda items: vg.Geometry.convex_hull_collection(items, False),
    lambda items: vg.buffer_collection(items, [1.0]),
    lambda items: vg.projection.project_collection(items, {"wkid": 3857}),
])
def test_iterables_are_read_once(call):
    items = CountingIterable([A, B])
    call(items)
    assert (items.iterations, items.taken) == (1, 2)


# Batch calls: the engine runs on the items before the bad one; the parked error then wins unless
# the engine failed.
BATCHES = [
    ("union", lambda g: vg.Geometry.union_collection(g), "KX_GeometryEngine_unionCollection"),
    ("extents", lambda g: vg.Geometry.combine_extents_collection(g), "KX_GeometryEngine_combineExtentsCollection"),
    ("hull", lambda g: vg.Geometry.convex_hull_collection(g, False), "KX_GeometryEngine_convexHullCollection"),
    ("buffer method", lambda g: vg.Geometry.buffer_collection(g, [1.0], False), "KX_GeometryEngine_bufferCollection"),
    ("buffer function", lambda g: vg.buffer_collection(g, [1.0]), "KX_GeometryEngine_bufferCollection"),
    ("geodetic buffer", lambda g: vg.buffer_collection(g, [1.0], distance_unit=vg.LinearUnitId.Meters),
     "KX_GeometryEngine_bufferGeodeticCollection"),
    ("auto complete", lambda g: vg.Geometry.auto_complete(g, []), "KX_GeometryEngine_autoComplete"),
    ("planar area", lambda g: vg.area_collection(g), None),
]


@pytest.mark.parametrize("name,call,function", BATCHES)
def test_a_bad_item_ends_the_stream_and_is_raised_after_the_engine(name, call, function):
    items = iter([A, 42, NEVER])
    with pytest.raises(TypeError) as info:
        call(items)
    assert "object 42" in str(info.value)
    assert next(items) is NEVER  # never read from the iterator
    with pytest.raises(ZeroDivisionError):
        call(raising_after([A, B], ZeroDivisionError("raised by the iterable")))
    assert engine_hooks.live_objects() == 0


@pytest.mark.parametrize("name,call,function", [b for b in BATCHES if b[2]])
def test_an_engine_error_wins_over_a_parked_error(name, call, function):
    with engine_hooks.failing(function, engine_hooks.REPORT_ERROR):
        with pytest.raises(Exception) as info:
            call([A, "not a geometry"])
    assert type(info.value) is Exception
    assert info.value.args == (library_error(function),)
    assert engine_hooks.live_objects() == 0


@pytest.mark.parametrize("call,raised", [
    # the collection read second is reported first
    (lambda: vg.Geometry.buffer_collection([A, 42], [1.0, "x"], False), "must be real number, not str"),
    (lambda: vg.buffer_collection([A, 42], [1.0, None]), "must be real number, not NoneType"),
    (lambda: vg.Geometry.auto_complete([A, 42], [LINE, 7.5]), "object 7.5"),
    (lambda: vg.Geometry.buffer_collection([A, 42], [1.0], False), "object 42"),
    (lambda: vg.Geometry.auto_complete([A, 42], [LINE]), "object 42"),
])
def test_with_two_collections_the_second_collection_error_comes_first(call, raised):
    with pytest.raises(TypeError, match=raised):
        call()
    assert engine_hooks.live_objects() == 0


def test_the_planar_area_fold_faults_on_an_engine_error():
    with engine_hooks.failing("KX_GeometryEngine_area", engine_hooks.REPORT_ERROR):
        with pytest.raises(BaseException) as info:
            vg.area_collection([A, 42])
    assert type(info.value).__name__ == "PanicException" and not isinstance(info.value, Exception)
    assert str(info.value).startswith("Internal error: Unexpected error returned from internal function "
                                      "KX_GeometryEngine_area")


# (test, fixed geometry, items up to the deciding one, answer)
DECIDING = [
    (vg.contains_collection, BIG, [A, FAR], False),
    (vg.within_collection, A, [BIG, B], False),
    (vg.disjoint_from_collection, C, [A, C], False),
    (vg.intersects_collection, A, [FAR, A], True),
    (vg.overlaps_collection, square_polygon(0.5, 0.5, sr=W), [FAR, A], True),
    (vg.touches_collection, square_polygon(1, 0, sr=W), [FAR, A], True),
    (vg.crosses_collection, LINE, [FAR, A], True),
]


@pytest.mark.parametrize("test,fixed,items,answer", DECIDING)
def test_relation_tests_stop_reading_at_the_deciding_item(test, fixed, items, answer):
    stream = iter(items + [NEVER, 42])
    assert test(fixed, stream) is answer
    assert next(stream) is NEVER
    assert test(fixed, items[:-1]) is not answer


@pytest.mark.parametrize("call", [
    lambda items: vg.boundary_collection(items),
    lambda items: vg.area_collection(items, vg.GeodeticCurveType.Geodesic),
    lambda items: vg.is_simple_collection(items),
    lambda items: vg.label_point_collection(items),
    lambda items: vg.difference_geom_minus_collection(BIG, items),
    lambda items: vg.projection.project_collection(items, {"wkid": 3857}),
])
def test_per_item_functions_stop_at_the_first_failure(call):
    items = iter([A, {"no": "geometry"}, NEVER])
    with pytest.raises(ValueError):
        call(items)
    assert next(items) is NEVER
    assert engine_hooks.live_objects() == 0


# More results than the maps hold in engine form before making them objects: order and the
# all-or-nothing failure must hold across those batches.
MANY = 2_500


@pytest.mark.parametrize("collection, method", [
    (lambda items: vg.projection.project_collection(items, {"wkid": 3857}), lambda g: g.project({"wkid": 3857})),
    (vg.boundary_collection, lambda g: g.boundary()),
])
def test_maps_over_many_items_keep_their_order_and_fail_whole(collection, method):
    squares = [vg.Polygon({"rings": [[[x, 0], [x, 1], [x + 1, 1], [x, 0]]], "spatialReference": {"wkid": 4326}})
               for x in (i * 0.05 for i in range(MANY))]
    assert [r.JSON for r in collection(squares)] == [method(g).JSON for g in squares]
    with pytest.raises(ValueError):
        collection(squares + [{"no": "geometry"}])
    assert engine_hooks.live_objects() == 0


def rss_pages():
    """Resident pages once the C library has given its free memory back: what is live, which a
    leak grows, and not what the allocator happens to hold at the moment of reading (under the
    address sanitizer the C library's allocator serves nothing, and resident size is not asked)."""
    if "libasan" not in os.environ.get("LD_PRELOAD", ""):
        ctypes.CDLL(None).malloc_trim(0)
    with open("/proc/self/statm") as statm:
        return int(statm.read().split()[1])


LEAK_CALLS = [
    lambda: vg.area_collection([A, B]),
    lambda: vg.area_collection((A, B), vg.GeodeticCurveType.Geodesic),
    lambda: vg.Geometry.union_collection(x for x in (A, B)),
    lambda: vg.buffer_collection([A], np.array([1.0])),
    lambda: vg.boundary_collection({A: 1, B: 2}),
    lambda: vg.intersects_collection(A, [B, C]),
    lambda: vg.projection.project_collection([A], {"wkid": 3857}),
]


def failing_calls():
    for call in (lambda: vg.area_collection([A, B, 42]),
                 lambda: vg.Geometry.buffer_collection([A], [1.0, "x"], False),
                 lambda: vg.boundary_collection(raising_after([A], KeyError("k"))),
                 lambda: vg.contains_collection(A, [B, 42])):
        try:
            call()
        except (TypeError, KeyError):
            pass


def test_no_reference_or_memory_is_kept():
    items = [A, B, C]
    # Warm up the allocator's pools and the engine's caches, which fill (within their bound) over
    # several thousand calls: until a round of calls adds no resident memory.
    for _ in range(40):
        grown = rss_pages()
        for _ in range(500):
            for call in LEAK_CALLS:
                call()
            failing_calls()
        gc.collect()
        if rss_pages() <= grown:
            break
    before = [sys.getrefcount(x) for x in items]
    objects, rss = len(gc.get_objects()), rss_pages()
    for _ in range(6000):
        for call in LEAK_CALLS:
            call()
        failing_calls()
    gc.collect()
    assert [sys.getrefcount(x) for x in items] == before
    assert len(gc.get_objects()) - objects < 50
    # 66,000 calls: a leak per call would show. Under the address sanitizer freed memory waits in
    # its quarantine, so resident size says nothing there; its own leak checks cover that build.
    if "libasan" not in os.environ.get("LD_PRELOAD", ""):
        assert (rss_pages() - rss) * 4096 < 4 << 20
    assert engine_hooks.live_objects() == 0


# A request to stop (KeyboardInterrupt from a Ctrl-C, SystemExit) raised while an iterable is read is
# no item's error: every collection call raises it as itself, before an engine error and before a
# parked item error, and reads no other iterable after it. Each row calls one function with the
# iterable under test as `it`; the items given before the stop are read and converted first.
G = [A]
STOPPING = [
    ("area_collection", lambda it: vg.area_collection(it), G),
    ("area_collection geodetic", lambda it: vg.area_collection(it, vg.GeodeticCurveType.Geodesic), G),
    ("boundary_collection", lambda it: vg.boundary_collection(it), G),
    ("buffer_collection geometries", lambda it: vg.buffer_collection(it, [1.0]), G),
    ("buffer_collection distances", lambda it: vg.buffer_collection([A], it), []),
    ("buffer_collection union distances", lambda it: vg.buffer_collection([A, B], it, True), [1.0]),
    ("buffer_collection geodetic geometries",
     lambda it: vg.buffer_collection(it, [1.0], distance_unit=vg.LinearUnitId.Meters), G),
    ("buffer_collection geodetic distances",
     lambda it: vg.buffer_collection([A], it, distance_unit=vg.LinearUnitId.Meters), []),
    ("clip_collection", lambda it: vg.clip_collection(it, vg.Envelope({"xmin": 0, "ymin": 0, "xmax": 1, "ymax": 1})), G),
    ("contains_collection", lambda it: vg.contains_collection(BIG, it), G),
    ("crosses_collection", lambda it: vg.crosses_collection(FAR, it), G),
    ("cut_collection", lambda it: vg.cut_collection(it, LINE), G),
    ("densify_collection", lambda it: vg.densify_collection(it, 0.1, None, None), G),
    ("difference_collection_minus_geom", lambda it: vg.difference_collection_minus_geom(it, B), G),
    ("difference_geom_minus_collection", lambda it: vg.difference_geom_minus_collection(BIG, it), [A, FAR]),
    ("disjoint_from_collection", lambda it: vg.disjoint_from_collection(FAR, it), G),
    ("distances_from_collection", lambda it: vg.distances_from_collection(FAR, it), G),
    ("generalize_collection", lambda it: vg.generalize_collection(it, 0.1, False), G),
    ("intersection_collection", lambda it: vg.intersection_collection(B, it), G),
    ("intersections_collection", lambda it: vg.intersections_collection(LINE, it), G),
    ("intersects_collection", lambda it: vg.intersects_collection(FAR, it), G),
    ("is_simple_collection", lambda it: vg.is_simple_collection(it), G),
    ("label_point_collection", lambda it: vg.label_point_collection(it), G),
    ("length_collection", lambda it: vg.length_collection(it), G),
    ("move_relative_collection", lambda it: vg.move_relative_collection(it, 1, 2), G),
    ("normalize_central_meridian_collection", lambda it: vg.normalize_central_meridian_collection(it), G),
    ("overlaps_collection", lambda it: vg.overlaps_collection(FAR, it), G),
    ("remove_m_collection", lambda it: vg.remove_m_collection(it), G),
    ("remove_z_and_m_collection", lambda it: vg.remove_z_and_m_collection(it), G),
    ("remove_z_collection", lambda it: vg.remove_z_collection(it), G),
    ("rotate_collection", lambda it: vg.rotate_collection(it, 10, None), G),
    ("scale_collection", lambda it: vg.scale_collection(it, 2, 2, None), G),
    ("set_m_collection", lambda it: vg.set_m_collection(1, it), G),
    ("set_z_and_m_collection", lambda it: vg.set_z_and_m_collection(1, 2, it), G),
    ("set_z_collection", lambda it: vg.set_z_collection(1, it), G),
    ("simplify_collection", lambda it: vg.simplify_collection(it), G),
    ("touches_collection", lambda it: vg.touches_collection(FAR, it), G),
    ("within_collection", lambda it: vg.within_collection(A, it), [BIG]),
    ("Geometry.union_collection", lambda it: vg.Geometry.union_collection(it), G),
    ("Geometry.combine_extents_collection", lambda it: vg.Geometry.combine_extents_collection(it), G),
    ("Geometry.convex_hull_collection", lambda it: vg.Geometry.convex_hull_collection(it, True), G),
    ("Geometry.buffer_collection geometries", lambda it: vg.Geometry.buffer_collection(it, [1.0], False), G),
    ("Geometry.buffer_collection distances", lambda it: vg.Geometry.buffer_collection([A], it, False), []),
    ("Geometry.auto_complete existing", lambda it: vg.Geometry.auto_complete(it, [LINE]), G),
    ("Geometry.auto_complete new", lambda it: vg.Geometry.auto_complete([A], it), [LINE]),
    ("project_collection", lambda it: vg.projection.project_collection(it, {"wkid": 3857}), G),
    ("project_collection_with_transformation", lambda it: vg.projection.project_collection_with_transformation(
        it, {"wkid": 4267}, vg.projection.get_transformations({"wkid": 4326}, {"wkid": 4267})[0]), G),
]


@pytest.mark.parametrize("stop", [KeyboardInterrupt("Ctrl-C"), SystemExit(3)], ids=["interrupt", "exit"])
@pytest.mark.parametrize("name,call,before", STOPPING, ids=[row[0] for row in STOPPING])
def test_a_stop_raised_by_an_iterable_propagates_as_itself(name, call, before, stop):
    with pytest.raises(BaseException) as info:
        call(raising_after(before, stop))
    assert info.value is stop
    assert engine_hooks.live_objects() == 0


class Stopping:
    """An item whose conversion asks the program to stop."""

    def __float__(self):
        raise KeyboardInterrupt("Ctrl-C while converting")


def never_read():
    pytest.fail("an iterable was read after a stop")
    yield


@pytest.mark.parametrize("call", [
    lambda stop: vg.Geometry.buffer_collection(raising_after([A], stop), never_read(), False),
    lambda stop: vg.buffer_collection(raising_after([A], stop), never_read(), True),
    lambda stop: vg.Geometry.auto_complete(raising_after([A], stop), never_read()),
])
def test_after_a_stop_no_other_iterable_is_read(call):
    stop = KeyboardInterrupt()
    with pytest.raises(KeyboardInterrupt) as info:
        call(stop)
    assert info.value is stop


@pytest.mark.parametrize("name,call,function", [b for b in BATCHES if b[2]])
def test_after_a_stop_the_engine_is_not_asked(name, call, function):
    with engine_hooks.failing(function, engine_hooks.REPORT_ERROR):
        with pytest.raises(KeyboardInterrupt):
            call(raising_after([A], KeyboardInterrupt()))
        # The failure armed for the engine's next call is armed still.
        with pytest.raises(Exception, match="Injected failure"):
            call([A])
    assert engine_hooks.live_objects() == 0


@pytest.mark.parametrize("call", [
    lambda: vg.buffer_collection([A, 42], [1.0, Stopping()]),
    lambda: vg.buffer_collection([A, {"x": Stopping(), "y": 0}], never_read()),
    lambda: vg.Geometry.union_collection([A, {"x": Stopping(), "y": 0}]),
    lambda: vg.boundary_collection([A, {"x": Stopping(), "y": 0}]),
])
def test_a_stop_raised_while_an_item_is_converted_propagates(call):
    with pytest.raises(KeyboardInterrupt, match="while converting"):
        call()
    assert engine_hooks.live_objects() == 0


# Ctrl-C while a call reads items that run no Python code (a list of geometries or of numbers) only
# sets a flag, which nothing raises until the module looks at it. One item's conversion sets it as
# the signal would, from C code alone: Python code run after it would raise KeyboardInterrupt
# itself, as a generator's does. The items after it take their values from one iterator, C code
# too, so what is left of it says how many were read.
def number(answer):
    """An object whose float() calls `answer` (no argument) and gives what it returns."""
    return type("Number", (), {"__float__": answer})()


def interrupt_then(result):
    """A call that signals SIGINT to the interpreter, as Ctrl-C does, and returns `result(0)`."""
    interrupt = ctypes.pythonapi._FuncPtr(("PyErr_SetInterruptEx", ctypes.pythonapi))
    interrupt.argtypes = [ctypes.c_int]
    interrupt.restype = result  # given the function's answer, 0
    return functools.partial(interrupt, signal.SIGINT)


def first_vertex(data):
    """The first vertex of a VeltJSON dictionary's first ring or path."""
    return data["rings" if "rings" in data else "paths"][0][0]


def interrupted_items(before, after=3):
    """The items `before`, one like the last of them (or a distance) whose conversion signals, then
    `after` more like it; and the iterator those `after` items draw their values from. The items
    added differ from the last of `before` only in how their first coordinate is given."""
    last = before[-1] if before else 1.0
    template = None if isinstance(last, float) else json.loads(last.JSON)
    value = last if template is None else first_vertex(template)[0]
    draws = itertools.repeat(value, after)
    signalling = number(interrupt_then(functools.partial(operator.add, value)))
    counted = number(functools.partial(next, draws))

    def item(coordinate):
        if template is None:
            return coordinate
        data = json.loads(json.dumps(template))
        first_vertex(data)[0] = coordinate
        return data

    return list(before) + [item(signalling)] + [item(counted) for _ in range(after)], draws


@pytest.mark.parametrize("feed", [list, lambda items: (i for i in items)], ids=["list", "generator"])
@pytest.mark.parametrize("name,call,before", STOPPING, ids=[row[0] for row in STOPPING])
def test_ctrl_c_while_items_are_read_stops_the_call_before_the_next_item(name, call, before, feed):
    items, draws = interrupted_items(before)
    with pytest.raises(KeyboardInterrupt):
        call(feed(items))
    assert draws.__length_hint__() == 3, "items were read after the signal"
    assert engine_hooks.live_objects() == 0
    call(feed(before or [1.0]))
    assert engine_hooks.live_objects() == 0


# A batch buffer makes one engine call per slice of its geometries, and none can be stopped: a
# signal that came before one ends the call there. Here the last distance signals and then fails
# (its float() divides by the answer, 0), so the reading ends without another look and the engine
# is next.
@pytest.mark.parametrize("count", [1, 1500], ids=["one slice", "two slices"])
def test_ctrl_c_before_a_slice_of_a_batch_buffer_ends_the_call_there(count):
    signalling = number(interrupt_then(functools.partial(operator.truediv, 1.0)))
    with engine_hooks.failing("KX_GeometryEngine_bufferCollection", engine_hooks.REPORT_ERROR):
        with pytest.raises(KeyboardInterrupt):
            vg.buffer_collection([A] * count, [1.0, signalling])
        # The failure armed for the engine's next call is armed still.
        with pytest.raises(Exception, match="Injected failure"):
            vg.buffer_collection([A], [1.0])
    assert engine_hooks.live_objects() == 0
