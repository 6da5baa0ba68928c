"""clip of a polygon of many parcels (unit squares in a grid, each a part of its own, sharing edges)
to an envelope holding a few of them and cutting a few more, against shapely 1.8's clip_by_rect of
the same multipolygon, at 4,000 and 40,000 parcels. Prints ours, the module's own conversion of
the polygon into the engine (every operation pays it; goal: clip at most 3 times it), shapely and
the ratio shapely / ours (above 1: this module is faster), and how each grows from one size to the
next (exponent log(t2/t1) / log(n2/n1)). The three are timed in turn, round after round.

Then real data (the countries and the boroughs of real_data_bench.py), with the conversion of the
features alone beside it (the floor of every clip, each engine geometry dropped before the next):
every feature clipped by a box across its middle half, and by a box a tenth of its size about its
centre, summed over the features, against clip_by_rect of each (goal: ratio at least 1), the best of
20 rounds beside the first pass (the process's first clip of those features by those boxes); and a comb of 10^3, 10^4 and 10^5
teeth clipped by a box across the teeth, which cuts every tooth into a piece of its own (goal: our
growth per tenfold step, log10(t2/t1), at most 1.1; shapely's clip_by_rect closes each piece against the others
and is timed once, up to 10^4 teeth only).

    PYTHONPATH=build-release/python /usr/bin/python3 bench/clip_bench.py [--rounds N]
"""
import argparse
import math
import sys

from shapely.geometry import MultiPolygon, Polygon
from shapely.ops import clip_by_rect

import floors
import vornix_geometry as vg
from cut_bench import comb
from operations_bench import each_dropped
from real_data_bench import best_of, load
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
    parser.add_argument("--real-data-rounds", type=int, default=20)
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

    real_data_lines(args.real_data_rounds)
    comb_lines(args.rounds)
    return floors.finish()


def middle_half(b):
    x0, y0, x1, y1 = b
    w, h = x1 - x0, y1 - y0
    return (x0 + w / 4, y0 + h / 4, x1 - w / 4, y1 - h / 4)


def tenth(b):
    x0, y0, x1, y1 = b
    cx, cy, w, h = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 20, (y1 - y0) / 20
    return (cx - w, cy - h, cx + w, cy + h)


def envelope_of(box, reference=None):
    fields = dict(zip(["xmin", "ymin", "xmax", "ymax"], box))
    if reference is not None:
        fields["spatialReference"] = reference
    return vg.Envelope(fields)


def real_data_lines(rounds):
    # conv: the module's own conversion of the same features into the engine, which every clip pays
    # before the clip itself begins, each engine geometry dropped before the next as a clip drops it.
    # Beside each best, the first pass: the process's first clip of those features by those boxes.
    print(f"\n{'clip each feature':<40} {'ours ms':>8} {'first':>8} {'conv ms':>8} {'shapely ms':>10} {'first':>8}"
          f" {'ratio':>7} {'goal':>6} {'1st/best':>8}  same")
    for d in load(["countries", "boroughs"]):
        for name, boxing in (("middle half", middle_half), ("a tenth", tenth)):
            boxes = [boxing(s.bounds) for s in d.theirs]
            envelopes = [envelope_of(b, d.reference) for b in boxes]
            pairs = list(zip(d.ours, envelopes))
            peer = list(zip(d.theirs, boxes))
            (ours, conversion, theirs), _, (first, _, peer_first) = best_of(
                rounds, lambda: [g.clip(e) for g, e in pairs], lambda: each_dropped(kxc_geo, d.ours),
                lambda: [clip_by_rect(s, *b) for s, b in peer])
            same = all(math.isclose(g.clip(e).area, clip_by_rect(s, *b).area, rel_tol=1e-9, abs_tol=1e-12 * s.area)
                       for (g, e), (s, b) in zip(pairs, peer))
            ratio = theirs / ours
            # A clip pays the conversion of its feature before it cuts anything.
            mark = floors.check(f"{d.name}, box {name}: clip over conversion", ours / conversion, 1.0)
            print(f"{f'{d.name}, box {name}':<40} {ours * 1e3:8.2f} {first * 1e3:8.2f} {conversion * 1e3:8.2f}"
                  f" {theirs * 1e3:10.2f} {peer_first * 1e3:8.2f} {ratio:6.2f}x"
                  f" {mark or ('ok' if ratio >= 1 else 'below'):>6} {first / ours:7.2f}x  {same}")


def comb_lines(rounds):
    print(f"\n{'comb clipped across its teeth':<32} {'ours ms':>8} {'growth':>7} {'shapely ms':>10} {'growth':>7}  same")
    previous = None
    for n in (1_000, 10_000, 100_000):
        ring = comb(n)
        g = vg.Polygon({"rings": [ring + ring[:1]]})
        box = (-1, 0.25, 2 * n + 1, 0.75)
        envelope = envelope_of(box)
        (ours,) = alternated([lambda: g.clip(envelope)], rounds)
        theirs = None
        if n <= 10_000:
            peer = Polygon(ring)
            (theirs,) = alternated([lambda: clip_by_rect(peer, *box)], 1)
        area = g.clip(envelope).area
        same = math.isclose(area, n * 0.5, rel_tol=1e-9)
        # The exponent of the growth over the tenfold step: 1 is linear.
        grow = lambda a, b: f"{math.log10(a / b):7.2f}" if a and b else f"{'':7}"
        print(f"{f'{n:,} teeth':<32} {ours * 1e3:8.2f} {grow(ours, previous and previous[0]):>7}"
              f" {(theirs or math.nan) * 1e3:10.2f} {grow(theirs, previous and previous[1]):>7}  {same}")
        previous = (ours, theirs)


if __name__ == "__main__":
    sys.exit(main())
