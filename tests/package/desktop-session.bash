# shellcheck shell=bash disable=SC2154
# Starting an installed Brevanta the way a desktop launcher does, on a virtual X server of its
# own, and turning a wall with real mouse input. Sourced by the package tests, which set `work`
# to a folder of their own for its screenshots and logs.
#
# There is no window manager, so the window's outer size is its client size (712 x 530) and a
# new wall appears at client (356, 265). Every wait polls for what it waits for, with a
# generous deadline, so that a slow machine is only slower.

# Client coordinates of what the tests touch.
readonly ADD_WALL_BUTTON=(241 484)  # the middle of "Добавить перегородку"
readonly NEW_WALL_X=356 NEW_WALL_Y=265
readonly HORIZONTAL_WALL="80x10+$NEW_WALL_X+$NEW_WALL_Y"
readonly VERTICAL_WALL="10x80+$((NEW_WALL_X + 40))+$((NEW_WALL_Y - 40))"
# The parts of the horizontal wall's box that the vertical wall leaves uncovered.
readonly LEFT_OF_VERTICAL="40x10+$NEW_WALL_X+$NEW_WALL_Y"
readonly RIGHT_OF_VERTICAL="30x10+$((NEW_WALL_X + 50))+$NEW_WALL_Y"
# Where the wall is, either way round.
readonly WALL_AREA="80x80+$NEW_WALL_X+$((NEW_WALL_Y - 40))"

# How far, as root mean square error over 0..1, two pictures may differ and still be "the
# same", and how far they must differ to be "changed". A drawn wall is about 0.2 away from the
# board; the same pixels drawn again are 0.
readonly SAME=0.05 CHANGED=0.1
readonly WAIT_SECONDS=60

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

skip() {
    echo "SKIP: $*"
    exit 77
}

# Fails with a hint when a tool the test drives is not installed.
require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null ||
            fail "$tool is not installed (scripts/install-deps test installs what the tests need)"
    done
}
require_tools Xvfb xdotool xwininfo xprop import convert compare

