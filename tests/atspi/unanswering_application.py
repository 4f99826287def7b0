# An accessibility bus's launcher, registry and application in one, on the
# session bus, for the tests of the lookup's deadline: it gives the session
# bus's own address as the accessibility bus's, lists itself as the one
# application, and never answers a question about that application. Prints
# "ready" once it has its names, and "asked" at each question it leaves.
import os
import sys

from gi.repository import Gio, GLib

INTERFACES = Gio.DBusNodeInfo.new_for_xml("""<node>
  <interface name="org.a11y.Bus">
    <method name="GetAddress"><arg type="s" direction="out"/></method>
  </interface>
  <interface name="org.a11y.atspi.Accessible">
    <method name="GetChildren"><arg type="a(so)" direction="out"/></method>
  </interface>
</node>""").interfaces
BUS, ACCESSIBLE = INTERFACES
left_unanswered = []


def on_call(connection, sender, path, interface, method, parameters, invocation):
    if interface == BUS.name:
        invocation.return_value(GLib.Variant("(s)", (os.environ["DBUS_SESSION_BUS_ADDRESS"],)))
    elif path == "/org/a11y/atspi/accessible/root":
        invocation.return_value(GLib.Variant("(a(so))", ([(connection.get_unique_name(), "/application")],)))
    else:
        left_unanswered.append(invocation)
        print("asked", flush=True)


def main():
    connection = Gio.bus_get_sync(Gio.BusType.SESSION)
    connection.register_object("/org/a11y/bus", BUS, on_call)
    for path in ("/org/a11y/atspi/accessible/root", "/application"):
        connection.register_object(path, ACCESSIBLE, on_call)
    for name in ("org.a11y.Bus", "org.a11y.atspi.Registry"):
        reply = connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                     "RequestName", GLib.Variant("(su)", (name, 4)), None, 0, -1)
        if reply.unpack()[0] != 1:
            sys.exit("cannot own " + name)
    print("ready", flush=True)
    GLib.MainLoop().run()


main()
