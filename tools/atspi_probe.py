#!/usr/bin/python3
"""What assistive technology sees of the running calculator, read over AT-SPI.

Usage: atspi_probe.py tree          prints each object of its windows: role, name, description,
                                    relations and actions, one line each, indented by depth
       atspi_probe.py press NAME    runs the press (or toggle) action of the object so named
Exits with 1 when the program is not (yet) on the accessibility bus, so callers can wait for it.
"""
import sys

import pyatspi

APP_NAME = "vantrelo"


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == APP_NAME:
            return app
    return None


def relations(obj):
    described = []
    for relation in obj.getRelationSet():
        targets = [relation.getTarget(i).name for i in range(relation.getNTargets())]
        kind = pyatspi.relationToString(relation.getRelationType())
        described.append("%s=%s" % (kind, ",".join(targets)))
    return " ".join(described)


def actions(obj):
    try:
        action = obj.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def walk(obj, depth, visit):
    visit(obj, depth)
    for child in obj:
        if child is not None:
            walk(child, depth + 1, visit)


def print_tree(app):
    def visit(obj, depth):
        states = [pyatspi.stateToString(state) for state in obj.getState().getStates()]
        print("%s%s | %s | %s | %s | %s | %s" % ("  " * depth, obj.getRoleName(), obj.name,
                                                obj.description, relations(obj),
                                                ",".join(actions(obj)), " ".join(states)))
    for window in app:
        walk(window, 0, visit)


def press(app, name):
    found = []

    def visit(obj, depth):
        if obj.name == name:
            found.append(obj)
    for window in app:
        walk(window, 0, visit)
    if not found:
        print("no object named %r" % name, file=sys.stderr)
        return 2
    action = found[0].queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() in ("press", "toggle", "click"):
            print("%s: %s" % (name, action.getName(i)))
            return 0 if action.doAction(i) else 3
    print("%r has no press action: %s" % (name, actions(found[0])), file=sys.stderr)
    return 3


def main():
    app = application()
    if app is None:
        return 1
    if sys.argv[1:] == ["tree"]:
        print_tree(app)
        return 0
    if len(sys.argv) == 3 and sys.argv[1] == "press":
        return press(app, sys.argv[2])
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
