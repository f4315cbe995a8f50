"""The preferences window on the screens people have: a laptop's with a panel, a 1920 x 1080
screen at twice the scale, and a 3840 x 2160 one at 192 dots per inch. The window stays wholly in
the work area, a tab taller than it scrolls, and the tab pictures are drawn pixel for pixel."""

import subprocess

import pytest

from panel import HEIGHT as PANEL_HEIGHT
from panel import bottom_panel
from prefswindow import TABS, frame_geometry, tab_button_centre, wait_shown, windows
from widgetcase import open_menu, settings
from xdesktop import Desktop, wait_for

LAPTOP = (1366, 768)
DENSE = (3840, 2160)
REPOSITORY_IMAGES = "resources/images"


def inside(frame, area):
    x, y, w, h = frame
    left, top, width, height = area
    return left <= x and top <= y and x + w <= left + width and y + h <= top + height


def visit_every_tab(desktop, nerith, wid, area, shots, scale=1):
    """Clicks each tab button in turn; the window's frame stays in `area` on every tab."""
    for tab, _, _ in TABS:
        x, y = tab_button_centre(desktop, wid, tab, scale)
        desktop.xdotool("mousemove", x, y, "click", "1")
        nerith.wait_setting("lastSelectedTab", tab)
        wait_for(lambda: inside(frame_geometry(desktop, wid), area),
                 what=f"the window within {area} on {tab} (now {frame_geometry(desktop, wid)})")
        desktop.screenshot(str(shots / f"prefs-{tab}.png"))


def open_from_menu(desktop, nerith, point):
    menu = open_menu(desktop, nerith, point)
    desktop.xdotool("key", "Down", "Down", "Return")  # "Widget Preferences"
    wait_for(lambda: not desktop.is_viewable(menu), what="the menu to close")
    return wait_shown(desktop, nerith)


@pytest.fixture(scope="module")
def laptop_desktop(tmp_path_factory):
    folder = tmp_path_factory.mktemp("laptop-prefs")
    with Desktop(str(folder / "logs"), size=LAPTOP) as d, bottom_panel(d, folder):
        yield d


@pytest.fixture(scope="module")
def dense_desktop(tmp_path_factory):
    with Desktop(str(tmp_path_factory.mktemp("dense-logs")), size=DENSE) as d:
        # What a desktop set to 192 dots per inch tells its programs.
        subprocess.run(["xrdb", "-merge"], input="Xft.dpi: 192\n", text=True, env=d.env, check=True)
        yield d


class TestLaptopWithAPanel:
    AREA = (0, 0, LAPTOP[0], LAPTOP[1] - PANEL_HEIGHT)

    @pytest.fixture
    def desktop(self, laptop_desktop):
        return laptop_desktop

    def test_every_tab_keeps_the_window_above_the_panel_and_its_place_is_saved(self, desktop,
                                                                               nerith, tmp_path):
        # Opened centred on the shortest tab, then grown by the tallest.
        nerith.start(settings(lastSelectedTab="sounds"), first_run=True)
        wid = wait_shown(desktop, nerith)
        visit_every_tab(desktop, nerith, wid, self.AREA, tmp_path)
        x, y, _, _ = frame_geometry(desktop, wid)
        desktop.xdotool("windowactivate", "--sync", wid, "key", "alt+F4")
        wait_for(lambda: not windows(desktop, nerith.proc.pid), what="the window to close")
        assert (nerith.setting("formXPos"), nerith.setting("formYPos")) == (str(x * 15), str(y * 15))

    def test_a_place_saved_beyond_the_corner_comes_back_flush_with_it_frame_and_all(self, desktop,
                                                                                    nerith):
        nerith.start(settings(formXPos="40000", formYPos="30000", lastSelectedTab="about",
                              maximiseFormX=" 100", maximiseFormY=" 0"))
        wid = open_from_menu(desktop, nerith, nerith.planet_centre())
        right, bottom = self.AREA[2], self.AREA[3]

        def flush():
            x, y, w, h = frame_geometry(desktop, wid)
            return x + w == right and y + h == bottom

        wait_for(flush, what=f"the frame's corner at {(right, bottom)} "
                             f"(frame now {frame_geometry(desktop, wid)})")


def test_beside_the_widget_the_gap_is_200_twips_with_the_frame(desktop, nerith):
    # No room on the widget's right: the window stands on its left, 200 twips (13 pixels) away.
    nerith.start(settings(formXPos="0", formYPos="1500", maximiseFormX=" 700"))
    widget_left = nerith.position()[0]
    wid = open_from_menu(desktop, nerith, nerith.planet_centre())

    def gap():
        x, _, w, _ = frame_geometry(desktop, wid)
        return widget_left - (x + w)

    wait_for(lambda: gap() == 13, what=f"a gap of 13 pixels (now {gap()})")


