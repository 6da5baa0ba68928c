"""Resident memory the module keeps for a pool of threads and the peak of one large call, against
shapely 1.8 (pyproj for project) doing the same work; every figure is read from /proc/self/status in
a fresh interpreter of its own:

  a ThreadPoolExecutor of 1, 8, 32 and 64 workers, each taking the area and the label point of a
  polygon of 90,000 square rings (450,000 vertices), then waiting on an event: the resident memory
  above what the process held before, while the workers live and once the pool has shut down (goal:
  at most 64 MiB + 1 MiB a thread while they live, at most 16 MiB after);
  the same with an intersect of two overlapping 10^5-vertex circles on every thread, against shapely's
  intersection on as many threads (goal: ours / shapely at most 1); shapely's threads take turns,
  since shapely 1.8 shares one GEOS context between them;
  the same for the largest pool with one call each of cut, generalize, project (WGS 84 to Web
  Mercator), buffer, simplify, intersect, clip, buffer_collection and union_collection on a shared
  10^5-vertex circle (the process has made the call once first), ours alone against the same goals;
  the peak resident memory of one call at 10^6 vertices above what the process held before it (each
  side has made the same call once on a small shape, so one-time set-up is left out): intersect of
  two circles, buffer of a circle, union_collection of 1,000 overlapping circles of 1,000 vertices
  against unary_union, and project of a circle from WGS 84 to Web Mercator against pyproj's
  Transformer through shapely.ops.transform (goal: ours / shapely at most 1.2);
  a new thread's first area of a 10^6-vertex polygon against its later ones: five threads started
  one after another once the process has made its first call, each timing five calls; the median
  over the threads of first / median of the later ones (goal: at most 2), and the same for the
  process's own first call on the main thread.

Memory ratios are ours / the peer's: at most the goal is good.

    PYTHONPATH=build-release/python /usr/bin/python3 bench/thread_memory_bench.py [--threads 1 8 32 64]
"""
import argparse
import gc
import json
import math
import os
import statistics
import subprocess
import sys
import threading
import time
from concurrent.futures import ThreadPoolExecutor

import vornix_geometry as vg
from conversion_scale_bench import status_kib
from operations_bench import ring

MIB = 1024.0
THREADS = (1, 8, 32, 64)