# What the test started, ended by process id when it is done: the program, then X.
started_pids=()
stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    local kept=() pid
    for pid in "${started_pids[@]}"; do
        [[ "$pid" == "$1" ]] || kept+=("$pid")
    done
    started_pids=("${kept[@]}")
}
stop_all_started() {
    while [[ ${#started_pids[@]} -gt 0 ]]; do
        stop "${started_pids[0]}"
    done
}
trap stop_all_started EXIT

program_pid=
# Runs a check until it passes; fails the test if the program quits or the deadline passes.
poll() {
    local what=$1
    shift
    local deadline=$((SECONDS + WAIT_SECONDS))
    until "$@"; do
        if [[ -n "$program_pid" ]] && ! kill -0 "$program_pid" 2>/dev/null; then
            fail "the program quit while waiting for $what; its output: $(cat "$work/program.log")"
        fi
        ((SECONDS < deadline)) || fail "waited ${WAIT_SECONDS}s for $what in vain"
        sleep 0.1
    done
}

# A fresh X server on a display it finds free itself: it tries each number until it can listen
# there, which sees servers of other systems on this machine too (a chroot has a /tmp, and so
# X lock files, of its own, but shares the abstract sockets the servers listen on).
# -noreset: without a window manager every xdotool call is the server's last client, and a
# server that resets when its last client leaves refuses a program connecting meanwhile.
start_x_server() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
        3>"$work/x-ready" 2>"$work/x-server.log" &
    local pid=$!
    # Xvfb writes its display number once it listens.
    poll "the X server" eval "[[ -s '$work/x-ready' ]] || ! kill -0 $pid 2>/dev/null"
    [[ -s "$work/x-ready" ]] || fail "the X server would not start: $(cat "$work/x-server.log")"
    started_pids+=("$pid")
    export DISPLAY=":$(head -n 1 "$work/x-ready")"
}

# The value of a key in the [Desktop Entry] group of a desktop file.
desktop_entry_value() {
    sed -n '/^\[Desktop Entry\]/,/^\[/{s/^'"$2"'=//p}' "$1"
}

# Starts the program as the desktop entry's Exec line says, with the home folder as the
# current directory and little else in the environment, as a launcher does; `program` must be
# what the command finds on `search_path`.
main_window=
launch_desktop_entry() {
    local entry=$1 search_path=$2 program=$3
    local exec_line command
    exec_line=$(desktop_entry_value "$entry" Exec)
    # Field codes such as %U stand for files to open; a plain launch passes none.
    read -r -a command <<<"${exec_line//%[fFuUdDnNickvm]/}"
    [[ ${#command[@]} -gt 0 ]] || fail "$entry has no Exec line"
    local found
    found=$(PATH=$search_path command -v "${command[0]}") ||
        fail "the launcher cannot find ${command[0]} on $search_path"
    [[ "$found" == "$program" ]] || fail "the launcher would start $found, not $program"

    local home=$work/home
    mkdir -p "$home" "$work/runtime"
    chmod 700 "$work/runtime"
    [[ ! -e "$home/01.png" && ! -e "$home/02.png" ]] || fail "$home has wall pictures in it"
    # The session's bus goes with it, as a desktop's launcher passes it on (the test runs in a
    # D-Bus session of its own).
    [[ -n ${DBUS_SESSION_BUS_ADDRESS:-} ]] || fail "no D-Bus session to start the program in"
    (cd "$home" && exec env -i HOME="$home" PATH="$search_path" DISPLAY="$DISPLAY" \
        XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8 \
        DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
        "${command[@]}" >"$work/program.log" 2>&1) &
    program_pid=$!
    started_pids=("$program_pid" "${started_pids[@]}")

    poll "the main window" main_window_is_shown
    [[ "$(xdotool getwindowname "$main_window")" == Brevanta ]] ||
        fail "the main window is titled '$(xdotool getwindowname "$main_window")'"
    local size
    size=$(xwininfo -id "$main_window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
    [[ "$size" == 712x530 ]] || fail "the main window is $size, not 712x530"
}

stop_program() {
    stop "$program_pid"
    program_pid=''
    main_window=''
}

program_windows() {
    xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null || true
}

main_window_is_shown() {
    main_window=$(program_windows | head -n 1)
    [[ -n "$main_window" ]]
}

# The program's windows other than the main one: its error boxes.
other_windows() {
    program_windows | grep -vx "$main_window" || true
}

# The main window's client area as the screen shows it, into $work/$1.png.
shoot() {
    import -silent -window "$main_window" "$work/$1.png" 2>>"$work/import.log"
}

# Cuts a region (WxH+X+Y) of a shot out into $work/$3.png.
cut() {
    convert "$work/$1.png" -crop "$2" +repage "$work/$3.png"
}

# The normalised root mean square error between two pictures of one size.
difference() {
    compare -metric RMSE "$work/$1.png" "$work/$2.png" null: 2>&1 | sed -n 's/.*(\(.*\))/\1/p'
}

below() {
    awk -v a="$1" -v b="$2" 'BEGIN { exit !(a != "" && a + 0 < b + 0) }'
}

above() {
    awk -v a="$1" -v b="$2" 'BEGIN { exit !(a != "" && a + 0 > b + 0) }'
}

# The window has been painted: two shots in a row agree, and show more than one colour.
window_is_painted() {
    shoot painted-1 && shoot painted-2 || return 1
    below "$(difference painted-1 painted-2)" 0.001 || return 1
    above "$(convert "$work/painted-2.png" -format '%[fx:standard_deviation]' info:)" 0.01
}

region_changed() { # shot-name region before-cut
    shoot "$1" && cut "$1" "$2" "$1-region" && above "$(difference "$1-region" "$3")" "$CHANGED"
}

region_matches() { # shot-name region expected-cut
    shoot "$1" && cut "$1" "$2" "$1-region" && below "$(difference "$1-region" "$3")" "$SAME"
}

no_error_box() {
    local others
    others=$(other_windows)
    [[ -z "$others" ]] ||
        fail "an error box appeared: '$(xdotool getwindowname "$others")'; $(cat "$work/program.log")"
}

# Clicks "Добавить перегородку" and waits until the new horizontal wall is drawn.
add_wall() {
    poll "the window to be painted" window_is_painted
    cp "$work/painted-2.png" "$work/board.png"
    cut board "$HORIZONTAL_WALL" board-horizontal
    cut board "$VERTICAL_WALL" board-vertical
    cut board "$LEFT_OF_VERTICAL" board-left
    cut board "$RIGHT_OF_VERTICAL" board-right
    xdotool mousemove --window "$main_window" "${ADD_WALL_BUTTON[@]}" click 1
    poll "the new wall at $HORIZONTAL_WALL" region_changed added "$HORIZONTAL_WALL" board-horizontal
    cp "$work/added.png" "$work/horizontal.png"
}

double_click_new_wall() {
    xdotool mousemove --window "$main_window" $((NEW_WALL_X + 40)) $((NEW_WALL_Y + 5)) \
        click --repeat 2 --delay 100 1
}

turned_wall_is_drawn() {
    no_error_box
    region_matches turned "$VERTICAL_WALL" expected-vertical
}

# Turns the new wall and checks that the vertical picture, scaled into the 10 x 80 box over
# the board, is drawn where the turned wall stands, that the rest of the horizontal box shows
# the board again, and that no error box came up.
check_wall_turns() {
    local vertical_picture=$1
    add_wall
    # The program scales the picture smoothly, which a box filter matches to within 0.002.
    convert "$work/board-vertical.png" \( "$vertical_picture" -scale '10x80!' \) -composite \
        -alpha off "$work/expected-vertical.png"
    double_click_new_wall
    poll "the turned wall at $VERTICAL_WALL" turned_wall_is_drawn
    cut turned "$LEFT_OF_VERTICAL" turned-left
    cut turned "$RIGHT_OF_VERTICAL" turned-right
    if ! below "$(difference turned-left board-left)" "$SAME" ||
        ! below "$(difference turned-right board-right)" "$SAME"; then
        fail "the turned wall left part of the horizontal picture behind (see $work)"
    fi
    no_error_box
}

# The window carries the program's own icon at each size built into it, and the X class that
# the desktop entry names, by which desktops pair the window with the entry.
check_window_identity() {
    local entry=$1 sizes=$2 shown class
    shown=$(xprop -id "$main_window" -notype _NET_WM_ICON |
        sed -n 's/.*Icon (\([0-9]*\) x \1).*/\1/p' | xargs)
    [[ "$shown" == "$sizes" ]] || fail "the window's icon comes in sizes '$shown', not '$sizes'"
    class=$(xprop -id "$main_window" WM_CLASS | sed -n 's/.*, "\(.*\)"$/\1/p')
    [[ "$class" == "$(desktop_entry_value "$entry" StartupWMClass)" ]] ||
        fail "the window's X class '$class' is not the entry's StartupWMClass"
}

error_box_is_shown() {
    error_box=$(other_windows | head -n 1)
    [[ -n "$error_box" ]]
}

wall_is_as_it_was() {
    cut horizontal "$WALL_AREA" horizontal-area
    region_matches unturned "$WALL_AREA" horizontal-area
}

# With the vertical picture missing, the double-click brings up the error box captioned with
# the program's name, and the wall stays as it was.
check_failed_turn_shows_error_box() {
    add_wall
    double_click_new_wall
    poll "an error box" error_box_is_shown
    local caption
    caption=$(xdotool getwindowname "$error_box")
    [[ "$caption" == brevanta ]] || fail "the error box is captioned '$caption', not 'brevanta'"
    # The box opens over the wall; moved below the window, it lets the wall be seen again.
    local X Y
    eval "$(xdotool getwindowgeometry --shell "$main_window" | grep -E '^[XY]=')"
    xdotool windowmove "$error_box" "$X" $((Y + 540))
    poll "the unturned wall to show again" wall_is_as_it_was
}
