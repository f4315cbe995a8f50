#!/usr/bin/env python3
"""Memory over many reloads: the widget starts on a private X desktop (Xvfb, openbox, picom),
F5 reloads it 500 times, each reload awaited by its new window, and the script prints its
private memory at the start (after a few reloads, once every cache a reload fills is warm) and
at the end, beside the budget: the end within 1 MiB of the start.

Environment: NERITH_BIN (default build/nerith), NERITH_RELOADS (500).
"""

import os
import sys
import tempfile
from pathlib import Path

import procstats

REPO = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

from nerithproc import Nerith, focus  # noqa: E402
from planetgeometry import centre  # noqa: E402
from xdesktop import Desktop, wait_for  # noqa: E402

LEFT, TOP, ZOOM = 200, 150, 0.25
ON_PLANET = centre(LEFT, TOP, ZOOM)
WARM_UP = 5
BUDGET_KIB = 1024


def reload_once(desktop, nerith):
    old = nerith.wid
    focus(desktop, nerith, ON_PLANET)
    desktop.xdotool("key", "F5")
    nerith.wid = nerith.wait_window(exclude=(old,))
    wait_for(lambda: not desktop.is_viewable(old), what="the old window to go")


def main():
    binary = Path(os.environ.get("NERITH_BIN", REPO / "build" / "nerith")).resolve()
    reloads = int(os.environ.get("NERITH_RELOADS", "500"))
    with tempfile.TemporaryDirectory() as root, Desktop(os.path.join(root, "logs")) as desktop:
        nerith = Nerith(desktop, binary, Path(root) / "run")
        nerith.start({"maximiseFormX": f" {LEFT}", "maximiseFormY": f" {TOP}",
                      "gaugeSize": "25", "opacity": "100", "enableTooltips": "0"})
        try:
            nerith.wait_painted(ON_PLANET)
            for _ in range(WARM_UP):
                reload_once(desktop, nerith)
            start = procstats.memory_kib(nerith.proc.pid)["private"]
            for done in range(1, reloads + 1):
                reload_once(desktop, nerith)
                if done % 100 == 0:
                    now = procstats.memory_kib(nerith.proc.pid)["private"]
                    print(f"  after {done:4} reloads: {now} KiB private", flush=True)
            end = procstats.memory_kib(nerith.proc.pid)["private"]
        finally:
            nerith.stop()
    growth = end - start
    verdict = "within" if growth <= BUDGET_KIB else "OVER"
    print(f"private memory: {start} KiB at the start, {end} KiB after {reloads} reloads: "
          f"{growth:+} KiB ({verdict} the budget of {BUDGET_KIB} KiB)")
    return 0 if growth <= BUDGET_KIB else 1


if __name__ == "__main__":
    sys.exit(main())
