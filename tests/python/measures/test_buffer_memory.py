"""Buffering a polygon whose edges cross many others, in bounded memory: an answer when memory
suffices, an ordinary engine error when it runs out, and the interpreter goes on either way."""
import pytest

from fresh_interpreter import SANITIZED, run_bounded


# The address sanitizer cannot start under an address-space limit set just above what is used.
@pytest.mark.skipif(SANITIZED, reason="needs an address-space limit")
@pytest.mark.parametrize("headroom_mb, ends", [
    # Runs out while the star is repaired, some 0.2 s into the work: from about 48 MiB to past
    # 128 MiB the call is refused, at 150 MiB it already has its answer.
    (64, "Exception"),
    (2000, "as shapely"),
])
def test_buffering_a_self_crossing_star_ends_with_an_answer_or_an_error_within_a_memory_limit(headroom_mb, ends):
    # Every edge of a 20,000-vertex star crosses some forty others: the repair before buffering
    # and the buffer itself node them all. With little memory left the call is an ordinary engine
    # error, with enough an answer, shapely's (worked out before the limit is set); either way the
    # interpreter goes on.
    out = run_bounded(f'''
        import math, resource
        from shapely.geometry import Polygon
        n, k = 20000, 21
        points = [[100 * math.cos(2 * math.pi * i * k / n), 100 * math.sin(2 * math.pi * i * k / n)] for i in range(n)]
        star = vg.Polygon({{"rings": [points + [points[0]]]}})
        expected = Polygon(points).buffer(0.5, resolution=18).area if {ends == "as shapely"} else None
        star.area  # the engine is loaded before the limit: only the buffer's own memory runs short
        used = int(open("/proc/self/statm").read().split()[0]) * resource.getpagesize()
        resource.setrlimit(resource.RLIMIT_AS, (used + ({headroom_mb} << 20), 3 << 30))
        result = outcome(lambda: star.buffer(0.5).area)
        if isinstance(result, float):
            print("as shapely" if abs(result - expected) <= 1e-9 * expected else f"{{result!r}}, shapely {{expected!r}}")
        else:
            print(result)
        print(len(str(star)) > 0)
    ''', timeout=1200)  # some 30 s of work idle with enough memory, shapely's buffer included
    first, *rest = out.splitlines()
    assert (first.split(":")[0], rest) == (ends, ["True"]), out
    if ends == "Exception":
        assert "bad_alloc" in first, out
