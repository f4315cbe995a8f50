"""The widget under each desktop the harness starts (pytest --desktop NAME, or NERITH_DESKTOP):
where it stands once mapped and after a drag, "show desktop", workspaces, stacking and its
taskbar entry. Full desktops draw their own background, so these cases read the window's
geometry and the window manager's properties, never pixels."""

import pytest

from nerithproc import focus
from planetgeometry import centre, content_rect
from widgetcase import ZOOM, drag, settings
from xdesktop import XConnection, holds_for, wait_for

pytestmark = pytest.mark.desktops

ALL_WORKSPACES = 0xFFFFFFFF
# Long enough for a window manager that moves, hides or flags a window after mapping it to have
# done so: each does within a few hundred milliseconds.
SETTLED = 1.5


def at(left, top):
    return settings(maximiseFormX=f" {left}", maximiseFormY=f" {top}")


def started(nerith, values):
    nerith.start(values)
    wait_for(lambda: nerith.desktop.wm_state(nerith.wid) == "Normal", what="the widget managed")
    return nerith


def saved_position(nerith):
    x, y = nerith.setting("maximiseFormX"), nerith.setting("maximiseFormY")
    return (int(x), int(y)) if x and y else None


def states(nerith):
    return nerith.desktop.property_atoms(nerith.wid, "_NET_WM_STATE")


def shown(nerith):
    """Mapped, in the normal state, and not hidden by the window manager."""
    d = nerith.desktop
    return (d.is_viewable(nerith.wid) and d.wm_state(nerith.wid) == "Normal"
            and "_NET_WM_STATE_HIDDEN" not in states(nerith))


def covered_by_a_desktop(nerith):
    """A desktop shell's own window (raised to show the desktop) stands above the widget."""
    d = nerith.desktop
    order = d.stacking()
    above = order[order.index(nerith.wid) + 1:] if nerith.wid in order else []
    return any("_NET_WM_WINDOW_TYPE_DESKTOP" in d.property_atoms(w, "_NET_WM_WINDOW_TYPE")
               for w in above)


def workarea(desktop):
    """(left, top, right, bottom) of the first workspace's work area."""
    out = desktop.xprop_root("_NET_WORKAREA")
    x, y, w, h = (int(v) for v in out.split("=", 1)[1].split(",")[:4])
    return x, y, x + w, y + h


@pytest.mark.parametrize("spot, level", [
    ((300, 200), "1"), ((1700, 1000), "1"), ((900, 60), "1"), ((1700, 1000), "0"),
], ids=["inside", "bottom-right", "near-the-top", "bottom-right-kept-below"])
def test_the_widget_comes_back_where_it_was_left(desktop, nerith, request, spot, level):
    held = {"mutter": ("1",), "gnome": ("1",), "kde": ("0", "1")}.get(desktop.session_name, ())
    if spot[1] > 900 and level in held:
        # mutter keeps an ordinary window that it mapped fully on screen there, and KWin keeps any
        # off its bottom panel, even when the client asks again; the widget saves where it stands.
        request.applymarker(pytest.mark.xfail(reason="kept on screen by the window manager",
                                              strict=True))
    started(nerith, settings(windowLevel=level, maximiseFormX=f" {spot[0]}",
                             maximiseFormY=f" {spot[1]}"))
    nerith.wait_position(spot)
    assert holds_for(lambda: nerith.position() == spot, SETTLED), f"moved to {nerith.position()}"
    # A click that moves nothing saves the place the window stands at: the one it was left at.
    focus(desktop, nerith, centre(*spot, ZOOM))
    desktop.xdotool("key", "F5")
    wait_for(lambda: (w := nerith.own_windows()) and w[0] != nerith.wid and w[0], what="the reload")
    nerith.wid = nerith.wait_window()
    nerith.wait_position(spot)
    assert holds_for(lambda: nerith.position() == spot, SETTLED), f"moved to {nerith.position()}"
    assert saved_position(nerith) == spot


def test_the_saved_position_is_where_the_window_stands(desktop, nerith):
    """A drag up against the top of the work area: wherever the window manager lets the window
    stand, that is the place saved, and a drag back follows the pointer from there."""
    left, top = 600, 300
    started(nerith, at(left, top))
    nerith.wait_position((left, top))
    grab = centre(left, top, ZOOM)
    area_top = workarea(desktop)[1]
    wanted = (left + 40, area_top - 20)
    drag(desktop, grab, (40, wanted[1] - top), until=lambda: nerith.position()[0] == wanted[0])
    wait_for(lambda: saved_position(nerith) == nerith.position(),
             what=f"the saved {saved_position(nerith)} to be where the window is, {nerith.position()}")
    stood = nerith.position()
    # Grabbed again, the planet moves with the pointer from where it really is.
    grab = centre(*stood, ZOOM)
    moved = drag(desktop, grab, (-30, 200),
                 until=lambda: nerith.position() == (stood[0] - 30, stood[1] + 200))
    assert moved, f"the widget at {nerith.position()}, not {(stood[0] - 30, stood[1] + 200)}"
    wait_for(lambda: saved_position(nerith) == (stood[0] - 30, stood[1] + 200),
             what=f"the saved position to follow ({saved_position(nerith)})")


