#!/usr/bin/python3
"""What the screen reader says under the pointer, as a blind player hears the board.

Started by run-mouse-review-test in a desktop of its own. Starts openbox, the screen reader
with mouse review and speech on (its settings in the test's folder) and the program; then
moves the real pointer over every control, adds and turns a wall, shows the rules and goes
over their first, a middle and the last line, and checks what the screen reader spoke there
(its debug file's "SPEECH OUTPUT" lines).

    mousereview.py PROGRAM WORKDIR
"""

import json
import os
import re
import signal
import subprocess
import sys
import threading
import time
import tty

from session import (ADD_WALL, BOARD, CLOSE_RULES, PAWNS, RULES, RULES_PICTURE, Program,
                     children, pump, screen_extents, showing, xdotool)

PROGRAM, WORK = sys.argv[1], sys.argv[2]
SPOKEN_SECONDS = 30

failures = []
heard = []  # (what was hovered, what was spoken)


def check(condition, message):
    if not condition:
        print("FAIL: " + message, file=sys.stderr)
        failures.append(message)
    return condition


def start_window_manager():
    manager = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL,
                               stderr=open(os.path.join(WORK, "openbox.log"), "wb"))
    # Generous: on a loaded two-core machine openbox has taken more than 20 s to take over.
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline and manager.poll() is None:
        probe = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                               capture_output=True, text=True)
        if "window id" in probe.stdout:
            return manager
        time.sleep(0.05)
    with open(os.path.join(WORK, "openbox.log"), errors="replace") as log:
        said = log.read().strip()
    state = "ended with status %d" % manager.returncode if manager.poll() is not None \
        else "did not take over the screen in 60 s"
    sys.exit("FAIL: openbox %s; it said: %s" % (state, said or "nothing"))


def start_screen_reader():
    """Mouse review and speech on, braille off, from a settings folder of the test's own."""
    folder = os.path.join(WORK, "orca")
    os.makedirs(folder, exist_ok=True)
    profile = ["Default", "default"]
    chosen = {"enableMouseReview": True, "enableSpeech": True, "enableBraille": False}
    settings = {"general": dict(chosen, firstStart=False, startingProfile=profile,
                                activeProfile=profile),
                "profiles": {"default": dict(chosen, profile=profile)},
                "keybindings": {}, "pronunciations": {}}
    with open(os.path.join(folder, "user-settings.conf"), "w", encoding="utf-8") as file:
        json.dump(settings, file)
    log = open(os.path.join(WORK, "orca.log"), "wb")
    return subprocess.Popen(["orca", "--replace", "-u", folder, "--debug-file", debug_log.terminal],
                            stdout=log, stderr=subprocess.STDOUT)


class DebugLog:
    """The screen reader's debug output, through a terminal: Python writes to a file that is
    a terminal a line at a time, to any other in blocks, which would hold back what was just
    spoken. A thread drains it into the test's folder as it comes."""

    def __init__(self, path):
        self.path = path
        self.master, slave = os.openpty()
        tty.setraw(slave)
        self.terminal = os.ttyname(slave)
        self.lines = []
        self.read_up_to = 0
        self.lock = threading.Lock()
        threading.Thread(target=self.drain, daemon=True).start()

    def drain(self):
        pending = b""
        with open(self.path, "wb") as copy:
            while True:
                try:
                    data = os.read(self.master, 65536)
                except OSError:
                    return
                if not data:
                    return
                copy.write(data)
                copy.flush()
                pending += data
                *whole, pending = pending.split(b"\n")
                with self.lock:
                    self.lines += [line.decode("utf-8", "replace") for line in whole]

    def spoken_since_last(self):
        """The utterances logged since this was last asked."""
        with self.lock:
            new = self.lines[self.read_up_to:]
            self.read_up_to = len(self.lines)
        return [match.group(1) for line in new if (match := SPEECH.search(line))]


SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)' ?(?:\{|$)")
DEBUG_FILE = os.path.join(WORK, "orca-debug.txt")
debug_log = DebugLog(DEBUG_FILE)
spoken_since_last = debug_log.spoken_since_last


def wait_to_hear(what, condition, seconds=SPOKEN_SECONDS):
    """Everything spoken until condition(utterances) holds and the speech has settled."""
    utterances = []
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        pump()
        utterances += spoken_since_last()
        if condition(utterances):
            time.sleep(0.4)
            return utterances + spoken_since_last()
        if program and program.process.poll() is not None:
            sys.exit(f"FAIL: the program ended while waiting for {what}:\n{program.output()}")
        time.sleep(0.05)
    return utterances


def on_screen(x, y):
    return origin[0] + x, origin[1] + y


