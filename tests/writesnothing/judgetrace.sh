#!/usr/bin/env bash
# Judges the strace -ff record of a session (files FOLDER/trace.PID): the program and all it
# started opened no file for writing (the null device aside), created, renamed, removed or
# changed nothing, made no socket but local ones, and connected to nothing but the display.
#
#   judgetrace.sh FOLDER DISPLAY
set -euo pipefail
folder=$1
display=${2#:}
shopt -s nullglob
traces=("$folder"/trace.*)
[[ ${#traces[@]} -gt 0 ]] || { echo "FAIL: no trace was recorded" >&2; exit 1; }

# Every call, one a line, with its process id in front.
calls=$(for trace in "${traces[@]}"; do sed "s/^/${trace##*.} /" "$trace"; done)
problems=()
report() { problems+=("$1"$'\n'"$2"); }

opens=$(grep -E '^[0-9]+ (open|openat|openat2|creat)\(' <<<"$calls" || true)
writing=$(grep -E 'O_(WRONLY|RDWR|CREAT|TRUNC|APPEND)|^[0-9]+ creat\(' <<<"$opens" || true)
# A started program's standard streams go to the null device, which keeps nothing.
nulls=$(grep '"/dev/null"' <<<"$writing" || true)
writing=$(grep -v '"/dev/null"' <<<"$writing" || true)
[[ -z $writing ]] || report "Files opened for writing:" "$writing"

changes=$(grep -E '^[0-9]+ (truncate|mkdir|mkdirat|mknod|mknodat|rename|renameat|renameat2|link|linkat|symlink|symlinkat|unlink|unlinkat|rmdir|chmod|fchmodat|chown|fchownat|lchown|utimensat)\(' \
    <<<"$calls" || true)
# Qt makes sure at start that the runtime folder exists by making it; where it already exists
# nothing is created.
existing=$(grep -E '^[0-9]+ mkdir(at)?\(.*\) = -1 EEXIST' <<<"$changes" || true)
changes=$(grep -Ev '^[0-9]+ mkdir(at)?\(.*\) = -1 EEXIST' <<<"$changes" || true)
[[ -z $changes ]] || report "Files created, renamed, removed or changed:" "$changes"

sockets=$(grep -E '^[0-9]+ (socket|socketpair)\(' <<<"$calls" || true)
remote=$(grep -v 'AF_UNIX' <<<"$sockets" || true)
[[ -z $remote ]] || report "Sockets that are not local:" "$remote"

servers=$(grep -E '^[0-9]+ (bind|listen)\(' <<<"$calls" || true)
[[ -z $servers ]] || report "Sockets bound or listening:" "$servers"

connections=$(grep -E '^[0-9]+ connect\(' <<<"$calls" || true)
xsocket="sun_path=@?\"/tmp/\.X11-unix/X$display\""
made=$(grep -E '\) = 0' <<<"$connections" || true)
others=$(grep -Ev "$xsocket" <<<"$made" || true)
[[ -z $others ]] || report "Connections to anything but the display:" "$others"
grep -Eq "$xsocket" <<<"$made" || report "No connection to the display was seen:" "$connections"

# The session turned a wall up and back: both pictures were read.
for picture in 01.png 02.png; do
    grep -Eq "\"[^\"]*/$picture\", O_RDONLY" <<<"$opens" \
        || report "The session never read $picture, so no wall was turned:" "(no open of it)"
done

programs=$(grep -E '^[0-9]+ execve\(' <<<"$calls" | tail -n +2 || true)
refused=$(grep -E '\) = -1' <<<"$connections" || true)
echo "Opened $(grep -c . <<<"$opens") files; $(grep -c . <<<"$sockets") local sockets."
[[ -z $nulls ]] || echo "The null device, opened for writing:"$'\n'"$nulls"
[[ -z $existing ]] || echo "Folders it made sure of, which were there already:"$'\n'"$existing"
[[ -z $refused ]] || echo "Tried and failed to connect to:"$'\n'"$refused"
[[ -z $programs ]] || echo "Programs it tried to start:"$'\n'"$programs"

if [[ ${#problems[@]} -gt 0 ]]; then
    printf 'FAIL: %s\n\n' "${problems[@]}" >&2
    exit 1
fi
