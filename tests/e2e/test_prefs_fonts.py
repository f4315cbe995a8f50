"""The preferences window in common desktop fonts: no text cut, nothing lying over anything else.

The font is set in the settings file before the program starts. Text widths are measured apart
from the program, by ImageMagick in the same font file at the desktop's 96 dots per inch.
"""

import functools
import subprocess

import pytest

from prefswindow import open_prefs
from xdesktop import wait_for

# The tab buttons' names, their tabs' names in the settings and their frames' captions.
TABS = [("General", "general", "General"), ("Config.", "config", "Configuration"),
        ("Fonts", "fonts", "Fonts"), ("Sounds", "sounds", "Sounds"),
        ("Position", "position", "Position"), ("Development", "development", "Development"),
        ("Window", "window", "Window"), ("About", "about", "About")]
FONTS = [("DejaVu Sans", 9), ("DejaVu Sans", 10), ("Noto Sans", 10), ("Cantarell", 11)]
# Roles whose name is the text they show, with the least the control adds beside its text: a
# check box's indicator.
TEXT_ROLES = {"label": 0, "page tab": 0, "push button": 0, "check box": 14}
# Buttons named for what they do rather than by what they show.
SHOWN = {"Browse for the default editor": "...", "Browse for the file to open": "..."}
CONTROL_ROLES = {"label", "push button", "check box", "combo box", "text", "slider"}


@functools.lru_cache(maxsize=None)
def font_file(face):
    return subprocess.run(["fc-match", "-f", "%{file}", face], capture_output=True, text=True,
                          check=True).stdout


@functools.lru_cache(maxsize=None)
def text_width(face, size, text):
    """Pixels the text takes on one line at 96 dots per inch."""
    out = subprocess.run(["convert", "-density", "96", "-font", font_file(face), "-pointsize",
                          str(size), "label:" + text, "-format", "%w", "info:"],
                         capture_output=True, text=True, check=True).stdout
    return int(out)


def rect(obj):
    return obj[2], obj[3], obj[4], obj[5]


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def inside(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return bx <= ax and by <= ay and ax + aw <= bx + bw and ay + ah <= by + bh


def problems(layout, face, size):
    """What is cut or lies over another control among the objects that show."""
    found = []
    controls = [o for o in layout if o[0] in CONTROL_ROLES and o[4] > 0 and o[5] > 0 and o[1]]
    for role, name, _, _, width, _ in (o for o in layout if o[0] in TEXT_ROLES and o[1]):
        # A label wraps between words; the rest stay on one line.
        text = SHOWN.get(name, name)
        words = text.split() if role == "label" else [text]
        widest = max(text_width(face, size, w) for w in words) + TEXT_ROLES[role]
        # ImageMagick counts a face's side bearings, which Qt's line may leave out: two pixels
        # at most in these faces; a cut text lacks a letter or more.
        if widest > width + 2:
            found.append(f"{role} {name!r}: text {widest} px in {width} px")
    for i, a in enumerate(controls):
        for b in controls[i + 1:]:
            # A part of a control (a list's own text, a tab's caption) lies inside it.
            if overlap(rect(a), rect(b)) and not inside(rect(a), rect(b)) \
                    and not inside(rect(b), rect(a)):
                found.append(f"{a[:2]} {rect(a)} overlaps {b[:2]} {rect(b)}")
    return found


@pytest.mark.parametrize("face, size", FONTS, ids=[f"{f}-{s}" for f, s in FONTS])
def test_every_tab_fits_its_text_in_common_fonts(desktop, nerith, bus, tmp_path, face, size):
    open_prefs(desktop, nerith, bus, prefsFont=face, prefsFontSize=str(size))
    found = []
    for button, name, caption in TABS:
        assert bus.press("page tab", button)
        nerith.wait_setting("lastSelectedTab", name)
        layout = wait_for(lambda: (objs := bus.layout()) and
                          any(o[1] == caption and o[0] != "page tab" for o in objs) and objs,
                          what=f"the {caption} frame on the accessibility bus")
        desktop.screenshot(str(tmp_path / f"{face.replace(' ', '-')}-{size}-{name}.png"))
        found += [f"{name}: {p}" for p in problems(layout, face, size)]
    assert not found, "\n".join(found)
