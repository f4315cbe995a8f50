"""The right-click menu on a real desktop: it opens, and its commands act on the widget."""

from widgetcase import (CENTRE, HIDE, LEFT, LOCK, ON_PLANET, QUIT, RELOAD, TOP, choose_from_bottom, drag,
                        open_menu, popup_menus, settings, wheel)
from xdesktop import SCREEN_H, SCREEN_W, wait_for

WHEEL_DOWN = 5


def test_right_click_pops_the_menu_at_the_pointer(desktop, nerith):
    nerith.start(settings(preventDragging="1", ignoreMouse="1"))
    nerith.wait_painted(CENTRE)
    menu = open_menu(desktop, nerith)
    x, y, w, h = desktop.geometry(menu)
    assert w > 100 and h > 100
    # Placed at the pointer, or moved just enough to fit on the screen.
    assert abs(x - CENTRE[0]) <= 2 or x + w >= SCREEN_W - 2
    assert abs(y - CENTRE[1]) <= 2 or y + h >= SCREEN_H - 2
    desktop.xdotool("key", "Escape")
    wait_for(lambda: not desktop.is_viewable(menu), what="Escape to close the menu")
    assert nerith.alive()


def test_lock_widget_then_a_drag_moves_nothing(desktop, nerith):
    nerith.start(settings(maximiseFormX="200"))
    nerith.wait_painted(CENTRE)
    choose_from_bottom(desktop, nerith, LOCK)
    nerith.wait_setting("preventDragging", "1")
    drag(desktop, CENTRE, (30, -20))
    # The wheel still works when locked: once its size is saved, the drag has been handled.
    wheel(desktop, ON_PLANET, WHEEL_DOWN)
    nerith.wait_setting("gaugeSize", "27")
    assert nerith.position() == (LEFT, TOP)
    assert nerith.setting("maximiseFormX") == "200"

    choose_from_bottom(desktop, nerith, LOCK)
    nerith.wait_setting("preventDragging", "0")


def test_reload_from_the_menu_gives_a_menu_that_works(desktop, nerith):
    nerith.start(settings())
    nerith.wait_painted(CENTRE)
    planet = nerith.stable_pixel(CENTRE)
    old = nerith.wid
    choose_from_bottom(desktop, nerith, RELOAD)
    nerith.wid = nerith.wait_window(exclude=(old,))
    wait_for(lambda: not desktop.is_viewable(old), what="the old window to go")
    nerith.wait_position((LEFT, TOP))
    wait_for(lambda: nerith.stable_pixel(CENTRE) == planet, what="the new planet to be painted")
    choose_from_bottom(desktop, nerith, LOCK)
    nerith.wait_setting("preventDragging", "1")
    assert nerith.alive()


def test_hide_widget_makes_the_planet_invisible(desktop, nerith):
    nerith.start(settings(hidingTime="1"))
    nerith.wait_painted(CENTRE)
    choose_from_bottom(desktop, nerith, HIDE)
    nerith.wait_setting("widgetHidden", "1")
    wait_for(lambda: nerith.stable_pixel(CENTRE) == desktop.background,
             what="the planet to vanish from the screen")
    assert nerith.alive()


def test_close_widget_ends_and_saves_the_position(desktop, nerith):
    nerith.start(settings(maximiseFormX="200", maximiseFormY="150"))
    nerith.wait_painted(CENTRE)
    choose_from_bottom(desktop, nerith, QUIT)
    assert nerith.proc.wait(timeout=10) == 0, nerith.describe()
    raw = nerith.settings_path.read_bytes()
    assert b"maximiseFormX= 200\r\n" in raw, raw
    assert b"maximiseFormY= 150\r\n" in raw, raw


def test_about_shows_the_overlay_and_a_click_removes_it(desktop, nerith):
    nerith.start(settings())
    nerith.wait_painted(CENTRE)
    middle = (SCREEN_W // 2, SCREEN_H // 2)
    assert nerith.stable_pixel(middle) == desktop.background

    menu = open_menu(desktop, nerith)
    desktop.xdotool("key", "Down", "Return")  # the first entry
    wait_for(lambda: not desktop.is_viewable(menu), what="the menu to close")
    overlay = nerith.wait_window(exclude=(nerith.wid,))
    x, y, w, h = desktop.geometry(overlay)
    assert abs(x + w // 2 - middle[0]) <= 1 and abs(y + h // 2 - middle[1]) <= 1
    # Faded in: the middle of the screen shows the picture and stops changing.
    wait_for(lambda: nerith.stable_pixel(middle) != desktop.background,
             what="the About picture to appear")

    desktop.xdotool("mousemove", *middle, "click", "1")
    wait_for(lambda: not desktop.is_viewable(overlay), what="the overlay to fade out and go")
    assert nerith.stable_pixel(middle) == desktop.background
    assert nerith.alive()
