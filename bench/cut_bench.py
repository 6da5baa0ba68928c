"""cut into many pieces against shapely 1.8's shapely.ops.split of the same geometry by the same line:
a comb of n teeth (a polygon; once more with teeth half as wide) and a zig-zag of n teeth (a
polyline), all cut by the line y = 0.5, which takes the tip off every tooth. Prints the best time
of the rounds, the ratio shapely / ours (above 1: this module is faster), whether both made the
same number of pieces of the same total size, and how our time and shapely's grow from one size to
the next (log(t2/t1)/log(n2/n1); 1 is linear; goal: ours grows no faster than shapely's from 1,000
to 8,000 teeth).

Then real data (real_data_bench.py's datasets): each borough, and each of the ten countries of most
vertices, cut by a horizontal line across the middle of its box, summed over the features, against
shapely's split of each (goal: ratio at least 1).

    PYTHONPATH=build-release/python /usr/bin/python3 bench/cut_bench.py [--rounds N] [--sizes N ...]
"""
import argparse
import json
import math

from shapely.geometry import LineString, Polygon
from shapely.ops import split

import vornix_geometry as vg
from generalize_bench import best


def comb(n, width=1):
    """Teeth [2i, 2i + width] x [0, 1] on a base [0, 2n - 2 + width] x [-1, 0], clockwise. Teeth half
    as wide leave square tips above the cutter, whose middles lie as near their sides as their tops."""
    top = [p for i in range(n) for p in ([2 * i, 1], [2 * i + width, 1], [2 * i + width, 0], [2 * i + 2, 0])][:-1]
    return [[0, -1], [0, 0]] + top + [[2 * n - 2 + width, -1]]


def zigzag(n):
    return [[i, i % 2] for i in range(2 * n + 1)]


def cutter(n):
    return [[-1, 0.5], [2 * n + 1, 0.5]]


def ours_size(pieces):
    """Pieces and total area (or length) of our cut: the parts of every geometry it gave."""
    parts = [part for p in pieces for part in json.loads(str(p)).get("rings", json.loads(str(p)).get("paths"))]
    return len(parts), sum(p.area if isinstance(p, vg.Polygon) else p.length for p in pieces)


def shapely_size(pieces):
    return len(pieces.geoms), sum(p.area if p.geom_type == "Polygon" else p.length for p in pieces.geoms)


def workloads(sizes):
    for n in sizes:
        line = cutter(n)
        yield ("comb", n, vg.Polygon({"rings": [comb(n)]}), Polygon(comb(n)), line)
    for n in sizes:
        line = cutter(n)
        yield ("comb, square tips", n, vg.Polygon({"rings": [comb(n, 0.5)]}), Polygon(comb(n, 0.5)), line)
    for n in sizes:
        line = cutter(n)
        yield ("zig-zag", n, vg.Polyline({"paths": [zigzag(n)]}), LineString(zigzag(n)), line)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--sizes", type=int, nargs="+", default=[1_000, 8_000])
    args = parser.parse_args()
    print(f"{'cut by y = 0.5':<30} {'ours (ms)':>10} {'shapely (ms)':>13} {'ratio':>8} {'growth':>7} {'(shapely)':>9}  same")
    previous = {}
    for title, n, ours, theirs, line in workloads(args.sizes):
        by_ours, by_theirs = vg.Polyline({"paths": [line]}), LineString(line)
        a, pieces = best(lambda: ours.cut(by_ours), args.rounds)
        b, peer = best(lambda: split(theirs, by_theirs), args.rounds)
        (count, size), (peer_count, peer_size) = ours_size(pieces), shapely_size(peer)
        same = count == peer_count and math.isclose(size, peer_size, rel_tol=1e-12)
        last = previous.get(title)
        exponent = lambda t, t0: math.log(t / t0) / math.log(n / last[0])
        growth = f"{exponent(a, last[1]):7.2f} {exponent(b, last[2]):9.2f}" if last else f"{'':7} {'':9}"
        previous[title] = (n, a, b)
        print(f"{title + f', {n:,} teeth':<30} {a * 1e3:10.1f} {b * 1e3:13.1f} {b / a:7.2f}x {growth}  {same}")

    real_data_lines(args.rounds)


def across(bounds):
    x0, y0, x1, y1 = bounds
    y, w = (y0 + y1) / 2, x1 - x0
    return [[x0 - w, y], [x1 + w, y]]


def real_data_lines(rounds):
    from real_data_bench import load

    print(f"\n{'cut each feature across its middle':<40} {'ours ms':>8} {'shapely ms':>10} {'ratio':>7} {'goal':>6}  same")
    for d in load(["countries", "boroughs"]):
        order = sorted(range(len(d.theirs)), key=lambda i: -sum(len(r) for r in json.loads(str(d.ours[i]))["rings"]))
        chosen = order[:10] if d.name == "countries" else order
        lines = [across(d.theirs[i].bounds) for i in chosen]
        ours = [(d.ours[i], vg.Polyline({"paths": [l], "spatialReference": d.reference})) for i, l in zip(chosen, lines)]
        theirs = [(d.theirs[i], LineString(l)) for i, l in zip(chosen, lines)]
        a, mine = best(lambda: [g.cut(c) for g, c in ours], rounds)
        b, peer = best(lambda: [split(s, c) for s, c in theirs], rounds)
        same = all(math.isclose(sum(p.area for p in x), sum(q.area for q in y.geoms), rel_tol=1e-9)
                   for x, y in zip(mine, peer))
        title = f"{d.name}, {'the ten largest' if d.name == 'countries' else 'every one'}"
        print(f"{title:<40} {a * 1e3:8.2f} {b * 1e3:10.2f} {b / a:6.2f}x {'ok' if b >= a else 'below':>6}  {same}")


if __name__ == "__main__":
    main()
