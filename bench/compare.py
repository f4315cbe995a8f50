#!/usr/bin/env python3
"""The widget against a bare Qt window that shows the same picture at the same place.

Both run alternately on one private X desktop (Xvfb, openbox, picom), the order swapped every
round, and the script prints medians and the median of the per-round ratios widget / bare beside
the budgets: the first painted frame (the pixel at the planet's centre, polled from the moment
the process starts), the CPU time spent by then, peak and private memory once settled, and the
CPU the X server and the compositor spend on a 300-step drag. Then both sit idle side by side
and their CPU time and wake-ups are counted: the widget wakes for nothing while nothing changes,
so it may wake at most once a minute more than the bare window and spend at most 0.002 % of a
core more. The machine's load is printed with the figures.

With NERITH_LIVING=1 the widget with its living planet on takes part as a third program, and its
figures are set beside the widget's own: its first frame (the still picture, as before), its
memory (maps and pictures, at most 3 MiB more) and its idle cost (a picture a minute: at most one
wake-up a minute more, and 0.02 % CPU).

Environment: NERITH_BIN (default build/nerith), NERITH_BARE_BIN (default
build/bench/bare/nerith_bare), NERITH_ROUNDS (10), NERITH_SETTLE_SECONDS (5),
NERITH_IDLE_SECONDS (300), NERITH_LIVING (0).
"""

import os
import statistics
import sys
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

import procstats

REPO = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

from nerithproc import Nerith  # noqa: E402
from planetgeometry import PICTURE_SIDE, centre, picture_origin  # noqa: E402
from xdesktop import SCREEN_H, SCREEN_W, Desktop, wait_for  # noqa: E402

LEFT, TOP, ZOOM = 200, 150, 0.25
CENTRE = centre(LEFT, TOP, ZOOM)
SHOWN_SIDE = PICTURE_SIDE * ZOOM
WIDGET_SETTINGS = {"gaugeSize": "25", "opacity": "100", "enableTooltips": "0"}
# The drag: the pointer goes right one pixel a step, at about the pace of a real mouse.
DRAG_STEPS, DRAG_STEP_SECONDS = 300, 0.005
DRAGGED_CENTRE = (CENTRE[0] + DRAG_STEPS, CENTRE[1])
# Where the pointer waits while a program starts: over neither window.
POINTER_PARKED = (SCREEN_W - 1, SCREEN_H - 1)
# While idle the two stand side by side, this far apart.
IDLE_APART = 400
# Idle, the widget against the bare window.
IDLE_WAKEUPS_OVER_BARE_PER_MIN = 1
IDLE_CPU_OVER_BARE_PCT = 0.002
# First frame and private memory within 1.15 times the bare window's; dirty memory and the X
# server's drag within 1.3 times.
TIGHT_BUDGET, RATIO_BUDGET = 1.15, 1.3
# The living planet against the widget without it.
LIVING_MEMORY_MIB = 3
LIVING_IDLE_CPU_PCT = 0.02
LIVING_WAKEUPS_PER_MIN = 1
LOAD_LIMIT = 1.0
# Library pages that another running process maps too are not private: with other Qt programs
# about, private memory comes out smaller than on a desktop of its own.
QT_LIBRARY = "libQt6Core"


@dataclass
class Program:
    """One of the two, and how it is told where its planet goes."""

    name: str
    binary: Path
    picture: Path | None = None  # the bare window's; the widget finds its own
    living: bool = False

    def arguments(self, nerith, left, top):
        """Writes what the program reads at start and returns its command-line arguments."""
        if self.picture is None:
            nerith.write_settings(dict(WIDGET_SETTINGS, maximiseFormX=f" {left}",
                                       maximiseFormY=f" {top}",
                                       livingPlanet="1" if self.living else "0"))
            return ()
        x, y = picture_origin(left, top, ZOOM)
        return ("--position", f"{x},{y}", "--side", str(SHOWN_SIDE), "--picture", str(self.picture))


