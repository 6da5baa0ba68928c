"""Reading a polygon's many rings: area of a shell with many holes, of a grid of parcels sharing
edges (one polygon), of an island in each of many holes, of lakes of many sizes crowded into four
districts of a large shell, and of contours (squares nested each in the next), in the model's
winding (clockwise exteriors) and OGC's, and of islands in the narrow bays of a coast (whose edges are
filed by width). Each line prints the time of area, its ratio to the
module's own conversion of the same polygon into the engine (area pays that conversion and the
reading of the roles; goal at most 1.3 for the first three), shapely's time and the ratio
shapely / ours (above 1: this module is faster); then how area grows from about 1,600 to 14,400
rings (exponent log(t2/t1) / log(n2/n1), goal at most 1.1; the conversion's own exponent beside
it, since area can grow no slower), and intersects with a small square at the largest size. Area
and conversion are timed in turn, round after round.

    PYTHONPATH=build-release/python /usr/bin/python3 bench/ring_reading_bench.py [--rounds N]
"""
import argparse
import math
import time

from shapely.geometry import MultiPolygon, Polygon, box

import vornix_geometry as vg

kxc_geo = getattr(vg.Polygon, "__kxc_geo")


def alternated(functions, rounds):
    """The best time of each function, run in turn round after round: on a busy machine both then
    see the same load, and their ratio keeps its meaning."""
    times = [[] for _ in functions]
    for _ in range(rounds):
        for function, kept in zip(functions, times):
            start = time.perf_counter()
            function()
            kept.append(time.perf_counter() - start)
    return [min(kept) for kept in times]


def rectangle(x0, y0, width, height, clockwise):
    ring = [[x0, y0], [x0, y0 + height], [x0 + width, y0 + height], [x0 + width, y0]]
    return ring if clockwise else ring[::-1]


def square(x0, y0, size, clockwise):
    return rectangle(x0, y0, size, size, clockwise)


def holes(count, model):
    """A shell holding about `count` square holes."""
    k = round(math.sqrt(count))
    inner = [square(2 * i + 1, 2 * j + 1, 1, not model) for i in range(k) for j in range(k)]
    shell = square(0, 0, 2 * k + 1, model)
    return [shell] + inner, MultiPolygon([Polygon(shell, inner)])


def parcels(count, model):
    """About `count` unit squares in a grid, each sharing its edges with its neighbours."""
    k = round(math.sqrt(count))
    squares = [square(i, j, 1, model) for i in range(k) for j in range(k)]
    return squares, MultiPolygon([Polygon(s) for s in squares])


def islands(count, model):
    """A shell holding about `count` square holes, an island in each."""
    k = round(math.sqrt(count))
    lakes = [square(4 * i + 1, 4 * j + 1, 3, not model) for i in range(k) for j in range(k)]
    isles = [square(4 * i + 2, 4 * j + 2, 1, model) for i in range(k) for j in range(k)]
    shell = square(0, 0, 4 * k + 1, model)
    return [shell] + lakes + isles, MultiPolygon([Polygon(shell, lakes)] + [Polygon(s) for s in isles])


def districts(count, model):
    """About `count` lakes of many sizes in four districts far apart inside one shell, an island in
    every other lake: clustered, as real lakes are, where one grid over the extent would crowd them."""
    k = max(1, round(math.sqrt(count / 4)))
    lakes, isles = [], []
    for d, (dx, dy) in enumerate([(10, 10), (5000, 40), (70, 6000), (5800, 5900)]):
        for i in range(k):
            for j in range(k):
                w, h = 0.5 + (i * 7 + j * 3 + d) % 11 * 0.3, 0.5 + (i * 5 + j * 11 + d) % 13 * 0.25
                x, y = dx + 4 * i, dy + 4 * j
                lakes.append(rectangle(x, y, w, h, not model))
                if (i + j) % 2 == 0:
                    isles.append(rectangle(x + w / 4, y + h / 4, w / 2, h / 2, model))
    shell = rectangle(0, 0, 6000 + 4 * k, 6000 + 4 * k, model)
    return [shell] + lakes + isles, MultiPolygon([Polygon(shell, lakes)] + [Polygon(s) for s in isles])


def contours(count, model):
    """`count` nested squares about one centre, the innermost first, exteriors and holes in turn
    from the outside in (contour lines read as one polygon: every ring nested in all the larger)."""
    rings = [rectangle(-d / 2, -d / 2, d, d, model == ((count - d) % 2 == 0)) for d in range(1, count + 1)]
    polygons = [Polygon(rings[d - 1], [rings[d - 2]] if d > 1 else []) for d in range(count, 0, -2)]
    return rings, MultiPolygon(polygons)


def coast(count, model):
    """A coast of `count` long narrow bays open to the north, an island in each: every height
    crosses every tooth of land, so the coast's edges are filed by width for the islands' questions
    (filed by height, each question would read every tooth, and the reading would grow as the
    square of the teeth)."""
    ring = [[0, 0], [0, 10]]
    for k in range(count):
        ring += [[k + 0.5, 10], [k + 0.5, 1], [k + 1.0, 1], [k + 1.0, 10]]
    ring[-1] = [count, 0]
    isles = [square(k + 0.6, 2 + k % 6, 0.3, True) for k in range(count)]
    rings = [ring] + isles if model else [r[::-1] for r in [ring] + isles]
    return rings, MultiPolygon([Polygon(r) for r in rings])


# Each arrangement, and how many rings it has for each unit of its count.
ARRANGEMENTS = {"holes": (holes, 1), "parcels": (parcels, 1), "islands in holes": (islands, 2),
                "lakes in four districts": (districts, 1.5), "nested contours": (contours, 1),
                "islands in narrow bays": (coast, 1)}


def area_and_conversion(rings, rounds):
    """The times of area and of the conversion into the engine, and the polygon."""
    g = vg.Polygon({"rings": [r + [r[0]] for r in rings]})
    return alternated([lambda: g.area, lambda: kxc_geo(g)], rounds) + [g]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=9)
    args = parser.parse_args()
    print(f"{'area':<40} {'rings':>6} {'ours ms':>8} {'/conv':>6} {'shapely ms':>10} {'ratio':>7}  {'growth':>6}"
          f" {'(conv)':>6} {'intersects ms':>13} {'shapely ms':>10}")
    probe, peer_probe = vg.Polygon({"rings": [square(0.2, 0.2, 0.3, True)]}), box(0.2, 0.2, 0.5, 0.5)
    for name, (make, per_unit) in ARRANGEMENTS.items():
        for model in (True, False):
            title = f"{name}, {'model' if model else 'OGC'} winding"
            rings, peer = make(10_000, model)
            ours, conversion, g = area_and_conversion(rings, args.rounds)
            theirs, meets, peer_meets = alternated(
                [lambda: peer.area, lambda: g.intersects(probe), lambda: peer.intersects(peer_probe)], args.rounds)
            sizes = [make(round(n / per_unit), model)[0] for n in (1_600, 14_400)]
            (small, small_conversion, _), (large, large_conversion, _) = (area_and_conversion(r, args.rounds) for r in sizes)
            exponent = lambda t1, t2: math.log(t2 / t1) / math.log(len(sizes[1]) / len(sizes[0]))
            print(f"{title:<40} {len(rings):>6} {ours * 1e3:8.2f} {ours / conversion:6.2f} {theirs * 1e3:10.3f}"
                  f" {theirs / ours:7.3f}  {exponent(small, large):6.2f} {exponent(small_conversion, large_conversion):6.2f}"
                  f" {meets * 1e3:13.2f} {peer_meets * 1e3:10.3f}")


if __name__ == "__main__":
    main()
