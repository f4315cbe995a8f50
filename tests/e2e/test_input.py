"""Mouse and keyboard on the widget: zoom, drag, pass-through, double-click, keys."""

import pytest

from nerithproc import focus
from planetgeometry import centre, zoom_and_frame
from widgetcase import CENTRE, CLEAR_FAR, LEFT, ON_PLANET, TOP, double_click, drag, settings, wheel
from xdesktop import Desktop, holds_for, wait_for

WHEEL_UP, WHEEL_DOWN = 4, 5


@pytest.mark.parametrize("direction, button, expected", [
    ("1", WHEEL_DOWN, "27"),
    ("1", WHEEL_UP, "23"),
    ("0", WHEEL_DOWN, "23"),
    ("0", WHEEL_UP, "27"),
])
def test_ctrl_wheel_zooms_and_saves_size(desktop, nerith, direction, button, expected):
    nerith.start(settings(scrollWheelDirection=direction))
    nerith.wait_painted(CENTRE)
    wheel(desktop, CENTRE, button)
    nerith.wait_setting("gaugeSize", expected)


@pytest.fixture(scope="module")
def laptop_desktop(tmp_path_factory):
    with Desktop(str(tmp_path_factory.mktemp("laptop-logs")), size=(1366, 768)) as d:
        yield d


class TestZoomAboutTheMiddle:
    @pytest.fixture(params=["1920x1080", "1366x768"])
    def desktop(self, request, desktop):
        # The shared `nerith` fixture starts its copies on the screen of the case.
        return desktop if request.param == "1920x1080" else request.getfixturevalue("laptop_desktop")

    def test_the_middle_stays_under_the_pointer_and_the_wheel_keeps_reaching_it(self, desktop,
                                                                                 nerith):
        nerith.start(settings(maximiseFormX=" 400", maximiseFormY=" 250"))
        pointer = centre(400, 250, 0.25)
        nerith.wait_painted(pointer)

        def middle():
            zoom, (left, top) = zoom_and_frame(*nerith.geometry())
            return centre(left, top, zoom)

        # Each turn is one gesture: the size and the frame's new place are written when it
        # stops. From the largest size down to the smallest the planet stays under the pointer,
        # so the last turn still reaches it.
        for lines, button, gauge in ((20, WHEEL_DOWN, "65"), (60, WHEEL_UP, "5"), (3, WHEEL_DOWN, "11")):
            desktop.xdotool("mousemove", *pointer, "keydown", "ctrl", "click", "--repeat", lines,
                            "--delay", 30, button, "keyup", "ctrl")
            nerith.wait_setting("gaugeSize", gauge)
            wait_for(lambda: (nerith.setting("maximiseFormX"), nerith.setting("maximiseFormY"))
                     == tuple(f" {v}" for v in nerith.position()),
                     what=f"the frame's place written with the size {gauge} (now "
                          f"{nerith.setting('maximiseFormX')}, {nerith.setting('maximiseFormY')}, "
                          f"window {nerith.position()})")
            x, y = middle()
            assert abs(x - pointer[0]) <= 1 and abs(y - pointer[1]) <= 1, (gauge, (x, y), pointer)
            nerith.wait_painted(pointer)


@pytest.mark.parametrize("modifiers", [(), ("ctrl", "shift")], ids=["plain", "ctrl+shift"])
def test_wheel_without_ctrl_alone_does_nothing(desktop, nerith, modifiers):
    nerith.start(settings())
    nerith.wait_painted(CENTRE)
    wheel(desktop, CENTRE, WHEEL_DOWN, modifiers)
    # Events arrive in order: had the first turn zoomed to 0.27, this one would give 25, not 23.
    wheel(desktop, CENTRE, WHEEL_UP)
    nerith.wait_setting("gaugeSize", "23")


def test_ignore_mouse_blocks_zoom(desktop, nerith):
    # "200" without the blank: a release rewrites it as " 200", which marks that input arrived.
    nerith.start(settings(ignoreMouse="1", maximiseFormX="200"))
    nerith.wait_painted(CENTRE)
    wheel(desktop, CENTRE, WHEEL_DOWN)
    desktop.xdotool("click", "1")
    nerith.wait_setting("maximiseFormX", " 200")
    assert nerith.setting("gaugeSize") == "25"


