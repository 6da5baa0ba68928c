"""What a pool of threads keeps after one large call each, whichever operation: every operation's
working arrays (GEOS's share included) are given back to the system at the end of its call, so a
waiting thread holds no more than its share of what the engine keeps."""
import pytest

from fresh_interpreter import SANITIZED
from thread_memory import pool_figures

THREADS = 32

# One call on a shared circle of 10^5 vertices (in degrees about (10, 40) for project), each an
# operation whose working arrays the engine or GEOS draws from the thread's heap.
CALLS = {
    "generalize": "g.generalize(1e-4)",
    "project": "lonlat.project(vg.SpatialReference({'wkid': 3857}))",
    "intersect": "g.intersect(other)",
    "union_collection": "vg.Geometry.union_collection([g, other])",
    "clip": "g.clip(vg.Envelope({'xmin': -0.5, 'ymin': -0.5, 'xmax': 2, 'ymax': 2}))",
    # The result's own arrays, freed when the caller drops it: on the C library's heap they fell
    # back into the top of the thread's arena, which no trim reaches.
    "buffer": "g.buffer(0.01)",
    "simplify": "g.simplify()",
}
# This one still leaves the top of each thread's arena resident: GEOS's working arrays fall back
# into the top, below the C library's threshold for giving it back (raised by the large blocks freed
# before, the interpreter's own among them), which asking it to trim does not reach in a thread's
# arena: a trim on each thread after its result is dropped leaves as much resident.
ARENA_TOP_KEPT = {
    "cut": "g.cut(vg.Polyline({'paths': [[[-2, 0.1], [2, -0.1]]]}))",
}
CASES = [pytest.param(call, id=name) for name, call in CALLS.items()] + [
    pytest.param(call, id=name, marks=pytest.mark.xfail(reason="the top of each thread's arena stays resident"))
    for name, call in ARENA_TOP_KEPT.items()]


# The address sanitizer's own allocator keeps freed memory in quarantine: resident memory says nothing.
@pytest.mark.skipif(SANITIZED, reason="resident memory under the address sanitizer")
@pytest.mark.parametrize("call", CASES)
def test_a_pool_keeps_no_more_than_its_share_after_one_large_call_each(call):
    alive, ended, out = pool_figures(f'''
        def circle(n, cx, cy, r):
            ring = [[cx + r * math.cos(-2 * math.pi * k / n), cy + r * math.sin(-2 * math.pi * k / n)]
                    for k in range(n)]
            return ring + [ring[0]]
        g = vg.Polygon({{"rings": [circle(100_000, 0, 0, 1)]}})
        other = vg.Polygon({{"rings": [circle(100_000, 0.5, 0.3, 1)]}})
        lonlat = vg.Polygon({{"rings": [circle(100_000, 10, 40, 10)], "spatialReference": {{"wkid": 4326}}}})
        def answers():
            {call}
    ''', THREADS)
    assert alive <= 64 + THREADS, out
    assert ended <= 16, out
