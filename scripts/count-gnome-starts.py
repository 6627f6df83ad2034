"""The counting behind count-gnome-starts: runs under its mutter, with its environment."""

import os
import subprocess
import sys
import time

import dbus
from dbus.mainloop.glib import DBusGMainLoop

sys.path.insert(0, os.path.join(os.environ["HERE"], "tests", "realwindow", "sessions"))
import mutterremote  # noqa: E402

FRAME = (239, 239, 239)
WIDTH, HEIGHT = 2560, 1440


def frame_like(pixel):
    return all(abs(a - b) <= 2 for a, b in zip(pixel, FRAME))


def window_on(picture):
    """The frame's top-left corner and whether the title is drawn dark, or None."""
    header, body = picture.split(b"\n", 1)
    def pixel(x, y):
        i = (y * WIDTH + x) * 3
        return tuple(body[i:i + 3])
    # The title bar's top rows: the first row, from the top, with a long run of frame colour.
    for y in range(0, HEIGHT, 2):
        run = 0
        for x in range(0, WIDTH, 4):
            run = run + 1 if frame_like(pixel(x, y)) else 0
            if run > 100:
                left = x - 4 * run
                while left < x and not frame_like(pixel(left, y)):
                    left += 1
                top = y
                while top > 0 and frame_like(pixel(left + 4, top - 1)):
                    top -= 1
                dark = min(min(pixel(xx, yy)) for yy in range(top + 5, top + 25)
                           for xx in range(left + 40, left + 700, 2))
                return (left, top), dark < 100
    return None


def main():
    runs, command = int(sys.argv[1]), sys.argv[2:]
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    desktop = mutterremote.Desktop(bus)
    shot = os.path.join(os.environ["XDG_RUNTIME_DIR"], "shot.ppm")
    environment = dict(os.environ, WAYLAND_DISPLAY="count-0", QT_QPA_PLATFORM="wayland")
    stuck = 0
    for run in range(runs):
        desktop.run(["move", str(WIDTH - 1), str(HEIGHT - 1)])
        program = subprocess.Popen(command, env=environment, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 20
        seen = None
        while seen is None and time.monotonic() < deadline:
            desktop.run(["shot", shot])
            with open(shot, "rb") as picture:
                seen = window_on(picture.read())
        time.sleep(2)
        desktop.run(["shot", shot])
        with open(shot, "rb") as picture:
            seen = window_on(picture.read())
        # At the corner: its top on the screen's top edge (the scan finds the left edge to 4 pixels).
        bad = seen is None or seen[0][1] == 0 or not seen[1]
        stuck += bad
        print("start %d: %s%s" % (run + 1, seen, "  STUCK" if bad else ""), flush=True)
        program.terminate()
        program.wait()
        time.sleep(0.3)
    print("%d of %d starts stuck" % (stuck, runs))


main()