def test_drag_moves_window_and_saves_position(desktop, nerith):
    nerith.start(settings())
    nerith.wait_painted(CENTRE)
    moved = drag(desktop, CENTRE, (30, -20), until=lambda: nerith.position() == (LEFT + 30, TOP - 20))
    assert moved, f"window at {nerith.position()}"
    nerith.wait_setting("maximiseFormX", " 230")
    nerith.wait_setting("maximiseFormY", " 130")
    assert nerith.position() == (LEFT + 30, TOP - 20)


def test_locked_widget_neither_moves_nor_saves(desktop, nerith):
    nerith.start(settings(preventDragging="1", maximiseFormX="200"))
    nerith.wait_painted(CENTRE)
    drag(desktop, CENTRE, (30, -20))
    # The wheel still works when locked: once its size is saved, the drag has been handled.
    wheel(desktop, ON_PLANET, WHEEL_DOWN)
    nerith.wait_setting("gaugeSize", "27")
    assert nerith.position() == (LEFT, TOP)
    assert nerith.setting("maximiseFormX") == "200"


def test_clicks_on_transparent_pixels_pass_through(desktop, nerith):
    nerith.start(settings(maximiseFormX="200"))
    nerith.wait_painted(CENTRE)
    drag(desktop, CLEAR_FAR, (30, -20))
    # A click on the planet saves where the window stands: " 230" had the drag reached it, and
    # the same " 200" once the drag's own release had.
    desktop.xdotool("mousemove", *CENTRE, "click", "1")
    nerith.wait_setting("maximiseFormX", " 200")
    assert nerith.position() == (LEFT, TOP)


def test_double_click_runs_command_through_shell(desktop, nerith, tmp_path):
    marker = tmp_path / "ran"
    nerith.start(settings(dblClickCommand=f"touch '{marker}'"))
    nerith.wait_painted(CENTRE)
    double_click(desktop, CENTRE)
    wait_for(marker.exists, what="the double-click command to run")


def test_shift_then_double_click_opens_file_then_next_runs_command(desktop, nerith, tmp_path, fake_opener):
    bindir, opened = fake_opener
    doc = tmp_path / "notes.txt"
    doc.write_text("planet notes\n")
    marker = tmp_path / "ran"
    nerith.start(settings(dblClickCommand=f"touch '{marker}'", openFile=str(doc)), path_prefix=str(bindir))
    nerith.wait_painted(CENTRE)

    focus(desktop, nerith, ON_PLANET)
    desktop.xdotool("key", "shift")
    double_click(desktop, CENTRE)
    wait_for(lambda: opened.exists() and str(doc) in opened.read_text(), what="the opener to get openFile")
    assert not marker.exists()

    # Shift is used up by one double-click; the next runs the command.
    double_click(desktop, ON_PLANET)
    wait_for(marker.exists, what="the command on the second double-click")


def test_blank_command_does_nothing_even_after_shift(desktop, nerith, tmp_path, fake_opener):
    bindir, opened = fake_opener
    doc = tmp_path / "notes.txt"
    doc.write_text("planet notes\n")
    nerith.start(settings(dblClickCommand="   ", openFile=str(doc), maximiseFormX="200"),
                 path_prefix=str(bindir))
    nerith.wait_painted(CENTRE)
    focus(desktop, nerith, ON_PLANET)
    desktop.xdotool("key", "shift")
    double_click(desktop, CENTRE)
    nerith.wait_setting("maximiseFormX", " 200")  # the double-click's release has been handled
    assert holds_for(lambda: not opened.exists(), 2.0), opened.read_text()


def test_f5_reloads_the_widget(desktop, nerith):
    nerith.start(settings())
    nerith.wait_painted(CENTRE)
    old = nerith.wid
    focus(desktop, nerith, ON_PLANET)
    desktop.xdotool("key", "F5")
    new = nerith.wait_window(exclude=(old,))
    wait_for(lambda: not desktop.is_viewable(old), what="the old window to go")
    assert new != old
    assert nerith.alive()
    assert nerith.own_windows() == [new]
    nerith.wid = new
    nerith.wait_position((LEFT, TOP))
    nerith.wait_painted(CENTRE)
