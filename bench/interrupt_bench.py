"""How soon Ctrl-C stops a long collection call. For each call: its whole time, then the time from a
SIGINT (sent by another process --after seconds into the call) to the
KeyboardInterrupt that reaches the caller, with the items given as a list and as a generator.
Nothing is compared with a peer here: the figure to read is the last two columns, against the
second a user waits for.

    PYTHONPATH=build-release/python /usr/bin/python3 bench/interrupt_bench.py [--after S] [--scale F] [--only TEXT]
"""
import argparse
import math
import os
import subprocess
import sys
import time

import vornix_geometry as vg


def circle(cx, cy, radius, vertices):
    """A closed clockwise ring."""
    ring = [[cx + radius * math.cos(-2 * math.pi * k / vertices), cy + radius * math.sin(-2 * math.pi * k / vertices)]
            for k in range(vertices)]
    return vg.Polygon({"rings": [ring + [ring[0]]], "spatialReference": {"wkid": 4326}})


def overlapping_circles(count, vertices):
    """Circles of radius 1 on a grid 1.5 apart: each overlaps its neighbours."""
    side = math.ceil(math.sqrt(count))
    return [circle(1.5 * (i % side), 1.5 * (i // side), 1.0, vertices) for i in range(count)]


def cases(scale):
    def n(count):
        return max(1, round(count * scale))

    def union():
        items = overlapping_circles(n(20_000), 200)
        return items, lambda it: vg.Geometry.union_collection(it)

    def buffers():
        items = overlapping_circles(n(20_000), 200)
        return items, lambda it: vg.buffer_collection(it, [0.3] * len(items), False)

    def intersections():
        primary = circle(0.0, 0.0, 1.0, 100_000)
        items = [circle(0.5 * math.cos(k), 0.5 * math.sin(k), 1.0, 100_000) for k in range(n(40))]
        return items, lambda it: vg.intersection_collection(primary, it)

    def projections():
        side = math.ceil(math.sqrt(n(3_000)))
        items = [circle(-170 + 340 * (i % side) / side, -70 + 140 * (i // side) / side, 1.0, 2_000)
                 for i in range(n(3_000))]
        return items, lambda it: vg.projection.project_collection(it, {"wkid": 3857})

    return {
        f"Geometry.union_collection of {n(20_000):,} polygons of 200 vertices": union,
        f"buffer_collection of {n(20_000):,} polygons of 200 vertices by 0.3": buffers,
        f"intersection_collection of a polygon and {n(40)} of 10^5 vertices": intersections,
        f"projection.project_collection of {n(3_000):,} x 2,000 vertices": projections,
    }


# The signal comes from another process, as a terminal's Ctrl-C does: a thread of this one could
# not send it, since it waits for the interpreter lock that the call holds until it returns.
KILLER = """
import os, signal, sys, time
time.sleep(float(sys.argv[2]))
sent = time.time()
os.kill(int(sys.argv[1]), signal.SIGINT)
print(sent)
"""


def interrupted(call, items, after):
    """Seconds from the SIGINT to the KeyboardInterrupt, or None when the call ended first."""
    killer = subprocess.Popen([sys.executable, "-c", KILLER, str(os.getpid()), str(after)], stdout=subprocess.PIPE,
                              text=True)
    try:
        call(items)
        # The signal is raised by the bytecode that runs once it came: wait for it here.
        killer.wait()
        time.sleep(0.05)
        return None
    except KeyboardInterrupt:
        arrived = time.time()
        return arrived - float(killer.communicate()[0])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--after", type=float, default=1.0, help="seconds into the call when SIGINT is sent")
    parser.add_argument("--scale", type=float, default=1.0, help="fraction of the item counts")
    parser.add_argument("--only", default="", help="run the cases whose title holds this text")
    args = parser.parse_args()
    print(f"{'call':<66} {'whole call':>11} {'list: stop':>11} {'generator':>11}")
    for title, make in cases(args.scale).items():
        if args.only not in title:
            continue
        items, call = make()
        start = time.perf_counter()
        call(items)
        whole = time.perf_counter() - start
        stops = []
        for feed in (list, lambda xs: (x for x in xs)):
            try:
                stop = interrupted(call, feed(items), args.after)
            except KeyboardInterrupt:  # arrived after the call had returned
                stop = None
            stops.append("ended first" if stop is None else f"{stop:9.2f} s")
        print(f"{title:<66} {whole:9.2f} s {stops[0]:>11} {stops[1]:>11}", flush=True)


if __name__ == "__main__":
    main()
