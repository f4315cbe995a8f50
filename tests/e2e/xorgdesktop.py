"""Desktops whose screen is not the shared 1920 x 1080 one.

`SizedDesktop` is Xvfb at any size. `XorgDesktop` runs Xorg on the dummy video driver, whose
screen can be turned and split into monitors while the widget runs (Xvfb cannot change mode).
Both keep the shared desktop's window manager, compositor and probes.
"""

import os
import re
import shutil
import subprocess

from xdesktop import Desktop, XConnection, _free_display_number, _start, stop_process, wait_for

PORTRAIT = (1080, 1920)
LANDSCAPE = (1920, 1080)
WIDE = (3200, 1080)

XORG_CONF = """\
Section "Device"
  Identifier "dummy"
  Driver "dummy"
  VideoRam 256000
EndSection
Section "Monitor"
  Identifier "mon"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
  Modeline "1920x1080" 148.50 1920 2008 2052 2200 1080 1084 1089 1125 +hsync +vsync
  Modeline "1080x1920" 148.50 1080 1168 1212 1320 1920 1924 1929 2015 +hsync +vsync
  Modeline "3200x1080" 297.00 3200 3288 3332 3520 1080 1084 1089 1125 +hsync +vsync
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "mon"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "1920x1080" "1080x1920" "3200x1080"
    Virtual 3200 1920
  EndSubSection
EndSection
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
EndSection
"""

OUTPUT = "DUMMY0"


class ServerUnavailable(RuntimeError):
    """The X server could not be started here at all (as opposed to failing later)."""


class SizedDesktop(Desktop):
    """Xvfb at `size`, with the shared desktop's window manager, compositor and probes."""

    def __init__(self, logdir, size, **kwargs):
        super().__init__(logdir, **kwargs)
        self.initial_size = size

    def start(self):
        # The shared start-up probes a corner of a 1920 x 1080 screen, which another size may
        # not have: a read outside the root is an X error that ends the whole test run.
        os.makedirs(self.logdir, exist_ok=True)
        try:
            self._start_server()
            self._start_wm()
            # The root picture is 1920 x 1080 and tiles; larger screens are covered too.
            self.conn.set_background(self.background)
            self.run("xsetroot", "-solid", "#%02x%02x%02x" % self.background, check=False)
            if self.compositor:
                self._start_compositor()
                self.wait_background_shown()
        except BaseException:
            self.stop()
            raise
        return self

    def server_command(self, display):
        w, h = self.initial_size
        return ["Xvfb", display, "-screen", "0", f"{w}x{h}x24", "-nolisten", "tcp", "-noreset"]

    def _start_server(self):
        for _ in range(5):
            display = f":{_free_display_number()}"
            proc = _start(self.server_command(display), os.environ, self._log("server"))
            self.display = display

            def answers():
                if proc.poll() is not None:
                    return "exited"
                r = subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
                return "up" if r.returncode == 0 else None

            try:
                state = wait_for(answers, 15, what=f"the X server on {display}")
            except AssertionError:
                stop_process(proc)
                raise ServerUnavailable(f"{self.server_command(display)[0]} did not answer on {display}")
            if state == "up":
                self.procs.append(proc)
                self.conn = XConnection(display)
                return
            self.server_exited(proc)
        raise ServerUnavailable("no X server could be started")

    def server_exited(self, proc):
        """An early exit is taken for a taken display number: the caller tries the next one."""

    def size(self):
        """The root window's size now."""
        out = self.run("xwininfo", "-root", check=False)
        w = re.search(r"^\s*Width:\s*(\d+)", out, re.M)
        h = re.search(r"^\s*Height:\s*(\d+)", out, re.M)
        return int(w.group(1)), int(h.group(1))

    def wait_background_shown(self, timeout=10):
        """Waits until the compositor paints the desktop into the screen's far corner."""
        w, h = self.size()
        wait_for(lambda: self.pixel(w - 1, h - 1) == self.background, timeout,
                 what=f"the compositor to paint the background at ({w - 1}, {h - 1})")


class XorgDesktop(SizedDesktop):
    """Xorg with the dummy driver: one output whose mode and monitors change at run time."""

    def __init__(self, logdir, **kwargs):
        super().__init__(logdir, LANDSCAPE, **kwargs)
        self.conf = os.path.join(logdir, "xorg.conf")
        # An empty snippet folder. Xorg may turn it down and read the system's instead, whose
        # input snippets change nothing here since devices are not added automatically.
        self.confdir = os.path.join(logdir, "xorg.conf.d")

    @staticmethod
    def unavailable_reason():
        if shutil.which("Xorg") is None:
            return "Xorg is not installed (scripts/deps.sh --test)"
        if not any(os.path.exists(os.path.join(d, "dummy_drv.so"))
                   for d in ("/usr/lib/xorg/modules/drivers", "/usr/lib64/xorg/modules/drivers")):
            return "the dummy video driver is not installed (scripts/deps.sh --test)"
        return None

    def start(self):
        os.makedirs(self.confdir, exist_ok=True)
        with open(self.conf, "w") as f:
            f.write(XORG_CONF)
        return super().start()

    def server_command(self, display):
        return ["Xorg", display, "-noreset", "-nolisten", "tcp", "-config", self.conf,
                "-logfile", os.path.join(self.logdir, "xorg.log"), "-configdir", self.confdir]

    def server_exited(self, proc):
        # Unlike Xvfb, Xorg also exits when it may not run here (not root, no device access):
        # tell that apart from a display number taken in the meantime.
        log = self.log_tail()
        if "already active" not in log and "Server is already" not in log:
            raise ServerUnavailable(f"Xorg exited with {proc.returncode}:\n{log}")

    def log_tail(self, n=15):
        lines = []
        for name in ("server.log", "xorg.log"):
            try:
                with open(os.path.join(self.logdir, name), errors="replace") as f:
                    lines += f.read().splitlines()[-n:]
            except FileNotFoundError:
                pass
        return "\n".join(lines)

    # --- screen layout -------------------------------------------------------------------

    def xrandr(self, *args):
        return self.run("xrandr", *args)

    def monitors(self):
        """Names of the RandR monitors, as in `xrandr --listmonitors`."""
        out = self.xrandr("--listmonitors")
        return re.findall(r"^\s*\d+:\s*[+*]*(\S+)", out, re.M)

    def set_mode(self, size):
        w, h = size
        self.xrandr("--output", OUTPUT, "--mode", f"{w}x{h}")
        wait_for(lambda: self.size() == (w, h), 10, what=f"the root to become {w} x {h}")
        self.wait_background_shown()

    def set_monitor(self, name, geometry, output="none"):
        self.xrandr("--setmonitor", name, geometry, output)

    def del_monitor(self, name):
        self.xrandr("--delmonitor", name)

    def reset_layout(self):
        """Back to one landscape screen with only the output's own monitor."""
        for name in self.monitors():
            if name != OUTPUT:
                self.del_monitor(name)
        if self.size() != LANDSCAPE:
            self.set_mode(LANDSCAPE)
