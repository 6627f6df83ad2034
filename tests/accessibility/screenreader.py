#!/usr/bin/python3
"""The running program as a screen reader meets it over AT-SPI.

Started by run-screenreader-test inside a D-Bus session of its own on a virtual X server
without a window manager (so the window's client area starts at the screen's corner and its
outer size is its client size). Turns accessibility on the way a screen reader does, starts
the program, walks its accessible tree with the packaged bindings and checks names, roles,
states and extents against the window's layout; then presses both buttons through the action
interface, drags a pawn and turns a wall with real X input (xdotool), and sees every change
both in the tree and on the screen.

    screenreader.py PROGRAM WORKDIR
"""

import os
import subprocess
import sys

from gi.repository import Gio, GLib

import pyatspi
from session import (ADD_WALL, BOARD, CLOSE_RULES, OVERLAY, PAWNS, RULES, RULES_PICTURE,
                     Program, children, pump, role, screen_extents, showing, visible, xdotool)

PROGRAM, WORK = sys.argv[1], sys.argv[2]

# Without a window manager the outer size is the client size: a new wall lands at its half.
NEW_WALL = (356, 265, 80, 10)
STANDING_WALL = (396, 225, 10, 80)
# The part of the rules sheet (drawn at 8, -3) that the window shows.
SHEET_SHOWN = (8, 0, 700, 530)
FIRST_LINE = "БРЕВАНТА"
LAST_LINE = "10 Победа"

failures = []


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    failures.append(message)


def check(condition, message):
    if not condition:
        fail(message)
    return condition


def states(accessible):
    return accessible.getState()


def turn_accessibility_on():
    """What a screen reader does as it starts: it tells the AT-SPI bus that it is there."""
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                  GLib.Variant("(ssv)", ("org.a11y.Status", "IsEnabled", GLib.Variant("b", True))),
                  None, Gio.DBusCallFlags.NONE, -1, None)


def extents(accessible):
    """In the window's client coordinates, where the layout is given."""
    x, y, width, height = screen_extents(accessible)
    return (x - origin[0], y - origin[1], width, height)


def actions(accessible):
    try:
        action = accessible.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def press(accessible):
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if not check(names == ["Press"], f"{accessible.name!r} offers the actions {names}, not Press"):
        return
    action.doAction(0)


def describe(accessible, depth=0, lines=None):
    """The tree as a screen reader reads it: role, name, extents and what is not shown."""
    lines = [] if lines is None else lines
    flags = []
    if not showing(accessible):
        flags.append("not showing")
    if states(accessible).contains(pyatspi.STATE_FOCUSABLE):
        flags.append("focusable")
    names = actions(accessible)
    if names:
        flags.append("actions: " + ", ".join(names))
    box = ""
    if depth > 0:
        box = " %d,%d %dx%d" % extents(accessible)
    line = "  " * depth + f"[{role(accessible)}] \"{accessible.name}\"{box}"
    if flags:
        line += " (" + "; ".join(flags) + ")"
    lines.append(line)
    for child in children(accessible):
        describe(child, depth + 1, lines)
    return lines


def print_tree(title):
    print(f"\n== {title}")
    application = frame.parent
    print("\n".join(describe(application)))
    sys.stdout.flush()


def by_name(name):
    for child in children(frame):
        if child.name == name:
            return child
    return None


# Screenshots: the whole screen, as PPM, which needs no library to read.
def screenshot(name):
    path = os.path.join(WORK, name + ".ppm")
    subprocess.run(["import", "-silent", "-window", "root", "-depth", "8", "ppm:" + path], check=True)
    return read_ppm(path)


def read_ppm(path):
    with open(path, "rb") as shot:
        data = shot.read()
    fields = []
    position = 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        if data[position:position + 1] == b"#":
            position = data.index(b"\n", position)
            continue
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    width, height = int(fields[1]), int(fields[2])
    return width, data[position + 1:]


def mean_difference(before, after, box):
    """How far two screenshots differ inside a box of the client area, 0 to 255."""
    (width, first), (_, second) = before, after
    x, y, w, h = box
    total = 0
    for row in range(origin[1] + y, origin[1] + y + h):
        start = (row * width + origin[0] + x) * 3
        end = start + w * 3
        total += sum(abs(a - b) for a, b in zip(first[start:end], second[start:end]))
    return total / (w * h * 3)


def mean_colour(shot, box):
    width, pixels = shot
    x, y, w, h = box
    sums = [0, 0, 0]
    for row in range(origin[1] + y, origin[1] + y + h):
        start = (row * width + origin[0] + x) * 3
        line = pixels[start:start + w * 3]
        for channel in range(3):
            sums[channel] += sum(line[channel::3])
    return tuple(total / (w * h) for total in sums)


def inside(box, outer):
    x, y, w, h = box
    ox, oy, ow, oh = outer
    return ox <= x and oy <= y and x + w <= ox + ow and y + h <= oy + oh


