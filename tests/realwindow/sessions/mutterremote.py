#!/usr/bin/python3
"""Real input to a headless mutter, and what its monitor shows, for the tests.

Holds a remote-desktop session (it ends with this process's D-Bus connection) and a screen
cast of the monitor, read through PipeWire as it changes. Prints "ready", then reads commands
from stdin, one line at a time, and answers each with "ok" or "error WHY":
  move X Y        the pointer to a device pixel of the monitor
  down B / up B   a button (1 left, 2 middle, 3 right) pressed or let go
  click B         pressed and let go
  wait MS         a pause between events
  key KEYSYM      a key pressed and let go (X keysym in hex, ff0d is Return)
  scale S         the monitor at a scale (as the display settings apply it)
  shot PATH       the monitor's latest frame, in device pixels, written as a PPM picture
Several commands may share a line; they run in order.
"""

import sys
import time

import dbus
import gi
from dbus.mainloop.glib import DBusGMainLoop

gi.require_version("Gst", "1.0")
from gi.repository import GLib, Gst  # noqa: E402 - after the version is chosen

BUTTONS = {"1": 0x110, "2": 0x112, "3": 0x111}  # evdev BTN_LEFT, BTN_MIDDLE, BTN_RIGHT
MUTTER = "org.gnome.Mutter"
SHIFT = 0xffe1  # X keysym Shift_L, which no window of the program answers


def interface(bus, name, path, iface):
    return dbus.Interface(bus.get_object(name, path), iface)


