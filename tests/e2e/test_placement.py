"""Where the widget goes on screens of every shape, hiding by orientation, and copies that share
one settings file."""

import os
import signal

import pytest

from nerithproc import SECTION, Nerith
from planetgeometry import centre
from widgetcase import CENTRE, HIDE, LEFT, TOP, ZOOM, choose_from_bottom, drag, settings
from xdesktop import Desktop, ServerUnavailable, holds_for, wait_for
from xorgdesktop import LANDSCAPE, PORTRAIT, SMALL, WIDE, XorgDesktop

WHEEL_UP, WHEEL_DOWN = 4, 5
# A blank screen long enough to tell a planet that will never be drawn from one not drawn yet:
# the copies that are shown paint within a fraction of this.
UNSEEN_FOR = 2.0
PORTRAIT_AT = (100, 300)
PORTRAIT_RULES = {"widgetPortrait": "1", "portraitHoffset": str(PORTRAIT_AT[0]),
                  "portraitYoffset": str(PORTRAIT_AT[1])}


def centre_at(left, top, zoom=ZOOM):
    return centre(left, top, zoom)


def beside(first):
    """Another copy of the program on the first one's settings folder."""
    other = first.another()
    other.config_home, other.settings_path = first.config_home, first.settings_path
    return other


def shows_planet(desktop, point):
    return desktop.pixel(*point) != desktop.background


def stays_blank(nerith, point):
    """The desktop shows at `point` now that it has settled, and for a while after."""
    desktop = nerith.desktop
    wait_for(lambda: nerith.stable_pixel(point) == desktop.background, 6,
             what=f"the desktop to show at {point}")
    return holds_for(lambda: desktop.pixel(*point) == desktop.background, UNSEEN_FOR)


# --- one landscape screen ------------------------------------------------------------------

@pytest.mark.parametrize("saved, kept", [
    ((" 1880", " 150"), (1770, 150)),
    (("-300", "-5"), (10, 0)),
    ((" 200", " 1040"), (200, 930)),
], ids=["past-right", "before-left-and-top", "past-bottom"])
def test_window_saved_off_the_screen_comes_back(desktop, nerith, saved, kept):
    nerith.start(settings(maximiseFormX=saved[0], maximiseFormY=saved[1]))
    nerith.wait_position(kept)
    nerith.wait_painted(centre_at(*kept))


def test_a_widget_at_the_edges_stands_exactly_there_and_follows_a_drag(desktop, nerith):
    # The farthest right and down that the rules leave a widget: the window manager must not
    # push it away, as it would a window that hangs off the screen.
    nerith.start(settings(maximiseFormX=" 1870", maximiseFormY=" 1030"))
    nerith.wait_position((1870, 1030))
    on_planet = (1912, 1072)  # inside the disc, whose middle is past the screen's corner
    nerith.wait_painted(on_planet)
    moved = drag(desktop, on_planet, (-25, -8),
                 until=lambda: nerith.position() == (1845, 1022))
    assert moved, f"the widget at {nerith.position()}, not under the pointer"
    nerith.wait_setting("maximiseFormX", " 1845")
    nerith.wait_setting("maximiseFormY", " 1022")


@pytest.mark.parametrize("aspect_hidden, shown", [("2", False), ("1", True)])
def test_landscape_hides_only_when_asked(desktop, nerith, aspect_hidden, shown):
    nerith.start(settings(aspectHidden=aspect_hidden))
    if shown:
        nerith.wait_painted(CENTRE)
    else:
        assert stays_blank(nerith, CENTRE), "the planet showed on a landscape screen"
        # Invisible, not gone: the window is still there, where it was saved.
        assert desktop.is_viewable(nerith.wid) and nerith.position() == (LEFT, TOP)


# --- copies sharing one settings file ------------------------------------------------------

def hide_from_the_menu(desktop, nerith):
    choose_from_bottom(desktop, nerith, HIDE)
    nerith.wait_setting("widgetHidden", "1")
    wait_for(lambda: nerith.stable_pixel(CENTRE) == desktop.background, what="the planet to vanish")


def test_a_hide_of_unknown_length_ends_at_the_first_reveal_tick(desktop, nerith):
    nerith.start(settings(hidingTime="9"))
    nerith.wait_painted(CENTRE)
    # The preferences report a length their list cannot show only when they open.
    assert not [w for w in desktop.windows_named("^Nerith$") if desktop.window_pid(w) == nerith.proc.pid]
    hide_from_the_menu(desktop, nerith)
    # The reveal timer ticks every 5 s.
    nerith.wait_setting("widgetHidden", "0", timeout=10)
    wait_for(lambda: shows_planet(desktop, CENTRE), 3, what="the planet to show again once the hide ended")


