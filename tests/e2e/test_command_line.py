"""The command line: help and version need nothing but a terminal; Qt's own options never turn
a start into an unhide request."""

import os
import subprocess

import pytest

from conftest import nerith_binary
from widgetcase import CENTRE, settings
from xdesktop import holds_for


@pytest.mark.parametrize("args, first_line", [
    (["--help"], "Usage: nerith"),
    (["-platform", "xcb", "--help"], "Usage: nerith"),
    (["--version"], "Nerith "),
])
def test_help_and_version_print_and_end_without_a_display(tmp_path, args, first_line):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    # A platform that needs a display: the program must not get as far as asking for one.
    env.update(QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=str(tmp_path / "config"), HOME=str(tmp_path))
    done = subprocess.run([str(nerith_binary()), *args], env=env, capture_output=True, text=True,
                          timeout=10)
    assert done.returncode == 0, done.stderr
    assert done.stdout.startswith(first_line)
    assert done.stderr == ""
    assert not (tmp_path / "config").exists()


def test_qt_options_before_unhide_start_the_widget(desktop, nerith):
    nerith.start(settings(), args=["-platform", "xcb", "unhide"])
    nerith.wait_painted(CENTRE)
    assert holds_for(nerith.alive, 1.0), nerith.describe()
    assert "unhide" not in nerith.settings()
