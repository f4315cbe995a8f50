"""The preferences window on the real desktop: where it is, its tab buttons, its frame."""

import re

from widgetcase import CENTRE, settings
from xdesktop import wait_for

TITLE = "^Nerith Preferences$"
TWIPS_PER_PIXEL = 15  # the test desktop has 96 dots per inch

# The tab buttons across the top, in twips from the window's inside: (name, left, width).
TABS = [("general", 240, 930), ("config", 1215, 930), ("fonts", 2280, 930),
        ("sounds", 3315, 930), ("position", 4410, 930), ("development", 5490, 1065),
        ("window", 6615, 975), ("about", 7695, 975)]
FRAME_HEIGHTS = {"general": 3422, "config": 5900, "fonts": 3615, "sounds": 1965,
                 "position": 7440, "development": 6663, "window": 6300, "about": 8580}
# Under each tab's frame: the gap, the buttons and the margin below them.
CONTENT_TOP, BELOW_CONTENT = 1150, 150 + 360 + 200


def pixels(twips):
    return round(twips / TWIPS_PER_PIXEL)


def fitted_height(tab):
    """The window's inside height, in pixels, when `tab` shows."""
    return pixels(CONTENT_TOP + FRAME_HEIGHTS[tab] + BELOW_CONTENT)


def windows(desktop, pid, visible=True):
    return [w for w in desktop.windows_named(TITLE, visible) if desktop.window_pid(w) in (None, pid)]


def wait_shown(desktop, nerith, timeout=10):
    return wait_for(lambda: (ws := windows(desktop, nerith.proc.pid)) and ws[0], timeout,
                    what="the preferences window to show")


def frame_extents(desktop, wid):
    """(left, right, top, bottom) of the window manager's frame round the window."""
    m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", desktop.xprop(wid, "_NET_FRAME_EXTENTS"))
    return tuple(int(v) for v in m.groups()) if m else (0, 0, 0, 0)


def frame_geometry(desktop, wid):
    """(x, y, width, height) of the window with its frame."""
    x, y, w, h = desktop.geometry(wid)
    left, right, top, bottom = frame_extents(desktop, wid)
    return x - left, y - top, w + left + right, h + top + bottom


def tab_button_centre(desktop, wid, tab, scale=1):
    """Where to click the button of `tab`; `scale` device pixels to each of Qt's."""
    x, y, _, _ = desktop.geometry(wid)
    _, left, width = next(t for t in TABS if t[0] == tab)
    return x + scale * pixels(left + width // 2), y + scale * pixels(-15 + 1140 // 2)


def chosen_border(desktop, wid, tab):
    """Whether the button of `tab` has its border: a dark line down its left edge."""
    x, y, _, _ = desktop.geometry(wid)
    _, left, _ = next(t for t in TABS if t[0] == tab)
    r, g, b = desktop.pixel(x + pixels(left), y + pixels(600))
    return r + g + b < 200


def open_prefs(desktop, nerith, bus, preexec=None, **values):
    """Starts the widget on its first run, so the preferences show, and waits for their controls
    and the planet."""
    nerith.start(settings(**values), first_run=True, env=bus.program_env(), preexec=preexec)
    wid = wait_shown(desktop, nerith)
    bus.wait_objects(lambda objs: ["push button", "Close"] in objs,
                     what="the preferences on the accessibility bus")
    nerith.wait_painted(CENTRE)
    return wid
