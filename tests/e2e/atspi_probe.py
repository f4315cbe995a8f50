"""Asks the accessibility bus what a screen reader sees of Nerith, or presses a control there.

Run with Debian's python3 (pyatspi) on the session bus of the program under test:
  atspi_probe.py names            prints [role, name] of every object of Nerith's windows, as JSON
  atspi_probe.py press ROLE NAME  does the first action of the object with that role and name
  atspi_probe.py set ROLE NAME V  sets the value of that object (a slider, say) to V
  atspi_probe.py extents ROLE NAME  prints [x, y, width, height] of that object on the screen
  atspi_probe.py states ROLE NAME   prints the names of that object's states, as JSON
  atspi_probe.py layout           prints [role, name, x, y, width, height] of every object that
                                  shows, as JSON
"""

import json
import sys

import pyatspi


def nerith():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name.lower() == "nerith":
            return app
    return None


def walk(obj):
    yield obj
    for child in obj:
        if child is not None:
            yield from walk(child)


def main():
    app = nerith()
    if app is None:
        print("null")
        return 0
    if sys.argv[1] == "names":
        print(json.dumps([[o.getRoleName(), o.name] for o in walk(app)]))
        return 0
    if sys.argv[1] == "layout":
        shown = []
        # The application itself has no place on the screen.
        for o in list(walk(app))[1:]:
            if o.getState().contains(pyatspi.STATE_SHOWING):
                e = o.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                shown.append([o.getRoleName(), o.name, e.x, e.y, e.width, e.height])
        print(json.dumps(shown))
        return 0
    role, name = sys.argv[2], sys.argv[3]
    for o in walk(app):
        if o.getRoleName() == role and o.name == name:
            if sys.argv[1] == "press":
                o.queryAction().doAction(0)
                print("pressed")
            elif sys.argv[1] == "set":
                o.queryValue().currentValue = float(sys.argv[4])
                print("set")
            elif sys.argv[1] == "states":
                print(json.dumps([pyatspi.stateToString(s) for s in o.getState().getStates()]))
            else:
                e = o.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                print(json.dumps([e.x, e.y, e.width, e.height]))
            return 0
    print("missing")
    return 1


if __name__ == "__main__":
    sys.exit(main())
