"""A panel along the bottom of the screen (tint2, in magenta), 40 pixels high: it takes its
strip of the screen from the work area, and shows a button for each window that asks for one."""

import contextlib
import shutil
import subprocess

from xdesktop import holds_for, stop_process, wait_for

HEIGHT = 40
MAGENTA = (0xFF, 0x00, 0xFF)

TINT2_CONFIG = """
rounded = 0
border_width = 0
background_color = #ff00ff 100
border_color = #ff00ff 100

panel_items = T
panel_size = 100% 40
panel_margin = 0 0
panel_padding = 0 0 0
panel_background_id = 0
panel_position = bottom center horizontal
panel_layer = top
panel_dock = 0
wm_menu = 0
taskbar_mode = single_desktop
taskbar_padding = 0 0 8
taskbar_background_id = 0
taskbar_active_background_id = 0
task_icon = 0
task_text = 0
task_centered = 0
task_maximum_size = 40 30
task_padding = 0 0 0
task_background_id = 1
task_active_background_id = 1
task_urgent_background_id = 1
task_iconified_background_id = 1
"""


@contextlib.contextmanager
def bottom_panel(desktop, folder):
    if shutil.which("tint2") is None:
        raise RuntimeError("tint2 is missing: run scripts/deps.sh --test")
    config = folder / "tint2rc"
    config.write_text(TINT2_CONFIG)
    proc = subprocess.Popen(["tint2", "-c", str(config)], env=desktop.env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        # tint2 restarts itself once it notices the compositor: wait until its panel stays put.
        panels = lambda: desktop.windows_named("^tint2$", visible=True)  # noqa: E731
        wait_for(lambda: (first := panels()) and holds_for(lambda: panels() == first, 1.5),
                 timeout=20, what="the panel to show and settle")
        yield proc
    finally:
        stop_process(proc)
