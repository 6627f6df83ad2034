"""The program on the test's desktop, as an AT-SPI client meets it: started in a folder of its
own, found in the accessibility tree by its process, and driven with real X input."""

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402

import pyatspi  # noqa: E402

WAIT_SECONDS = 60

# The layout: names and boxes in the window's client coordinates.
BOARD = ("Игровое поле", (0, 0, 713, 537))
ADD_WALL = ("Добавить перегородку", (174, 472, 134, 24))
RULES = ("Правила", (448, 472, 77, 24))
PAWNS = [
    ("Светлая деревянная фишка", (615, 152, 53, 52)),
    ("Красная фишка", (615, 203, 53, 52)),
    ("Жёлтая фишка", (615, 254, 53, 52)),
    ("Оранжево-коричневая фишка", (615, 305, 53, 52)),
]
OVERLAY = (0, 0, 712, 530)
RULES_PICTURE = ("Правила игры", (2, -11, 713, 570))
CLOSE_RULES = ("Закрыть правила", (689, 0, 23, 22))


class Program:
    def __init__(self, path, work):
        self.work = work
        environment = {
            "PATH": "/usr/bin:/bin",
            "DISPLAY": os.environ["DISPLAY"],
            "DBUS_SESSION_BUS_ADDRESS": os.environ["DBUS_SESSION_BUS_ADDRESS"],
            "HOME": os.path.join(work, "home"),
            "XDG_RUNTIME_DIR": os.path.join(work, "runtime"),
            "LANG": "C.UTF-8",
            "QT_QPA_PLATFORM": "xcb",
        }
        for folder in ("home", "runtime", "cwd"):
            os.makedirs(os.path.join(work, folder), mode=0o700, exist_ok=True)
        self.log_path = os.path.join(work, "program.log")
        with open(self.log_path, "wb") as log:
            self.process = subprocess.Popen([path], cwd=os.path.join(work, "cwd"),
                                            env=environment, stdout=log,
                                            stderr=subprocess.STDOUT)

    def output(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as log:
            return log.read()

    def wait_for(self, what, condition, seconds=WAIT_SECONDS):
        """Waits until condition() gives something true and returns it; ends the test if the
        program ends or the time runs out first."""
        deadline = time.monotonic() + seconds
        while True:
            pump()
            try:
                result = condition()
            except GLib.Error:
                result = None
            if result:
                return result
            if self.process.poll() is not None:
                sys.exit(f"FAIL: the program ended while waiting for {what}:\n{self.output()}")
            if time.monotonic() > deadline:
                sys.exit(f"FAIL: waited {seconds} s in vain for {what}")
            time.sleep(0.05)

    def frame(self):
        """The program's window in the tree once it is shown with what lies on it, or None."""
        for application in children(pyatspi.Registry.getDesktop(0)):
            if application is None:
                continue
            try:
                if application.get_process_id() != self.process.pid:
                    continue
            except GLib.Error:
                continue
            for window in children(application):
                if window.name == "Brevanta" and showing(window) and window.childCount > 0:
                    return window
        return None

    def end(self):
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


def pump(seconds=0.0):
    """Lets the events that arrived be delivered to the listeners."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= deadline:
            return
        time.sleep(0.02)


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


def visible(accessible):
    return accessible.getState().contains(pyatspi.STATE_VISIBLE)


def screen_extents(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (box.x, box.y, box.width, box.height)


# The roles by the names AT-SPI 2.46 gives them; later versions call a push button "button".
ROLE_NAMES = {pyatspi.ROLE_PUSH_BUTTON: "push button", pyatspi.ROLE_IMAGE: "image",
              pyatspi.ROLE_LABEL: "label", pyatspi.ROLE_PANEL: "panel",
              pyatspi.ROLE_FRAME: "frame", pyatspi.ROLE_APPLICATION: "application"}


def role(accessible):
    return ROLE_NAMES.get(accessible.getRole(), accessible.getRoleName())


def xdotool(*arguments):
    subprocess.run(["xdotool", *map(str, arguments)], check=True)
