"""The dictionary readers, the part views and the texts under random input (fuzz_readers.py), in
a fresh interpreter with the debug allocator, where a read of freed memory ends the process.
VORNIX_FUZZ_ROUNDS sets how many rounds of cases run (two by default, some ten seconds of work;
give hundreds for a real run), VORNIX_FUZZ_SEED the seed of the cases (0 by default, so that every
run replays the last). The cases are the same on any machine: only a hang is timed."""
import os
import pathlib
import subprocess
import sys

from build_paths import ENGINE, MODULE_DIR

ROUNDS = int(os.environ.get("VORNIX_FUZZ_ROUNDS", "2"))
SEED = int(os.environ.get("VORNIX_FUZZ_SEED", "0"))


def test_random_and_hostile_input_never_faults(tmp_path):
    # (Strings hash alike in every run, so that a seed draws the same cases.)
    env = dict(os.environ, PYTHONMALLOC="debug", PYTHONPATH=str(MODULE_DIR), GEOMETRY_LIB_PATH=str(ENGINE),
               PYTHONHASHSEED="0")
    driver = pathlib.Path(__file__).with_name("fuzz_readers.py")
    result = subprocess.run([sys.executable, "-W", "ignore", str(driver), str(ROUNDS), str(SEED)], env=env,
                            cwd=tmp_path, capture_output=True, text=True, timeout=ROUNDS * 300)
    # The round that failed and how to replay it end stderr; hypothesis's smallest case and
    # its blob end stdout.
    assert result.returncode == 0, result.stdout[-3000:] + result.stderr[-3000:]
    assert result.stdout.endswith("findings 0\n")