def test_unhide_copy_brings_back_a_hidden_widget(desktop, nerith):
    # An hour's hide: only the request can bring the planet back within the test.
    nerith.start(settings(hidingTime="5"))
    nerith.wait_painted(CENTRE)
    hide_from_the_menu(desktop, nerith)

    request = beside(nerith).start(args=["unhide"], wait=False)
    assert request.proc.wait(timeout=10) == 0, request.describe()
    # Its short-lived window sat where the planet is: only the first copy may be left to look at.
    wait_for(lambda: all(desktop.window_pid(w) == nerith.proc.pid
                         for w in desktop.windows_named(Nerith.TITLE)),
             what="the unhide copy's window to go")

    # The system tells of the file's change: well within the 6 s of the old look at the file,
    # so that a program fallen back to looking fails here.
    wait_for(lambda: "unhide" not in nerith.settings(), 3, what="the request to be taken from the file")
    wait_for(lambda: shows_planet(desktop, CENTRE), 3, what="the planet to come back once the request was taken")
    # A request cuts the hide short without ending it.
    assert nerith.setting("widgetHidden") == "1"
    assert nerith.alive()


def key_lines(raw):
    return [line.split("=", 1)[0].strip().lower() for line in raw.decode().split("\r\n")
            if "=" in line]


def test_two_copies_writing_at_once_lose_nothing(desktop, nerith):
    """One copy zooms (gaugeSize) and the other is dragged (maximiseFormX/Y) in one stream of
    input, so the drop is written while the other copy is still writing out wheel turns."""
    zoomer_at, dragged_at = (200, 150), (1000, 150)
    # Keys that neither copy writes, and which every rewrite must carry over.
    bystanders = {"hidingTime": "3", "windowLevel": "1", "showTaskbar": "0", "debug": "0",
                  "dblClickCommand": "notepad " + "x" * 200, "widgetLandscape": "0"}
    base = settings(**bystanders)
    dragged = nerith.start(dict(base, maximiseFormX=f" {dragged_at[0]}",
                                maximiseFormY=f" {dragged_at[1]}"))
    dragged.wait_painted(centre_at(*dragged_at))
    # Locked, the zoomer grows from its frame's corner and writes the size alone; unlocked, it
    # would write its place as well, over the other copy's (both keep theirs in one file).
    zoomer = beside(dragged).start(dict(base, preventDragging="1"))
    zoomer.wait_painted(centre_at(*zoomer_at))

    clicks, step = 20, (40, 20)
    # On the planet at every size from 0.25 to 0.65: it grows from the window's corner.
    on_zoomer = centre_at(*zoomer_at, zoom=0.35)
    gauge, (x, y) = 25, dragged_at
    for turn in range(10):
        sign = 1 if turn % 2 == 0 else -1
        gauge += sign * 2 * clicks
        grab = centre_at(x, y)
        x, y = x + sign * step[0], y + sign * step[1]
        desktop.xdotool("mousemove", *on_zoomer, "keydown", "ctrl",
                        "click", "--repeat", clicks, "--delay", 1, WHEEL_DOWN if sign > 0 else WHEEL_UP,
                        "keyup", "ctrl",
                        "mousemove", grab[0] + 1, grab[1], "mousemove", *grab, "mousedown", 1,
                        "mousemove", grab[0] + sign * step[0], grab[1] + sign * step[1], "mouseup", 1)
        expected = (f" {x}", f" {y}", str(gauge))
        wait_for(lambda: tuple(dragged.setting(k) for k in ("maximiseFormX", "maximiseFormY",
                                                             "gaugeSize")) == expected,
                 what=f"turn {turn}: maximiseFormX, maximiseFormY, gaugeSize = {expected}")

    raw = dragged.settings_path.read_bytes()
    assert raw.count(b"[") == 1 and raw.startswith(f"[{SECTION}]\r\n".encode()), raw
    keys = key_lines(raw)
    assert len(keys) == len(set(keys)), raw
    values = dragged.settings()
    for key, value in dict(bystanders, firstTimeRun="false").items():
        assert values.get(key.lower()) == value, raw
    assert zoomer.alive() and dragged.alive()
    assert zoomer.position() == zoomer_at and dragged.position() == (x, y)


# --- a portrait screen ---------------------------------------------------------------------

@pytest.fixture(scope="module")
def portrait_desktop(tmp_path_factory):
    with Desktop(str(tmp_path_factory.mktemp("portrait-logs")), size=PORTRAIT) as d:
        yield d


class TestPortraitScreen:
    @pytest.fixture
    def desktop(self, portrait_desktop):
        # The shared `nerith` fixture starts its copies on this screen instead.
        return portrait_desktop

    def test_portrait_offsets_place_the_widget(self, desktop, nerith):
        nerith.start(settings(maximiseFormX=" 500", maximiseFormY=" 900", **PORTRAIT_RULES))
        nerith.wait_position(PORTRAIT_AT)
        nerith.wait_painted(centre_at(*PORTRAIT_AT))
        wait_for(lambda: nerith.stable_pixel(centre_at(500, 900)) == desktop.background,
                 what="the desktop where the saved position would have put the planet")

    def test_hidden_in_portrait_when_asked(self, desktop, nerith):
        nerith.start(settings(aspectHidden="1", **PORTRAIT_RULES))
        nerith.wait_position(PORTRAIT_AT)
        assert stays_blank(nerith, centre_at(*PORTRAIT_AT)), "the planet showed on a portrait screen"
        assert desktop.is_viewable(nerith.wid)


