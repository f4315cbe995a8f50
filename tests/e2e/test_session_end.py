"""The session ends under the widget: a logout's or a closed terminal's signal, or the X server
going away. What the user did last reaches the settings file, and the process ends of itself."""

import signal
import subprocess

import pytest

import xdesktop
from conftest import nerith_binary
from nerithproc import Nerith
from prefswindow import TWIPS_PER_PIXEL, frame_geometry, wait_shown
from widgetcase import CENTRE, LEFT, TOP, drag, settings
from xdesktop import wait_for

MOVE = (150, 100)
MOVED = (LEFT + MOVE[0], TOP + MOVE[1])


def drag_with_the_preferences_open(desktop, nerith):
    """A drag while the preferences show is saved only as the widget ends; the preferences'
    own place too, once they have been moved. Returns their frame's place."""
    prefs = wait_shown(desktop, nerith)
    nerith.wait_painted(CENTRE)
    desktop.xdotool("windowmove", prefs, 700, 300)
    wait_for(lambda: frame_geometry(desktop, prefs)[0] < 720, what="the preferences moved")
    assert drag(desktop, CENTRE, MOVE, until=lambda: nerith.position() == MOVED), \
        f"the widget at {nerith.position()}"
    # Not saved at once, as always while the preferences show.
    assert (nerith.setting("maximiseFormX"), nerith.setting("maximiseFormY")) == (" 200", " 150")
    return frame_geometry(desktop, prefs)[:2]


def ended(nerith, timeout=10):
    """The exit status, once the process has ended by itself."""
    try:
        return nerith.proc.wait(timeout)
    except subprocess.TimeoutExpired:
        pytest.fail(f"the widget still runs {timeout} s after the session's end:\n"
                    f"{nerith.log_tail()}")


def assert_saved(nerith, prefs_place):
    values = nerith.settings()
    assert (values.get("maximiseformx"), values.get("maximiseformy")) == \
        (f" {MOVED[0]}", f" {MOVED[1]}"), nerith.describe()
    assert (values.get("formxpos"), values.get("formypos")) == \
        tuple(str(v * TWIPS_PER_PIXEL) for v in prefs_place), nerith.describe()


@pytest.mark.parametrize("sig", [signal.SIGTERM, signal.SIGHUP, signal.SIGINT],
                         ids=["SIGTERM", "SIGHUP", "SIGINT"])
def test_a_signal_of_the_sessions_end_quits_in_order(desktop, nerith, sig):
    nerith.start(settings(), first_run=True)
    prefs_place = drag_with_the_preferences_open(desktop, nerith)
    nerith.proc.send_signal(sig)
    assert ended(nerith) == 0, nerith.log_tail()
    assert_saved(nerith, prefs_place)
    assert nerith.log_tail() == "(no output)"


def test_the_x_server_going_away_loses_nothing(tmp_path):
    # A desktop of its own: its server ends under the widget.
    with xdesktop.Desktop(str(tmp_path / "logs"), compositor=False) as desktop:
        nerith = Nerith(desktop, nerith_binary(), tmp_path / "run")
        try:
            nerith.start(settings(), first_run=True)
            prefs_place = drag_with_the_preferences_open(desktop, nerith)
            # Our own connection goes first: the X library ends a process whose server goes.
            desktop.conn.close()
            desktop.conn = None
            server = desktop.procs[0]
            server.terminate()
            server.wait(10)
            assert ended(nerith) == 0, nerith.log_tail()
        finally:
            nerith.stop()
    assert_saved(nerith, prefs_place)
    assert nerith.log_tail().splitlines() == \
        [f"nerith: the display went away (DISPLAY={desktop.display})"]
