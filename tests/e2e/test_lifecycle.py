"""Start-up with no file or a damaged one, and the "unhide" copy."""

import pytest

from nerithproc import SECTION, focus, settings_bytes
from prefswindow import wait_shown
from widgetcase import settings
from xdesktop import holds_for, wait_for


def wait_ended(nerith, what):
    try:
        return nerith.proc.wait(timeout=10)
    except Exception:
        pytest.fail(f"still running 10 s after {what}:\n{nerith.describe()}")


def test_first_start_creates_settings_and_clears_first_run(desktop, nerith):
    assert not nerith.settings_path.parent.exists()
    nerith.start()
    wait_for(nerith.settings_path.exists, what="settings.ini to be created")
    nerith.wait_setting("firstTimeRun", "false")
    assert nerith.alive()


def test_unhide_copy_writes_the_request_alone_and_ends(desktop, nerith):
    before = settings_bytes(settings())
    nerith.start(settings(), args=["unhide"], wait=False)
    assert wait_ended(nerith, "'nerith unhide'") == 0, nerith.describe()
    assert nerith.settings_path.read_bytes() == before + b"unhide=true\r\n"
    assert not nerith.own_windows(visible=False)


HEAD = f"[{SECTION}]\r\n".encode()

GARBAGE = {
    "non-numbers": settings_bytes({"gaugeSize": "abc", "opacity": "", "windowLevel": "zz",
                                   "maximiseFormX": "left", "scrollWheelDirection": "sideways"}),
    "huge values": settings_bytes({"gaugeSize": "9" * 10_000, "opacity": "x" * 10_000,
                                   "dblClickCommand": "y" * 10_000, "maximiseFormX": "-" * 10_000}),
    "binary bytes": HEAD + bytes(range(256)) + b"\r\ngaugeSize=\x00\xff\xfe25\r\nopacity=\x80\x81\r\n",
    "no section": b"gaugeSize=25\r\nmaximiseFormX= 200\r\nfirstTimeRun=false\r\n",
    "empty keys": HEAD + b"=\r\n==\r\n[\r\n]\r\n[]\r\ngaugeSize\r\n",
}


@pytest.mark.parametrize("content", GARBAGE.values(), ids=GARBAGE.keys())
def test_damaged_settings_still_bring_widget_up(desktop, nerith, content):
    nerith.start(raw=content)
    assert holds_for(nerith.alive, 1.0), nerith.describe()


def test_closing_the_window_from_the_desktop_closes_the_widget(desktop, nerith):
    nerith.start(settings(maximiseFormX=" 200", maximiseFormY=" 150"))
    focus(desktop, nerith, nerith.planet_centre())
    desktop.xdotool("key", "alt+F4")
    assert wait_ended(nerith, "Alt+F4") == 0, nerith.describe()
    assert b"maximiseFormX= 200\r\n" in nerith.settings_path.read_bytes()


@pytest.mark.parametrize("prefs_showing", [True, False], ids=["preferences showing", "widget alone"])
def test_closing_the_window_ends_the_program_every_time(desktop, nerith, bus, prefs_showing):
    # A window that asked for the focus before it was mapped once took it back from the widget
    # after the user had moved there, and the close meant for the widget closed the preferences.
    # The accessibility bus slows the start enough to make that likely; twenty starts in a row.
    for run in range(20):
        x = 200 + run
        nerith.start(settings(maximiseFormX=f" {x}"), first_run=prefs_showing, env=bus.program_env())
        if prefs_showing:
            wait_shown(desktop, nerith)
        desktop.xdotool("windowactivate", "--sync", nerith.wid, "key", "alt+F4")
        assert wait_ended(nerith, f"Alt+F4 on the widget, run {run}") == 0, nerith.describe()
        assert nerith.setting("maximiseFormX") == f" {x}"
        assert nerith.setting("firstTimeRun") == "false"