def png_side(path):
    with open(path, "rb") as f:
        header = f.read(24)
    return int.from_bytes(header[16:20], "big")  # the width field of IHDR


def bare_picture(images):
    """The planet picture the bare window decodes: the smallest of them that is at least as large
    as the planet is shown, as a program that shows only that size would ship it."""
    device_side = int(SHOWN_SIDE + 0.5)
    fitting = [p for p in images.glob("nerith*.png") if png_side(p) >= device_side]
    if not fitting:
        sys.exit(f"no planet picture of at least {device_side} px in {images}")
    return min(fitting, key=png_side)


def start(program, desktop, root, left, top):
    """Starts a program with its planet's frame at (left, top); returns it and when it began."""
    n = Nerith(desktop, program.binary, root)
    args = program.arguments(n, left, top)
    desktop.xdotool("mousemove", *POINTER_PARKED)
    started = time.monotonic()
    n.proc = n.spawn(args)
    return n, started


def wait_painted(desktop, n, point, interval=0.002):
    bg = desktop.background

    def painted():
        if not n.alive():
            raise RuntimeError(f"{n.binary.name} exited:\n{n.log_tail()}")
        p = desktop.pixel(*point)
        return p != bg and p

    return wait_for(painted, 20, interval=interval, what=f"{n.binary.name} to paint {point}")


def stop(desktop, n, points):
    n.stop()
    bg = desktop.background
    wait_for(lambda: all(desktop.pixel(*p) == bg for p in points), 10,
             what=f"{n.binary.name}'s window to go")


def pid_of(desktop, command):
    return next(p.pid for p in desktop.procs if Path(p.args[0]).name == command)


def wait_quiet(pid, calm_ms=1.0, window=0.25):
    """Waits until a process spends under `calm_ms` of CPU in `window` seconds."""
    last = [procstats.thread_cpu_ns(pid)]

    def calm():
        time.sleep(window)
        now = procstats.thread_cpu_ns(pid)
        spent, last[0] = procstats.between(last[0], now) / 1e6, now
        return spent < calm_ms

    wait_for(calm, 15, interval=0, what=f"process {pid} to go quiet")


def drag_cost(desktop):
    """CPU milliseconds of the X server and of the compositor while the planet is dragged."""
    server, compositor = pid_of(desktop, "Xvfb"), pid_of(desktop, "picom")
    x, y = CENTRE
    desktop.xdotool("mousemove", x, y)
    wait_quiet(server)
    before = procstats.thread_cpu_ns(server), procstats.thread_cpu_ns(compositor)
    steps = []
    for i in range(1, DRAG_STEPS + 1):
        steps += ["mousemove", str(x + i), str(y), "sleep", str(DRAG_STEP_SECONDS)]
    desktop.run("xdotool", "mousedown", "1", *steps, "mouseup", "1", timeout=120)
    wait_quiet(server)
    after = procstats.thread_cpu_ns(server), procstats.thread_cpu_ns(compositor)
    # A window that stayed put would make the drag look cheap. The living planet may turn to the
    # next minute meanwhile: the planet is where it went, in whichever colour.
    wait_for(lambda: desktop.pixel(*DRAGGED_CENTRE) != desktop.background, 5,
             what="the window to follow the drag")
    return [procstats.between(b, a) / 1e6 for a, b in zip(after, before)]


