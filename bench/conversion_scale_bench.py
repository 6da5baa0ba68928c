"""Work that should cost in proportion to its size, against shapely 1.8 in the same run:

  simplify of a valid polygon written OGC's way (exterior counter-clockwise, holes clockwise) with
  10, 1,000 and 10,000 holes, against the same polygon written this module's way (exterior clockwise)
  and against shapely's make_valid;
  the conversion of one ring into an engine geometry (__kxc_geo), its area, its read-back
  (move_relative(0, 0) less the conversion) and its boundary, per vertex, at 10^3 to 10^6 vertices,
  each also on its first call at the size (the memory the size needs is new to the process then),
  with the growth of the cost per vertex from 10^3 to 10^6 beside shapely's, the conversion and the
  area against shapely's area, the read-back and boundary against the conversion;
  a plain copy of the same 32 bytes per vertex (numpy) at each size, the machine's own growth from
  cache to memory, which no conversion writing the engine's vertices escapes, and of 16 bytes (x and
  y), the floor under the conversion and the read-back (a figure below its floor is an error);
  the peak resident memory of area, intersect (with a square over half of it) and buffer on a
  10^6-vertex polygon, each side in a fresh process: the high-water mark is reset once the polygon
  is built, so the figure is the call's own;
  in a fresh process, the first area call of new threads on a 10^6-vertex polygon against their
  later calls;
  the resident memory that 1, 8 and 64 threads add, each having taken the area of a polygon of
  10^5 rings, while they live and once they have ended (what the engine keeps is bounded for the
  process, 64 MiB);
  the conversion of 10 to 10,000 one-ring polygons of 10^3 to 10^5 vertices kept alive together, per
  vertex, against the same converted one at a time (goal: at most 1.5x), and its first pass against
  its best (goal: at most 1.5x);
  normalize_central_meridian of a circle of 10^3 to 10^6 vertices across the antimeridian, with
  the growth of its cost.

Times are medians of the rounds; a ratio above 1 means this module is faster.

    PYTHONPATH=build-release/python /usr/bin/python3 bench/conversion_scale_bench.py [--rounds N]
"""
import argparse
import gc
import json
import math
import subprocess
import sys
import time

import numpy as np

from shapely.geometry import Polygon as ShapelyPolygon
from shapely.validation import make_valid

import floors
import vornix_geometry as vg
from operations_bench import per_call, ring

SIZES = (1_000, 10_000, 100_000, 1_000_000)


def square(x0, y0, size, clockwise):
    """A closed square ring with corners off the integer grid."""
    corners = [[x0, y0], [x0, y0 + size], [x0 + size, y0 + size], [x0 + size, y0], [x0, y0]]
    return corners if clockwise else corners[::-1]


