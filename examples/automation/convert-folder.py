#!/usr/bin/python3
"""Converts the documents of a folder through the converter's D-Bus service,
starting the converter when it does not run, and prints the error lines.

    convert-folder.py SOURCE [DESTINATION] [FORMAT] [SUBFOLDERS]

Exits with 0 when every file converted, 1 otherwise."""
import sys

from gi.repository import Gio, GLib

source = sys.argv[1]
destination = sys.argv[2] if len(sys.argv) > 2 else ""
file_format = sys.argv[3] if len(sys.argv) > 3 else "-1"
subfolders = int(sys.argv[4]) if len(sys.argv) > 4 else 0

bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
converter = Gio.DBusProxy.new_sync(
    bus, Gio.DBusProxyFlags.NONE, None,
    "qarvodocumentconverter.ConvertApplication", "/ConvertApplication",
    "qarvodocumentconverter.IConvertApplication", None)
# A batch can take long: no time limit on the answer.
(errors,) = converter.call_sync(
    "ConvertFolder", GLib.Variant("(sssis)", (source, destination, file_format, subfolders, "")),
    Gio.DBusCallFlags.NONE, GLib.MAXINT, None).unpack()
print(errors, end="")
sys.exit(1 if errors else 0)