def measure_run(program, desktop, root, settle, capture=False):
    """One start of one program: its figures, and with `capture` the pixels of its picture once
    settled."""
    n, started = start(program, desktop, root, LEFT, TOP)
    try:
        wait_painted(desktop, n, CENTRE)
        frame_ms = (time.monotonic() - started) * 1000
        cpu_ms = procstats.cpu_ms(n.proc.pid)
        time.sleep(settle)  # start-up work (first timers, caches) ends before memory is read
        memory = procstats.memory_kib(n.proc.pid)
        shared = procstats.others_mapping(QT_LIBRARY, n.proc.pid) > 0
        shown = desktop.pixels(*picture_origin(LEFT, TOP, ZOOM), *[int(SHOWN_SIDE + 0.5)] * 2) \
            if capture else None
        server_ms, compositor_ms = drag_cost(desktop)
        if not n.alive():
            raise RuntimeError(f"{n.binary.name} exited:\n{n.log_tail()}")
    finally:
        stop(desktop, n, (CENTRE, DRAGGED_CENTRE))
    # A reading taken while other Qt programs ran counts too little as private: none is kept.
    figures = {"frame": frame_ms, "cpu": cpu_ms, "peak": memory["peak"] / 1024,
               "private": None if shared else memory["private"] / 1024,
               "dirty": memory["dirty"] / 1024, "server": server_ms, "compositor": compositor_ms}
    return figures, shown


def idle_figures(programs, desktop, root, settle, seconds):
    """CPU and wake-ups of both programs over the same idle interval."""
    running = []
    try:
        for i, program in enumerate(programs):
            left = LEFT + i * IDLE_APART
            n, _ = start(program, desktop, root / f"idle-{program.name}", left, TOP)
            running.append(n)
            wait_painted(desktop, n, centre(left, TOP, ZOOM), interval=0.05)
        time.sleep(settle)
        pids = [n.proc.pid for n in running]
        before = [(procstats.thread_cpu_ns(p), procstats.switches(p)) for p in pids]
        t0 = time.monotonic()
        time.sleep(seconds)  # the measurement itself: both are left alone for this long
        after = [(procstats.thread_cpu_ns(p), procstats.switches(p)) for p in pids]
        elapsed = time.monotonic() - t0
        for n in running:
            if not n.alive():
                raise RuntimeError(f"{n.binary.name} exited while idle:\n{n.log_tail()}")
    finally:
        for n in running:
            n.stop()
    figures = {}
    for program, pid, (cpu0, sw0), (cpu1, sw1) in zip(programs, pids, before, after):
        figures[program.name] = {
            "cpu_pct": procstats.between(cpu0, cpu1) / 1e9 / elapsed * 100,
            "wakeups": procstats.between(sw0, sw1) / elapsed * 60,
            "main_wakeups": (sw1.get(str(pid), 0) - sw0.get(str(pid), 0)) / elapsed * 60,
            "threads": f"{len(sw0)} -> {len(sw1)}",
        }
    return figures


def differing_pixels(a, b):
    return sum(pa != pb for ra, rb in zip(a, b) for pa, pb in zip(ra, rb))


# Figures of every round: key, name with unit, budget as a ratio to the bare window (or None).
ROUND_ROWS = [
    ("frame", "first painted frame (ms)", TIGHT_BUDGET),
    ("cpu", f"CPU to first frame (ms, {procstats.TICK_MS:.0f} ms ticks)", None),
    ("peak", "peak memory, VmHWM (MiB)", None),
    ("private", "private memory, settled (MiB)", TIGHT_BUDGET),
    ("dirty", "  of which dirty (MiB)", RATIO_BUDGET),
    ("server", f"X server CPU, {DRAG_STEPS}-step drag (ms)", RATIO_BUDGET),
    ("compositor", f"compositor CPU, {DRAG_STEPS}-step drag (ms)", None),
]


def median(values):
    known = [v for v in values if v is not None]
    return statistics.median(known) if known else None


def paired_ratio(widget, bare):
    return median([w / b for w, b in zip(widget, bare) if w is not None and b])


def figure(value, digits=1):
    return "-" if value is None else f"{value:.{digits}f}"


