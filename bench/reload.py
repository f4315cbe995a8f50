#!/usr/bin/env python3
"""Memory over many reloads: the widget starts on a private X desktop (Xvfb, openbox, picom),
F5 reloads it 500 times, each reload awaited by its new window, and the script prints its
private memory at the start (after a few reloads, once every cache a reload fills is warm) and
at the end, beside the budget: the end within 1 MiB of the start. The budget holds the private
dirty memory (the heap and what else the program wrote), read once it has settled: the clean
library pages that count as private change with the other Qt programs that happen to run.

Environment: NERITH_BIN (default build/nerith), NERITH_RELOADS (500).
"""

import os
import sys
import tempfile
import time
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


def settled_memory(pid):
    """Private and private dirty memory once two readings 200 ms apart agree within 16 KiB."""
    last = procstats.memory_kib(pid)
    for _ in range(25):
        time.sleep(0.2)
        now = procstats.memory_kib(pid)
        if abs(now["dirty"] - last["dirty"]) < 16:
            return now
        last = now
    return last


def main():
    binary = Path(os.environ.get("NERITH_BIN", REPO / "build" / "nerith")).resolve()
    reloads = max(100, int(os.environ.get("NERITH_RELOADS", "500")) // 100 * 100)
    with tempfile.TemporaryDirectory() as root, Desktop(os.path.join(root, "logs")) as desktop:
        nerith = Nerith(desktop, binary, Path(root) / "run")
        nerith.start({"maximiseFormX": f" {LEFT}", "maximiseFormY": f" {TOP}",
                      "gaugeSize": "25", "opacity": "100", "enableTooltips": "0"})
        try:
            nerith.wait_painted(ON_PLANET)
            for _ in range(WARM_UP):
                reload_once(desktop, nerith)
            nerith.wait_painted(ON_PLANET)
            start = settled_memory(nerith.proc.pid)
            for done in range(1, reloads + 1):
                reload_once(desktop, nerith)
                if done % 100 == 0:
                    nerith.wait_painted(ON_PLANET)
                    now = settled_memory(nerith.proc.pid)
                    print(f"  after {done:4} reloads: {now['private']} KiB private, "
                          f"{now['dirty']} KiB of it dirty", flush=True)
            end = now
        finally:
            nerith.stop()
    growth = end["dirty"] - start["dirty"]
    verdict = "within" if growth <= BUDGET_KIB else "OVER"
    print(f"private memory: {start['private']} KiB ({start['dirty']} KiB dirty) at the start, "
          f"{end['private']} KiB ({end['dirty']} KiB dirty) after {reloads} reloads: dirty "
          f"{growth:+} KiB ({verdict} the budget of {BUDGET_KIB} KiB)")
    return 0 if growth <= BUDGET_KIB else 1


if __name__ == "__main__":
    sys.exit(main())
