"""Faults found by using and attacking the widget: bad settings files, the shell, the mouse,
the taskbar, and what the user sees of the About card, the help and the opener."""

import fcntl
import os
import re
import resource
import shutil
import signal
import subprocess
import time

import pytest

from panel import MAGENTA, bottom_panel
from prefswindow import open_prefs
from widgetcase import (CENTRE, LEFT, ON_PLANET, QUIT, REVEAL_IN_FILE_MANAGER, TOP,
                        choose_from_bottom, double_click, drag, open_menu, popup_menus, settings)
from xdesktop import holds_for, wait_for


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


@pytest.mark.parametrize("kind", ["fifo", "/dev/zero", "/dev/urandom", "over 1 MiB",
                                  "UTF-16 without a mark"])
def test_a_settings_file_that_is_no_file_never_hangs_or_eats_memory(desktop, nerith, kind):
    path = nerith.settings_path
    path.parent.mkdir(parents=True, exist_ok=True)
    if kind == "fifo":
        os.mkfifo(path)
    elif kind.startswith("/dev/"):
        path.symlink_to(kind)
    elif kind.startswith("UTF-16"):
        path.write_bytes("[Software\\Nerith]\r\nfirstTimeRun=false\r\n".encode("utf-16-le"))
    else:
        path.write_bytes(b"[Software\\Nerith]\r\nfirstTimeRun=false\r\n" + b";" * (1 << 20))
    before = path.lstat()
    nerith.start()
    nerith.wait_painted(nerith.planet_centre())
    assert rss_kib(nerith.proc.pid) < 300 * 1024
    after = path.lstat()
    assert (after.st_mode, after.st_size, after.st_mtime_ns) == (before.st_mode, before.st_size,
                                                                 before.st_mtime_ns)
    # The first run's writes were all refused, with one line that says why.
    assert nerith.log_tail().count("neither read nor written") == 1, nerith.log_tail()


@pytest.mark.parametrize("words, printed", [
    ("%userprofile%", "{}"),
    # Inside the user's own double quotes the value joins the quoted text: one path with a blank.
    ('"%userprofile%/My Docs"', "{}/My Docs"),
], ids=["a word of its own", "inside the user's double quotes"])
def test_placeholder_values_are_quoted_for_the_shell(desktop, nerith, tmp_path, words, printed):
    witness, out = tmp_path / "injected", tmp_path / "out"
    profile = f"/home/a b; touch {witness} $(touch {witness}) \"`touch {witness}`"
    nerith.start(settings(dblClickCommand=f"printf %s {words} > '{out}'"),
                 env={"USERPROFILE": profile})
    nerith.wait_painted(CENTRE)
    double_click(desktop, CENTRE)
    expected = printed.format(profile)
    wait_for(lambda: out.exists() and out.read_text() == expected,
             what=f"the command to print {expected!r} (now {out.exists() and out.read_text()!r})")
    assert not witness.exists()


def test_a_right_double_click_opens_the_menu_and_runs_nothing(desktop, nerith, tmp_path):
    marker = tmp_path / "ran"
    nerith.start(settings(dblClickCommand=f"touch '{marker}'"))
    nerith.wait_painted(CENTRE)
    desktop.xdotool("mousemove", *CENTRE, "click", "--repeat", "2", "--delay", "80", "3")
    menus = wait_for(lambda: popup_menus(desktop, nerith.proc.pid), what="the menu to pop up")
    desktop.xdotool("key", "Escape")
    wait_for(lambda: not desktop.is_viewable(menus[0]), what="the menu to close")
    # A left double-click still runs it: when it has, the right one had every chance to.
    double_click(desktop, ON_PLANET)
    wait_for(marker.exists, what="the left double-click's command")
    assert marker.stat().st_mtime_ns > 0


def test_switched_off_functions_ignore_the_double_click(desktop, nerith, tmp_path):
    marker = tmp_path / "ran"
    # "200" without the blank: the release rewrites it, which marks that the clicks arrived.
    nerith.start(settings(gaugeFunctions="0", dblClickCommand=f"touch '{marker}'", maximiseFormX="200"))
    nerith.wait_painted(CENTRE)
    double_click(desktop, CENTRE)
    nerith.wait_setting("maximiseFormX", " 200")
    assert holds_for(lambda: not marker.exists(), 2.0)


