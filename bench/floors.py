"""Figures that cannot be right. A time of zero or less, or one below the physical floor of the work it
measures (the conversion into the engine that an operation pays before its own work, a plain copy of
the vertices a read-back writes), says that the measurement is wrong: a baseline that does more than
the operation pays, a difference of two timings lost in their noise. Such a figure is marked as an
error, never as a pass, and the benchmark exits with a failure once its tables are printed.
"""
import sys

# How far under its floor a figure may fall on a busy machine before it is an error: the two are
# timed apart (in turn, or one after the other), and each keeps its own best or median round.
NOISE = 0.8

_errors = []


def check(what, value, floor=0.0):
    """'' when `value` is above zero and at least NOISE times `floor`, else the error's mark (also kept
    for `finish`)."""
    if value > 0 and value >= NOISE * floor:
        return ""
    reason = "zero or less" if value <= 0 else f"below its floor ({value:.3g} < {NOISE} x {floor:.3g})"
    _errors.append(f"{what}: {reason}")
    return "ERROR"


def finish():
    """The exit status: 1, with each error listed, when a figure could not be right."""
    if not _errors:
        return 0
    print(f"\n{len(_errors)} figure(s) that cannot be right (a measurement error, not a result):", file=sys.stderr)
    for error in _errors:
        print(f"  {error}", file=sys.stderr)
    return 1
