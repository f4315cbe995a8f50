#!/usr/bin/env python3
"""The preferences window's cost: the widget starts on a private X desktop (Xvfb, openbox,
picom) without it; the menu's "Widget Preferences" opens it, and the script times the command
(the Return that chooses it) to the window painted on the screen, then reads the private memory
before the menu, with the menu shown, with the window open and after closing it, then after
opening and closing it a second time. Each round starts the widget afresh, so every first opening
is a first one. Prints medians beside the budget: 150 ms to the painted window, and closing gives
back most of what opening took from the command on. The menu's first showing is told apart: the
first text laid out loads the system's fonts for all text to come, and the menu keeps them. The
second opening shows how much of what stays is used again.

Environment: NERITH_BIN (default build/nerith), NERITH_ROUNDS (5).
"""

import os
import statistics
import sys
import tempfile
import time
from pathlib import Path

from reload import settled_memory

REPO = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

from nerithproc import Nerith  # noqa: E402
from planetgeometry import centre  # noqa: E402
from widgetcase import PREFERENCES, open_menu  # noqa: E402
from xdesktop import SCREEN_H, SCREEN_W, Desktop, wait_for  # noqa: E402

LEFT, TOP, ZOOM = 200, 150, 0.25
ON_PLANET = centre(LEFT, TOP, ZOOM)
# The window opens in the middle of the screen, 606 pixels wide; just inside its left edge its
# background shows, in the dark shade.
WINDOW_WIDTH = 9090 // 15
WATCHED = (SCREEN_W // 2 - WINDOW_WIDTH // 2 + 6, SCREEN_H // 2)
DARK_SHADE = (212, 208, 199)
BUDGET_MS = 150


def open_and_close(desktop, nerith):
    """(private dirty KiB with the menu shown, ms from the command to the painted window, KiB
    open, KiB closed)."""
    open_menu(desktop, nerith, ON_PLANET)
    shown = settled_memory(nerith.proc.pid)["dirty"]
    desktop.xdotool("key", *(["Down"] * PREFERENCES))
    desktop.xdotool("key", "Return")
    start = time.perf_counter()
    wait_for(lambda: desktop.pixel(*WATCHED) == DARK_SHADE, 10, interval=0.001,
             what="the preferences painted")
    took_ms = (time.perf_counter() - start) * 1000
    opened = settled_memory(nerith.proc.pid)["dirty"]
    desktop.xdotool("key", "Escape")
    wait_for(lambda: desktop.pixel(*WATCHED) != DARK_SHADE, 10, what="the window closed")
    return shown, took_ms, opened, settled_memory(nerith.proc.pid)["dirty"]


def one_round(desktop, binary, root):
    nerith = Nerith(desktop, binary, root)
    nerith.start({"maximiseFormX": f" {LEFT}", "maximiseFormY": f" {TOP}", "gaugeSize": "25",
                  "opacity": "100", "enableTooltips": "0", "skinTheme": "dark"})
    try:
        nerith.wait_painted(ON_PLANET)
        before = settled_memory(nerith.proc.pid)["dirty"]
        first = open_and_close(desktop, nerith)
        second = open_and_close(desktop, nerith)
    finally:
        nerith.stop()
    return before, first, second


def main():
    binary = Path(os.environ.get("NERITH_BIN", REPO / "build" / "nerith")).resolve()
    rounds = int(os.environ.get("NERITH_ROUNDS", "5"))
    results = []
    with tempfile.TemporaryDirectory() as root, Desktop(os.path.join(root, "logs")) as desktop:
        for n in range(rounds):
            results.append(one_round(desktop, binary, Path(root) / f"run{n}"))
            before, (shown, took, opened, closed), (_, again, reopened, reclosed) = results[-1]
            print(f"  round {n + 1}: painted {took:.1f} ms after the command ({again:.1f} ms the "
                  f"second time); private dirty {before} KiB, {shown} KiB with the menu shown, "
                  f"{opened} KiB open, {closed} KiB closed, {reopened} KiB open again, {reclosed} "
                  f"KiB closed again", flush=True)
    took = statistics.median(r[1][1] for r in results)
    menu = statistics.median(r[1][0] - r[0] for r in results)
    cost = statistics.median(r[1][2] - r[1][0] for r in results)
    back = statistics.median(r[1][2] - r[1][3] for r in results)
    again = statistics.median(r[2][2] - r[1][3] for r in results)
    ok_time = took <= BUDGET_MS
    ok_back = back >= cost / 2
    print(f"first opening: {took:.1f} ms to the painted window "
          f"({'within' if ok_time else 'OVER'} the budget of {BUDGET_MS} ms)")
    print(f"memory: the menu's first showing took {menu} KiB of private dirty memory (the fonts "
          f"for all text, which it keeps); opening took {cost} KiB more, closing gave back {back} "
          f"KiB ({'most' if ok_back else 'NOT most'} of it); opening again took {again} KiB more")
    return 0 if ok_time and ok_back else 1


if __name__ == "__main__":
    sys.exit(main())
