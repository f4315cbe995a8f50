"""The preferences that act: the live controls, Save, Close, start-up, tooltips and balloons."""

import re

import pytest

from prefswindow import open_prefs, wait_shown, windows
from widgetcase import (CENTRE, LEFT, PREFERENCES, TOP, choose_from_top, drag, hover,
                        tooltip_windows, wheel)
from xdesktop import holds_for, wait_for

WHEEL_DOWN = 5

ENTRY = "autostart/NerithMarbleWidget.desktop"



def kept_off_taskbar(desktop, wid):
    state = desktop.property_atoms(wid, "_NET_WM_STATE")
    types = desktop.property_atoms(wid, "_NET_WM_WINDOW_TYPE")
    return "_NET_WM_STATE_SKIP_TASKBAR" in state or "_NET_WM_WINDOW_TYPE_UTILITY" in types


def test_the_size_slider_resizes_the_planet_at_once_and_close_keeps_it(desktop, nerith, bus):
    open_prefs(desktop, nerith, bus, gaugeSize="25")
    small = nerith.geometry()[2]
    assert bus.set_value("slider", "Gauge Size :", 60)
    wait_for(lambda: nerith.geometry()[2] > 2 * small,
             what=f"the planet to grow (window {nerith.geometry()}, was {small} wide)")
    assert nerith.setting("gaugeSize") == "25"
    grown = nerith.geometry()
    assert bus.press("push button", "Close")
    wait_for(lambda: not windows(desktop, nerith.proc.pid), what="the preferences to close")
    assert holds_for(lambda: nerith.geometry() == grown, 1.0)
    assert nerith.setting("gaugeSize") == "25"


@pytest.mark.parametrize("open_while_zooming", [True, False], ids=["open", "closed"])
def test_save_keeps_the_size_the_wheel_gave(desktop, nerith, bus, open_while_zooming):
    open_prefs(desktop, nerith, bus, gaugeSize="25", scrollWheelDirection="1")
    if not open_while_zooming:
        assert bus.press("push button", "Close")
        wait_for(lambda: not windows(desktop, nerith.proc.pid), what="the preferences to close")
    wheel(desktop, CENTRE, WHEEL_DOWN)
    nerith.wait_setting("gaugeSize", "27")
    zoomed = nerith.geometry()
    if not open_while_zooming:
        choose_from_top(desktop, nerith, PREFERENCES)
        wait_shown(desktop, nerith)
    assert bus.press("page tab", "Config.")
    assert bus.press("check box", "Enable Tooltips on all Controls")
    assert bus.press("push button", "Save")
    nerith.wait_setting("enableTooltips", "1")
    assert nerith.setting("gaugeSize") == "27"
    assert holds_for(lambda: nerith.geometry() == zoomed, 1.0), "the planet jumped on Save"


def test_show_in_taskbar_takes_effect_on_save(desktop, nerith, bus):
    open_prefs(desktop, nerith, bus, showTaskbar="0")
    wait_for(lambda: kept_off_taskbar(desktop, nerith.wid), what="no taskbar button at first")
    assert bus.press("check box", "Show Widget in Taskbar")
    assert holds_for(lambda: kept_off_taskbar(desktop, nerith.wid), 0.5), "changed before Save"
    assert bus.press("push button", "Save")
    nerith.wait_setting("showTaskbar", "1")
    wait_for(lambda: not kept_off_taskbar(desktop, nerith.wid), what="the taskbar button")


def test_start_up_is_recorded_in_the_autostart_folder(desktop, nerith, bus):
    open_prefs(desktop, nerith, bus)
    entry = nerith.config_home / ENTRY
    box = ["check box", "Run this widget at start-up *"]
    assert bus.press(*box)
    assert bus.press("push button", "Save")
    wait_for(entry.exists, what="the autostart entry")
    assert "\nHidden=true\n" in entry.read_text()
    assert bus.press(*box)
    assert bus.press("push button", "Save")
    wait_for(lambda: "\nHidden=false\n" in entry.read_text(), what="the entry switched on")
    exec_line = re.search(r"^Exec=(.*)$", entry.read_text(), re.M).group(1)
    assert exec_line == f'"{nerith.binary.resolve()}"'
    assert [p.name for p in entry.parent.iterdir()] == [entry.name]


def test_a_tooltip_and_a_balloon_explain_a_control_and_a_frame(desktop, nerith, bus, tmp_path):
    open_prefs(desktop, nerith, bus, enableTooltips="1", lastSelectedTab="config")
    x, y, w, h = bus.extents("check box", "Show Widget in Taskbar")
    hover(desktop, (x + 8, y + h // 2))
    tip = wait_for(lambda: tooltip_windows(desktop, nerith.proc.pid), 6, what="the tooltip")[0]
    desktop.screenshot(str(tmp_path / "tooltip.png"))
    assert desktop.geometry(tip)[2] > 100
    # An empty part of the Configuration frame: its balloon, titled, after the mouse rests.
    x, y, w, h = bus.extents("panel", "Configuration")
    hover(desktop, (x + 30, y + h - 12))

    def balloon():
        for wid in tooltip_windows(desktop, nerith.proc.pid):
            if "Help on Configuration" in desktop.xprop(wid, "WM_NAME"):
                return wid
        return None

    wid = wait_for(balloon, 6, what="the Configuration balloon")
    desktop.screenshot(str(tmp_path / "balloon.png"))
    bx, by, bw, bh = desktop.geometry(wid)
    assert bw > 200 and bh > 40


def test_the_lock_box_locks_the_widget_at_once(desktop, nerith, bus):
    open_prefs(desktop, nerith, bus, preventDragging="0")
    assert bus.press("page tab", "Position")
    assert bus.press("check box", "Widget Position Locked. *")
    # Dragged, the planet stays; the file learns of the lock only on Save.
    assert drag(desktop, CENTRE, (60, 40), until=lambda: nerith.position() != (LEFT, TOP),
                timeout=1.5) is None
    assert nerith.position() == (LEFT, TOP)
    assert nerith.setting("preventDragging") == "0"
