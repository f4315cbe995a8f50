"""Fixtures: one private desktop for the session, and the real program started on it."""

import os
import shutil
import stat
import sys
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).resolve().parent))

import xdesktop  # noqa: E402
from accessibility import AccessibilityBus  # noqa: E402
from nerithproc import Nerith  # noqa: E402

REPO = Path(__file__).resolve().parents[2]


def nerith_binary():
    # The program is started from each case's own folder: a relative path must not depend on it.
    return Path(os.environ.get("NERITH_BIN", REPO / "build" / "nerith")).resolve()


def pytest_addoption(parser):
    parser.addoption("--desktop", default=os.environ.get("NERITH_DESKTOP", "openbox"),
                     choices=sorted(xdesktop.SESSIONS),
                     help="the desktop to run under (default: $NERITH_DESKTOP, else openbox); "
                          "under any but openbox only the cases marked 'desktops' run")


def session_name(config):
    return config.getoption("--desktop")


def pytest_configure(config):
    config.addinivalue_line("markers", "desktops: the case runs under every desktop of the harness")
    name = session_name(config)
    flag = {"kde": " --kde", "mutter": " --gnome", "gnome": " --gnome"}.get(name, "")
    for tool in ("Xvfb", "openbox", "picom", "xdotool", "xprop", "xwininfo", "xdpyinfo", "wmctrl",
                 *xdesktop.SESSION_TOOLS[name]):
        if shutil.which(tool) is None:
            raise pytest.UsageError(f"{tool} is missing: run scripts/deps.sh --test{flag}")


def pytest_collection_modifyitems(config, items):
    # The other cases read the root's picture or assume openbox's ways; under a full desktop only
    # those written for every desktop run.
    if session_name(config) == "openbox":
        return
    kept = [item for item in items if item.get_closest_marker("desktops")]
    config.hook.pytest_deselected(items=[item for item in items if item not in kept])
    items[:] = kept


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    outcome = yield
    rep = outcome.get_result()
    setattr(item, "rep_" + rep.when, rep)


@pytest.fixture(scope="session")
def desktop(tmp_path_factory, pytestconfig):
    binary = nerith_binary()
    if not os.access(binary, os.X_OK):
        pytest.fail(f"{binary} is not built (set NERITH_BIN or run scripts/build.sh)")
    with xdesktop.Desktop(str(tmp_path_factory.mktemp("desktop-logs")),
                          session=session_name(pytestconfig)) as d:
        yield d


@pytest.fixture
def nerith(desktop, tmp_path, request):
    """Starts the program: `nerith.start(settings={...})`; stops every copy at teardown."""
    launched = []

    def factory():
        n = Nerith(desktop, nerith_binary(), tmp_path / f"run{len(launched)}")
        launched.append(n)
        return n

    first = factory()
    first.another = factory
    yield first

    failed = getattr(request.node, "rep_call", None) is not None and request.node.rep_call.failed
    if failed:
        shot = tmp_path / "failure.png"
        desktop.screenshot(str(shot))
        print(f"screenshot: {shot}")
    for n in launched:
        if failed:
            print(n.describe())
        n.stop()
    desktop.release_input()
    xdesktop.wait_for(lambda: not desktop.windows_named(Nerith.TITLE, visible=False), 10,
                      what="the widget's windows to go")


@pytest.fixture
def fake_opener(tmp_path):
    """A bin folder with an `xdg-open` that records what it was asked to open."""
    bindir = tmp_path / "fakebin"
    bindir.mkdir()
    record = tmp_path / "opened.txt"
    script = bindir / "xdg-open"
    script.write_text(f'#!/bin/sh\nprintf "%s\\n" "$@" >> "{record}"\n')
    script.chmod(script.stat().st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)
    return bindir, record


@pytest.fixture
def bus(desktop):
    """The accessibility bus, for the cases that find the preferences' controls by name."""
    with AccessibilityBus(desktop) as b:
        yield b
