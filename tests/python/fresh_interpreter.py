"""Cases that run in a fresh interpreter, so that a fault, a stack overflow, a hang or a runaway
allocation fails one test instead of ending the suite. A case's code runs after a prelude that
prints "imported" once the module is in; what the code prints after that is the case's answer."""
import os
import pathlib
import subprocess
import sys
import textwrap

from build_paths import ENGINE, MODULE_DIR

# The address sanitizer reserves terabytes of address space for its shadow memory, so under it
# (preloaded by `make test-asan`) the same 3 GB bound is its resident-memory limit instead.
SANITIZED = "libasan" in os.environ.get("LD_PRELOAD", "")
MEMORY_LIMIT_MB = 3 << 10
ADDRESS_SPACE_LIMIT = "" if SANITIZED else f'''
import resource
resource.setrlimit(resource.RLIMIT_AS, ({MEMORY_LIMIT_MB} << 20, {MEMORY_LIMIT_MB} << 20))'''

# The helper modules beside this one (outcomes among them) are on the case's path as well.
HELPERS = pathlib.Path(__file__).resolve().parent

BOUNDED_PRELUDE = ADDRESS_SPACE_LIMIT + '''
import vornix_geometry as vg
from outcomes import outcome_line as outcome
nan, big = float("nan"), 1e308
G = vg.GeodeticCurveType
M = vg.LinearUnitId.Meters
print("imported")
'''

UNBOUNDED_PRELUDE = '''
import resource, sys, threading
import vornix_geometry as vg
from outcomes import outcome_kind as outcome
print("imported")
'''


def run(prelude, code, timeout=300, options=(), env=None):
    """What `code` prints after `prelude`; the interpreter must end with status 0."""
    env = dict(os.environ, PYTHONPATH=os.pathsep.join((str(MODULE_DIR), str(HELPERS))),
               GEOMETRY_LIB_PATH=str(ENGINE), **(env or {}))
    result = subprocess.run([sys.executable, *options, "-c", prelude + textwrap.dedent(code)], env=env,
                            capture_output=True, text=True, timeout=timeout)
    assert result.returncode == 0, result.stderr[-3000:]
    return result.stdout.split("imported\n", 1)[1]


# A limit that only a hang reaches: the slowest case that takes the default (a generalize of
# 370,000 chords in test_long_inputs.py) does 10 s of work on an idle machine; the files whose work
# takes longer pass a limit of their own.
def run_bounded(code, timeout=300):
    """`code` within the 3 GB memory limit, its outcome() a line: a number, a type's name or the
    error's `Type: message`."""
    env = {}
    if SANITIZED:
        env["ASAN_OPTIONS"] = "%s:hard_rss_limit_mb=%d" % (os.environ.get("ASAN_OPTIONS", ""), MEMORY_LIMIT_MB)
    return run(BOUNDED_PRELUDE, code, timeout, env=env)


def run_unbounded(code, timeout=300):
    """`code` with no limit but those it sets itself, its outcome() the name of the type of the
    result or of the error."""
    return run(UNBOUNDED_PRELUDE, code, timeout)