class Desktop:
    def __init__(self, bus):
        self.bus = bus
        self.pipeline = None
        self.connect()

    def connect(self):
        """The remote-desktop session and the screen cast, made anew."""
        bus = self.bus
        if self.pipeline:
            self.pipeline.set_state(Gst.State.NULL)
            try:
                self.remote.Stop()
            except dbus.DBusException:
                pass  # mutter ended it already
        # mutter takes its names on the bus a moment after it starts.
        deadline = time.monotonic() + 30
        while not all(bus.name_has_owner(MUTTER + service)
                      for service in (".RemoteDesktop", ".ScreenCast", ".DisplayConfig")):
            if time.monotonic() > deadline:
                raise RuntimeError("mutter offers no remote desktop")
            time.sleep(0.05)
        remote = interface(bus, MUTTER + ".RemoteDesktop", "/org/gnome/Mutter/RemoteDesktop",
                           MUTTER + ".RemoteDesktop")
        path = remote.CreateSession()
        self.remote = interface(bus, MUTTER + ".RemoteDesktop", path,
                                MUTTER + ".RemoteDesktop.Session")
        session_id = dbus.Interface(bus.get_object(MUTTER + ".RemoteDesktop", path),
                                    "org.freedesktop.DBus.Properties").Get(
                                        MUTTER + ".RemoteDesktop.Session", "SessionId")
        cast = interface(bus, MUTTER + ".ScreenCast", "/org/gnome/Mutter/ScreenCast",
                         MUTTER + ".ScreenCast")
        cast_path = cast.CreateSession({"remote-desktop-session-id": session_id})
        cast_session = interface(bus, MUTTER + ".ScreenCast", cast_path,
                                 MUTTER + ".ScreenCast.Session")
        # The cursor stays out of the pictures.
        self.stream = cast_session.RecordMonitor("", {"cursor-mode": dbus.UInt32(0)})
        self.node = None
        loop = GLib.MainLoop()

        def added(node):
            self.node = int(node)
            loop.quit()

        bus.add_signal_receiver(added, "PipeWireStreamAdded", MUTTER + ".ScreenCast.Stream",
                                path=self.stream)
        self.remote.Start()
        GLib.timeout_add_seconds(20, loop.quit)
        loop.run()
        if self.node is None:
            raise RuntimeError("the screen cast never started")
        # mutter makes the session's pointer and keyboard on their first events, and the
        # clients bind them only then: a key or a click sent first would be lost half-way
        # (its press, not its release). A player's devices are there from the start.
        self.remote.NotifyPointerMotionAbsolute(self.stream, 0.0, 0.0)
        self.remote.NotifyKeyboardKeysym(SHIFT, True)
        self.remote.NotifyKeyboardKeysym(SHIFT, False)
        time.sleep(0.2)
        # The latest frame is kept; a frame comes whenever the monitor's picture changes.
        Gst.init(None)
        self.pipeline = Gst.parse_launch(
            "pipewiresrc path=%d always-copy=true ! videoconvert ! video/x-raw,format=RGB "
            "! appsink name=sink max-buffers=1 drop=true sync=false" % self.node)
        self.sink = self.pipeline.get_by_name("sink")
        self.pipeline.set_state(Gst.State.PLAYING)
        self.frame = None

    def latest_frame(self):
        # The sink holds only the newest frame: one pull takes it, if a new one came.
        deadline = time.monotonic() + 10
        sample = self.sink.emit("try-pull-sample", 0)
        while sample is None and self.frame is None:
            if time.monotonic() > deadline:
                raise RuntimeError("the screen cast sends no frames")
            sample = self.sink.emit("try-pull-sample", 100 * Gst.MSECOND)
        if sample is not None:
            structure = sample.get_caps().get_structure(0)
            width, height = structure.get_value("width"), structure.get_value("height")
            buffer = sample.get_buffer()
            data = buffer.extract_dup(0, buffer.get_size())
            stride = len(data) // height
            rows = b"".join(data[y * stride:y * stride + width * 3] for y in range(height))
            self.frame = b"P6 %d %d 255\n" % (width, height) + rows
        return self.frame

    def run(self, words):
        while words:
            command = words.pop(0)
            if command == "move":
                x, y = float(words.pop(0)), float(words.pop(0))
                self.remote.NotifyPointerMotionAbsolute(self.stream, x, y)
            elif command in ("down", "up"):
                self.remote.NotifyPointerButton(BUTTONS[words.pop(0)], command == "down")
            elif command == "click":
                button = BUTTONS[words.pop(0)]
                self.remote.NotifyPointerButton(button, True)
                self.remote.NotifyPointerButton(button, False)
            elif command == "wait":
                time.sleep(int(words.pop(0)) / 1000)
            elif command == "key":
                keysym = int(words.pop(0), 16)
                self.remote.NotifyKeyboardKeysym(keysym, True)
                self.remote.NotifyKeyboardKeysym(keysym, False)
            elif command == "shot":
                with open(words.pop(0), "wb") as picture:
                    picture.write(self.latest_frame())
            elif command == "scale":
                self.set_scale(float(words.pop(0)))
            else:
                raise ValueError("unknown command " + command)

    def set_scale(self, scale):
        config = interface(self.bus, MUTTER + ".DisplayConfig", "/org/gnome/Mutter/DisplayConfig",
                           MUTTER + ".DisplayConfig")
        serial, monitors, _, _ = config.GetCurrentState()
        connector = monitors[0][0][0]
        mode = next(m for m in monitors[0][1] if m[6].get("is-current"))
        if not any(abs(s - scale) < 0.01 for s in mode[5]):
            raise ValueError("the monitor offers scales %s" % list(map(float, mode[5])))
        scale = next(s for s in mode[5] if abs(s - scale) < 0.01)
        # Method 1: for this session only, nothing is written.
        config.ApplyMonitorsConfig(serial, dbus.UInt32(1), [
            (0, 0, dbus.Double(scale), dbus.UInt32(0), True, [(connector, mode[0], {})])
        ], {})
        # mutter may end the screen cast of a monitor it made anew (framebuffer scaling).
        time.sleep(0.3)
        try:
            self.remote.NotifyPointerMotionAbsolute(self.stream, 0.0, 0.0)
        except dbus.DBusException:
            self.connect()


def main():
    DBusGMainLoop(set_as_default=True)
    try:
        desktop = Desktop(dbus.SessionBus())
    except Exception as error:  # noqa: BLE001 - told to the test, which stops
        print("error", str(error).replace("\n", " "), flush=True)
        return 1
    print("ready", flush=True)
    for line in sys.stdin:
        try:
            desktop.run(line.split())
            print("ok", flush=True)
        except Exception as error:  # noqa: BLE001 - the test reads why
            print("error", str(error).replace("\n", " "), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