@pytest.mark.parametrize("level", ["0", "2"], ids=["kept-below", "on-top"])
def test_a_drag_along_the_panel_follows_the_pointer(desktop, nerith, level):
    """Step by step along and into the top of the work area (a panel's edge where there is one):
    the window manager must not hold the widget at the edge and let it jump later."""
    area_top = workarea(desktop)[1]
    left, top = 400, area_top + 40
    # Into a panel at the top by 20 pixels, or up to the screen's edge where there is none.
    last = max(area_top - 20, 0) - content_rect(ZOOM)[1] - top
    started(nerith, settings(windowLevel=level, maximiseFormX=f" {left}", maximiseFormY=f" {top}"))
    nerith.wait_position((left, top))
    x, y = centre(left, top, ZOOM)
    desktop.xdotool("mousemove", x + 2, y + 2, "mousemove", x, y, "mousedown", "1")
    try:
        for step in range(1, 9):
            dx, dy = 10 * step, last * step // 8
            desktop.xdotool("mousemove", x + dx, y + dy)
            want = (left + dx, top + dy)
            wait_for(lambda: nerith.position() == want, 5,
                     what=f"step {step}: the widget at {want} (now {nerith.position()})")
    finally:
        desktop.xdotool("mouseup", "1")
    wait_for(lambda: saved_position(nerith) == (left + 80, top + last),
             what=f"the position saved where the drag ended (now {saved_position(nerith)})")


def test_show_desktop_leaves_a_widget_kept_below(desktop, nerith, request):
    if desktop.session_name == "openbox":
        # openbox hides every window but the desktop's own, docks included.
        request.applymarker(pytest.mark.xfail(reason=f"{desktop.session_name} hides it", strict=True))
    started(nerith, settings(windowLevel="0"))
    wait_for(lambda: "_NET_WM_STATE_BELOW" in states(nerith), what="the widget kept below")
    desktop.run("wmctrl", "-k", "on")
    try:
        wait_for(lambda: desktop.cardinal(None, "_NET_SHOWING_DESKTOP", root=True) == 1,
                 what="the desktop shown")

        def seen():
            return shown(nerith) and not covered_by_a_desktop(nerith)

        # A window manager that covers it first gets an answer within a moment.
        wait_for(seen, timeout=SETTLED, what="the widget on the shown desktop")
        assert holds_for(seen, SETTLED), (
            f"hidden by show desktop: WM_STATE {desktop.wm_state(nerith.wid)}, {states(nerith)}, "
            f"stacking {desktop.stacking()}")
    finally:
        desktop.run("wmctrl", "-k", "off")
    wait_for(lambda: "_NET_WM_STATE_BELOW" in states(nerith), what="the widget kept below again")


@pytest.mark.parametrize("level", ["0", "1", "2"])
def test_on_every_workspace(desktop, nerith, level):
    if (desktop.cardinal(None, "_NET_NUMBER_OF_DESKTOPS", root=True) or 1) < 2:
        desktop.run("wmctrl", "-n", "2")
        if holds_for(lambda: desktop.cardinal(None, "_NET_NUMBER_OF_DESKTOPS", root=True) < 2,
                      SETTLED):
            pytest.skip(f"{desktop.session_name} keeps a single workspace")
    started(nerith, settings(windowLevel=level))
    # A dock is on every workspace by its type, whatever _NET_WM_DESKTOP says.
    wait_for(lambda: desktop.cardinal(nerith.wid, "_NET_WM_DESKTOP") == ALL_WORKSPACES
             or "_NET_WM_WINDOW_TYPE_DOCK" in desktop.property_atoms(nerith.wid, "_NET_WM_WINDOW_TYPE"),
             what=f"the widget on all workspaces (_NET_WM_DESKTOP {desktop.cardinal(nerith.wid, '_NET_WM_DESKTOP')})")
    desktop.run("wmctrl", "-s", "1")
    try:
        wait_for(lambda: desktop.cardinal(None, "_NET_CURRENT_DESKTOP", root=True) == 1,
                 what="the second workspace")
        assert holds_for(lambda: shown(nerith), SETTLED), "the widget left behind on workspace 1"
    finally:
        desktop.run("wmctrl", "-s", "0")


@pytest.mark.parametrize("level, below", [("0", True), ("2", False)], ids=["kept-below", "on-top"])
def test_stacking_against_an_ordinary_window(desktop, nerith, level, below):
    started(nerith, settings(windowLevel=level))
    other_conn = XConnection(desktop.display)
    try:
        other = other_conn.plain_window("an ordinary window", 100, 100, 600, 500)
        wait_for(lambda: other in desktop.stacking(), what="the ordinary window managed")
        desktop.xdotool("windowmove", other, 100, 100)
        desktop.xdotool("windowactivate", other, check=False)

        def order_right():
            s = desktop.stacking()
            return nerith.wid in s and (s.index(nerith.wid) < s.index(other)) == below

        wait_for(order_right, what=f"the widget {'below' if below else 'above'} the other window "
                                   f"(stacking {desktop.stacking()})")
        # A click on the widget raises it only within its own band.
        desktop.xdotool("mousemove", *centre(200, 150, ZOOM), "click", "1")
        assert holds_for(order_right, SETTLED), f"stacking now {desktop.stacking()}"
    finally:
        other_conn.close()


@pytest.mark.parametrize("shown_in_taskbar", ["0", "1"])
def test_taskbar_entry_icon_and_no_call_for_attention(desktop, nerith, shown_in_taskbar):
    started(nerith, settings(showTaskbar=shown_in_taskbar))
    skip = {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}
    if shown_in_taskbar == "1":
        wait_for(lambda: not states(nerith) & skip, what=f"a taskbar entry ({states(nerith)})")
    else:
        wait_for(lambda: skip <= states(nerith), what=f"no taskbar entry ({states(nerith)})")
    assert holds_for(lambda: "_NET_WM_STATE_DEMANDS_ATTENTION" not in states(nerith), SETTLED), (
        "the widget asks for attention")
    # The planet, not the window manager's generic picture.
    icon = desktop.xprop(nerith.wid, "-notype", "_NET_WM_ICON")
    assert "Icon (32 x 32)" in icon or "Icon (64 x 64)" in icon, icon[:200]