def check_printed_lines(lines):
    """The rules as text: each line where the sheet shows it, read by its Text interface."""
    for line in lines:
        box = extents(line)
        if not check(showing(line) and inside(box, SHEET_SHOWN),
                     f"the line {line.name!r}: showing {showing(line)}, at {box}"):
            continue
        text = line.queryText()
        check(text.getText(0, -1) == line.name, f"the line {line.name!r} reads "
              f"{text.getText(0, -1)!r}")
        x, y, w, h = screen_extents(line)
        middle = text.getOffsetAtPoint(x + w // 2, y + h // 2, pyatspi.DESKTOP_COORDS)
        string, start, end = text.getTextAtOffset(middle, pyatspi.TEXT_BOUNDARY_LINE_START)
        check((string, start, end) == (line.name, 0, len(line.name)),
              f"the middle of {line.name!r} is on the line {string!r}")
        first = text.getCharacterExtents(0, pyatspi.DESKTOP_COORDS)
        last = text.getCharacterExtents(len(line.name) - 1, pyatspi.DESKTOP_COORDS)
        check(first[0] == x and last[0] + last[2] <= x + w + 1 and first[0] < last[0],
              f"the characters of {line.name!r} lie at {first} to {last}, not across {box}")
    # Reading order: the title and the subtitle, the text down each column and the columns from
    # left to right, then the ten diagrams' captions along their rows.
    places = [extents(line)[:2] for line in lines]
    text, captions = places[2:-10], places[-10:]
    check(places[0][1] < places[1][1] < min(y for _, y in text),
          "the title and subtitle do not come first")
    check(all((b[0] == a[0] and b[1] > a[1]) or b[0] > a[0] for a, b in zip(text, text[1:])),
          f"the rules' lines do not go down the columns in order: {text}")
    check(captions == sorted(captions, key=lambda place: (place[1], place[0])),
          f"the captions are not in order: {captions}")


def on_screen(x, y):
    return origin[0] + x, origin[1] + y


# What the program told the screen reader, by event type and the name of the object.
events = []


def remember(event):
    try:
        name = event.source.name
    except GLib.Error:
        name = None
    events.append((event.type, event.detail1, name))


def saw(event_type, name, detail=None):
    return any(kind == event_type and who == name and (detail is None or value == detail)
               for kind, value, who in events)


turn_accessibility_on()
for event_type in ("object:children-changed", "object:state-changed:showing",
                   "object:property-change:accessible-name"):
    pyatspi.Registry.registerEventListener(remember, event_type)

program = Program(PROGRAM, WORK)
wait_for = program.wait_for
try:
    frame = wait_for("the window in the accessibility tree", program.frame)
    origin = screen_extents(frame)[:2]
    wait_for("the pieces in the tree", lambda: frame.childCount >= 7)
    print_tree("The window as it opens")

    # What lies on the window from the top down, the board last; the wall template and the
    # hidden rules overlay are left out, until the overlay is shown.
    check(role(frame) == "frame", f"the window's role is {role(frame)}")
    check(extents(frame)[2:] == (712, 530), f"the window is {extents(frame)[2:]}")
    expected = [("image", name, box) for name, box in reversed(PAWNS)]
    expected += [("push button", RULES[0], RULES[1]),
                 ("push button", ADD_WALL[0], ADD_WALL[1]),
                 ("image", BOARD[0], BOARD[1])]
    pieces = children(frame)
    seen = [(role(piece), piece.name, extents(piece)) for piece in pieces]
    check(seen == expected, f"the window's children are {seen}, not {expected}")
    for piece in pieces:
        check(visible(piece) and showing(piece), f"{piece.name!r} is not reported shown")

    def focusable(accessible):
        return ([accessible.name] if states(accessible).contains(pyatspi.STATE_FOCUSABLE)
                else []) + [n for c in children(accessible) for n in focusable(c)]
    check(focusable(frame) == [], f"focusable: {focusable(frame)}")

    # A screen reader's mouse review asks what lies under the pointer.
    component = frame.queryComponent()
    for name, (x, y, w, h) in PAWNS[:1] + [ADD_WALL]:
        hit = component.getAccessibleAtPoint(*on_screen(x + w // 2, y + h // 2),
                                             pyatspi.DESKTOP_COORDS)
        check(hit is not None and hit.name == name,
              f"under the middle of {name!r} lies {hit.name if hit else None!r}")

    # The add-wall button's press action adds a wall, as a click does.
    before = screenshot("before-wall")
    press(by_name(ADD_WALL[0]))
    wall = wait_for("the new wall in the tree", lambda: by_name("Перегородка 1, лежит"))
    check(role(wall) == "image", f"the wall's role is {role(wall)}")
    check(extents(wall) == NEW_WALL, f"the new wall lies at {extents(wall)}, not {NEW_WALL}")
    check(showing(wall), "the new wall is not reported shown")
    wait_for("the new wall on the screen",
             lambda: mean_difference(before, screenshot("wall"), NEW_WALL) > 20)
    pump(0.3)
    check(saw("object:children-changed:add", "Brevanta"),
          "no children-changed event told of the new wall")
    check(focusable(frame) == [], "the press gave something the focus")

    # A pawn dragged with the mouse: its extents follow it.
    pawn = by_name(PAWNS[0][0])
    x, y, w, h = PAWNS[0][1]
    xdotool("mousemove", *on_screen(x + 26, y + 26))
    xdotool("mousedown", "1")
    for step in (1, 2, 3, 4):
        xdotool("mousemove", *on_screen(x + 26 - 35 * step, y + 26 + 5 * step))
    xdotool("mouseup", "1")
    dragged = (x - 140, y + 20, w, h)
    wait_for("the dragged pawn's new extents", lambda: extents(pawn) == dragged)
    xdotool("mousemove", 1023, 767)

    # A double-click turns the wall up; its name says so.
    wall_x, wall_y = NEW_WALL[0] + 40, NEW_WALL[1] + 5
    xdotool("mousemove", *on_screen(wall_x, wall_y))
    xdotool("click", "--repeat", "2", "--delay", "40", "1")
    xdotool("mousemove", 1023, 767)
    wait_for("the wall to stand up", lambda: wall.name == "Перегородка 1, стоит")
    check(extents(wall) == STANDING_WALL, f"the turned wall is at {extents(wall)}")
    pump(0.3)
    check(saw("object:property-change:accessible-name", "Перегородка 1, стоит"),
          "no property-change event told of the wall's new name")

    # The rules button's press action lays the rules over everything.
    before = screenshot("before-rules")
    press(by_name(RULES[0]))
    panel = wait_for("the rules overlay in the tree",
                     lambda: next((c for c in children(frame) if role(c) == "panel"), None))
    check(children(frame)[0] == panel, "the rules overlay does not come first, on top")
    wait_for("the rules overlay to show", lambda: showing(panel))
    rules = screenshot("rules")
    check(mean_difference(before, rules, OVERLAY) > 20, "the screen does not show the overlay")
    # The panel's white shows in the strip left of the rules picture.
    check(min(mean_colour(rules, (0, 100, 7, 300))) > 240, "no white panel at the window's left")
    check(extents(panel) == OVERLAY, f"the overlay covers {extents(panel)}")
    # On the overlay: "X", the lines printed on the rules sheet in reading order, the sheet.
    on_overlay = children(panel)
    close, lines, picture = on_overlay[0], on_overlay[1:-1], on_overlay[-1]
    check([role(close), role(picture)] == ["push button", "image"]
          and [close.name, picture.name] == [CLOSE_RULES[0], RULES_PICTURE[0]],
          f"the overlay holds {close.name!r} and {picture.name!r} around its lines")
    check([line.name for line in lines[:1] + lines[-1:]] == [FIRST_LINE, LAST_LINE]
          and all(role(line) == "label" for line in lines),
          f"the rules read {[line.name for line in lines[:1] + lines[-1:]]}")
    check(showing(picture) and extents(picture) == RULES_PICTURE[1],
          f"the rules picture: showing {showing(picture)}, at {extents(picture)}")
    check(showing(close) and extents(close) == CLOSE_RULES[1] and actions(close) == ["Press"],
          f"the close button: showing {showing(close)}, at {extents(close)}, {actions(close)}")
    check_printed_lines(lines)
    print_tree("With the rules shown")
    # Qt's bridge tells "visible" and "showing" together, so a piece under the overlay is
    # neither, as a hidden one is.
    covered = [piece for piece in children(frame) if piece != panel]
    for piece in covered:
        check(not showing(piece), f"{piece.name!r} under the overlay is reported showing")
    check(actions(by_name(ADD_WALL[0])) == [],
          "the add-wall button under the overlay can still be pressed")
    pump(0.3)
    check(saw("object:state-changed:showing", "Игровое поле", 0),
          "no state-changed event told that the board was covered")

    # "X" closes them again, pressed the same way.
    press(close)
    wait_for("the rules overlay to leave the tree", lambda: panel not in children(frame))
    pump(0.3)
    check(saw("object:children-changed:remove", "Brevanta"),
          "no children-changed event told that the overlay left")
    wait_for("the board to show again", lambda: showing(by_name("Игровое поле")))
    check(all(showing(piece) for piece in covered), "the pieces do not show again")
    check(actions(by_name(ADD_WALL[0])) == ["Press"], "the add-wall button cannot be pressed")
    closed = screenshot("closed")
    check(mean_difference(before, closed, OVERLAY) < 2, "the board does not come back unchanged")
    # Shown a second time, the overlay is back on top with all it holds, and goes again.
    press(by_name(RULES[0]))
    again = wait_for("the rules overlay in the tree again", lambda: next(
        (c for c in children(frame)[:1] if role(c) == "panel" and showing(c)), None))
    check(again.childCount == len(on_overlay) and all(showing(c) for c in children(again)),
          "the overlay shown again does not hold its button, lines and sheet, all showing")
    press(children(again)[0])
    wait_for("the rules overlay to leave the tree again",
             lambda: role(children(frame)[0]) != "panel")
    print_tree("At the end")
finally:
    program.end()

if failures:
    print(f"\n{len(failures)} check(s) failed.", file=sys.stderr)
    sys.exit(1)
print("\nEvery check passed.")
