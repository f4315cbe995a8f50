"""What the end-to-end cases share: a known start, where the planet is, and mouse gestures."""

from planetgeometry import centre
from xdesktop import wait_for

LEFT, TOP = 200, 150
ZOOM = 0.25

# The planet at zoom 0.25 is a ~142 px disc from window (3.75, 6.75); these points are on it.
CENTRE = centre(LEFT, TOP, ZOOM)
ON_PLANET = (CENTRE[0] - 20, CENTRE[1] - 20)
# Inside the 1200 x 1200 window, far from the planet.
CLEAR = (LEFT + 600, TOP + 600)
CLEAR_FAR = (LEFT + 900, TOP + 900)

BASE = {
    "maximiseFormX": " 200",
    "maximiseFormY": " 150",
    "gaugeSize": "25",
    "opacity": "100",
    "enableTooltips": "0",
}


def settings(**changes):
    values = dict(BASE)
    values.update(changes)
    return values


def hover(desktop, point):
    """Moves onto a point with a little wiggle, so the window sees motion with no button held."""
    x, y = point
    desktop.xdotool("mousemove", x + 2, y + 2, "mousemove", x, y)


def wheel(desktop, point, button, modifiers=("ctrl",)):
    args = ["mousemove", *point]
    for m in modifiers:
        args += ["keydown", m]
    args += ["click", button]
    for m in reversed(modifiers):
        args += ["keyup", m]
    desktop.xdotool(*args)


def drag(desktop, start, delta, until=None, timeout=10):
    """Presses at `start`, moves by `delta`, waits for `until` (if given) and releases.

    Returns what `until` gave, or None when it never held; the button is released either way.
    """
    hover(desktop, start)
    desktop.xdotool("mousedown", "1")
    result = None
    try:
        desktop.xdotool("mousemove", start[0] + delta[0], start[1] + delta[1])
        if until is not None:
            try:
                result = wait_for(until, timeout, what="the drag to take effect")
            except AssertionError:
                result = None
    finally:
        desktop.xdotool("mouseup", "1")
    return result


def double_click(desktop, point):
    desktop.xdotool("mousemove", *point, "click", "--repeat", "2", "--delay", "80", "1")


def tooltip_windows(desktop, pid):
    """Viewable tooltip windows of the process."""
    found = []
    for wid in desktop.override_redirect_windows():
        types = desktop.property_atoms(wid, "_NET_WM_WINDOW_TYPE")
        if "_NET_WM_WINDOW_TYPE_TOOLTIP" in types and desktop.window_pid(wid) in (None, pid):
            found.append(wid)
    return found


# Entries counted from the bottom of the menu, reached with Up from no selection: the top of
# the menu changes with the settings (the edit entry), the bottom does not.
QUIT, HIDE, LIVING, LOCK, RELOAD, REVEAL_IN_FILE_MANAGER = 1, 2, 3, 4, 7, 9
# Entries counted from the top.
PREFERENCES = 2


def popup_menus(desktop, pid):
    """Viewable pop-up windows of the process other than tooltips: its menus."""
    menus = []
    for wid in desktop.override_redirect_windows():
        if desktop.window_pid(wid) != pid:
            continue
        if "_NET_WM_WINDOW_TYPE_TOOLTIP" not in desktop.property_atoms(wid, "_NET_WM_WINDOW_TYPE"):
            menus.append(wid)
    return menus


def open_menu(desktop, nerith, point=CENTRE):
    desktop.xdotool("mousemove", *point, "click", "3")
    return wait_for(lambda: popup_menus(desktop, nerith.proc.pid), what="the menu to pop up")[0]


def choose_from_bottom(desktop, nerith, position):
    menu = open_menu(desktop, nerith)
    desktop.xdotool("key", *(["Up"] * position), "Return")
    wait_for(lambda: not desktop.is_viewable(menu), what="the menu to close")


def choose_from_top(desktop, nerith, position):
    menu = open_menu(desktop, nerith)
    desktop.xdotool("key", *(["Down"] * position), "Return")
    wait_for(lambda: not desktop.is_viewable(menu), what="the menu to close")
