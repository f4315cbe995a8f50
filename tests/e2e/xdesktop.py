"""A private X desktop for end-to-end runs: Xvfb, a window manager with its compositor (openbox and
picom, or a full desktop's: see SESSIONS) and the probes the tests use.

Nothing here knows about Nerith; the same desktop serves the tests and the whole-process
benchmark. Pixels are read straight from the server through libX11 (ctypes), which is fast
enough to poll for a first frame; ImageMagick is used only to save screenshots for a person.
"""

import contextlib
import ctypes
import ctypes.util
import os
import re
import signal
import subprocess
import time

BACKGROUND = (0x20, 0x40, 0x60)
SCREEN_W, SCREEN_H = 1920, 1080


class Timeout(AssertionError):
    pass


def wait_for(condition, timeout=10.0, interval=0.05, what="condition"):
    """Polls `condition` until it returns something truthy and returns that value."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise Timeout(f"timed out after {timeout:.1f} s waiting for {what}")
        time.sleep(interval)


def holds_for(condition, duration, interval=0.05):
    """True when `condition` stays truthy for the whole of `duration` (for things that must not happen)."""
    deadline = time.monotonic() + duration
    while time.monotonic() < deadline:
        if not condition():
            return False
        time.sleep(interval)
    return bool(condition())


class _XImage(ctypes.Structure):
    # Only the leading fields of XImage are read; the rest of the struct is never touched.
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


def _libx11():
    lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    vp, ul, c_int, c_uint = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_uint
    sigs = {
        "XOpenDisplay": (vp, [ctypes.c_char_p]),
        "XCloseDisplay": (c_int, [vp]),
        "XDefaultScreen": (c_int, [vp]),
        "XRootWindow": (ul, [vp, c_int]),
        "XDefaultDepth": (c_int, [vp, c_int]),
        "XInternAtom": (ul, [vp, ctypes.c_char_p, c_int]),
        "XGetSelectionOwner": (ul, [vp, ul]),
        "XCreatePixmap": (ul, [vp, ul, c_uint, c_uint, c_uint]),
        "XCreateGC": (vp, [vp, ul, ul, vp]),
        "XFreeGC": (c_int, [vp, vp]),
        "XSetForeground": (c_int, [vp, vp, ul]),
        "XFillRectangle": (c_int, [vp, ul, vp, c_int, c_int, c_uint, c_uint]),
        "XChangeProperty": (c_int, [vp, ul, ul, ul, c_int, c_int, vp, c_int]),
        "XSetWindowBackgroundPixmap": (c_int, [vp, ul, ul]),
        "XClearWindow": (c_int, [vp, ul]),
        "XSetCloseDownMode": (c_int, [vp, c_int]),
        "XSync": (c_int, [vp, c_int]),
        "XGetImage": (ctypes.POINTER(_XImage), [vp, ul, c_int, c_int, c_uint, c_uint, ul, c_int]),
        "XGetPixel": (ul, [ctypes.POINTER(_XImage), c_int, c_int]),
        "XCreateSimpleWindow": (ul, [vp, ul, c_int, c_int, c_uint, c_uint, c_uint, ul, ul]),
        "XStoreName": (c_int, [vp, ul, ctypes.c_char_p]),
        "XMapWindow": (c_int, [vp, ul]),
    }
    for name, (res, args) in sigs.items():
        fn = getattr(lib, name)
        fn.restype, fn.argtypes = res, args
    return lib


_X = None


def _x():
    global _X
    if _X is None:
        _X = _libx11()
    return _X


class XConnection:
    """One client connection for the probes that xprop and friends cannot answer."""

    def __init__(self, display):
        self.x = _x()
        self.dpy = self.x.XOpenDisplay(display.encode())
        if not self.dpy:
            raise OSError(f"cannot open display {display}")
        self.screen = self.x.XDefaultScreen(self.dpy)
        self.root = self.x.XRootWindow(self.dpy, self.screen)

    def close(self):
        if self.dpy:
            self.x.XCloseDisplay(self.dpy)
            self.dpy = None

    def atom(self, name):
        return self.x.XInternAtom(self.dpy, name.encode(), 0)

    def selection_owned(self, name):
        return self.x.XGetSelectionOwner(self.dpy, self.atom(name)) != 0

    def set_background(self, rgb):
        """Gives the root a solid picture that compositors paint (they ignore a plain background pixel)."""
        x, d = self.x, self.dpy
        pm = x.XCreatePixmap(d, self.root, SCREEN_W, SCREEN_H, x.XDefaultDepth(d, self.screen))
        gc = x.XCreateGC(d, pm, 0, None)
        x.XSetForeground(d, gc, (rgb[0] << 16) | (rgb[1] << 8) | rgb[2])
        x.XFillRectangle(d, pm, gc, 0, 0, SCREEN_W, SCREEN_H)
        x.XFreeGC(d, gc)
        value = ctypes.c_ulong(pm)
        xa_pixmap = 20
        for prop in ("_XROOTPMAP_ID", "ESETROOT_PMAP_ID"):
            x.XChangeProperty(d, self.root, self.atom(prop), xa_pixmap, 32, 0, ctypes.byref(value), 1)
        x.XSetWindowBackgroundPixmap(d, self.root, pm)
        x.XClearWindow(d, self.root)
        # Keep the pixmap when this connection closes.
        x.XSetCloseDownMode(d, 1)
        x.XSync(d, 0)

    def pixels(self, left, top, width, height):
        """Rows of (r, g, b) tuples of the screen as shown (the compositor's output)."""
        all_planes, zpixmap = 0xFFFFFFFF, 2
        img = self.x.XGetImage(self.dpy, self.root, left, top, width, height, all_planes, zpixmap)
        if not img:
            raise OSError("XGetImage failed")
        try:
            rows = []
            for y in range(height):
                row = []
                for x in range(width):
                    p = self.x.XGetPixel(img, x, y)
                    row.append(((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF))
                rows.append(row)
            return rows
        finally:
            # XDestroyImage is a macro calling the image's own destroy hook; free the data ourselves.
            libc = ctypes.CDLL(None)
            libc.free(img.contents.data)
            libc.free(img)

    def pixel(self, x, y):
        return self.pixels(int(x), int(y), 1, 1)[0][0]

    def plain_window(self, name, left, top, width, height):
        """Maps an ordinary managed window (it lives as long as this connection) and returns its id."""
        x, d = self.x, self.dpy
        wid = x.XCreateSimpleWindow(d, self.root, left, top, width, height, 0, 0, 0x808080)
        x.XStoreName(d, wid, name.encode())
        x.XMapWindow(d, wid)
        x.XSync(d, 0)
        return wid


def _free_display_number(start=50):
    for n in range(start, start + 200):
        if os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
            continue
        return n
    raise RuntimeError("no free X display number")


def _start(args, env, log):
    return subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL, stdout=log,
                            stderr=subprocess.STDOUT, start_new_session=True)


def stop_process(proc, timeout=5.0):
    """Ends a process we started, and its process group, politely first."""
    if proc is None:
        return
    for sig, wait in ((signal.SIGTERM, timeout), (signal.SIGKILL, timeout)):
        if proc.poll() is not None:
            break
        with contextlib.suppress(ProcessLookupError, PermissionError):
            os.killpg(proc.pid, sig)
        with contextlib.suppress(subprocess.TimeoutExpired):
            proc.wait(wait)
    # Children left behind in the group (a shell's command, say) go too.
    with contextlib.suppress(ProcessLookupError, PermissionError):
        os.killpg(proc.pid, signal.SIGKILL)


class Session:
    """What runs on the X server besides the program: a window manager, which may be its own
    compositor, and a panel. A full desktop talks to its parts over a session bus of its own."""

    def __init__(self, wm, compositor=None, panel=None, bus=False, env=None, paints_root=True,
                 timeout=30):
        self.wm = wm
        self.compositor = compositor  # a program of its own, or None when the wm composites
        self.panel = panel
        self.bus = bus
        self.env = env or {}
        # Whether the root window's picture is what shows behind windows (a desktop shell draws
        # its own background window instead, and pixel checks against the root mean nothing).
        self.paints_root = paints_root
        self.timeout = timeout  # a full desktop on a busy machine takes its time to come up


SESSIONS = {
    "openbox": Session(["openbox", "--sm-disable"],
                       compositor=["picom", "--config", "/dev/null", "--backend", "xrender"]),
    "xfce": Session(["xfwm4", "--compositor=on"], panel=["xfce4-panel", "--disable-wm-check"],
                    bus=True, env={"XDG_CURRENT_DESKTOP": "XFCE"}),
    "kde": Session(["kwin_x11", "--replace"], panel=["plasmashell"], bus=True, paints_root=False,
                   env={"XDG_CURRENT_DESKTOP": "KDE", "KDE_FULL_SESSION": "true",
                        "KDE_SESSION_VERSION": "5", "QT_QPA_PLATFORM": "xcb"}, timeout=90),
    "mutter": Session(["mutter", "--x11", "--replace"], bus=True, paints_root=False,
                      env={"XDG_CURRENT_DESKTOP": "GNOME"}, timeout=60),
    "gnome": Session(["gnome-shell", "--x11", "--replace"], bus=True, paints_root=False,
                     env={"XDG_CURRENT_DESKTOP": "GNOME", "XDG_SESSION_TYPE": "x11"}, timeout=90),
}
# The tools each session needs, for a clear message when one is missing.
SESSION_TOOLS = {name: [s.wm[0]] + ([s.compositor[0]] if s.compositor else []) +
                 ([s.panel[0]] if s.panel else []) + (["dbus-daemon"] if s.bus else [])
                 for name, s in SESSIONS.items()}


class ServerUnavailable(RuntimeError):
    """The X server could not be started here at all (as opposed to failing later)."""


class Desktop:
    """Xvfb + a session (openbox and picom unless told) on a display of its own, with a solid
    background.

    Subclasses may start another X server (`server_command`) on a screen of another size."""

    def __init__(self, logdir, compositor=True, background=BACKGROUND, size=(SCREEN_W, SCREEN_H),
                 session="openbox"):
        self.initial_size = size
        self.logdir = logdir
        self.compositor = compositor
        self.background = background
        self.session_name = session
        self.session = SESSIONS[session]
        self.procs = []
        self.display = None
        self.conn = None
        self.bus_address = None

    @property
    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("XAUTHORITY", None)
        return env

    def session_env(self):
        """The environment of the session's own programs: its bus, and a home of its own so that
        no desktop reads or writes the user's settings."""
        env = self.env
        home = os.path.join(self.logdir, "session-home")
        runtime = os.path.join(self.logdir, "session-runtime")
        for d in (home, runtime):
            os.makedirs(d, mode=0o700, exist_ok=True)
        env.update({"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                    "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
                    "XDG_CACHE_HOME": os.path.join(home, ".cache"), "XDG_RUNTIME_DIR": runtime,
                    "NO_AT_BRIDGE": "1"})
        for var in ("SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM"):
            env.pop(var, None)
        if self.bus_address:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        env.update(self.session.env)
        return env

    def _log(self, name):
        return open(os.path.join(self.logdir, f"{name}.log"), "ab")

    def start(self):
        os.makedirs(self.logdir, exist_ok=True)
        try:
            self._start_server()
            self.conn.set_background(self.background)
            subprocess.run(["xsetroot", "-solid", "#%02x%02x%02x" % self.background], env=self.env,
                           check=False)
            if self.session.bus:
                self._start_bus()
            self._start_wm()
            if self.compositor and self.session.compositor:
                self._start_compositor()
            if not self.session.compositor:
                self._wait_compositing(self.procs[-1], self.session.wm[0])
            if self.session.panel:
                self._start_panel()
            if self.compositor and self.session.paints_root:
                self.wait_background_shown(self.session.timeout)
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

    def _start_bus(self):
        """A session bus of the desktop's own, whose address it prints when it listens."""
        proc = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                env=self.session_env(), stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=self._log("dbus"),
                                start_new_session=True, text=True)
        self.procs.append(proc)
        address = proc.stdout.readline().strip()
        if not address:
            raise RuntimeError("dbus-daemon printed no address")
        self.bus_address = address

    def _start_wm(self):
        name = self.session.wm[0]
        proc = _start(self.session.wm, self.session_env(), self._log(name))
        self.procs.append(proc)

        def managed():
            if proc.poll() is not None:
                raise RuntimeError(f"{name} exited")
            out = self.xprop_root("_NET_SUPPORTING_WM_CHECK")
            return "window id #" in out

        wait_for(managed, self.session.timeout, what=name)

    def _wait_compositing(self, proc, name):
        def owns():
            if proc.poll() is not None:
                raise RuntimeError(f"{name} exited")
            return self.conn.selection_owned("_NET_WM_CM_S0")

        wait_for(owns, self.session.timeout, what=f"{name} to own _NET_WM_CM_S0")

    def _start_compositor(self):
        proc = _start(self.session.compositor, self.env, self._log(self.session.compositor[0]))
        self.procs.append(proc)
        self._wait_compositing(proc, self.session.compositor[0])

    def _start_panel(self):
        name = self.session.panel[0]
        proc = _start(self.session.panel, self.session_env(), self._log(name))
        self.procs.append(proc)

        def docked():
            if proc.poll() is not None:
                raise RuntimeError(f"{name} exited")
            return any("_NET_WM_WINDOW_TYPE_DOCK" in self.property_atoms(w, "_NET_WM_WINDOW_TYPE")
                       for w in self.client_list())

        wait_for(docked, self.session.timeout, interval=0.25, what=f"{name} to show a panel")

    def stop(self):
        if self.conn:
            self.conn.close()
            self.conn = None
        for proc in reversed(self.procs):
            stop_process(proc)
        self.procs = []

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    # --- probes -------------------------------------------------------------------------

    def run(self, *args, check=True, timeout=10):
        r = subprocess.run(list(args), env=self.env, stdin=subprocess.DEVNULL, capture_output=True,
                           text=True, timeout=timeout)
        if check and r.returncode != 0:
            raise RuntimeError(f"{args[0]} failed ({r.returncode}): {r.stderr.strip()}")
        return r.stdout

    def xdotool(self, *args, check=True):
        return self.run("xdotool", *[str(a) for a in args], check=check)

    def xprop_root(self, *props):
        return self.run("xprop", "-root", *props, check=False)

    def xprop(self, wid, *props):
        return self.run("xprop", "-id", str(wid), *props, check=False)

    def pixel(self, x, y):
        return self.conn.pixel(x, y)

    def pixels(self, left, top, width, height):
        return self.conn.pixels(left, top, width, height)

    def screenshot(self, path):
        """Saves the whole screen as a PNG, for a person to look at."""
        self.run("import", "-window", "root", path, check=False, timeout=30)

    def windows_named(self, pattern, visible=True):
        args = ["search"] + (["--onlyvisible"] if visible else []) + ["--name", pattern]
        out = self.xdotool(*args, check=False)
        return [int(w) for w in out.split()]

    def window_exists(self, wid):
        r = subprocess.run(["xwininfo", "-id", str(wid)], env=self.env, capture_output=True, text=True)
        return r.returncode == 0

    def is_viewable(self, wid):
        r = subprocess.run(["xwininfo", "-id", str(wid)], env=self.env, capture_output=True, text=True)
        return r.returncode == 0 and "IsViewable" in r.stdout

    def geometry(self, wid):
        """(x, y, width, height) of a window in root coordinates."""
        out = self.run("xwininfo", "-id", str(wid), check=False)
        vals = {}
        for key, name in (("Absolute upper-left X", "x"), ("Absolute upper-left Y", "y"),
                          ("Width", "w"), ("Height", "h")):
            m = re.search(rf"^\s*{key}:\s*(-?\d+)", out, re.M)
            if not m:
                return None
            vals[name] = int(m.group(1))
        return vals["x"], vals["y"], vals["w"], vals["h"]

    def property_atoms(self, wid, prop):
        """The atom names held by an ATOM-list property, e.g. _NET_WM_STATE."""
        out = self.xprop(wid, prop)
        if "=" not in out:
            return set()
        return {a.strip() for a in out.split("=", 1)[1].split(",") if a.strip()}

    def window_pid(self, wid):
        m = re.search(r"=\s*(\d+)", self.xprop(wid, "_NET_WM_PID"))
        return int(m.group(1)) if m else None

    def override_redirect_windows(self):
        """Viewable override-redirect windows (menus, tooltips): the direct children of the root."""
        out = self.run("xwininfo", "-root", "-children", check=False)
        wids = [int(m, 16) for m in re.findall(r"^\s+(0x[0-9a-f]+)", out, re.M)]
        found = []
        for wid in wids:
            r = subprocess.run(["xwininfo", "-id", str(wid)], env=self.env, capture_output=True,
                               text=True)
            if "IsViewable" in r.stdout and re.search(r"Override Redirect State: yes", r.stdout):
                found.append(wid)
        return found

    def root_windows(self, prop):
        """The window ids that a WINDOW-list property of the root holds, in its order."""
        out = self.xprop_root(prop)
        if "#" not in out:
            return []
        return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", out.split("#", 1)[1])]

    def client_list(self):
        return self.root_windows("_NET_CLIENT_LIST")

    def stacking(self):
        """The managed windows from the bottom up."""
        return self.root_windows("_NET_CLIENT_LIST_STACKING")

    def cardinal(self, wid, prop, root=False):
        """The first number of a CARDINAL property, or None."""
        out = self.xprop_root(prop) if root else self.xprop(wid, prop)
        m = re.search(r"=\s*(\d+)", out)
        return int(m.group(1)) if m else None

    def wm_state(self, wid):
        """WM_STATE's state: Normal, Iconic or Withdrawn (None when unset)."""
        m = re.search(r"window state:\s*(\w+)", self.xprop(wid, "WM_STATE"))
        return m.group(1) if m else None

    def focused_window(self):
        out = self.xdotool("getwindowfocus", "-f", check=False).strip()
        return int(out) if out.isdigit() else None

    def release_input(self):
        """Leaves no button or modifier held for the next test."""
        self.xdotool("keyup", "ctrl", "keyup", "shift", "keyup", "alt", "mouseup", "1", check=False)
