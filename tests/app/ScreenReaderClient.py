#!/usr/bin/python3
"""A screen reader's view of a running program, over the accessibility bus.

  ScreenReaderClient.py APP dump
      prints one line per accessible object: role, name, then "value=N" for
      objects with a value and "checked=0|1" for check boxes and toggles,
      tab-separated
  ScreenReaderClient.py APP do ROLE NAME ACTION
      runs the named action of the first object with that role and name
  ScreenReaderClient.py APP set ROLE NAME VALUE
      sets the value of the first object with that role and name
  ScreenReaderClient.py APP listen SECONDS [EVENT]
      prints "listening", then for SECONDS one line (role, name) for every
      object of the application that sends the event (by default a change of
      name, "object:property-change:accessible-name"), as a screen reader hears

Exits 1 when the application or the object is not found, 2 on bad arguments.
"""
import sys
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# get_value_iface is the one way to the value that this version offers.
warnings.simplefilter("ignore", DeprecationWarning)
MAX_DEPTH = 16
MAX_CHILDREN = 300


def find_app(name):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == name:
            return app
    return None


def walk(node, depth=0):
    if node is None or depth > MAX_DEPTH:
        return
    yield node
    for i in range(min(node.get_child_count(), MAX_CHILDREN)):
        yield from walk(node.get_child_at_index(i), depth + 1)


def describe(node):
    fields = [node.get_role_name(), (node.get_name() or "").replace("\n", " ")]
    value = node.get_value_iface()
    if value is not None:
        fields.append("value=%d" % round(value.get_current_value()))
    states = node.get_state_set()
    if states.contains(Atspi.StateType.CHECKABLE) or node.get_role_name() in ("check box", "toggle button"):
        fields.append("checked=%d" % states.contains(Atspi.StateType.CHECKED))
    return "\t".join(fields)


def find(app, role, name):
    for node in walk(app):
        if node.get_role_name() == role and (node.get_name() or "").replace("\n", " ") == name:
            return node
    print("not found: %s %r" % (role, name))
    return None


def set_value(app, role, name, value):
    node = find(app, role, name)
    value_iface = node.get_value_iface() if node is not None else None
    return value_iface is not None and value_iface.set_current_value(float(value))


def do_action(app, role, name, action):
    node = find(app, role, name)
    actions = node.get_action_iface() if node is not None else None
    names = [actions.get_action_name(i) for i in range(actions.get_n_actions())] if actions else []
    if action not in names:
        print("no action %r; has %r" % (action, names))
        return False
    return actions.do_action(names.index(action))


def listen(app_name, seconds, event_type):
    def on_event(event):
        source = event.source
        if source is not None and source.get_application().get_name() == app_name:
            print(describe(source), flush=True)

    listener = Atspi.EventListener.new(on_event)
    listener.register(event_type)
    GLib.timeout_add(int(seconds * 1000), Atspi.event_quit)
    print("listening", flush=True)
    Atspi.event_main()
    return True


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    app = find_app(argv[1])
    if app is None:
        print("no application %r on the bus" % argv[1])
        return 1
    if argv[2] == "dump":
        for node in walk(app):
            print(describe(node))
        return 0
    if argv[2] == "do" and len(argv) == 6:
        return 0 if do_action(app, argv[3], argv[4], argv[5]) else 1
    if argv[2] == "listen" and len(argv) in (4, 5):
        event_type = argv[4] if len(argv) == 5 else "object:property-change:accessible-name"
        return 0 if listen(argv[1], float(argv[3]), event_type) else 1
    if argv[2] == "set" and len(argv) == 6:
        return 0 if set_value(app, argv[3], argv[4], argv[5]) else 1
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
