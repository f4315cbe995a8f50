"""The preferences window's look on a real desktop: its shade, its font, its corner size."""

import pytest

from prefswindow import frame_geometry, open_prefs, wait_shown
from xdesktop import wait_for

DARK, LIGHT = (212, 208, 199), (240, 240, 240)
# The window's outer design: 9090 twips wide by 11055 high.
DESIGN_RATIO = 9090 / 11055



def background(desktop, wid):
    """The colour of the margin under the buttons, where nothing but the window is drawn."""
    x, y, _, h = desktop.geometry(wid)
    return desktop.pixel(x + 4, y + h - 4)


def ink_width(desktop, extents):
    """How wide the dark text inside a control's rectangle runs, in pixels."""
    x, y, w, h = extents
    rows = desktop.pixels(x + 2, y + 2, w - 4, h - 4)
    columns = [i for row in rows for i, (r, g, b) in enumerate(row) if r + g + b < 250]
    return max(columns) - min(columns) + 1 if columns else 0


@pytest.mark.parametrize("theme, colour", [("dark", DARK), ("light", LIGHT), ("blue", LIGHT)])
def test_the_window_is_drawn_in_the_saved_shade(desktop, nerith, bus, tmp_path, theme, colour):
    wid = open_prefs(desktop, nerith, bus, skinTheme=theme)
    wait_for(lambda: background(desktop, wid) == colour,
             what=f"the {theme} shade {colour} (now {background(desktop, wid)})")
    desktop.screenshot(str(tmp_path / f"prefs-{theme}.png"))
    assert nerith.setting("skinTheme") == theme


def test_a_font_in_the_settings_changes_the_controls_after_a_restart(desktop, nerith, bus):
    open_prefs(desktop, nerith, bus, prefsFont="DejaVu Sans", prefsFontSize="8")
    close = bus.extents("push button", "Close")
    small = ink_width(desktop, close)
    assert small > 0
    nerith.stop()

    open_prefs(desktop, nerith, bus, prefsFont="DejaVu Sans", prefsFontSize="12")
    wait_for(lambda: ink_width(desktop, bus.extents("push button", "Close")) > small * 1.3,
             what=f"a wider caption than {small} px at 12 points")


def corner_resizing(desktop, nerith, bus):
    """Opens the window on its About tab and switches corner resizing on: the window, its size,
    and the extents of its Close button then."""
    wid = open_prefs(desktop, nerith, bus, lastSelectedTab="about")
    _, _, width, height = desktop.geometry(wid)
    close = bus.extents("push button", "Close")
    assert bus.press("check box", "Enable Corner Resize")
    bus.wait_objects(lambda objs: ["check box", "Disable Corner Resizing"] in objs,
                     what="the box to offer switching off")
    return wid, width, height, close


def test_the_corner_scales_the_window_at_its_ratio_and_unticking_restores_it(
        desktop, nerith, bus, tmp_path):
    wid, width, height, close = corner_resizing(desktop, nerith, bus)

    taller = height * 3 // 2
    desktop.xdotool("windowsize", wid, width, taller)

    def at_ratio():
        _, _, w, h = frame_geometry(desktop, wid)
        return desktop.geometry(wid)[3] == taller and abs(w - h * DESIGN_RATIO) <= 2

    wait_for(at_ratio, what=f"the design's ratio at {taller} high (now {frame_geometry(desktop, wid)})")
    wait_for(lambda: (c := bus.extents("push button", "Close")) and abs(c[3] - close[3] * 1.5) <= 2,
             what=f"the Close button half as high again as {close[3]} px")
    desktop.screenshot(str(tmp_path / "prefs-150.png"))

    assert bus.press("check box", "Disable Corner Resizing")
    wait_for(lambda: (ws := wait_shown(desktop, nerith)) and desktop.geometry(ws)[2:] == (width, height),
             what=f"the fixed layout {width} x {height} again")


def test_the_corner_also_makes_the_window_smaller(desktop, nerith, bus):
    wid, width, height, close = corner_resizing(desktop, nerith, bus)
    smaller = height * 4 // 5
    desktop.xdotool("windowsize", wid, width, smaller)
    wait_for(lambda: desktop.geometry(wid)[3] == smaller,
             what=f"the window {smaller} high (now {desktop.geometry(wid)})")
    wait_for(lambda: (c := bus.extents("push button", "Close")) and c[3] < close[3],
             what=f"the Close button lower than {close[3]} px")
    assert desktop.geometry(wid)[2] < width


def test_the_font_colour_reaches_the_tab_captions_and_lists(desktop, nerith, bus, tmp_path):
    wid = open_prefs(desktop, nerith, bus, prefsFontColour="255", lastSelectedTab="config")
    desktop.screenshot(str(tmp_path / "prefs-red.png"))

    def red_in(extents):
        x, y, w, h = extents
        return any(r > 150 and g < 90 and b < 90
                   for row in desktop.pixels(x, y, w, h) for r, g, b in row)

    x, y, w, _ = desktop.geometry(wid)
    caption_row = (x + 16, y + 50, w - 32, 20)  # the tab buttons' captions under their pictures
    wait_for(lambda: red_in(caption_row), what="red tab captions")
    assert red_in(bus.extents("combo box", "Mouse Wheel Resize :")), "the list's text"
