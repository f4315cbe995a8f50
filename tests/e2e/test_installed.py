"""The installed package as a user meets it: the command on the PATH, the desktop entry's
action, the sound module and the manual page beside the menu. scripts/package.sh
--install-test runs these against the installed program."""

import os
import re
import shlex
import shutil
import subprocess
from pathlib import Path

import pytest

from test_placement import beside, hide_from_the_menu, shows_planet
from widgetcase import CENTRE, LOCK, choose_from_bottom, open_menu, settings
from xdesktop import wait_for

COMMAND = Path("/usr/bin/nerith")
DESKTOP_ENTRY = Path("/usr/share/applications/io.github.nerith_widget.nerith.desktop")
MANUAL = Path("/usr/share/man/man1/nerith.1.gz")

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


def manual_menu_entries():
    """The entry names of the manual page's MENU section, as a reader sees them."""
    text = subprocess.run(["man", "-l", str(MANUAL)], capture_output=True, text=True, check=True,
                          env=dict(os.environ, MANWIDTH="200", MANPAGER="cat")).stdout
    section = re.search(r"^MENU\n(.*?)^\S", re.sub(".\b", "", text), re.S | re.M).group(1)
    return {line.strip() for line in section.splitlines()}


def test_the_manual_names_every_command_as_the_menu_shows_it(desktop, nerith, bus):
    # The edit entry shows only in debug mode with an editor set.
    nerith.start(settings(debug="1", defaultEditor="/srv/planet.vbp"), env=bus.program_env())
    nerith.wait_painted(CENTRE)
    open_menu(desktop, nerith)
    objects = bus.wait_objects(lambda objs: ["menu item", "Close Widget"] in objs,
                               what="the menu on the accessibility bus")
    captions = [name for role, name in objects if role in ("menu item", "menu") and name.strip()]
    assert "See the other widgets" in captions and "Edit Widget using /srv/planet.vbp" in captions
    # The parts that follow the settings stand in the manual as the word it explains.
    placeholders = [(r"^(Edit Widget using ).*", r"\1file"),
                    (r"^(Hide Widget for )\d+( min\.)$", r"\1minutes\2")]
    named = manual_menu_entries()
    for caption in captions:
        for pattern, word in placeholders:
            caption = re.sub(pattern, word, caption)
        assert caption in named, f"the manual page does not name the menu's {caption!r}"


def test_the_installed_program_finds_its_sound_module(desktop, nerith):
    nerith.start(settings(enableSounds="1"))
    nerith.wait_painted(CENTRE)
    # Lock Widget plays its sound before it writes the lock.
    choose_from_bottom(desktop, nerith, LOCK)
    nerith.wait_setting("preventDragging", "1")
    log = nerith.log_path.read_text(errors="replace")
    assert "no sounds" not in log, log
