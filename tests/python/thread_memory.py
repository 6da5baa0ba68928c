"""What threads of a fresh process hold: a polygon of many square parcels to call on, the
process's resident memory, and the figures of a pool of threads that each make one call and wait."""
import textwrap

from fresh_interpreter import run_bounded

# Threads that each convert and measure 90,000 rings take half a minute of processor time at 32
# threads: a limit that no load reaches, only a hang.
HANG = 1200

PARCELS = '''
import math, threading, time
def parcels(count):
    side = math.ceil(math.sqrt(count))
    return vg.Polygon({"rings": [[[x, y], [x, y + 1], [x + 1, y + 1], [x + 1, y], [x, y]]
                                 for x, y in ((2.0 * (i % side), 2.0 * (i // side)) for i in range(count))]})
def resident_mb():
    return int(open("/proc/self/statm").read().split()[1]) * 4096 / 2**20
def on_threads(count, work):
    threads = [threading.Thread(target=work) for _ in range(count)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
'''


def pool_figures(work, threads):
    """Resident MiB above the level before them of `threads` threads that each call answers()
    (which `work` defines) and then wait: while they wait, and once they end. The process's first
    call is made before the figure is taken, so that the libraries it loads are not counted."""
    out = run_bounded(PARCELS + textwrap.dedent(work) + textwrap.dedent(f'''
        first = answers()
        before = resident_mb()
        called, leave = threading.Barrier({threads} + 1), threading.Event()
        def work():
            answers() == first or print("wrong answer")
            called.wait()
            leave.wait()
        pool = [threading.Thread(target=work) for _ in range({threads})]
        for t in pool:
            t.start()
        called.wait()
        alive = resident_mb() - before
        leave.set()
        for t in pool:
            t.join()
        for _ in range(50):
            ended = resident_mb() - before
            if ended <= 16:
                break
            time.sleep(0.1)
        print(round(alive, 1), round(ended, 1))
    '''), timeout=HANG)
    assert "wrong answer" not in out
    alive, ended = (float(v) for v in out.split()[-2:])
    return alive, ended, out
