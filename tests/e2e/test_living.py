"""The living planet: with livingPlanet=1 the face follows the user's local time; off, the still
picture shows as before."""

import math
import shutil
import subprocess
from datetime import datetime, timezone

from planetgeometry import PICTURE_SIDE, painted_rect, picture_origin
from widgetcase import CENTRE, LEFT, LIVING, ON_PLANET, TOP, ZOOM, choose_from_bottom, settings
from nerithproc import focus
from xdesktop import BACKGROUND, wait_for

# The disc's radius as a part of the picture's side; the lit area is measured inside 90 % of it,
# clear of the haze at the limb.
RADIUS_FRACTION = 0.4375
# Brighter than this (luma, 0..255) is the lit side; the night side stays a deep teal below it.
LIT_LUMA = 60
SHOWN_SIDE = math.floor(PICTURE_SIDE * ZOOM + 0.5)  # device pixels, halves rounded up


def zone_at(hour):
    """A POSIX TZ value in which the local time is now about `hour` o'clock."""
    now = datetime.now(timezone.utc)
    ahead = (hour * 60 - (now.hour * 60 + now.minute)) % (24 * 60)
    if ahead > 12 * 60:
        ahead -= 24 * 60
    west = -ahead  # POSIX counts the offset west of Greenwich as positive
    return f"NRT{'-' if west < 0 else '+'}{abs(west) // 60:02d}:{abs(west) % 60:02d}"


def lit_fraction(desktop):
    x, y, side = painted_rect(LEFT, TOP, ZOOM)
    cx, cy, r = x + side / 2, y + side / 2, side * RADIUS_FRACTION * 0.9
    left, top, span = int(cx - r), int(cy - r), int(2 * r) + 2
    inside = lit = 0
    for j, row in enumerate(desktop.pixels(left, top, span, span)):
        for i, (red, green, blue) in enumerate(row):
            if (left + i + 0.5 - cx) ** 2 + (top + j + 0.5 - cy) ** 2 > r * r:
                continue
            inside += 1
            lit += 0.299 * red + 0.587 * green + 0.114 * blue > LIT_LUMA
    return lit / inside


def settled_lit_fraction(desktop, n, condition):
    """The lit part of the disc once `condition` holds for it and two readings agree: the still
    picture shows first, the rendered face a moment later."""
    last = [None]

    def settled():
        n.stable_pixel(CENTRE)
        f = lit_fraction(desktop)
        same, last[0] = f == last[0], f
        return same and condition(f) and (f,)

    return wait_for(settled, 20, interval=0.2, what="the face to settle")[0]


def start_at(nerith, hour, **changes):
    nerith.start(settings(**changes), env={"TZ": zone_at(hour)})
    nerith.wait_painted(CENTRE)
    return nerith


def stop(desktop, n):
    n.stop()
    wait_for(lambda: not n.own_windows(visible=False), what="the widget's window to go")


def still_picture_on_background(stage_images):
    """The still picture at this zoom over the test desktop's colour, as rows of (r, g, b)."""
    colour = "#%02x%02x%02x" % BACKGROUND
    raw = subprocess.run(["convert", str(stage_images / f"nerith-{SHOWN_SIDE}.png"), "-background",
                          colour, "-flatten", "-depth", "8", "rgb:-"],
                         check=True, capture_output=True).stdout
    return [[tuple(raw[(j * SHOWN_SIDE + i) * 3:(j * SHOWN_SIDE + i) * 3 + 3])
             for i in range(SHOWN_SIDE)] for j in range(SHOWN_SIDE)]


def test_noon_and_midnight_show_the_day_and_the_night_side(desktop, nerith):
    start_at(nerith, 12, livingPlanet="1")
    noon = settled_lit_fraction(desktop, nerith, lambda f: f > 0.6)
    stop(desktop, nerith)

    night = start_at(nerith.another(), 0, livingPlanet="1")
    midnight = settled_lit_fraction(desktop, night, lambda f: f < 0.3)
    assert noon - midnight > 0.4, (noon, midnight)


def test_off_shows_the_still_picture_whatever_the_time(desktop, nerith):
    start_at(nerith, 0, livingPlanet="0")
    nerith.stable_pixel(CENTRE)
    expected = still_picture_on_background(nerith.binary.parent / "resources" / "images")
    shown = desktop.pixels(*picture_origin(LEFT, TOP, ZOOM), SHOWN_SIDE, SHOWN_SIDE)
    worst = max(abs(a - b) for row_s, row_e in zip(shown, expected)
                for ps, pe in zip(row_s, row_e) for a, b in zip(ps, pe))
    # The compositor rounds its blend its own way: a level either side.
    assert worst <= 2


def test_reload_applies_the_setting_from_the_file(desktop, nerith):
    start_at(nerith, 0, livingPlanet="0")
    assert settled_lit_fraction(desktop, nerith, lambda f: True) > 0.6  # the still picture

    values = nerith.settings()
    values["livingplanet"] = "1"
    nerith.write_settings(values)
    old = nerith.wid
    focus(desktop, nerith, ON_PLANET)
    desktop.xdotool("key", "F5")
    nerith.wid = nerith.wait_window(exclude=(old,))
    assert settled_lit_fraction(desktop, nerith, lambda f: f < 0.3) < 0.3


def test_the_menu_turns_it_on_and_off_and_writes_it_at_once(desktop, nerith):
    start_at(nerith, 0, livingPlanet="0")
    assert settled_lit_fraction(desktop, nerith, lambda f: True) > 0.6  # the still picture
    choose_from_bottom(desktop, nerith, LIVING)
    nerith.wait_setting("livingPlanet", "1")
    settled_lit_fraction(desktop, nerith, lambda f: f < 0.3)
    choose_from_bottom(desktop, nerith, LIVING)
    nerith.wait_setting("livingPlanet", "0")
    settled_lit_fraction(desktop, nerith, lambda f: f > 0.6)


def test_the_preferences_box_turns_it_on_at_once_and_writes_it(desktop, nerith, bus):
    nerith.start(settings(livingPlanet="0"), first_run=True,
                 env={**bus.program_env(), "TZ": zone_at(0)})
    bus.wait_objects(lambda objs: ["push button", "Close"] in objs,
                     what="the preferences on the accessibility bus")
    nerith.wait_painted(CENTRE)
    assert bus.press("page tab", "Config.")
    assert bus.press("check box", "Living planet *")
    nerith.wait_setting("livingPlanet", "1")
    settled_lit_fraction(desktop, nerith, lambda f: f < 0.3)


def test_a_damaged_map_is_said_once_and_the_still_picture_stays(desktop, nerith, tmp_path):
    folder = tmp_path / "program"
    shutil.copytree(nerith.binary.parent / "resources", folder / "resources")
    shutil.copy2(nerith.binary, folder / "nerith")
    ground = folder / "resources" / "maps" / "surface-ground-512.map"  # the default zoom's
    ground.write_bytes(ground.read_bytes()[:1000])
    nerith.binary = folder / "nerith"
    start_at(nerith, 0, livingPlanet="1")
    said = f"nerith: the living planet's maps are damaged: {ground}; reinstall Nerith"
    wait_for(lambda: said in nerith.log_tail(), what="the damaged map to be told")
    # The still picture's lit face at midnight, and the widget runs on.
    assert settled_lit_fraction(desktop, nerith, lambda f: f > 0.6) > 0.6
    assert nerith.log_tail().count("living planet") == 1, nerith.log_tail()
    assert nerith.alive()