@pytest.fixture
def panel(desktop, tmp_path):
    with bottom_panel(desktop, tmp_path) as proc:
        yield proc


def panel_buttons(desktop):
    """Task buttons of the panel: runs of the columns that show the buttons' colour anywhere."""
    w, h = desktop.size()
    band = desktop.pixels(0, h - 40, w, 40)
    columns = [any(row[x] == MAGENTA for row in band) for x in range(w)]
    return sum(1 for x in range(w) if columns[x] and (x == 0 or not columns[x - 1]))


@pytest.mark.parametrize("shown, buttons", [("0", 0), ("1", 1)])
def test_a_taskbar_button_only_when_asked(desktop, nerith, panel, shown, buttons):
    nerith.start(settings(showTaskbar=shown))
    nerith.wait_painted(CENTRE)

    def clients():
        out = desktop.xprop_root("_NET_CLIENT_LIST")
        return [(w, desktop.xprop(int(w, 16), "WM_NAME", "_NET_WM_STATE"))
                for w in out.split("#")[-1].replace(",", " ").split() if w.startswith("0x")]

    wait_for(lambda: panel_buttons(desktop) == buttons,
             what=f"{buttons} button(s) on the panel (now {panel_buttons(desktop)}, {clients()})")
    assert holds_for(lambda: panel_buttons(desktop) == buttons, 1.0)
    states = desktop.property_atoms(nerith.wid, "_NET_WM_STATE")
    assert ("_NET_WM_STATE_SKIP_TASKBAR" in states) == (shown == "0")
    assert ("_NET_WM_STATE_SKIP_PAGER" in states) == (shown == "0")


def picture_pixel(path, x, y):
    out = subprocess.run(["convert", f"{path}[1x1+{x}+{y}]", "-depth", "8", "txt:-"],
                         capture_output=True, text=True, check=True).stdout
    hexcode = out.splitlines()[1].split("#", 1)[1][:6]
    return tuple(int(hexcode[i:i + 2], 16) for i in (0, 2, 4))