# Qt's pixels are two device pixels on both; the tallest tabs do not fit the first.
DENSE_SCREENS = {
    "1920x1080 at scale 2": ({"QT_SCALE_FACTOR": "2"}, (0, 0, 1920, 1080)),
    "3840x2160 at 192 dpi": ({}, (0, 0) + DENSE),
}


class TestDenseScreens:
    @pytest.fixture(params=sorted(DENSE_SCREENS))
    def desktop(self, request, desktop):
        # The shared `nerith` fixture starts its copies on the screen of the case.
        return desktop if request.param.startswith("1920") else request.getfixturevalue("dense_desktop")

    @pytest.fixture
    def screen(self, request):
        return DENSE_SCREENS[request.node.callspec.params["desktop"]]

    def test_every_tab_is_wholly_on_the_screen(self, desktop, screen, nerith, tmp_path):
        env, area = screen
        nerith.start(settings(lastSelectedTab="general"), first_run=True, env=env)
        wid = wait_shown(desktop, nerith)
        visit_every_tab(desktop, nerith, wid, area, tmp_path, scale=2)

    def test_the_tab_pictures_are_drawn_pixel_for_pixel(self, desktop, screen, nerith):
        env, _ = screen
        nerith.start(settings(lastSelectedTab="general"), first_run=True, env=env)
        wid = wait_shown(desktop, nerith)
        # The Sounds picture, 40 of Qt's pixels, is the 80-pixel file shown as it is.
        files = [nerith.binary.parent / REPOSITORY_IMAGES / f"sounds-icon-{shade}-600.jpg"
                 for shade in ("light", "dark")]
        pictures = [read_rgb(f) for f in files]
        x, y, _, _ = desktop.geometry(wid)
        _, left, width = next(t for t in TABS if t[0] == "sounds")
        origin = (x + 2 * round((left + (width - 600) / 2) / 15), y + 2 * round(105 / 15))

        def difference():
            shown = desktop.pixels(origin[0] - 4, origin[1] - 4, 88, 88)

            def mean(picture, dx, dy, step):
                cells = [(r, c) for r in range(0, 80, step) for c in range(0, 80, step)]
                return sum(abs(a - b) for r, c in cells
                           for a, b in zip(shown[r + dy][c + dx], picture[r][c])) / (3 * len(cells))

            # The design rounds each edge on its own: the picture is sought within a few pixels.
            return min(mean(p, dx, dy, 1) for p in pictures
                       for dx, dy in [min(((dx, dy) for dx in range(9) for dy in range(9)),
                                          key=lambda d: mean(p, d[0], d[1], 4))])

        # Drawn as it is, the picture is its file; stretched from half the pixels it differs by
        # about 7 on average.
        wait_for(lambda: difference() < 2, what=f"the tab picture as its file has it "
                                                 f"(differs by {difference():.1f} on average)")


def read_rgb(path):
    """The picture's rows of (r, g, b), through ImageMagick."""
    out = subprocess.run(["convert", str(path), "-depth", "8", "rgb:-"], capture_output=True,
                         check=True).stdout
    side = round((len(out) // 3) ** 0.5)
    return [[tuple(out[3 * (r * side + c):3 * (r * side + c) + 3]) for c in range(side)]
            for r in range(side)]


def test_a_tab_taller_than_the_screen_scrolls_to_its_save_and_close(desktop, nerith, bus):
    # 1920 x 1080 at scale 2: About is taller than the screen.
    nerith.start(settings(lastSelectedTab="about"), first_run=True,
                 env=dict(bus.program_env(), QT_SCALE_FACTOR="2"))
    wid = wait_shown(desktop, nerith)
    bus.wait_objects(lambda objs: ["push button", "Close"] in objs,
                     what="the preferences on the accessibility bus")
    assert inside(frame_geometry(desktop, wid), (0, 0, 1920, 1080))
    x, y, w, h = desktop.geometry(wid)

    def close_shown():
        # The bus gives Qt's pixels; the window's geometry is in the screen's.
        cx, cy, cw, ch = (2 * v for v in bus.extents("push button", "Close"))
        return inside((cx, cy, cw, ch), (x, y, w, h)) and (cx + cw // 2, cy + ch // 2)

    assert not close_shown(), "About fitted the screen: nothing to scroll"
    # The wheel over the scroll bar at the window's right edge, as a user would turn it.
    desktop.xdotool("mousemove", x + w - 6, y + h // 2)
    point = wait_for(lambda: desktop.xdotool("click", "--repeat", 5, "5") or close_shown(),
                     what="Close scrolled into the window")
    desktop.xdotool("mousemove", *point, "click", "1")
    wait_for(lambda: not windows(desktop, nerith.proc.pid), what="the window to close")
    assert nerith.alive()
