"""The preferences window on a real desktop: it opens, switches tabs, and keeps its place."""

from accessibility import AccessibilityBus
from nerithproc import focus
from prefswindow import (TABS, TWIPS_PER_PIXEL, chosen_border, fitted_height, frame_geometry,
                         tab_button_centre, wait_shown, windows)
from widgetcase import CENTRE, ON_PLANET, open_menu, settings
from xdesktop import SCREEN_H, SCREEN_W, holds_for, wait_for


def saved_place(nerith):
    x, y = nerith.setting("formXPos"), nerith.setting("formYPos")
    return (int(x), int(y)) if x and y else None


def test_the_first_start_shows_it_centred_and_saves_its_place(desktop, nerith):
    nerith.start(settings(), first_run=True)
    wid = wait_shown(desktop, nerith)

    def centred():
        x, y, w, h = frame_geometry(desktop, wid)
        return abs(x + w / 2 - SCREEN_W / 2) <= 1 and abs(y + h / 2 - SCREEN_H / 2) <= 1

    wait_for(centred, what=f"the window centred (now {frame_geometry(desktop, wid)})")
    wait_for(lambda: desktop.focused_window() == wid, what="the window to have the keyboard focus")
    # Saved in twips within ten seconds, without being moved or closed.
    x, y, _, _ = frame_geometry(desktop, wid)
    wait_for(lambda: saved_place(nerith) == (x * TWIPS_PER_PIXEL, y * TWIPS_PER_PIXEL), 12,
             what=f"formXPos/formYPos of {(x, y)} in twips (now {saved_place(nerith)})")


def test_each_tab_button_shows_its_tab_and_fits_the_window(desktop, nerith, tmp_path):
    nerith.start(settings(), first_run=True)
    wid = wait_shown(desktop, nerith)
    for tab, _, _ in TABS:
        desktop.xdotool("mousemove", *tab_button_centre(desktop, wid, tab), "click", "1")
        wait_for(lambda: desktop.geometry(wid)[3] == fitted_height(tab),
                 what=f"the window fitted to {tab} (height now {desktop.geometry(wid)[3]})")
        nerith.wait_setting("lastSelectedTab", tab)
        wait_for(lambda: chosen_border(desktop, wid, tab), what=f"the border round {tab}")
        assert [t for t, _, _ in TABS if chosen_border(desktop, wid, t)] == [tab]
        desktop.screenshot(str(tmp_path / f"prefs-{tab}.png"))


def test_it_reopens_from_the_menu_where_it_was_left(desktop, nerith):
    nerith.start(settings(), first_run=True)
    wid = wait_shown(desktop, nerith)
    desktop.xdotool("mousemove", *tab_button_centre(desktop, wid, "window"), "click", "1")
    nerith.wait_setting("lastSelectedTab", "window")
    desktop.xdotool("windowmove", wid, 300, 200)
    wait_for(lambda: desktop.geometry(wid)[:2] != (0, 0) and frame_geometry(desktop, wid)[0] < 400,
             what="the window moved")
    moved = frame_geometry(desktop, wid)[:2]
    # Closed from its title bar, it saves where it is.
    desktop.xdotool("windowactivate", "--sync", wid, "key", "alt+F4")
    wait_for(lambda: not windows(desktop, nerith.proc.pid), what="the window to close")
    assert saved_place(nerith) == (moved[0] * TWIPS_PER_PIXEL, moved[1] * TWIPS_PER_PIXEL)
    assert nerith.alive()

    nerith.stop()
    nerith.start()
    assert holds_for(lambda: not windows(desktop, nerith.proc.pid), 1.0), "opened by itself"
    menu = open_menu(desktop, nerith)
    desktop.xdotool("key", "Down", "Down", "Return")  # "Widget Preferences"
    wait_for(lambda: not desktop.is_viewable(menu), what="the menu to close")
    wid = wait_shown(desktop, nerith)
    wait_for(lambda: desktop.focused_window() == wid, what="the window to have the keyboard focus")
    wait_for(lambda: frame_geometry(desktop, wid)[:2] == moved,
             what=f"the window at {moved} (now {frame_geometry(desktop, wid)[:2]})")
    assert desktop.geometry(wid)[3] == fitted_height("window")
    wait_for(lambda: chosen_border(desktop, wid, "window"), what="the Window tab chosen")


def test_reload_with_the_window_open_closes_it_for_good(desktop, nerith):
    nerith.start(settings(), first_run=True)
    wait_shown(desktop, nerith)
    nerith.wait_painted(CENTRE)
    focus(desktop, nerith, ON_PLANET)
    old = nerith.wid
    desktop.xdotool("key", "F5")
    nerith.wid = nerith.wait_window(exclude=(old,))
    wait_for(lambda: not desktop.is_viewable(old), what="the old widget window to go")
    wait_for(lambda: not windows(desktop, nerith.proc.pid), what="the preferences to close")
    assert holds_for(lambda: not windows(desktop, nerith.proc.pid), 1.0), "reopened"
    assert len(nerith.own_windows()) == 1
    assert saved_place(nerith) is not None


def test_assistive_technology_finds_the_controls_by_their_captions(desktop, nerith):
    with AccessibilityBus(desktop) as bus:
        nerith.start(settings(), first_run=True, env=bus.program_env())
        wid = wait_shown(desktop, nerith)
        objects = bus.wait_objects(lambda objs: ["page tab", "About"] in objs,
                                   what="the preferences window on the accessibility bus")
        tabs = [name for role, name in objects if role == "page tab"]
        assert tabs == ["General", "Config.", "Fonts", "Sounds", "Position", "Development",
                        "Window", "About"]
        for expected in (["check box", "Show Widget in Taskbar"], ["slider", "Gauge Size :"],
                         ["slider", "Opacity:"], ["check box", "Widget Position Locked. *"],
                         ["text", "DblClick Command :"], ["push button", "Close"]):
            assert expected in objects, expected
        # Pressed from there, a tab button switches the tab as a click does.
        assert bus.press("page tab", "Sounds")
        nerith.wait_setting("lastSelectedTab", "sounds")
        wait_for(lambda: desktop.geometry(wid)[3] == fitted_height("sounds"),
                 what="the window fitted to the Sounds tab")