def squares(count):
    """`count` unit squares two units apart on a grid, clockwise and closed (five vertices each)."""
    side = math.isqrt(count - 1) + 1
    return [[[x, y], [x, y + 1], [x + 1, y + 1], [x + 1, y], [x, y]]
            for x, y in ((2.0 * (i % side), 2.0 * (i // side)) for i in range(count))]


def circle(n, cx, cy, r):
    """A clockwise closed circle of n vertices."""
    points = [[cx + r * math.cos(-2 * math.pi * k / n), cy + r * math.sin(-2 * math.pi * k / n)] for k in range(n)]
    return points + [points[0]]


def shapely_polygon(rings):
    from shapely.geometry import MultiPolygon, Polygon
    return Polygon(rings[0]) if len(rings) == 1 else MultiPolygon([Polygon(r) for r in rings])


# shapely 1.8 calls GEOS through ctypes, which lets go of the interpreter's lock, on one GEOS context
# shared by every thread: its calls take turns, each still on its own thread.
SHAPELY_TURNS = threading.Lock()


def in_turn(call):
    def run():
        with SHAPELY_TURNS:
            return call()
    return run


# The work each thread does: (side) -> a call, built before the resident memory is read.
def label_work(side):
    rings = squares(90_000)
    if side == "ours":
        g = vg.Polygon({"rings": rings})
        return lambda: (g.area, g.label_point())
    g = shapely_polygon(rings)
    return in_turn(lambda: (g.area, g.representative_point()))


def intersect_work(side):
    a, b = circle(100_000, 0, 0, 1), circle(100_000, 0.5, 0.3, 1)
    if side == "ours":
        ga, gb = vg.Polygon({"rings": [a]}), vg.Polygon({"rings": [b]})
        return lambda: ga.intersect(gb)
    sa, sb = shapely_polygon([a]), shapely_polygon([b])
    return in_turn(lambda: sa.intersection(sb))


THREAD_WORK = {"label": label_work, "intersect": intersect_work}


def circle_calls():
    """One call of each operation that keeps working arrays, each on a shared 10^5-vertex circle
    (made in the calls' own units: lon/lat about (10, 40) for project, unit radius elsewhere)."""
    g = vg.Polygon({"rings": [circle(100_000, 0, 0, 1)]})
    other = vg.Polygon({"rings": [circle(100_000, 0.5, 0.3, 1)]})
    across = vg.Polyline({"paths": [[[-2, 0.1], [2, -0.1]]]})
    box = vg.Envelope({"xmin": -0.5, "ymin": -0.5, "xmax": 2, "ymax": 2})
    lonlat = vg.Polygon({"rings": [circle(100_000, 10, 40, 10)], "spatialReference": {"wkid": 4326}})
    mercator = vg.SpatialReference({"wkid": 3857})
    return {
        "cut": lambda: g.cut(across),
        "generalize": lambda: g.generalize(1e-4),
        "project (4326 -> 3857)": lambda: lonlat.project(mercator),
        "buffer": lambda: g.buffer(0.01),
        "simplify": lambda: g.simplify(),
        "intersect": lambda: g.intersect(other),
        "clip": lambda: g.clip(box),
        "buffer_collection": lambda: vg.buffer_collection([g], [0.01], True),
        "union_collection": lambda: vg.Geometry.union_collection([g, other]),
    }


CIRCLE_CALLS = ("cut", "generalize", "project (4326 -> 3857)", "buffer", "simplify", "intersect", "clip",
                "buffer_collection", "union_collection")


def threads_child(work, side, threads):
    """Resident memory added by a pool of `threads` workers that each did the work once and wait,
    while they live and after the pool has shut down."""
    if work in THREAD_WORK:
        call = THREAD_WORK[work](side)
    else:
        call = circle_calls()[work]
        call()  # the process's first call sets up what it loads once (a projection's tables)
    gc.collect()
    before = status_kib("VmRSS")
    # Every task waits at the barrier until all have worked, so each runs on a worker of its own.
    worked, leave = threading.Barrier(threads + 1), threading.Event()

    def task():
        call()
        worked.wait()
        leave.wait()
    with ThreadPoolExecutor(max_workers=threads) as pool:
        tasks = [pool.submit(task) for _ in range(threads)]
        worked.wait()
        alive = status_kib("VmRSS")
        leave.set()
        for done in tasks:
            done.result()
    time.sleep(0.5)  # the pool's shutdown returns before each worker's last cleanup (its thread-locals)
    gc.collect()
    return {"alive": (alive - before) / MIB, "ended": (status_kib("VmRSS") - before) / MIB}


# One large call: (side) -> (the call at 10^6 vertices, the same call on a small shape).
def intersect_peak(side):
    def make(n):
        a, b = circle(n, 0, 0, 1), circle(n, 0.5, 0.3, 1)
        if side == "ours":
            ga, gb = vg.Polygon({"rings": [a]}), vg.Polygon({"rings": [b]})
            return lambda: ga.intersect(gb)
        sa, sb = shapely_polygon([a]), shapely_polygon([b])
        return lambda: sa.intersection(sb)
    return make(1_000_000), make(100)


def buffer_peak(side):
    def make(n):
        points = circle(n, 0, 0, 1)
        if side == "ours":
            g = vg.Polygon({"rings": [points]})
            return lambda: g.buffer(0.01)
        s = shapely_polygon([points])
        return lambda: s.buffer(0.01, resolution=18)
    return make(1_000_000), make(100)


def union_peak(side):
    def make(count, n):
        rings = [circle(n, 1.5 * k, 0, 1) for k in range(count)]
        if side == "ours":
            items = [vg.Polygon({"rings": [r]}) for r in rings]
            return lambda: vg.Geometry.union_collection(items)
        from shapely.ops import unary_union
        items = [shapely_polygon([r]) for r in rings]
        return lambda: unary_union(items)
    return make(1_000, 1_000), make(2, 50)


def project_peak(side):
    def make(n):
        points = circle(n, 10, 40, 10)
        if side == "ours":
            g = vg.Polygon({"rings": [points], "spatialReference": {"wkid": 4326}})
            target = vg.SpatialReference({"wkid": 3857})
            return lambda: g.project(target)
        import pyproj
        from shapely.ops import transform
        transformer = pyproj.Transformer.from_crs(4326, 3857, always_xy=True)
        s = shapely_polygon([points])
        return lambda: transform(transformer.transform, s)
    return make(1_000_000), make(100)


PEAK_WORK = {"intersect": intersect_peak, "buffer": buffer_peak, "union_collection": union_peak,
             "project": project_peak}


def peak_child(operation, side):
    """The peak resident memory of one call above what the process held before it, and what stays."""
    call, small = PEAK_WORK[operation](side)
    small()
    gc.collect()
    before = status_kib("VmRSS")
    with open("/proc/self/clear_refs", "w") as clear:
        clear.write("5")  # resets the high-water mark of resident memory to what is resident now
    result = call()
    peak = status_kib("VmHWM")
    del result
    gc.collect()
    return {"peak": (peak - before) / MIB, "kept": (status_kib("VmRSS") - before) / MIB}


def first_call_child(n, threads=5, calls=5):
    """Each new thread's first area of an n-vertex polygon over the median of its later ones."""
    g = vg.Polygon({"rings": [ring(n, 1.0, 0.0, 0.0)]})
    rows = []

    def run():
        times = []
        for _ in range(calls):
            start = time.perf_counter()
            g.area
            times.append(time.perf_counter() - start)
        rows.append(times)
    run()  # the process's first calls, on the main thread
    for _ in range(threads):
        thread = threading.Thread(target=run)
        thread.start()
        thread.join()
    process, rows = rows[0], rows[1:]
    first = statistics.median(t[0] for t in rows)
    later = statistics.median(statistics.median(t[1:]) for t in rows)
    ratio = statistics.median(t[0] / statistics.median(t[1:]) for t in rows)
    return {"first": first, "later": later, "ratio": ratio,
            "process": [process[0], statistics.median(process[1:])]}


def child(*args):
    """Runs one figure in a fresh interpreter and returns what it printed."""
    out = subprocess.run([sys.executable, os.path.abspath(__file__), "--child", *map(str, args)], check=True,
                         capture_output=True, text=True).stdout
    return json.loads(out.splitlines()[-1])


def threads_rows(threads):
    print(f"{'area and label point of 90,000 rings':<40} {'alive MiB':>10} {'ended MiB':>10} {'shapely alive':>14}"
          f" {'shapely ended':>14} {'goal alive':>11} {'goal ended':>11}")
    for n in threads:
        ours, theirs = child("threads", "label", "ours", n), child("threads", "label", "shapely", n)
        goal = 64 + n
        mark = "  ok" if ours["alive"] <= goal and ours["ended"] <= 16 else "  over"
        print(f"{f'{n} thread' + 's' * (n > 1):<40} {ours['alive']:10.1f} {ours['ended']:10.1f} {theirs['alive']:14.1f}"
              f" {theirs['ended']:14.1f} {f'<= {goal}':>11} {'<= 16':>11}{mark}")
    print(f"\n{'intersect of two 10^5-vertex circles':<40} {'alive MiB':>10} {'shapely':>10} {'ratio':>8}"
          f" {'ended MiB':>10} {'shapely':>10} {'ratio':>8} {'goal':>8}")
    for n in threads:
        ours, theirs = child("threads", "intersect", "ours", n), child("threads", "intersect", "shapely", n)
        cells = []
        for key in ("alive", "ended"):
            ratio = f"{ours[key] / theirs[key]:7.2f}x" if theirs[key] >= 1 else "       -"
            cells.append(f"{ours[key]:10.1f} {theirs[key]:10.1f} {ratio}")
        print(f"{f'{n} thread' + 's' * (n > 1):<40} {' '.join(cells)} {'<= 1.00x':>8}")


def circle_rows(threads):
    print(f"\n{f'{threads} threads, one call each on 10^5 vertices':<40} {'alive MiB':>10} {'ended MiB':>10}"
          f" {'goal alive':>11} {'goal ended':>11}")
    goal = 64 + threads
    for operation in CIRCLE_CALLS:
        ours = child("threads", operation, "ours", threads)
        mark = "  ok" if ours["alive"] <= goal and ours["ended"] <= 16 else "  over"
        print(f"{operation:<40} {ours['alive']:10.1f} {ours['ended']:10.1f} {f'<= {goal}':>11} {'<= 16':>11}{mark}")


def peak_rows():
    print(f"\n{'one call at 10^6 vertices':<40} {'peak MiB':>10} {'shapely':>10} {'ratio':>8}"
          f" {'kept MiB':>10} {'shapely':>10} {'goal':>8}")
    for operation in PEAK_WORK:
        ours, theirs = child("peak", operation, "ours"), child("peak", operation, "shapely")
        ratio = f"{ours['peak'] / theirs['peak']:7.2f}x" if theirs["peak"] >= 1 else "       -"
        mark = "  ok" if theirs["peak"] >= 1 and ours["peak"] <= 1.2 * theirs["peak"] else "  over"
        peer = "pyproj" if operation == "project" else "shapely"
        print(f"{f'{operation} (against {peer})':<40} {ours['peak']:10.1f} {theirs['peak']:10.1f} {ratio}"
              f" {ours['kept']:10.1f} {theirs['kept']:10.1f} {'<= 1.20x':>8}{mark}")


def first_call_rows():
    figures = child("first", 1_000_000)
    mark = "  ok" if figures["ratio"] <= 2 else "  over"
    print(f"\n{'area of 10^6 vertices, new threads':<40} {'first ms':>10} {'later ms':>10} {'ratio':>8} {'goal':>8}")
    print(f"{'median of five threads':<40} {figures['first'] * 1e3:10.1f} {figures['later'] * 1e3:10.1f}"
          f" {figures['ratio']:7.2f}x {'<= 2.00x':>8}{mark}")
    first, later = figures["process"]
    print(f"{'the process, main thread (no goal)':<40} {first * 1e3:10.1f} {later * 1e3:10.1f} {first / later:7.2f}x")


def run_child(kind, *args):
    if kind == "threads":
        return threads_child(args[0], args[1], int(args[2]))
    if kind == "peak":
        return peak_child(args[0], args[1])
    return first_call_child(int(args[0]))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--threads", type=int, nargs="+", default=THREADS)
    parser.add_argument("--child", nargs="+", help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.child:
        print(json.dumps(run_child(*args.child)))
        return
    threads_rows(args.threads)
    circle_rows(max(args.threads))
    peak_rows()
    first_call_rows()


if __name__ == "__main__":
    main()
