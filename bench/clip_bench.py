"""clip of a polygon of many parcels (unit squares in a grid, each a part of its own, sharing edges)
to an envelope holding a few of them and cutting a few more, against shapely 1.8's clip_by_rect of
the same multipolygon, at 4,000 and 40,000 parcels. Prints ours, the module's own conversion of
the polygon into the engine (every operation pays it; goal: clip at most 3 times it), shapely and
the ratio shapely / ours (above 1: this module is faster), and how each grows from one size to the
next (exponent log(t2/t1) / log(n2/n1)). The three are timed in turn, round after round.

    PYTHONPATH=build-release/python /usr/bin/python3 bench/clip_bench.py [--rounds N]
"""
import argparse
import math

from shapely.geometry import MultiPolygon, Polygon
from shapely.ops import clip_by_rect

import vornix_geometry as vg
from ring_reading_bench import alternated, square

kxc_geo = getattr(vg.Polygon, "__kxc_geo")
# Two parcels whole and parts of ten more, well inside the grid.
BOX = (10.5, 10.5, 13.5, 12.5)


def parcels(count):
    k = round(math.sqrt(count))
    squares = [square(i, j, 1, True) for i in range(k) for j in range(k)]
    return vg.Polygon({"rings": [s + s[:1] for s in squares]}), MultiPolygon([Polygon(s) for s in squares])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=9)
    args = parser.parse_args()
    envelope = vg.Envelope(dict(zip(["xmin", "ymin", "xmax", "ymax"], BOX)))
    print(f"{'clip to a small envelope':<28} {'ours ms':>8} {'conv ms':>8} {'/conv':>6} {'shapely ms':>10} {'ratio':>7}"
          f"  {'growth':>6} {'(shapely)':>9}  same")
    previous = None
    for count in (4_000, 40_000):
        g, peer = parcels(count)
        ours, conversion, theirs = alternated(
            [lambda: g.clip(envelope), lambda: kxc_geo(g), lambda: clip_by_rect(peer, *BOX)], args.rounds)
        same = math.isclose(g.clip(envelope).area, clip_by_rect(peer, *BOX).area, rel_tol=1e-12)
        growth = (f"{math.log(ours / previous[1]) / math.log(count / previous[0]):6.2f}"
                  f" {math.log(theirs / previous[2]) / math.log(count / previous[0]):9.2f}") if previous else f"{'':6} {'':9}"
        previous = (count, ours, theirs)
        print(f"{f'{count:,} parcels':<28} {ours * 1e3:8.2f} {conversion * 1e3:8.2f} {ours / conversion:6.2f}"
              f" {theirs * 1e3:10.3f} {theirs / ours:7.3f}  {growth}  {same}")


if __name__ == "__main__":
    main()
