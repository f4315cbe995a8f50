"""The command line: help, version and the unhide request need nothing but a terminal; without
a display the widget says so in one line; Qt's own options never turn a start into an unhide
request."""

import os
import subprocess

import pytest

from conftest import nerith_binary
from widgetcase import CENTRE, settings
from xdesktop import holds_for


def without_display(tmp_path, **extra):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    env.update(XDG_CONFIG_HOME=str(tmp_path / "config"), HOME=str(tmp_path), **extra)
    return env


def run(args, env):
    return subprocess.run([str(nerith_binary()), *args], env=env, capture_output=True, text=True,
                          timeout=10)


@pytest.mark.parametrize("args, first_line", [
    (["--help"], "Usage: nerith"),
    (["-platform", "xcb", "--help"], "Usage: nerith"),
    (["--version"], "Nerith "),
])
def test_help_and_version_print_and_end_without_a_display(tmp_path, args, first_line):
    # A platform that needs a display: the program must not get as far as asking for one.
    done = run(args, without_display(tmp_path, QT_QPA_PLATFORM="xcb"))
    assert done.returncode == 0, done.stderr
    assert done.stdout.startswith(first_line)
    assert done.stderr == ""
    assert not (tmp_path / "config").exists()


def test_unhide_without_a_display_writes_the_request_alone(tmp_path):
    settings_file = tmp_path / "config" / "Nerith" / "settings.ini"
    done = run(["unhide"], without_display(tmp_path))
    assert (done.returncode, done.stdout, done.stderr) == (0, "", "")
    assert settings_file.read_bytes() == b"[Software\\Nerith]\r\nunhide=true\r\n"
    # A file of the user's keeps every byte; the request comes last.
    kept = b"[Software\\Nerith]\r\nmaximiseFormX= 200\r\nfirstTimeRun=false\r\n"
    settings_file.write_bytes(kept)
    done = run(["unhide"], without_display(tmp_path))
    assert (done.returncode, done.stderr) == (0, "")
    assert settings_file.read_bytes() == kept + b"unhide=true\r\n"


@pytest.mark.parametrize("display, says", [
    (None, "nerith: no display to show the widget on: DISPLAY and WAYLAND_DISPLAY are not set"),
    (":4242", "nerith: cannot connect to the display (DISPLAY=:4242)"),
], ids=["no display set", "a display that is not there"])
@pytest.mark.parametrize("args", [[], ["unhide", "now"], ["-platform", "xcb", "unhide"]],
                         ids=["no arguments", "unhide and more", "Qt option and unhide"])
def test_the_widget_without_a_display_says_so_in_one_line(tmp_path, display, says, args):
    extra = {"DISPLAY": display} if display else {}
    done = run(args, without_display(tmp_path, **extra))
    # 1, not an abort with a core dump (-6).
    assert done.returncode == 1, done.stderr
    assert (done.stdout, done.stderr) == ("", says + "\n")


def test_qt_options_before_unhide_start_the_widget(desktop, nerith):
    nerith.start(settings(), args=["-platform", "xcb", "unhide"])
    nerith.wait_painted(CENTRE)
    assert holds_for(nerith.alive, 1.0), nerith.describe()
    assert "unhide" not in nerith.settings()
