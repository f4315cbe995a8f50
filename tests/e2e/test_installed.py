"""The installed package as a user meets it: the command on the PATH, the desktop entry's
action and the sound module. scripts/package.sh --install-test runs these against the
installed program."""

import os
import shlex
import shutil
from pathlib import Path

import pytest

from test_placement import beside, hide_from_the_menu, shows_planet
from widgetcase import CENTRE, LOCK, choose_from_bottom, settings
from xdesktop import wait_for

COMMAND = Path("/usr/bin/nerith")
DESKTOP_ENTRY = Path("/usr/share/applications/io.github.nerith_widget.nerith.desktop")

pytestmark = pytest.mark.skipif(os.environ.get("NERITH_BIN") != str(COMMAND),
                                reason="checks the installed package: scripts/package.sh --install-test")


def action_command(entry, action):
    """The command line of one of the desktop entry's actions."""
    section = None
    for line in entry.read_text().splitlines():
        if line.startswith("["):
            section = line.strip()
        elif section == f"[Desktop Action {action}]" and line.startswith("Exec="):
            return shlex.split(line[len("Exec="):])
    raise AssertionError(f"{entry} has no Exec for the action {action!r}")


def test_the_desktop_action_shows_the_hidden_widget(desktop, nerith):
    # The planet shows only if the program found its pictures through the command's link.
    nerith.start(settings(hidingTime="5"))
    nerith.wait_painted(CENTRE)
    wait_for(nerith.settings_path.exists, what="settings.ini to be written")
    hide_from_the_menu(desktop, nerith)

    # As the desktop runs it: the command looked up on the PATH.
    command = action_command(DESKTOP_ENTRY, "unhide")
    request = beside(nerith)
    found = shutil.which(command[0], path=request.environment()["PATH"])
    assert found and Path(found).resolve() == COMMAND.resolve(), f"{command[0]} on the PATH is {found}"
    request.binary = Path(found)
    request.start(args=command[1:], wait=False)
    assert request.proc.wait(timeout=10) == 0, request.describe()

    # The running widget polls the file every 6 s.
    wait_for(lambda: shows_planet(desktop, CENTRE), 15, what="the planet to come back")
    assert nerith.alive()


def test_the_installed_program_finds_its_sound_module(desktop, nerith):
    nerith.start(settings(enableSounds="1"))
    nerith.wait_painted(CENTRE)
    # Lock Widget plays its sound before it writes the lock.
    choose_from_bottom(desktop, nerith, LOCK)
    nerith.wait_setting("preventDragging", "1")
    log = nerith.log_path.read_text(errors="replace")
    assert "no sounds" not in log, log
