"""What a pool of threads keeps after one large call each, whichever operation: every operation's
working arrays (GEOS's share included) are given back to the system at the end of its call, so a
waiting thread holds no more than its share of what the engine keeps."""
import textwrap

import pytest

from test_extreme_numbers import SANITIZED, run

THREADS = 32

# One call on a shared circle of 10^5 vertices (in degrees about (10, 40) for project), each an
# operation whose working arrays the engine or GEOS draws from the thread's heap.
CALLS = {
    "generalize": "g.generalize(1e-4)",
    "project": "lonlat.project(vg.SpatialReference({'wkid': 3857}))",
    "intersect": "g.intersect(other)",
    "union_collection": "vg.Geometry.union_collection([g, other])",
    "clip": "g.clip(vg.Envelope({'xmin': -0.5, 'ymin': -0.5, 'xmax': 2, 'ymax': 2}))",
}
# These still leave the top of each thread's arena resident: freed at the end of the call, below
# the C library's threshold for giving it back (raised by the large blocks freed before), which
# asking it to trim does not reach in a thread's arena.
ARENA_TOP_KEPT = {
    "cut": "g.cut(vg.Polyline({'paths': [[[-2, 0.1], [2, -0.1]]]}))",
    "buffer": "g.buffer(0.01)",
    "simplify": "g.simplify()",
}
CASES = [pytest.param(call, id=name) for name, call in CALLS.items()] + [
    pytest.param(call, id=name, marks=pytest.mark.xfail(reason="the top of each thread's arena stays resident"))
    for name, call in ARENA_TOP_KEPT.items()]


# The address sanitizer's own allocator keeps freed memory in quarantine: resident memory says nothing.
@pytest.mark.skipif(SANITIZED, reason="resident memory under the address sanitizer")
@pytest.mark.parametrize("call", CASES)
def test_a_pool_keeps_no_more_than_its_share_after_one_large_call_each(call):
    out = run(textwrap.dedent(f'''
        import math, threading, time
        def circle(n, cx, cy, r):
            ring = [[cx + r * math.cos(-2 * math.pi * k / n), cy + r * math.sin(-2 * math.pi * k / n)]
                    for k in range(n)]
            return ring + [ring[0]]
        def resident_mb():
            return int(open("/proc/self/statm").read().split()[1]) * 4096 / 2**20
        g = vg.Polygon({{"rings": [circle(100_000, 0, 0, 1)]}})
        other = vg.Polygon({{"rings": [circle(100_000, 0.5, 0.3, 1)]}})
        lonlat = vg.Polygon({{"rings": [circle(100_000, 10, 40, 10)], "spatialReference": {{"wkid": 4326}}}})
        {call}  # the process's first call loads what it needs once
        before = resident_mb()
        called, leave = threading.Barrier({THREADS} + 1), threading.Event()
        def work():
            {call}
            called.wait()
            leave.wait()
        pool = [threading.Thread(target=work) for _ in range({THREADS})]
        for t in pool:
            t.start()
        called.wait()
        alive = resident_mb() - before
        leave.set()
        for t in pool:
            t.join()
        for _ in range(50):
            ended = resident_mb() - before
            if ended <= 16:
                break
            time.sleep(0.1)
        print(round(alive, 1), round(ended, 1))
    '''))
    alive, ended = (float(v) for v in out.split()[-2:])
    assert alive <= 64 + THREADS, out
    assert ended <= 16, out