def test_the_about_card_ends_fully_opaque(desktop, nerith):
    nerith.start(settings())
    nerith.wait_painted(CENTRE)
    menu = open_menu(desktop, nerith)
    desktop.xdotool("key", "Down", "Return")
    wait_for(lambda: not desktop.is_viewable(menu), what="the menu to close")
    overlay = nerith.wait_window(exclude=(nerith.wid,))
    x, y, w, h = desktop.geometry(overlay)
    card = nerith.binary.parent / "resources" / "images" / "about.png"
    inside = (w // 2, h * 3 // 4)
    expected = picture_pixel(card, *inside)
    wait_for(lambda: nerith.stable_pixel((x + inside[0], y + inside[1])) == expected,
             what=f"the card's own colour {expected} on screen, with nothing showing through")


def test_an_opacity_below_the_lowest_still_shows_the_planet(desktop, nerith):
    nerith.start(settings(opacity="0.5"))
    pixel = nerith.wait_painted(CENTRE)
    assert pixel != desktop.background


@pytest.fixture
def program_copy(tmp_path, nerith):
    """The program with its installation files in a folder of its own, to take some away."""
    folder = tmp_path / "program"
    shutil.copytree(nerith.binary.parent / "resources", folder / "resources")
    shutil.copytree(nerith.binary.parent / "help", folder / "help")
    shutil.copy2(nerith.binary, folder / "nerith")
    return folder


def message_boxes(desktop, nerith):
    return [w for w in desktop.windows_named("^Nerith$") if desktop.window_pid(w) == nerith.proc.pid]


def test_a_missing_help_picture_shows_only_the_error(desktop, nerith, program_copy):
    for name in ("help.png", "help@2x.png"):
        (program_copy / "resources" / "images" / name).unlink()
    nerith.binary = program_copy / "nerith"
    nerith.start(settings())
    nerith.wait_painted(CENTRE)
    menu = open_menu(desktop, nerith)
    desktop.xdotool("key", "Down", "Down", "Down", "Return")  # the one-page help
    wait_for(lambda: not desktop.is_viewable(menu), what="the menu to close")
    box = wait_for(lambda: message_boxes(desktop, nerith), what="the error message")[0]
    assert not desktop.windows_named("^Nerith One-Page Help$")
    desktop.xdotool("windowactivate", "--sync", box, "key", "Return")
    wait_for(lambda: not message_boxes(desktop, nerith), what="the message to close")
    assert holds_for(lambda: not desktop.windows_named("^Nerith One-Page Help$"), 1.0)


def test_an_opener_that_fails_is_reported(desktop, nerith, tmp_path):
    bindir = tmp_path / "failbin"
    bindir.mkdir()
    opener = bindir / "xdg-open"
    opener.write_text("#!/bin/sh\nexit 3\n")
    opener.chmod(0o755)
    nerith.start(settings(), path_prefix=str(bindir))
    nerith.wait_painted(CENTRE)
    choose_from_bottom(desktop, nerith, REVEAL_IN_FILE_MANAGER)
    box = wait_for(lambda: message_boxes(desktop, nerith), what="the failure message")[0]
    desktop.xdotool("windowactivate", "--sync", box, "key", "Return")
    wait_for(lambda: not message_boxes(desktop, nerith), what="the message to close")


def age(path, seconds=120):
    t = time.time() - seconds
    os.utime(path, (t, t), follow_symlinks=False)


def test_start_up_removes_the_left_over_files_of_ended_copies_only(desktop, nerith):
    folder = nerith.settings_path.parent
    folder.mkdir(parents=True, exist_ok=True)
    users = ["settings.ini.backup", "settings.ini.240115", "settings.ini.Ab12Cd"]
    for name in users:
        (folder / name).write_text(f"{name}\n")
        age(folder / name)
    killed = subprocess.Popen(["sleep", "60"])
    killed.kill()
    killed.wait()
    later = subprocess.Popen(["sleep", "60"])
    try:
        # A copy killed just now; a copy still writing (this one); and one whose id a process
        # started since has taken.
        left_over, writing, reused = (folder / f"settings.ini.nerith-{pid}.tmp"
                                      for pid in (killed.pid, os.getpid(), later.pid))
        for path in (left_over, writing, reused):
            path.write_text("[Software\\Nerith]\n")
        age(reused, 24 * 3600)
        nerith.start(settings())
        nerith.wait_painted(CENTRE)
        assert not left_over.exists() and not reused.exists()
        assert writing.exists()
    finally:
        later.kill()
        later.wait()
    for name in users:
        assert (folder / name).read_text() == f"{name}\n"


def hold_lock(nerith):
    """Takes the settings lock as another copy writing would; closing the file lets it go."""
    lock = open(f"{nerith.settings_path}.lock", "a+")
    fcntl.flock(lock, fcntl.LOCK_EX)
    return lock


def lock_files_open(nerith):
    fds = f"/proc/{nerith.proc.pid}/fd"
    lock = f"{nerith.settings_path}.lock"
    return sum(1 for fd in os.listdir(fds) if os.path.realpath(f"{fds}/{fd}") == lock)


def thread_count(nerith):
    return len(os.listdir(f"/proc/{nerith.proc.pid}/task"))


def test_drags_while_another_copy_holds_the_lock_are_saved_when_it_lets_go(desktop, nerith):
    nerith.start(settings())
    nerith.wait_painted(CENTRE)
    threads = thread_count(nerith)
    lock = hold_lock(nerith)
    try:
        for step in (1, 2, 3, 4):
            spot = (LEFT + 25 * step, TOP)
            assert drag(desktop, nerith.planet_centre(), (25, 0),
                        until=lambda: nerith.position() == spot), f"not at {spot}: {nerith.position()}"
        assert nerith.setting("maximiseFormX") == " 200"
        # One thread waits for the lock, on one open lock file, whatever the number of writes.
        assert thread_count(nerith) <= threads + 1
        assert lock_files_open(nerith) == 1
    finally:
        lock.close()
    nerith.wait_setting("maximiseFormX", " 300")
    wait_for(lambda: lock_files_open(nerith) == 0, what="the lock file to be closed")


def limited_file_size(limit):
    """A process whose writes fail past `limit` bytes, as on a full disk."""
    def preexec():
        signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
        resource.setrlimit(resource.RLIMIT_FSIZE, (limit, resource.RLIM_INFINITY))
    return preexec


def test_a_drag_on_a_full_disk_is_saved_at_quit_once_there_is_room(desktop, nerith):
    # The file is larger than the limit; the log of the program stays below it.
    nerith.start(settings(padding="p" * 4000), preexec=limited_file_size(2048))
    nerith.wait_painted(CENTRE)
    assert drag(desktop, CENTRE, (40, 30), until=lambda: nerith.position() == (LEFT + 40, TOP + 30))
    wait_for(lambda: "File too large" in nerith.log_tail(), what="the failed write to be told")
    assert nerith.setting("maximiseFormX") == " 200"
    resource.prlimit(nerith.proc.pid, resource.RLIMIT_FSIZE,
                     (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
    choose_from_bottom(desktop, nerith, QUIT)
    assert nerith.proc.wait(timeout=10) == 0, nerith.describe()
    assert (nerith.setting("maximiseFormX"), nerith.setting("maximiseFormY")) == (" 240", " 180")
    assert nerith.setting("padding") == "p" * 4000


ENTRY = "autostart/NerithMarbleWidget.desktop"


def test_the_start_up_entry_names_the_real_program_is_the_users_and_stays_whole(
        desktop, nerith, bus, program_copy):
    renamed = program_copy / "my planet"
    (program_copy / "nerith").rename(renamed)
    nerith.binary = renamed
    open_prefs(desktop, nerith, bus, preexec=lambda: os.umask(0))
    entry = nerith.config_home / ENTRY
    box = ["check box", "Run this widget at start-up *"]
    assert bus.press(*box)
    assert bus.press("push button", "Save")
    wait_for(entry.exists, what="the autostart entry")
    text = entry.read_text()
    assert re.search(r"^TryExec=(.*)$", text, re.M).group(1) == str(renamed)
    assert re.search(r"^Exec=(.*)$", text, re.M).group(1) == f'"{renamed}"'
    assert entry.stat().st_mode & 0o777 == 0o644
    # A new entry that cannot be written leaves the old one whole, and says so once.
    blocker = entry.parent / f"{entry.name}.nerith-{nerith.proc.pid}.tmp"
    blocker.mkdir()
    assert bus.press(*box)
    assert bus.press("push button", "Save")
    nerith.wait_setting("startup", "1")
    wait_for(lambda: "start-at-login entry was not written" in nerith.log_tail(),
             what="the failure on standard error")
    assert nerith.log_tail().count("start-at-login entry was not written") == 1
    assert entry.read_text() == text


def test_pictures_removed_under_the_running_widget_are_reported_once(desktop, nerith, program_copy):
    nerith.binary = program_copy / "nerith"
    nerith.start(settings())
    nerith.wait_painted(CENTRE)
    # A package upgrade or removal takes the files away; the zoom then reaches for each size.
    shutil.rmtree(program_copy / "resources" / "images")
    desktop.xdotool("mousemove", *CENTRE, "keydown", "ctrl", "click", "--repeat", "50", "--delay",
                    "40", "5", "keyup", "ctrl")
    box = wait_for(lambda: message_boxes(desktop, nerith), what="the report of the missing picture")[0]
    assert holds_for(lambda: message_boxes(desktop, nerith) == [box], 3.0), \
        f"{len(message_boxes(desktop, nerith))} boxes"
    desktop.xdotool("windowactivate", "--sync", box, "key", "Return")
    wait_for(lambda: not message_boxes(desktop, nerith), what="the message to close")
    assert holds_for(lambda: not message_boxes(desktop, nerith), 2.0)
    assert nerith.alive()
