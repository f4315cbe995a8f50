"""A desktop on Xorg with the dummy video driver, whose screen can be turned and split into
monitors while the widget runs (Xvfb cannot change mode). It keeps the shared desktop's window
manager, compositor and probes.
"""

import os
import re
import shutil

from xdesktop import Desktop, ServerUnavailable, wait_for

PORTRAIT = (1080, 1920)
LANDSCAPE = (1920, 1080)
WIDE = (3200, 1080)
SMALL = (800, 600)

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
  Modeline "800x600" 40.00 800 840 968 1056 600 601 605 628 +hsync +vsync
EndSection
Section "Screen"
  Identifier "screen"
  Device "dummy"
  Monitor "mon"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "1920x1080" "1080x1920" "3200x1080" "800x600"
    Virtual 3200 1920
  EndSubSection
EndSection
Section "ServerFlags"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
EndSection
"""

OUTPUT = "DUMMY0"


class XorgDesktop(Desktop):
    """Xorg with the dummy driver: one output whose mode and monitors change at run time."""

    def __init__(self, logdir, **kwargs):
        super().__init__(logdir, size=LANDSCAPE, **kwargs)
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