def holed(holes, model_winding):
    """A square shell holding `holes` small square holes in a grid, as closed rings."""
    side = math.ceil(math.sqrt(holes))
    shell = square(-0.25, -0.25, side + 0.5, clockwise=model_winding)
    inner = [square(i % side + 0.123456789, i // side + 0.3141592653, 0.5, clockwise=not model_winding)
             for i in range(holes)]
    return [shell] + inner


def simplify_rows(rounds):
    print(f"{'simplify, valid polygon':<40} {'OGC (ms)':>10} {'model (ms)':>11} {'OGC/model':>10}"
          f" {'make_valid (ms)':>16} {'ratio':>8}")
    for holes in (10, 1_000, 10_000):
        ogc, model = vg.Polygon({"rings": holed(holes, False)}), vg.Polygon({"rings": holed(holes, True)})
        rings = holed(holes, False)
        peer = ShapelyPolygon(rings[0], rings[1:])
        calls = max(1, 2_000 // holes)
        ours = per_call(ogc.simplify, calls, rounds)
        wound = per_call(model.simplify, calls, rounds)
        theirs = per_call(lambda: make_valid(peer), calls, rounds)
        goal = "  (goal <= 1.5 at 1,000)" if holes == 1_000 else ""
        print(f"{f'{holes:,} holes':<40} {ours * 1e3:10.2f} {wound * 1e3:11.2f} {ours / wound:9.2f}x"
              f" {theirs * 1e3:16.2f} {theirs / ours:7.2f}x{goal}")


def per_vertex_rows(rounds):
    """Per vertex at sizes ten times apart: the conversion in, the whole area, the read-back
    (move_relative(0, 0) less the conversion in) and boundary, each against its goal: area and the
    conversion against shapely's area on its prebuilt polygon, the read-back and boundary against
    the conversion, boundary against shapely's too; and each row's growth from the smallest size to
    the largest beside shapely's."""
    kxc_geo = getattr(vg.Polygon, "__kxc_geo")
    names = ("__kxc_geo", "area", "read-back", "boundary", "shapely area", "shapely boundary",
             "read-back, first call", "boundary, first call", "shapely boundary, first",
             "plain copy, 32 B/vertex", "plain copy, 16 B/vertex")
    rows = {name: {} for name in names}
    for n in SIZES:
        points = ring(n, 1.0, 0.0, 0.0)
        ours, peer = vg.Polygon({"rings": [points]}), ShapelyPolygon(points)
        del points
        calls = max(3, 1_000_000 // n)
        rows["__kxc_geo"][n] = per_call(lambda: kxc_geo(ours), calls, rounds) / n
        rows["area"][n] = per_call(lambda: ours.area, calls, rounds) / n
        # The first call of each at this size, before its rounds: memory the size needs afresh.
        rows["read-back, first call"][n] = per_call(lambda: ours.move_relative(0.0, 0.0), 1, 1) / n \
            - rows["__kxc_geo"][n]
        rows["boundary, first call"][n] = per_call(ours.boundary, 1, 1) / n
        rows["shapely boundary, first"][n] = per_call(lambda: peer.boundary, 1, 1) / n
        moved = per_call(lambda: ours.move_relative(0.0, 0.0), calls, rounds) / n
        rows["read-back"][n] = moved - rows["__kxc_geo"][n]
        rows["boundary"][n] = per_call(ours.boundary, calls, rounds) / n
        rows["shapely area"][n] = per_call(lambda: peer.area, calls, rounds) / n
        rows["shapely boundary"][n] = per_call(lambda: peer.boundary, calls, rounds) / n
        for doubles in (4, 2):
            source, target = np.ones(doubles * n), np.empty(doubles * n)
            rows[f"plain copy, {8 * doubles} B/vertex"][n] = per_call(lambda: np.copyto(target, source), calls,
                                                                      rounds) / n
        # Released before the next size is built, so that two sizes never share the heap: the
        # lambdas above hold the names, not the objects.
        ours = peer = None
        gc.collect()
    # Ours over each base at most the goal (boundary at least a quarter of shapely's speed).
    against = {"__kxc_geo": [("shapely area", 1.0)], "area": [("shapely area", 1.3)],
               "read-back": [("__kxc_geo", 1.5)], "boundary": [("__kxc_geo", 2.5), ("shapely boundary", 4.0)]}
    # The read-back writes at least x and y of every vertex, as the 16-byte copy does; area and
    # boundary pay the conversion in. A figure under its floor is a measurement error.
    floor_of = {"__kxc_geo": None, "read-back": "plain copy, 16 B/vertex", "area": "__kxc_geo",
                "boundary": "__kxc_geo"}
    header = "".join(f"{f'{n:,} (ns/v)':>14}" for n in SIZES)
    print(f"\n{'one ring, per vertex':<24}{header} {'growth':>8} {'peer':>6}   ratio to, at each size (goal)")
    first, last = SIZES[0], SIZES[-1]
    peer_growth = rows["shapely area"][last] / rows["shapely area"][first]
    for name, times in rows.items():
        cells = "".join(f"{times[n] * 1e9:14.2f}" for n in SIZES)
        growth = times[last] / times[first]
        ratios = []
        if name in floor_of:
            errors = [floors.check(f"{name} at {n:,} vertices", times[n], rows[floor_of[name]][n] if floor_of[name] else 0)
                      for n in SIZES]
            error = next((e for e in errors if e), "")
            for base, goal in against[name]:
                worst = max(times[n] / rows[base][n] for n in SIZES)
                ratios.append(" ".join(f"{times[n] / rows[base][n]:.2f}" for n in SIZES) +
                              f"  x {base} (<= {goal:.1f}) {error or ('ok' if worst <= goal else 'over')}")
        print(f"{name:<24}{cells} {growth:7.2f}x {peer_growth:5.2f}x   {ratios[0] if ratios else ''}")
        for more in ratios[1:]:
            print(f"{'':<24}{'':>{14 * len(SIZES)}} {'':>8} {'':>6}   {more}")
    worst = max(rows[name][n] for name in ("read-back", "read-back, first call") for n in SIZES if n >= 10_000)
    print(f"{'read-back, goal':<24}{'':>14}{'<= 12 ns from 10^4, first pass too':>42}"
          f" {'ok' if worst <= 12e-9 else 'over':>14}")


PEAK_OPERATIONS = ("area", "intersect", "buffer")


def peak_child(side, operation, n):
    """In a fresh process: the peak resident memory of one call on an n-vertex circle (a star's
    intersection costs GEOS the square of its vertices on either side)."""
    points = [[math.cos(-2 * math.pi * k / n), math.sin(-2 * math.pi * k / n)] for k in range(n)]
    points.append(points[0])
    square = [[0, -2], [0, 2], [2, 2], [2, -2], [0, -2]]
    if side == "ours":
        geometry, other = vg.Polygon({"rings": [points]}), vg.Polygon({"rings": [square]})
        calls = {"area": lambda: geometry.area, "intersect": lambda: geometry.intersect(other),
                 "buffer": lambda: geometry.buffer(0.01)}
    else:
        geometry, other = ShapelyPolygon(points), ShapelyPolygon(square)
        calls = {"area": lambda: geometry.area, "intersect": lambda: geometry.intersection(other),
                 "buffer": lambda: geometry.buffer(0.01, resolution=18)}
    del points
    gc.collect()
    before = status_kib("VmRSS")
    with open("/proc/self/clear_refs", "w") as clear:
        clear.write("5")  # resets the high-water mark of resident memory to what is resident now
    result = calls[operation]()
    peak = status_kib("VmHWM")
    del result
    gc.collect()
    print(json.dumps({"before": before, "peak": peak, "after": status_kib("VmRSS")}))


def status_kib(field):
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise KeyError(field)


def peak_rows():
    n = SIZES[-1]
    print(f"\n{f'{n:,} vertices, one call':<24} {'peak over before (MiB)':>23} {'shapely':>9} {'ratio':>7}"
          f" {'kept after (MiB)':>17} {'shapely':>9}")
    for operation in PEAK_OPERATIONS:
        figures = {}
        for side in ("ours", "shapely"):
            out = subprocess.run([sys.executable, __file__, "--peak-child", side, operation, str(n)], check=True,
                                 capture_output=True, text=True).stdout
            figures[side] = json.loads(out.splitlines()[-1])
        peak = {side: (f["peak"] - f["before"]) / 1024 for side, f in figures.items()}
        kept = {side: (f["after"] - f["before"]) / 1024 for side, f in figures.items()}
        ratio = f"{peak['ours'] / peak['shapely']:6.2f}x" if peak["shapely"] > 1 else "      -"
        print(f"{operation:<24} {peak['ours']:23.1f} {peak['shapely']:9.1f} {ratio} {kept['ours']:17.1f}"
              f" {kept['shapely']:9.1f}")
    print(f"{'goal':<24} {'':>23} {'':>9} {'<= 1.5x':>7}")


def first_call_child(n):
    """In a fresh process: the first area call on each of a few new threads against their later calls."""
    import threading
    import time
    geometry = vg.Polygon({"rings": [ring(n, 1.0, 0.0, 0.0)]})
    rows = []

    def calls():
        times = []
        for _ in range(4):
            start = time.perf_counter()
            geometry.area
            times.append(time.perf_counter() - start)
        rows.append(times)
    for _ in range(6):
        thread = threading.Thread(target=calls)
        thread.start()
        thread.join()
    print(json.dumps(rows))


def first_call_rows():
    n = SIZES[-1]
    out = subprocess.run([sys.executable, __file__, "--first-call-child", str(n)], check=True,
                         capture_output=True, text=True).stdout
    rows = json.loads(out.splitlines()[-1])
    print(f"\n{f'area of {n:,} vertices, new threads':<40} {'first (ms)':>11} {'later (ms)':>11} {'first/later':>12}")
    for k, times in enumerate(rows):
        later = sorted(times[1:])[len(times[1:]) // 2]
        note = "  (the process's first call)" if k == 0 else ""
        print(f"{f'thread {k + 1}':<40} {times[0] * 1e3:11.1f} {later * 1e3:11.1f} {times[0] / later:11.2f}x{note}")
    print(f"{'goal, threads after the first':<40} {'':>11} {'':>11} {'<= 2.00x':>12}")


def kept_child(threads):
    """In a fresh process: resident memory added by threads that each took the area of a polygon
    of 10^5 rings, while they live and after they end."""
    import threading
    import time
    side = 317
    rings = [[[x, y], [x, y + 1], [x + 1, y + 1], [x + 1, y], [x, y]]
             for x, y in ((2.0 * (i % side), 2.0 * (i // side)) for i in range(100_000))]
    geometry = vg.Polygon({"rings": rings})
    del rings
    gc.collect()
    before = status_kib("VmRSS")
    called, leave = threading.Barrier(threads + 1), threading.Event()

    def work():
        geometry.area
        called.wait()
        leave.wait()
    pool = [threading.Thread(target=work) for _ in range(threads)]
    for thread in pool:
        thread.start()
    called.wait()
    alive = status_kib("VmRSS")
    leave.set()
    for thread in pool:
        thread.join()
    time.sleep(1.0)  # join() returns before a thread's last cleanup
    print(json.dumps({"alive": (alive - before) / 1024, "ended": (status_kib("VmRSS") - before) / 1024}))


def kept_rows():
    print(f"\n{'area of 10^5 rings on threads':<40} {'alive (MiB)':>12} {'ended (MiB)':>12}")
    for threads in (1, 8, 64):
        out = subprocess.run([sys.executable, __file__, "--kept-child", str(threads)], check=True,
                             capture_output=True, text=True).stdout
        figures = json.loads(out.splitlines()[-1])
        print(f"{f'{threads} threads':<40} {figures['alive']:12.1f} {figures['ended']:12.1f}")
    print(f"{'goal: the engine keeps, in all':<40} {'<= 64':>12} {'<= 64':>12}")


def fold_rows(rounds):
    """normalize_central_meridian of a circle of radius 10 degrees about (180, 20)."""
    sizes = (1_000, 10_000, 100_000, 1_000_000)
    print(f"\n{'normalize_central_meridian, circle':<40} {'(ms)':>10} {'growth':>8}")
    previous = None
    for n in sizes:
        points = [[180 + 10 * math.cos(-2 * math.pi * k / n), 20 + 10 * math.sin(-2 * math.pi * k / n)]
                  for k in range(n)]
        geometry = vg.Polygon({"rings": [points + [points[0]]], "spatialReference": {"wkid": 4326}})
        folded = geometry.normalize_central_meridian()
        assert folded.extent[2] <= 180, "not folded"
        t = min(per_call(geometry.normalize_central_meridian, 1, 1) for _ in range(rounds if n < 10**6 else 2))
        grown = f"{math.log10(t / previous):8.2f}" if previous else ""
        print(f"{f'{n:,} vertices':<40} {t * 1e3:10.1f} {grown}")
        previous = t
    print(f"{'goal':<40} {'':>10} {'<= 1.20':>8}")


# Geometries converted and kept alive together (as union_collection holds its inputs), against the
# same converted one at a time: (vertices of each one's ring, counts of geometries).
ALIVE_SIZES = ((1_000, (10, 100, 1_000, 10_000)), (10_000, (10, 100, 1_000)), (100_000, (10, 100)))


def alive_rows(rounds):
    """The conversion into engine geometries (__kxc_geo) of N one-ring polygons, per vertex: kept
    alive together until the last is made, and one at a time, each dropped before the next (the
    drops timed with either); the first alive-together pass beside its best."""
    kxc_geo = getattr(vg.Polygon, "__kxc_geo")

    def together(geometries):
        kept = [kxc_geo(g) for g in geometries]
        del kept

    def one_at_a_time(geometries):
        for g in geometries:
            kxc_geo(g)

    def timed(call, geometries):
        start = time.perf_counter()
        call(geometries)
        return time.perf_counter() - start

    print(f"\n{'conversion, ns a vertex':<32} {'alive, first':>13} {'alive, best':>12} {'one at a time':>14}"
          f" {'alive / one':>12} {'first / best':>13} {'goal':>8}")
    for vertices, counts in ALIVE_SIZES:
        points = ring(vertices, 1.0, 0.0, 0.0)
        for count in counts:
            geometries = [vg.Polygon({"rings": [points]}) for _ in range(count)]
            total = vertices * count
            first = timed(together, geometries)
            alive = min([first] + [timed(together, geometries) for _ in range(rounds - 1)])
            single = min(timed(one_at_a_time, geometries) for _ in range(rounds))
            worst = max(alive / single, first / alive)
            print(f"{f'{count:,} x {vertices:,} vertices':<32} {first / total * 1e9:13.2f} {alive / total * 1e9:12.2f}"
                  f" {single / total * 1e9:14.2f} {alive / single:11.2f}x {first / alive:12.2f}x {'<= 1.50x':>8}"
                  f"{'  ok' if worst <= 1.5 else '  over'}")
            del geometries
            gc.collect()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--only", choices=("simplify", "per-vertex", "alive", "peak", "first-call", "kept", "fold"),
                        help="run one section alone")
    parser.add_argument("--peak-child", nargs=3, metavar=("SIDE", "OPERATION", "VERTICES"), help=argparse.SUPPRESS)
    parser.add_argument("--first-call-child", type=int, help=argparse.SUPPRESS)
    parser.add_argument("--kept-child", type=int, help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.peak_child:
        return peak_child(args.peak_child[0], args.peak_child[1], int(args.peak_child[2]))
    if args.first_call_child:
        return first_call_child(args.first_call_child)
    if args.kept_child:
        return kept_child(args.kept_child)
    sections = {"simplify": lambda: simplify_rows(args.rounds), "per-vertex": lambda: per_vertex_rows(args.rounds),
                "alive": lambda: alive_rows(args.rounds),
                "peak": peak_rows, "first-call": first_call_rows, "kept": kept_rows,
                "fold": lambda: fold_rows(args.rounds)}
    for name, section in sections.items():
        if args.only in (None, name):
            section()
    return floors.finish()


if __name__ == "__main__":
    sys.exit(main())
