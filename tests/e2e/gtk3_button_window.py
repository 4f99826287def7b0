# A GTK 3 window of a label, a button, a hidden button and an edit, for the
# tests of the control under the pointer. Placed at LEFT TOP and painted in
# RRGGBB (its arguments); each line read on standard input is answered on standard output with the
# shown button's rectangle on the screen: "left top width height".
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402


def main():
    # The button as it shows at rest, also while the pointer has just come on it.
    Gtk.Settings.get_default().set_property("gtk-enable-animations", False)
    window = Gtk.Window(title="gtk3 button window")
    background = Gtk.CssProvider()
    background.load_from_data(("window { background: #%s; }" % sys.argv[3]).encode())
    Gtk.StyleContext.add_provider_for_screen(Gdk.Screen.get_default(), background,
                                             Gtk.STYLE_PROVIDER_PRIORITY_APPLICATION)
    box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL, spacing=12, margin=24)
    box.pack_start(Gtk.Label(label="A label above"), False, False, 0)
    button = Gtk.Button(label="Press")
    box.pack_start(button, False, False, 0)
    hidden = Gtk.Button(label="Hidden")
    box.pack_start(hidden, False, False, 0)
    box.pack_start(Gtk.Entry(), False, False, 0)
    window.add(box)
    window.move(int(sys.argv[1]), int(sys.argv[2]))
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    hidden.hide()

    def answer(source, condition):
        if not sys.stdin.readline():
            Gtk.main_quit()
            return False
        # A button has no window of its own: its allocation is in its window's.
        _, x, y = button.get_window().get_origin()
        allocation = button.get_allocation()
        print(x + allocation.x, y + allocation.y, allocation.width, allocation.height, flush=True)
        return True

    GLib.io_add_watch(sys.stdin, GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP, answer)
    Gtk.main()


main()
