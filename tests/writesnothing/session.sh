#!/usr/bin/env bash
# Plays one whole session with the real program under a virtual X server and a window manager
# (drag a pawn, add walls, turn one up and back, drag it with the right button, open and close
# the rules, close the window), driven with real X input, then judges what the program did:
#
#   session.sh PROGRAM writes   under strace -f: it opens no file for writing, creates, renames
#                               and removes nothing, and connects to nothing but the display
#   session.sh PROGRAM leaks    a sanitizer build: it exits cleanly with walls on the board
#                               and no sanitizer reports an error or a leak
set -euo pipefail

program=$(realpath "$1")
mode=${2:-writes}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/brevanta-session.XXXXXX)
pids=()

cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in Xvfb openbox xdotool xprop; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (scripts/install-deps test)"
done
if [[ $mode != leaks ]]; then
    command -v strace >/dev/null || fail "strace is not installed"
    # Some containers forbid tracing altogether; then there is nothing this test can show.
    if ! probe=$(strace -o /dev/null true 2>&1); then
        echo "SKIP: strace cannot trace here: $probe"
        exit 77
    fi
fi

# A display of our own, on a number the server finds free itself (see
# tests/realwindow/sessions/xdesktop.cpp).
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/x-ready" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [[ -s "$work/x-ready" ]] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
done
[[ -s "$work/x-ready" ]] || fail "no virtual X server would start: $(cat "$work/xvfb.log")"
pids+=("$xvfb")
export DISPLAY=":$(head -n 1 "$work/x-ready")"

mkdir -p "$work/wm" "$work/cwd" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
HOME="$work/wm" openbox >"$work/openbox.log" 2>&1 &
pids+=("$!")
sleep 0.5

# What a desktop session would give it, and nothing more; the current folder starts empty.
# The session bus it is told of does not exist: told of none, libdbus would start one through
# dbus-launch wherever dbus-x11 is installed, a daemon that outlives the program and writes
# under HOME, which would tell of the machine, not the program. The mark in its environment
# finds whatever it leaves running.
mark="BREVANTA_TEST_SESSION=$work"
environment=(env -i PATH=/usr/bin:/bin DISPLAY="$DISPLAY" HOME="$work/home"
    XDG_RUNTIME_DIR="$work/runtime" LANG=C.UTF-8
    DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-session-bus" "$mark")
if [[ $mode == leaks ]]; then
    # Whole stacks for what is kept at exit (Qt's own frames have no frame pointers), so that a
    # suppression can name the system library's function that keeps it.
    environment+=(ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1}:fast_unwind_on_malloc=0"
        UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
        LSAN_OPTIONS="${LSAN_OPTIONS:-}:print_suppressions=1")
    runner=()
else
    # File opening, creating, renaming and removing, metadata changes, sockets, and programs
    # started, in the program and anything it starts.
    calls=open,openat,openat2,creat,truncate,mkdir,mkdirat,mknod,mknodat
    calls+=,rename,renameat,renameat2,link,linkat,symlink,symlinkat,unlink,unlinkat,rmdir
    calls+=,chmod,fchmodat,chown,fchownat,lchown,utimensat
    calls+=,socket,socketpair,connect,bind,listen,execve,execveat
    runner=(strace -ff -qq -yy -s 4096 -o "$work/trace" -e "trace=$calls")
fi
(cd "$work/cwd" && exec "${environment[@]}" "${runner[@]}" "$program" >"$work/out.log" 2>&1) &
program_pid=$!
pids+=("$program_pid")

window=""
for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --name '^Brevanta$' 2>/dev/null | head -1 || true)
    [[ -n $window ]] && break
    kill -0 "$program_pid" 2>/dev/null || { cat "$work/out.log" >&2; fail "the program ended early"; }
    sleep 0.2
done
[[ -n $window ]] || fail "the window never appeared"
sleep 0.5

# The frame's size, which places a new wall (at half the window's outer size).
read -r frameLeft frameRight frameTop frameBottom < <(xprop -id "$window" _NET_FRAME_EXTENTS \
    | sed -n 's/.*= *\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3 \4/p')
[[ -n ${frameBottom:-} ]] || fail "the window manager gave no frame extents"
wallLeft=$(((712 + frameLeft + frameRight) / 2))
wallTop=$(((530 + frameTop + frameBottom) / 2))

at() { xdotool mousemove --window "$window" "$1" "$2"; sleep 0.05; }
click() { at "$1" "$2"; xdotool click 1; sleep 0.2; }
doubleclick() { at "$1" "$2"; xdotool click --repeat 2 --delay 60 1; sleep 0.5; }
drag() { # button, from x y, to x y
    at "$2" "$3"
    xdotool mousedown "$1"
    sleep 0.05
    at $((($2 + $4) / 2)) $((($3 + $5) / 2))
    at "$4" "$5"
    xdotool mouseup "$1"
    sleep 0.2
}

xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
drag 1 641 178 420 200                                 # the first pawn onto the board
for _ in 1 2 3; do click 240 484; done                 # three walls
doubleclick $((wallLeft + 40)) $((wallTop + 5))        # the top one stands up
doubleclick $((wallLeft + 45)) $((wallTop))            # and lies down again
drag 3 $((wallLeft + 40)) $((wallTop + 5)) 200 120     # dragged with the right button
click 486 484                                          # the rules
click 700 11                                           # "X" closes them
# Closed as a user would, with Alt+F4; on a loaded machine a key can be lost, so it is sent
# again every two seconds while the program runs.
for tick in $(seq 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    if ((tick % 10 == 1)); then
        xdotool windowactivate "$window" >/dev/null 2>&1 || true
        xdotool key alt+F4 >/dev/null 2>&1 || true
    fi
    sleep 0.2
done
kill -0 "$program_pid" 2>/dev/null && fail "the program did not end when its window was closed"
status=0
wait "$program_pid" || status=$?
[[ $status -eq 0 ]] || { cat "$work/out.log" >&2; fail "the program ended with status $status"; }

leftovers=$(find "$work/cwd" "$work/home" "$work/runtime" -mindepth 1 -printf '%p\n')
[[ -z $leftovers ]] || fail "it left files behind:"$'\n'"$leftovers"

# Nothing it started lives on.
running=()
for environ in /proc/[0-9]*/environ; do
    if grep -qzxF "$mark" "$environ" 2>/dev/null; then
        pid=${environ#/proc/}
        pid=${pid%/environ}
        running+=("$pid: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null)")
    fi
done
[[ ${#running[@]} -eq 0 ]] || fail "it left processes running:"$'\n'"$(printf '%s\n' "${running[@]}")"

if [[ $mode == leaks ]]; then
    if grep -E "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:" "$work/out.log" >&2; then
        cat "$work/out.log" >&2
        fail "a sanitizer reported an error"
    fi
    echo "The session ended cleanly: no sanitizer error, no leak."
    # What the suppressions (system libraries only) held back, for the record.
    sed -n '/Suppressions used:/,/^-*$/p' "$work/out.log"
    exit 0
fi

"$here/judgetrace.sh" "$work" "$DISPLAY"
