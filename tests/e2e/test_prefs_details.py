"""The preferences' details as a user meets them: tab buttons under any mouse button, what
assistive technology hears, Save after opening and after a failed write."""

from prefswindow import chosen_border, open_prefs, tab_button_centre
from widgetcase import popup_menus
from xdesktop import holds_for, wait_for


def test_a_right_press_on_a_tab_button_switches_the_tab_and_opens_no_menu(desktop, nerith, bus):
    wid = open_prefs(desktop, nerith, bus, lastSelectedTab="general")
    desktop.xdotool("mousemove", *tab_button_centre(desktop, wid, "sounds"), "click", "3")
    nerith.wait_setting("lastSelectedTab", "sounds")
    wait_for(lambda: chosen_border(desktop, wid, "sounds"), what="the border round Sounds")
    assert holds_for(lambda: not popup_menus(desktop, nerith.proc.pid), 0.5), "a menu opened"


def test_assistive_technology_hears_what_the_window_shows(desktop, nerith, bus):
    open_prefs(desktop, nerith, bus)
    objects = bus.objects()
    for expected in (["push button", "Browse for the default editor"],
                     ["push button", "Browse for the file to open"],
                     ["combo box", "Debug :"], ["combo box", "Window Level :"],
                     # The version as it shows (1.0.10), not as the design had it (0.0.0).
                     ["label", "1"], ["label", "10"]):
        assert expected in objects, expected
    assert ["push button", "..."] not in objects


def test_save_waits_for_the_users_first_change_even_when_locked(desktop, nerith, bus):
    open_prefs(desktop, nerith, bus, preventDragging="1")
    assert "enabled" not in bus.states("push button", "Save")
    assert bus.press("page tab", "Sounds")
    assert bus.press("check box", "Enable Sounds for the Animations")
    wait_for(lambda: "enabled" in bus.states("push button", "Save"), what="Save enabled")


def test_a_failed_save_says_why(desktop, nerith, bus):
    open_prefs(desktop, nerith, bus)
    # Too large a file is never rewritten: what it holds would be lost.
    with open(nerith.settings_path, "ab") as f:
        f.write(b"x" * (2 << 20))
    assert bus.press("page tab", "Sounds")
    assert bus.press("check box", "Enable Sounds for the Animations")
    assert bus.press("push button", "Save")
    objects = bus.wait_objects(
        lambda objs: any("The reason:" in name for _, name in objs),
        what="the error box with its reason")
    text = next(name for _, name in objects if "The reason:" in name)
    assert text.startswith("Error 75 (The settings file ")
    assert "larger than" in text or "too large" in text.lower(), text
    desktop.xdotool("key", "Return")