def hover(what, point, expected, unexpected=()):
    """Moves the pointer to a point of the client area; what is spoken must contain every
    expected piece and no unexpected one. As a player would, it moves a pixel again when
    nothing was said, as the screen reader may not have known the window yet."""
    def heard_it(utterances):
        return any(all(piece in u for piece in expected) for u in utterances)

    spoken_since_last()
    said = []
    for nudge in (0, 1, -1):
        xdotool("mousemove", *on_screen(point[0] + nudge, point[1]))
        said += wait_to_hear(what, heard_it, SPOKEN_SECONDS / 3)
        if heard_it(said):
            break
    speech = " | ".join(said)
    heard.append((what, speech))
    print(f"{what:42} {speech}")
    sys.stdout.flush()
    if check(heard_it(said),
             f"over {what} the screen reader said {speech!r}, not {' '.join(expected)!r}"):
        for piece in unexpected:
            check(not any(u.startswith((piece + " image", piece + " push button",
                                        piece + " button")) for u in said),
                  f"over {what} the screen reader spoke of {piece!r}, which lies under it")


def click(point, count=1):
    xdotool("mousemove", *on_screen(*point))
    xdotool("click", "--repeat", count, "--delay", 40, 1)


def middle(box):
    x, y, w, h = box
    return x + w // 2, y + h // 2


def client_box(accessible):
    x, y, w, h = screen_extents(accessible)
    return x - origin[0], y - origin[1], w, h


def end_speech_server():
    """speech-dispatcher, started by the screen reader, is not on the bus: end it by its pid."""
    pid_file = os.path.join(os.environ["XDG_RUNTIME_DIR"], "speech-dispatcher", "pid",
                            "speech-dispatcher.pid")
    try:
        with open(pid_file, encoding="ascii") as file:
            os.kill(int(file.read().strip()), signal.SIGTERM)
    except (FileNotFoundError, ValueError, ProcessLookupError):
        pass


def end(process):
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


# A new wall lands at half the window's outer size: with openbox's frame, below its middle.
WALL_NAME = "Перегородка 1"
PIECES = [name for name, _ in PAWNS] + [ADD_WALL[0], RULES[0], WALL_NAME]

window_manager = start_window_manager()
screen_reader = start_screen_reader()
program = None
started = time.monotonic()
try:
    if not wait_to_hear("the screen reader", lambda heard: bool(heard), 180):
        sys.exit(f"FAIL: the screen reader said nothing in 180 s; see {DEBUG_FILE}")
    program = Program(PROGRAM, WORK)
    frame = program.wait_for("the window in the accessibility tree", program.frame)
    origin = screen_extents(frame)[:2]
    program.wait_for("the pieces in the tree", lambda: frame.childCount >= 7)
    # The window comes up under the pointer's corner of the screen; the screen reader
    # announces it when it becomes active.
    wait_to_hear("the window", lambda heard: any("Brevanta" in u for u in heard), 20)

    print(f"{'hovering':42} spoken")
    hover("\"Добавить перегородку\"", middle(ADD_WALL[1]), [ADD_WALL[0], "button"])
    hover("\"Правила\"", middle(RULES[1]), [RULES[0], "button"])
    for name, box in PAWNS:
        hover(name, middle(box), [name, "image"])
    hover("the board", (100, 100), [BOARD[0], "image"])

    click(middle(ADD_WALL[1]))
    wall = program.wait_for("the new wall", lambda: next(
        (c for c in children(frame) if c.name.startswith(WALL_NAME)), None))
    hover("a new wall", middle(client_box(wall)), [WALL_NAME + ", лежит", "image"])
    # A double-click stands it up; over the board and back, its new name is spoken.
    click(middle(client_box(wall)), 2)
    program.wait_for("the wall to stand up", lambda: wall.name.endswith("стоит"))
    hover("the board beside the wall", (100, 100), [BOARD[0]])
    hover("the wall, turned", middle(client_box(wall)), [WALL_NAME + ", стоит", "image"])

    click(middle(RULES[1]))
    panel = program.wait_for("the rules in the tree", lambda: next(
        (c for c in children(frame)[:1] if c.childCount > 2), None))
    program.wait_for("the rules to show", lambda: showing(panel))
    on_overlay = children(panel)
    lines = [line for line in on_overlay[1:-1] if showing(line)]
    hover("\"X\" over the rules", middle(CLOSE_RULES[1]), [CLOSE_RULES[0], "button"])
    # Where the light pawn lies, the overlay shows the sheet's margin.
    hover("the rules sheet over a pawn", middle(PAWNS[0][1]), [RULES_PICTURE[0], "image"], PIECES)
    for which, line in (("the first line", lines[0]), ("a middle line", lines[len(lines) // 2]),
                        ("the last line", lines[-1])):
        hover(f"{which} of the rules", middle(client_box(line)), [line.name], PIECES)
    # Where the add-wall button lies, the overlay shows a diagram of the sheet.
    hover("the rules sheet over the add-wall button", middle(ADD_WALL[1]), [RULES_PICTURE[0], "image"],
          PIECES)

    click(middle(CLOSE_RULES[1]))
    program.wait_for("the rules to hide", lambda: panel not in children(frame))
    hover("the board again", (100, 100), [BOARD[0], "image"])
    print(f"\n{len(heard)} places hovered in {time.monotonic() - started:.1f} s")
finally:
    if program:
        program.end()
    end(screen_reader)
    end_speech_server()
    end(window_manager)

if failures:
    print(f"\n{len(failures)} check(s) failed; the screen reader's log is {DEBUG_FILE}",
          file=sys.stderr)
    sys.exit(1)
print("\nEvery check passed.")
