"""What the engine keeps for its threads, seen from a fresh process: the memory that threads calling
on a polygon of many rings hold while they live and leave behind once they end, and the
live-object counts of a forked child that starts threads of its own."""
import textwrap

import pytest

from fresh_interpreter import SANITIZED, run_bounded
from thread_memory import HANG, PARCELS, pool_figures


# What threads add to resident memory, seen by the process itself: eight that call and end
# (join() returns before a thread's last cleanup, so the memory it gives back is waited for), and
# one that lives on after its call.
RESIDENT_CASES = {
    "eight threads that call and end": '''
        on_threads(8, lambda: polygon.area == area or print("wrong area"))
        for _ in range(50):
            kept = resident_mb() - before
            if kept < 64:
                break
            time.sleep(0.1)
    ''',
    "a thread that lives on after its call": '''
        called, leave = threading.Event(), threading.Event()
        def work():
            polygon.area == area or print("wrong area")
            called.set()
            leave.wait()
        worker = threading.Thread(target=work)
        worker.start()
        called.wait()
        kept = resident_mb() - before
        leave.set()
        worker.join()
    ''',
}


# The address sanitizer's own allocator keeps freed memory in quarantine: resident memory says nothing.
@pytest.mark.skipif(SANITIZED, reason="resident memory under the address sanitizer")
@pytest.mark.parametrize("threads", RESIDENT_CASES.values(), ids=RESIDENT_CASES.keys())
def test_threads_after_a_call_on_many_rings_hold_no_more_than_the_bound(threads):
    out = run_bounded(PARCELS + textwrap.dedent('''
        polygon = parcels(100_000)
        area = polygon.area
        before = resident_mb()
    ''') + textwrap.dedent(threads) + "print(round(kept))\n", timeout=HANG)
    assert "wrong area" not in out
    assert int(out.split()[-1]) < 64


# What each thread of a pool does before it waits: measure a polygon of many rings and take its
# label point; intersect two polygons of 10^5 vertices each (most of that call's memory is GEOS's).
POOL_WORK = {
    "area and label point of 90,000 rings": '''
        polygon = parcels(90_000)
        def answers():
            label = polygon.label_point()
            return polygon.area, label.x, label.y
    ''',
    "intersect of two circles of 10^5 vertices": '''
        def circle(cx):
            ring = [[cx + math.cos(-2 * math.pi * k / 100_000), math.sin(-2 * math.pi * k / 100_000)]
                    for k in range(100_000)]
            return vg.Polygon({"rings": [ring + [ring[0]]]})
        a, b = circle(0.0), circle(0.5)
        def answers():
            return a.intersect(b).area
    ''',
}


# While the threads of a pool wait, they hold no more than the engine's allowance (64 MiB) and a
# little of each thread's own; once they end, next to nothing.
@pytest.mark.skipif(SANITIZED, reason="resident memory under the address sanitizer")
@pytest.mark.parametrize("work", POOL_WORK.values(), ids=POOL_WORK.keys())
@pytest.mark.parametrize("threads", [1, 8, 32])
def test_a_pool_of_threads_holds_no_more_than_the_allowance_while_it_waits(work, threads):
    alive, ended, out = pool_figures(work, threads)
    assert alive <= 64 + threads, out
    assert ended <= 16, out


def test_a_forked_child_that_starts_threads_counts_its_live_objects_right():
    out = run_bounded(PARCELS + textwrap.dedent('''
        import os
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
