"""A private session bus with the accessibility bus on it, and a probe that reads it.

Qt exposes every control over AT-SPI when QT_LINUX_ACCESSIBILITY_ALWAYS_ON is set and the
session bus has the accessibility bus; the probe is Debian's python3 with pyatspi, run as a
separate process so that nothing in the test process holds a bus connection.
"""

import json
import subprocess
from pathlib import Path

from xdesktop import stop_process, wait_for

PROBE = Path(__file__).resolve().parent / "atspi_probe.py"
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


class AccessibilityBus:
    def __init__(self, desktop):
        self.desktop = desktop
        self.procs = []
        self.address = None

    def __enter__(self):
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               env=self.desktop.env, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True, start_new_session=True)
        self.procs.append(bus)
        self.address = bus.stdout.readline().strip()
        self.procs.append(subprocess.Popen([LAUNCHER, "--launch-immediately"], env=self.env(),
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                           start_new_session=True))
        return self

    def __exit__(self, *exc):
        for p in reversed(self.procs):
            stop_process(p)

    def env(self):
        return dict(self.desktop.env, DBUS_SESSION_BUS_ADDRESS=self.address)

    def program_env(self):
        """What the program under test needs to show itself on this bus."""
        return {"DBUS_SESSION_BUS_ADDRESS": self.address, "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"}

    def _probe(self, *args):
        r = subprocess.run(["/usr/bin/python3", str(PROBE), *args], env=self.env(),
                           capture_output=True, text=True, timeout=60)
        return r.stdout.strip()

    def objects(self):
        """[role, name] of every object of the program, or None before it is on the bus."""
        return json.loads(self._probe("names") or "null")

    def wait_objects(self, condition, what):
        return wait_for(lambda: (objs := self.objects()) and condition(objs) and objs, 20,
                        interval=0.5, what=what)

    def layout(self):
        """[role, name, x, y, width, height] of every object that shows, on the screen."""
        return json.loads(self._probe("layout") or "[]")

    def press(self, role, name):
        return self._probe("press", role, name) == "pressed"

    def set_value(self, role, name, value):
        return self._probe("set", role, name, str(value)) == "set"

    def states(self, role, name):
        """The names of the object's states ("enabled", "checked", ...), or None without it."""
        out = self._probe("states", role, name)
        return json.loads(out) if out.startswith("[") else None

    def extents(self, role, name):
        """(x, y, width, height) of the object on the screen."""
        out = self._probe("extents", role, name)
        return tuple(json.loads(out)) if out.startswith("[") else None