def print_table(rounds, idle):
    table = []
    for key, name, budget in ROUND_ROWS:
        w = [r[key] for r in rounds["widget"]]
        b = [r[key] for r in rounds["bare"]]
        ratio = paired_ratio(w, b)
        ok = None if budget is None or ratio is None else ratio <= budget
        table.append((name, figure(median(w)), figure(median(b)),
                      "-" if ratio is None else f"{ratio:.2f}x",
                      f"<= {budget}x bare" if budget else "", ok))
    w, b = idle["widget"], idle["bare"]
    table += [
        ("idle CPU (%)", f"{w['cpu_pct']:.4f}", f"{b['cpu_pct']:.4f}",
         f"{w['cpu_pct'] - b['cpu_pct']:+.4f}", f"<= bare + {IDLE_CPU_OVER_BARE_PCT} %",
         w["cpu_pct"] <= b["cpu_pct"] + IDLE_CPU_OVER_BARE_PCT),
        ("idle wake-ups, all threads (/min)", f"{w['wakeups']:.1f}", f"{b['wakeups']:.1f}",
         f"{w['wakeups'] - b['wakeups']:+.1f}", f"<= bare + {IDLE_WAKEUPS_OVER_BARE_PER_MIN}",
         w["wakeups"] <= b["wakeups"] + IDLE_WAKEUPS_OVER_BARE_PER_MIN),
        ("idle wake-ups, main thread (/min)", f"{w['main_wakeups']:.1f}",
         f"{b['main_wakeups']:.1f}", "", "", None),
        ("threads (start -> end of idle)", w["threads"], b["threads"], "", "", None),
    ]
    print_rows(("measure", "widget", "bare", "ratio", "budget", "ok"), table)


def print_living_table(rounds, idle):
    """The living planet's figures beside the widget's without it."""
    table = []
    for key, name, _ in ROUND_ROWS:
        on = median([r[key] for r in rounds["living"]])
        off = median([r[key] for r in rounds["widget"]])
        more = None if on is None or off is None else on - off
        budget, ok = "", None
        if key == "frame":
            ratio = paired_ratio([r[key] for r in rounds["living"]],
                                 [r[key] for r in rounds["bare"]])
            budget, ok = f"<= {RATIO_BUDGET}x bare", ratio is not None and ratio <= RATIO_BUDGET
        elif key == "private":
            budget = f"<= +{LIVING_MEMORY_MIB} MiB"
            ok = more is not None and more <= LIVING_MEMORY_MIB
        table.append((name, figure(on), figure(off), "-" if more is None else f"{more:+.1f}",
                      budget, ok))
    on, off = idle["living"], idle["widget"]
    table += [
        ("idle CPU (%)", f"{on['cpu_pct']:.4f}", f"{off['cpu_pct']:.4f}",
         f"{on['cpu_pct'] - off['cpu_pct']:+.4f}", f"<= {LIVING_IDLE_CPU_PCT} %",
         on["cpu_pct"] <= LIVING_IDLE_CPU_PCT),
        ("idle wake-ups, all threads (/min)", f"{on['wakeups']:.1f}", f"{off['wakeups']:.1f}",
         f"{on['wakeups'] - off['wakeups']:+.1f}", f"<= +{LIVING_WAKEUPS_PER_MIN}",
         on["wakeups"] - off["wakeups"] <= LIVING_WAKEUPS_PER_MIN),
        ("idle wake-ups, main thread (/min)", f"{on['main_wakeups']:.1f}",
         f"{off['main_wakeups']:.1f}", f"{on['main_wakeups'] - off['main_wakeups']:+.1f}", "",
         None),
        ("threads (start -> end of idle)", on["threads"], off["threads"], "", "", None),
    ]
    print_rows(("measure", "living on", "off", "more", "budget", "ok"), table)


def print_rows(header, table):
    widths = [max(len(str(row[i])) for row in table + [header]) for i in range(5)]
    for row in [header] + table:
        ok = row[5]
        mark = "ok" if row is header else ("" if ok is None else ("yes" if ok else "NO"))
        cells = [f"{row[0]:<{widths[0]}}"] + [f"{row[i]:>{widths[i]}}" for i in (1, 2, 3)]
        print("  ".join(cells + [f"{row[4]:<{widths[4]}}", mark]).rstrip())


