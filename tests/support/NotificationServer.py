#!/usr/bin/python3
# A stand-in for the desktop's notification server on the test's private
# session bus: it owns org.freedesktop.Notifications and prints one line per
# Notify call, tab-separated: "notify", the replaces-id asked for, the id
# given, the summary, the body, the icon and the image-path hint. A
# notification that replaces another keeps its id. "ready" once the name is its own.
import sys

from gi.repository import Gio, GLib

INTERFACE = "org.freedesktop.Notifications"
XML = """<node><interface name="org.freedesktop.Notifications">
  <method name="GetCapabilities"><arg type="as" direction="out"/></method>
  <method name="Notify">
    <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
    <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
    <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
  </method>
  <method name="CloseNotification"><arg type="u" direction="in"/></method>
  <method name="GetServerInformation">
    <arg type="s" direction="out"/><arg type="s" direction="out"/>
    <arg type="s" direction="out"/><arg type="s" direction="out"/>
  </method>
  <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
  <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
</interface></node>"""

next_id = 41


def on_call(connection, sender, path, interface, method, parameters, invocation):
    global next_id
    if method == "GetCapabilities":
        invocation.return_value(GLib.Variant("(as)", (["body"],)))
    elif method == "GetServerInformation":
        invocation.return_value(GLib.Variant("(ssss)", ("stand-in", "test", "1", "1.2")))
    elif method == "Notify":
        app, replaces, icon, summary, body, actions, hints, timeout = parameters.unpack()
        given = replaces
        if given == 0:
            given = next_id
            next_id += 1
        print("notify", replaces, given, summary, body, icon, hints.get("image-path", ""), sep="\t", flush=True)
        invocation.return_value(GLib.Variant("(u)", (given,)))
    else:
        invocation.return_value(None)


def on_bus(connection, name):
    interface = Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0]
    connection.register_object("/org/freedesktop/Notifications", interface, on_call, None, None)


Gio.bus_own_name(Gio.BusType.SESSION, INTERFACE, Gio.BusNameOwnerFlags.NONE, on_bus,
                 lambda connection, name: print("ready", flush=True), lambda connection, name: sys.exit(1))
GLib.MainLoop().run()
