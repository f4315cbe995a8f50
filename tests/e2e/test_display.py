"""How the widget shows on the desktop: place, pixels, opacity, stacking, taskbar, tooltip."""

import pytest

from planetgeometry import content_rect
from widgetcase import CENTRE, CLEAR, CLEAR_FAR, LEFT, ON_PLANET, TOP, hover, settings, tooltip_windows
from xdesktop import holds_for, wait_for


def test_window_sits_at_saved_place_and_only_the_planet_is_opaque(desktop, nerith):
    nerith.start(settings())

    nerith.wait_position((LEFT, TOP))
    # The window is only as large as the planet it shows.
    left, top, w, h = content_rect(0.25)
    assert nerith.geometry() == (LEFT + left, TOP + top, w, h)
    nerith.wait_painted(CENTRE)
    nerith.wait_painted(ON_PLANET)
    # Per-pixel transparency: the desktop shows through untouched beside the planet.
    assert desktop.pixel(*CLEAR) == desktop.background
    assert desktop.pixel(*CLEAR_FAR) == desktop.background
    # The disc ends near window x = 3.75 + 142.5: a little past it is desktop again.
    assert desktop.pixel(LEFT + 150, CENTRE[1]) == desktop.background


def test_half_opacity_blends_planet_with_desktop(desktop, nerith):
    nerith.start(settings(opacity="100"))
    nerith.wait_painted(CENTRE)
    full = nerith.stable_pixel(CENTRE)
    nerith.stop()
    wait_for(lambda: not nerith.own_windows(visible=False), what="the first copy's window to go")

    half_run = nerith.another()
    half_run.start(settings(opacity="50"))
    half_run.wait_painted(CENTRE)
    half = half_run.stable_pixel(CENTRE)

    bg = desktop.background
    assert half != full
    for channel, (h, f, b) in enumerate(zip(half, full, bg)):
        low, high = sorted((f, b))
        assert low - 3 <= h <= high + 3, f"channel {channel}: {h} not between {f} and {b}"
        if abs(f - b) > 32:
            # About halfway, allowing for the planet's own soft alpha and rounding.
            assert abs(h - (f + b) / 2) <= abs(f - b) / 4, f"channel {channel}: {h} is no half blend"


@pytest.mark.parametrize("level, present, absent", [
    ("2", "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_BELOW"),
    ("0", "_NET_WM_STATE_BELOW", "_NET_WM_STATE_ABOVE"),
])
def test_stacking_level(desktop, nerith, level, present, absent):
    nerith.start(settings(windowLevel=level))
    state = wait_for(lambda: (s := desktop.property_atoms(nerith.wid, "_NET_WM_STATE")) and present in s and s,
                     what=f"{present} on the window")
    assert absent not in state


def test_normal_level_is_neither_above_nor_below(desktop, nerith):
    nerith.start(settings(windowLevel="1"))
    nerith.wait_painted(CENTRE)
    state = desktop.property_atoms(nerith.wid, "_NET_WM_STATE")
    assert not state & {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_BELOW"}


def _kept_off_taskbar(desktop, wid):
    state = desktop.property_atoms(wid, "_NET_WM_STATE")
    types = desktop.property_atoms(wid, "_NET_WM_WINDOW_TYPE")
    return "_NET_WM_STATE_SKIP_TASKBAR" in state or bool(
        types & {"_NET_WM_WINDOW_TYPE_UTILITY", "_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_DOCK"})


def test_no_taskbar_button_when_switched_off(desktop, nerith):
    nerith.start(settings(showTaskbar="0"))
    wait_for(lambda: _kept_off_taskbar(desktop, nerith.wid), what="the window to be kept off the taskbar")


def test_taskbar_button_when_switched_on(desktop, nerith):
    nerith.start(settings(showTaskbar="1"))
    nerith.wait_painted(CENTRE)
    assert not _kept_off_taskbar(desktop, nerith.wid)
    types = desktop.property_atoms(nerith.wid, "_NET_WM_WINDOW_TYPE")
    assert not types or "_NET_WM_WINDOW_TYPE_NORMAL" in types


def test_tooltip_shows_on_hover_when_enabled(desktop, nerith):
    nerith.start(settings(enableTooltips="1"))
    nerith.wait_painted(CENTRE)
    hover(desktop, CENTRE)
    wait_for(lambda: tooltip_windows(desktop, nerith.proc.pid), 6, what="a tooltip window")


def test_no_tooltip_when_disabled(desktop, nerith):
    nerith.start(settings(enableTooltips="0"))
    nerith.wait_painted(CENTRE)
    hover(desktop, CENTRE)
    # Qt shows a tip about 0.7 s after the pointer rests; three seconds without one is enough.
    assert holds_for(lambda: not tooltip_windows(desktop, nerith.proc.pid), 3.0)