def joined(figures, key, spec):
    return " / ".join("-" if f[key] is None else format(f[key], spec) for f in figures)


def load_line(start, end):
    text = f"load average (1 min, {os.cpu_count()} CPUs): {start:.2f} at the start, {end:.2f} at the end"
    if max(start, end) > LOAD_LIMIT:
        text += f"\nrerun: load above {LOAD_LIMIT:.0f}, the figures are not trustworthy"
    return text


def main():
    widget_bin = Path(os.environ.get("NERITH_BIN", REPO / "build" / "nerith")).resolve()
    bare_bin = Path(os.environ.get("NERITH_BARE_BIN",
                                   REPO / "build" / "bench" / "bare" / "nerith_bare")).resolve()
    rounds = int(os.environ.get("NERITH_ROUNDS", "10"))
    settle = float(os.environ.get("NERITH_SETTLE_SECONDS", "5"))
    idle = float(os.environ.get("NERITH_IDLE_SECONDS", "300"))
    for binary in (widget_bin, bare_bin):
        if not os.access(binary, os.X_OK):
            sys.exit(f"{binary} is not built")
    picture = bare_picture(widget_bin.parent / "resources" / "images")
    programs = [Program("widget", widget_bin), Program("bare", bare_bin, picture)]
    if os.environ.get("NERITH_LIVING", "0") == "1":
        programs.append(Program("living", widget_bin, living=True))

    load_start = os.getloadavg()[0]
    print(f"{rounds} rounds, order turned every round; {settle:.0f} s settling; {idle:.0f} s idle "
          f"with all {len(programs)} side by side\nbare window: {picture.name} "
          f"({png_side(picture)} px) shown at {SHOWN_SIDE} px", flush=True)
    results = {p.name: [] for p in programs}
    with tempfile.TemporaryDirectory(prefix="nerith-compare-") as tmp, \
            Desktop(os.path.join(tmp, "logs")) as desktop:
        tmp = Path(tmp)
        # A first start of each fills the caches; it is not counted, and shows that both put the
        # same pixels at the same place.
        shown = [measure_run(p, desktop, tmp / f"warm-{p.name}", settle, capture=True)[1]
                 for p in programs]
        differ = differing_pixels(*shown[:2])
        print(f"same picture at the same place: {'yes' if differ == 0 else 'NO'} "
              f"({differ} of {len(shown[0]) ** 2} pixels differ)", flush=True)
        for r in range(rounds):
            # Each program goes first in turn, and the order runs backwards every other round.
            order = programs[r % len(programs):] + programs[:r % len(programs)]
            if r % 2:
                order.reverse()
            for p in order:
                results[p.name].append(measure_run(p, desktop, tmp / f"{r}-{p.name}", settle)[0])
            last = [results[p.name][-1] for p in programs]
            print(f"round {r + 1}/{rounds}, {' / '.join(p.name for p in programs)}: first frame "
                  f"{joined(last, 'frame', '.0f')} ms, private {joined(last, 'private', '.1f')} "
                  f"MiB, drag X server {joined(last, 'server', '.0f')} ms", flush=True)
        print(f"idle: {idle:.0f} s after {settle:.0f} s settling ...", flush=True)
        idle_results = idle_figures(programs, desktop, tmp, settle, idle)
    load_end = os.getloadavg()[0]

    print()
    print(load_line(load_start, load_end))
    shared = sum(r["private"] is None for runs in results.values() for r in runs)
    if shared:
        print(f"rerun: other Qt programs ran during {shared} of {len(programs) * rounds} memory "
              "readings, which are left out of private memory (they would count shared pages as "
              "not private)")
    print_table(results, idle_results)
    if "living" in results:
        print()
        print_living_table(results, idle_results)


if __name__ == "__main__":
    main()
