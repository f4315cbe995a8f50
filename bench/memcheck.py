#!/usr/bin/env python3
"""Reads of memory that was never written: the widget runs under valgrind's memcheck on a
private X desktop (Xvfb, openbox, picom) with its living planet on. It starts, shows its first
living picture, zooms in and out again with Ctrl and the wheel, shows the picture of the next
minute and quits from its menu; then the script prints memcheck's summary. Any error
report fails it: the reports, with where each value came from, are in the log it names.
Reports from the libraries below the program that our code does not cause are suppressed in
bench/memcheck.supp, each with its reason.

Environment: NERITH_BIN (default build/nerith), NERITH_MEMCHECK_LOG (default
build/memcheck.log).
"""

import os
import re
import shlex
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

from nerithproc import Nerith  # noqa: E402
from planetgeometry import centre  # noqa: E402
from widgetcase import QUIT, choose_from_bottom  # noqa: E402
from xdesktop import Desktop, wait_for  # noqa: E402

LEFT, TOP, ZOOM = 200, 150, 0.25
ON_PLANET = centre(LEFT, TOP, ZOOM)
# Under memcheck the program runs some twenty to fifty times slower than on its own.
SLOW = 180


def planet(desktop, nerith, side=24):
    """The pixels of a square in the middle of the widget's window."""
    x, y, w, h = nerith.geometry()
    return desktop.pixels(x + w // 2 - side // 2, y + h // 2 - side // 2, side, side)


def wait_changed(desktop, nerith, before, what):
    wait_for(lambda: planet(desktop, nerith) != before, SLOW, interval=0.5, what=what)


def zoom(desktop, nerith, button):
    before = nerith.geometry()
    x, y, w, h = before
    desktop.xdotool("mousemove", x + w // 2, y + h // 2, "keydown", "ctrl", "click", button,
                    "keyup", "ctrl")
    wait_for(lambda: nerith.geometry() != before, SLOW, interval=0.5, what="the zoom")


def main():
    binary = Path(os.environ.get("NERITH_BIN", REPO / "build" / "nerith")).resolve()
    log = Path(os.environ.get("NERITH_MEMCHECK_LOG", REPO / "build" / "memcheck.log")).resolve()
    log.parent.mkdir(parents=True, exist_ok=True)
    # A child between its fork and its exec (the session bus's autolaunch, say) runs Qt's and
    # the C library's code, not ours.
    options = ["--tool=memcheck", "--track-origins=yes", "--num-callers=40", "--leak-check=no",
               "--child-silent-after-fork=yes",
               f"--suppressions={REPO / 'bench' / 'memcheck.supp'}", f"--log-file={log}"]
    started = time.monotonic()
    with tempfile.TemporaryDirectory() as root, Desktop(os.path.join(root, "logs")) as desktop:
        # The program is started through a script that hands its process over to memcheck, so
        # that the process the desktop sees is the program's own.
        wrapper = Path(root) / "nerith-under-memcheck"
        wrapper.write_text("#!/bin/sh\nexec valgrind " + " ".join(map(shlex.quote, options)) +
                           f" {shlex.quote(str(binary))} \"$@\"\n")
        wrapper.chmod(0o755)
        nerith = Nerith(desktop, wrapper, Path(root) / "run")
        nerith.start({"maximiseFormX": f" {LEFT}", "maximiseFormY": f" {TOP}",
                      "gaugeSize": "25", "opacity": "100", "enableTooltips": "0",
                      "livingPlanet": "1"}, wait=False)
        try:
            nerith.wid = nerith.wait_window(timeout=SLOW)
            nerith.wait_painted(ON_PLANET, timeout=SLOW)
            wait_changed(desktop, nerith, planet(desktop, nerith), "the first living picture")
            print(f"  started, living picture shown: {time.monotonic() - started:.0f} s", flush=True)
            for button in ("4", "5"):
                shown = planet(desktop, nerith)
                zoom(desktop, nerith, button)
                wait_changed(desktop, nerith, shown, "the picture at the new zoom")
            print(f"  zoomed in and out: {time.monotonic() - started:.0f} s", flush=True)
            # The picture of the next minute takes seconds to render under memcheck: the one
            # shown as the minute turns is still the last.
            minute = int(time.time() // 60)
            wait_for(lambda: int(time.time() // 60) > minute, 61, interval=0.1,
                     what="the next minute")
            shown = planet(desktop, nerith)
            wait_changed(desktop, nerith, shown, "the picture of the next minute")
            print(f"  next minute shown: {time.monotonic() - started:.0f} s", flush=True)
            choose_from_bottom(desktop, nerith, QUIT)
            nerith.proc.wait(SLOW)
            print(f"  quit from the menu: {time.monotonic() - started:.0f} s", flush=True)
        finally:
            # Memcheck writes its summary at any end, a signal's too.
            nerith.stop()
    text = log.read_text(errors="replace")
    summary = re.findall(r"^==\d+== (ERROR SUMMARY: .*)$", text, re.M)
    print(f"{summary[-1] if summary else 'no summary: see the log'} "
          f"({time.monotonic() - started:.0f} s; log: {log})")
    return 0 if summary and summary[-1].startswith("ERROR SUMMARY: 0 errors") else 1


if __name__ == "__main__":
    sys.exit(main())
