"""The real program on a private desktop: its settings folder, its process, its window."""

import os
import re
import subprocess
from pathlib import Path

from planetgeometry import centre, frame_position
from xdesktop import Timeout, stop_process, wait_for

SECTION = "Software\\Nerith"


def settings_bytes(values, first_run=False):
    """An INI file as the program writes it: CRLF lines under the one section."""
    values = dict(values)
    if not first_run and not any(k.lower() == "firsttimerun" for k in values):
        values["firstTimeRun"] = "false"
    lines = [f"[{SECTION}]"] + [f"{k}={v}" for k, v in values.items()]
    return ("\r\n".join(lines) + "\r\n").encode("utf-8")


def parse_settings(data):
    """Keys (lower-cased) of the program's section with their raw values, blanks kept."""
    text = data.decode("utf-8", errors="replace")
    values, in_section = {}, False
    for line in re.split(r"\r\n|\n|\r", text):
        stripped = line.strip()
        if stripped.startswith("[") and stripped.endswith("]"):
            in_section = stripped[1:-1].strip().lower() == SECTION.lower()
            continue
        if in_section and "=" in line:
            key, value = line.split("=", 1)
            values[key.strip().lower()] = value
    return values


class Nerith:
    TITLE = "^planet Widget$"

    def __init__(self, desktop, binary, root):
        self.desktop = desktop
        self.binary = Path(binary)
        self.root = Path(root)
        self.config_home = self.root / "config"
        self.home = self.root / "home"
        self.runtime = self.root / "runtime"
        for d in (self.config_home, self.home, self.runtime):
            d.mkdir(parents=True, exist_ok=True)
        self.runtime.chmod(0o700)
        self.settings_path = self.config_home / "Nerith" / "settings.ini"
        self.log_path = self.root / "nerith.log"
        self.proc = None
        self.wid = None
        self.helpers = []

    # --- settings ------------------------------------------------------------------------

    def write_settings(self, values=None, first_run=False, raw=None):
        self.settings_path.parent.mkdir(parents=True, exist_ok=True)
        self.settings_path.write_bytes(raw if raw is not None else settings_bytes(values or {}, first_run))

    def settings(self):
        try:
            return parse_settings(self.settings_path.read_bytes())
        except FileNotFoundError:
            return {}

    def setting(self, key):
        return self.settings().get(key.lower())

    def wait_setting(self, key, value, timeout=10):
        wait_for(lambda: self.setting(key) == value, timeout,
                 what=f"{key}={value!r} in settings.ini (now {self.setting(key)!r})")

    # --- process -------------------------------------------------------------------------

    def environment(self, extra=None, path_prefix=None):
        env = dict(self.desktop.env)
        for var in ("XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID",
                    "QT_QPA_PLATFORMTHEME", "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS"):
            env.pop(var, None)
        env.update({
            "XDG_CONFIG_HOME": str(self.config_home),
            "HOME": str(self.home),
            "XDG_RUNTIME_DIR": str(self.runtime),
            "QT_QPA_PLATFORM": "xcb",
            "NO_AT_BRIDGE": "1",
        })
        if path_prefix:
            env["PATH"] = f"{path_prefix}{os.pathsep}{env.get('PATH', '')}"
        if extra:
            env.update(extra)
        return env

    def spawn(self, args=(), extra_env=None, path_prefix=None, preexec=None):
        log = open(self.log_path, "ab")
        return subprocess.Popen([str(self.binary), *args], env=self.environment(extra_env, path_prefix),
                                cwd=str(self.root), stdin=subprocess.DEVNULL, stdout=log,
                                stderr=subprocess.STDOUT, start_new_session=True, preexec_fn=preexec)

    def start(self, settings=None, first_run=False, raw=None, args=(), env=None, path_prefix=None,
              wait=True, preexec=None):
        """Writes the settings (None with no raw bytes: no file at all) and starts the program;
        `preexec` runs in the new process before the program (a umask, a limit)."""
        if settings is not None or raw is not None:
            self.write_settings(settings, first_run, raw)
        self.proc = self.spawn(args, env, path_prefix, preexec)
        if wait:
            self.wid = self.wait_window()
        return self

    def alive(self):
        return self.proc is not None and self.proc.poll() is None

    def own_windows(self, visible=True):
        wids = self.desktop.windows_named(self.TITLE, visible)
        if self.proc is None:
            return wids
        return [w for w in wids if self.desktop.window_pid(w) in (None, self.proc.pid)]

    def wait_window(self, timeout=10, exclude=()):
        def mapped():
            if not self.alive():
                raise AssertionError(f"nerith exited with {self.proc.returncode}:\n{self.log_tail()}")
            wids = [w for w in self.own_windows() if w not in exclude]
            return wids[0] if wids else None

        return wait_for(mapped, timeout, what="the window 'planet Widget' to be mapped")

    def geometry(self):
        return self.desktop.geometry(self.wid)

    def position(self):
        """The widget's position as the settings keep it (its frame's, not its window's)."""
        g = self.geometry()
        return frame_position(*g) if g else None

    def wait_position(self, pos, timeout=10):
        return wait_for(lambda: self.position() == tuple(pos), timeout,
                        what=f"the window at {pos} (now {self.position()})")

    def planet_centre(self, zoom=0.25):
        return centre(*self.position(), zoom)

    def wait_painted(self, point, timeout=10):
        """Waits until the planet's pixel at `point` is no longer the desktop, and returns it."""
        bg = self.desktop.background
        return wait_for(lambda: (p := self.desktop.pixel(*point)) != bg and p, timeout,
                        what=f"the planet painted at {point}")

    def stable_pixel(self, point, timeout=10):
        """The pixel once two reads 100 ms apart agree (a compositor may still be catching up)."""
        last = [None]

        def settled():
            p = self.desktop.pixel(*point)
            same = p == last[0]
            last[0] = p
            return same and p

        return wait_for(settled, timeout, interval=0.1, what=f"the pixel at {point} to settle")

    def stop(self):
        for p in self.helpers:
            stop_process(p)
        stop_process(self.proc)

    def log_tail(self, n=40):
        try:
            lines = self.log_path.read_text(errors="replace").splitlines()
        except FileNotFoundError:
            return "(no output)"
        return "\n".join(lines[-n:]) or "(no output)"

    def describe(self):
        try:
            ini = self.settings_path.read_bytes()[:2000]
        except FileNotFoundError:
            ini = b"(no settings file)"
        rc = None if self.proc is None else self.proc.poll()
        return (f"--- nerith in {self.root} (exit {rc}) ---\n{self.log_tail()}\n"
                f"--- settings.ini ---\n{ini!r}")


def focus(desktop, nerith, point):
    """Clicks the planet so that the widget window has the keyboard."""
    desktop.xdotool("mousemove", *point, "click", "1")
    try:
        wait_for(lambda: desktop.focused_window() == nerith.wid, 3, what="keyboard focus")
    except Timeout:
        # The key test that follows tells whether keys arrive; focus may sit on a frame window.
        pass
