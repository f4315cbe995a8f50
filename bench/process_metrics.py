#!/usr/bin/env python3
"""Whole-process figures of the real widget on a private X desktop.

Measures the time from start to the first painted frame, the memory of the settled widget,
and its CPU time and wake-ups while idle, and prints them beside their budgets.

Environment: NERITH_BIN (default build/nerith), NERITH_IDLE_SECONDS (default 60),
NERITH_SETTLE_SECONDS (default 5), NERITH_FRAME_RUNS (default 5).
"""

import os
import statistics
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

from nerithproc import Nerith  # noqa: E402
from planetgeometry import centre  # noqa: E402
from xdesktop import Desktop, wait_for  # noqa: E402

LEFT, TOP, ZOOM = 200, 150, 0.25
CENTRE = centre(LEFT, TOP, ZOOM)
SETTINGS = {"maximiseFormX": " 200", "maximiseFormY": " 150", "gaugeSize": "25", "opacity": "100",
            "enableTooltips": "0"}
# The program's own timers: 2.5 s and 6 s, so about 24 + 10 wake-ups a minute.
TIMER_WAKEUPS_PER_MIN = 60 / 2.5 + 60 / 6


def first_frame_ms(desktop, binary, root):
    n = Nerith(desktop, binary, root)
    n.write_settings(SETTINGS)
    bg = desktop.background
    start = time.monotonic()
    n.proc = n.spawn()
    try:
        while desktop.pixel(*CENTRE) == bg:
            if not n.alive():
                raise RuntimeError(f"nerith exited:\n{n.log_tail()}")
            if time.monotonic() - start > 20:
                raise RuntimeError("no frame within 20 s")
            time.sleep(0.002)
        elapsed = (time.monotonic() - start) * 1000
        n.wid = n.wait_window()  # painted pixels mean mapped; this confirms it is our window
        return elapsed
    finally:
        n.stop()
        wait_for(lambda: not desktop.windows_named(Nerith.TITLE, visible=False), 10,
                 what="the window to go")


def status_fields(path):
    fields = {}
    for line in Path(path).read_text().splitlines():
        key, _, value = line.partition(":")
        fields[key.strip()] = value.strip()
    return fields


def kib(value):
    return int(value.split()[0])


def cpu_ticks(pid):
    stat = Path(f"/proc/{pid}/stat").read_text()
    rest = stat[stat.rindex(")") + 2:].split()
    return int(rest[11]) + int(rest[12])  # utime, stime


def switches(pid):
    """Context switches per thread (Qt reads X events on a thread of its own)."""
    counts = {}
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            f = status_fields(task / "status")
        except FileNotFoundError:
            continue
        counts[task.name] = int(f["voluntary_ctxt_switches"]) + int(f["nonvoluntary_ctxt_switches"])
    return counts


def switches_between(before, after):
    """Switches over an interval; a thread that started meanwhile counts from zero."""
    return sum(n - before.get(tid, 0) for tid, n in after.items())


def idle_figures(desktop, binary, root, settle, idle):
    n = Nerith(desktop, binary, root)
    n.start(SETTINGS)
    try:
        n.wait_painted(CENTRE)
        pid = n.proc.pid
        time.sleep(settle)  # let start-up work (first timers, caches) finish before measuring
        status = status_fields(f"/proc/{pid}/status")
        rollup = status_fields(f"/proc/{pid}/smaps_rollup")
        private = kib(rollup["Private_Clean"]) + kib(rollup["Private_Dirty"])
        anonymous = kib(rollup["Anonymous"])
        ticks0, sw0 = cpu_ticks(pid), switches(pid)
        t0 = time.monotonic()
        time.sleep(idle)  # the measurement itself: the widget is left alone for this long
        ticks1, sw1 = cpu_ticks(pid), switches(pid)
        elapsed = time.monotonic() - t0
        if not n.alive():
            raise RuntimeError(f"nerith exited while idle:\n{n.log_tail()}")
        hwm = kib(status_fields(f"/proc/{pid}/status")["VmHWM"])
        cpu_s = (ticks1 - ticks0) / os.sysconf("SC_CLK_TCK")
        return {
            "hwm_kib": hwm,
            "rss_kib": kib(status["VmRSS"]),
            "private_kib": private,
            "anon_kib": anonymous,
            "cpu_pct": cpu_s / elapsed * 100,
            "wakeups_min": switches_between(sw0, sw1) / elapsed * 60,
            "main_wakeups_min": (sw1.get(str(pid), 0) - sw0.get(str(pid), 0)) / elapsed * 60,
            "threads": f"{len(sw0)} -> {len(sw1)}",
            "idle_s": elapsed,
        }
    finally:
        n.stop()


def main():
    binary = Path(os.environ.get("NERITH_BIN", REPO / "build" / "nerith"))
    idle = float(os.environ.get("NERITH_IDLE_SECONDS", "60"))
    settle = float(os.environ.get("NERITH_SETTLE_SECONDS", "5"))
    runs = int(os.environ.get("NERITH_FRAME_RUNS", "5"))
    if not os.access(binary, os.X_OK):
        sys.exit(f"{binary} is not built")

    with tempfile.TemporaryDirectory(prefix="nerith-bench-") as tmp, Desktop(os.path.join(tmp, "logs")) as d:
        frames = [first_frame_ms(d, binary, Path(tmp) / f"frame{i}") for i in range(runs)]
        print(f"first frame, {runs} runs (ms): " + ", ".join(f"{f:.0f}" for f in frames))
        print(f"idle measurement: {idle:.0f} s after {settle:.0f} s settling ...", flush=True)
        fig = idle_figures(d, binary, Path(tmp) / "idle", settle, idle)

    median = statistics.median(frames)
    mib = 1024
    rows = [
        ("first painted frame (median)", f"{median:.0f} ms", "< 150 ms", median < 150),
        ("peak resident memory (VmHWM)", f"{fig['hwm_kib'] / mib:.1f} MiB", "< 45 MiB",
         fig["hwm_kib"] < 45 * mib),
        ("resident memory, settled", f"{fig['rss_kib'] / mib:.1f} MiB", "-", None),
        ("private memory, settled", f"{fig['private_kib'] / mib:.1f} MiB", "-", None),
        ("anonymous memory, settled", f"{fig['anon_kib'] / mib:.1f} MiB", "-", None),
        ("idle CPU", f"{fig['cpu_pct']:.3f} %", "< 0.1 %", fig["cpu_pct"] < 0.1),
        ("idle wake-ups, all threads", f"{fig['wakeups_min']:.0f} /min",
         f"~{TIMER_WAKEUPS_PER_MIN:.0f} /min (timers)", fig["wakeups_min"] <= 1.5 * TIMER_WAKEUPS_PER_MIN),
        ("idle wake-ups, main thread", f"{fig['main_wakeups_min']:.0f} /min", "-", None),
        ("threads (start -> end of idle)", fig["threads"], "-", None),
    ]
    width = max(len(r[0]) for r in rows)
    print(f"\n{'measure':<{width}}  {'measured':>12}  {'budget':<22}  ok")
    for name, value, budget, ok in rows:
        mark = "" if ok is None else ("yes" if ok else "NO")
        print(f"{name:<{width}}  {value:>12}  {budget:<22}  {mark}")


if __name__ == "__main__":
    main()