# --- screens that change while the widget runs (Xorg) --------------------------------------

@pytest.fixture(scope="module")
def xorg_desktop(tmp_path_factory):
    reason = XorgDesktop.unavailable_reason()
    if reason:
        pytest.skip(reason)
    d = XorgDesktop(str(tmp_path_factory.mktemp("xorg-logs")))
    try:
        d.start()
    except ServerUnavailable as e:
        pytest.skip(f"Xorg cannot start here (uid {os.geteuid()}): {e}")
    try:
        yield d
    finally:
        d.stop()


class TestChangingScreens:
    @pytest.fixture
    def desktop(self, xorg_desktop):
        xorg_desktop.reset_layout()
        return xorg_desktop

    @pytest.mark.parametrize("aspect_hidden", ["1", "0"])
    def test_turning_the_screen_applies_the_portrait_rules(self, desktop, nerith, aspect_hidden):
        saved = (600, 200)
        nerith.start(settings(aspectHidden=aspect_hidden, maximiseFormX=f" {saved[0]}",
                              maximiseFormY=f" {saved[1]}", **PORTRAIT_RULES))
        nerith.wait_position(saved)
        nerith.wait_painted(centre_at(*saved))

        desktop.set_mode(PORTRAIT)
        # The screen is measured every 2.5 s.
        nerith.wait_position(PORTRAIT_AT, timeout=6)
        if aspect_hidden == "1":
            assert stays_blank(nerith, centre_at(*PORTRAIT_AT)), "the planet showed in portrait"
        else:
            nerith.wait_painted(centre_at(*PORTRAIT_AT))
        assert nerith.stable_pixel(centre_at(*saved)) == desktop.background

    @pytest.mark.parametrize("primary, second, saved, back", [
        # On the right the window manager pulls the window that lost its monitor back until a
        # little of it shows; the widget then comes fully back by its own rule.
        ("1920/508x1080/286+0+0", "1280/338x1024/270+1920+0", 2500, 1770),
        # On the left it lets nine tenths hang off the screen: the widget comes back by itself.
        ("1920/508x1080/286+1280+0", "1280/338x1024/270+0+0", 300, 1290),
    ], ids=["right", "left"])
    def test_widget_stays_on_a_second_monitor_until_it_goes_and_returns_with_it(
            self, desktop, nerith, primary, second, saved, back):
        desktop.set_mode(WIDE)
        desktop.set_monitor("M1", primary, "DUMMY0")
        desktop.set_monitor("M2", second)
        nerith.start(settings(maximiseFormX=f" {saved}", maximiseFormY=" 150"))
        nerith.wait_position((saved, 150))
        nerith.wait_painted(centre_at(saved, 150))

        desktop.del_monitor("M2")
        # The screens are looked at every 2.5 s.
        nerith.wait_position((back, 150), timeout=6)
        nerith.wait_painted(centre_at(*nerith.position()))
        assert nerith.stable_pixel(centre_at(saved, 150)) == desktop.background

        # Plugged back, the monitor gets the widget back, and the place is what the file keeps.
        desktop.set_monitor("M2", second)
        nerith.wait_position((saved, 150))
        nerith.wait_painted(centre_at(saved, 150))
        quit_by_signal(nerith)
        assert (nerith.setting("maximiseFormX"), nerith.setting("maximiseFormY")) == \
            (f" {saved}", " 150")

    @pytest.mark.parametrize("rule", [
        {"maximiseFormX": " 1500", "maximiseFormY": " 800"},
        {"maximiseFormX": " 300", "maximiseFormY": " 200", "widgetLandscape": "1",
         "landscapeHoffset": "1500", "landscapeYoffset": "800"},
    ], ids=["saved place", "landscape offsets"])
    @pytest.mark.parametrize("quit_on", ["small screen", "restored screen"])
    def test_the_users_place_survives_a_smaller_screen(self, desktop, nerith, rule, quit_on):
        place, kept = (1500, 800), (SMALL[0] - 150, SMALL[1] - 150)
        nerith.start(settings(**rule))
        nerith.wait_position(place)
        nerith.wait_painted(centre_at(*place))

        desktop.set_mode(SMALL)
        nerith.wait_position(kept, timeout=6)
        nerith.wait_painted(centre_at(*kept))
        # Neither the move nor a click on the kept widget, whose release saves its place, saves
        # where it is kept: the place stays the user's.
        desktop.xdotool("mousemove", *centre_at(*kept), "click", "1")
        assert holds_for(lambda: nerith.setting("maximiseFormX") != f" {kept[0]}", 1.0)
        if quit_on == "restored screen":
            desktop.set_mode(LANDSCAPE)
            nerith.wait_position(place, timeout=6)
            nerith.wait_painted(centre_at(*place))
        quit_by_signal(nerith)
        assert (nerith.setting("maximiseFormX"), nerith.setting("maximiseFormY")) == \
            (f" {place[0]}", f" {place[1]}")


def quit_by_signal(nerith):
    nerith.proc.send_signal(signal.SIGTERM)
    assert nerith.proc.wait(10) == 0, nerith.log_tail()
