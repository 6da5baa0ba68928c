"""What the engine keeps for its threads, seen from a fresh process: the memory that eight threads
calling on a polygon of many rings leave behind once they end, and the live-object counts of a
forked child that starts threads of its own."""
import os
import textwrap

import pytest

from test_extreme_numbers import SANITIZED, run

HERE = os.path.dirname(os.path.abspath(__file__))

PARCELS = '''
import math, threading, time
def parcels(count):
    side = math.ceil(math.sqrt(count))
    return vg.Polygon({"rings": [[[x, y], [x, y + 1], [x + 1, y + 1], [x + 1, y], [x, y]]
                                 for x, y in ((2.0 * (i % side), 2.0 * (i // side)) for i in range(count))]})
def resident_mb():
    return int(open("/proc/self/statm").read().split()[1]) * 4096 / 2**20
def on_threads(count, work):
    threads = [threading.Thread(target=work) for _ in range(count)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
'''


# The address sanitizer's own allocator keeps freed memory in quarantine: resident memory says nothing.
@pytest.mark.skipif(SANITIZED, reason="resident memory under the address sanitizer")
def test_threads_that_call_and_end_leave_no_more_than_the_bound_behind():
    out = run(PARCELS + textwrap.dedent('''
        polygon = parcels(100_000)
        area = polygon.area
        before = resident_mb()
        on_threads(8, lambda: polygon.area == area or print("wrong area"))
        # join() returns before a thread's last cleanup: wait for the memory it gives back.
        for _ in range(50):
            kept = resident_mb() - before
            if kept < 64:
                break
            time.sleep(0.1)
        print(round(kept))
    '''))
    assert "wrong area" not in out
    assert int(out.split()[-1]) < 64


def test_a_forked_child_that_starts_threads_counts_its_live_objects_right():
    out = run(PARCELS + textwrap.dedent(f'''
        import os, sys
        sys.path.insert(0, {HERE!r})
        from engine_hooks import live_objects
        polygon = parcels(1_000)
        # A thread of the parent that has counted objects, still alive at the fork.
        go_on = threading.Event()
        waiting = threading.Thread(target=lambda: (polygon.area, go_on.wait()))
        waiting.start()
        time.sleep(0.2)
        pid = os.fork()
        if pid == 0:
            on_threads(8, lambda: [polygon.area for _ in range(5)])
            print(live_objects(), flush=True)
            os._exit(0)
        os.waitpid(pid, 0)
        go_on.set()
        waiting.join()
        print("parent", live_objects())
    '''))
    assert out.split() == ["0", "parent", "0"]
