#!/usr/bin/env bash
# Starts a program in a virtual screen of its own, as a person starts it on a desktop, and
# waits for its window; then waits for the program's end and ends with its status. Everything
# it started ends with it, however it ends (the program's end, no window in time, TERM, INT or
# HUP): the screen, the program and the program's children, each started in a process group of
# its own and ended as a whole.
#   scripts/start-in-virtual-screen.sh [--wait SECONDS] [--ready FILE] PROGRAM [ARGUMENT...]
# --wait: how long the window may take to show (60 s); a start that shows none by then fails
#   with a message that says so.
# --ready: the file that gets, once the window shows, the line "DISPLAY PROCESS" (the display
#   it shows on and the program's process, e.g. ":5 1234"), written whole at once.
set -euo pipefail
wait_seconds=60
ready=""
while [ $# -gt 0 ]; do
    case "$1" in
        --wait) wait_seconds=$2; shift 2 ;;
        --ready) ready=$2; shift 2 ;;
        *) break ;;
    esac
done
[ $# -gt 0 ] || { echo "usage: $0 [--wait SECONDS] [--ready FILE] PROGRAM [ARGUMENT...]" >&2; exit 2; }
name=$(basename "$1")

work=$(mktemp -d)
groups=()
# Whether a process of the groups still runs (an ended one may wait a while to be reaped).
groups_run() {
    ps -e -o pgid=,stat= | awk -v groups=" ${groups[*]} " \
        'index(groups, " " $1 " ") && $2 !~ /^Z/ { found = 1 } END { exit !found }'
}
# Asks each group to end, then ends by force what is still there after two seconds.
end_groups() {
    local group
    local deadline=$((${EPOCHREALTIME//[.,]/} + 2000000))
    for group in "${groups[@]}"; do kill -TERM -- "-$group" 2>/dev/null || true; done
    while [ "${EPOCHREALTIME//[.,]/}" -lt $deadline ]; do
        groups_run || return 0
        sleep 0.1
    done
    for group in "${groups[@]}"; do kill -KILL -- "-$group" 2>/dev/null || true; done
}
finish() {
    local status=$?
    # Told again to stop (as timeout(1) tells its whole group), it still ends what it started.
    trap - EXIT
    trap '' TERM INT HUP
    [ ${#groups[@]} -eq 0 ] || end_groups
    rm -rf "$work"
    exit "$status"
}
trap finish EXIT
# A stop asked for while a process is being started takes effect once the process is known
# (and so is ended with the others); after that, at once.
stop_status=""
all_started=""
asked_to_stop() {
    stop_status=$1
    [ -z "$all_started" ] || exit "$1"
}
stop_if_asked() { [ -z "$stop_status" ] || exit "$stop_status"; }
trap 'asked_to_stop 143' TERM
trap 'asked_to_stop 130' INT
trap 'asked_to_stop 129' HUP

# A display of its own: Xvfb writes the number it found free. It is not made anew when its last
# client leaves (-noreset): the tools that look at it connect for a moment each, and a program
# connecting while it was being made anew would be refused. setsid makes each started process
# the leader of a group of its own (a background job is never one already, so setsid needs no
# fork and $! is the leader).
setsid Xvfb -displayfd 3 -screen 0 480x800x24 -nolisten tcp -noreset \
    3>"$work/display" 2>"$work/xvfb.log" &
groups+=($!)
for _ in $(seq 100); do
    stop_if_asked
    [ -s "$work/display" ] && break
    kill -0 "${groups[0]}" 2>/dev/null || break
    sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
display=":$(cat "$work/display")"

# The program gets no session bus: with none named and a display set, the bus library forks
# to start one (dbus-launch), and a sanitized program's forked child can spin for ever there
# on an allocator lock that another thread held at the fork, the program waiting for it with
# no window. "disabled:" is no address the library can open, so it gives up at once, forking
# nothing.
DISPLAY=$display DBUS_SESSION_BUS_ADDRESS=disabled: QT_QPA_PLATFORM=xcb setsid "$@" &
app=$!
groups+=($app)
all_started=1
stop_if_asked

deadline=$((${EPOCHREALTIME//[.,]/} + wait_seconds * 1000000))
while ! DISPLAY=$display xdotool search --onlyvisible --pid "$app" >/dev/null 2>&1; do
    if ! kill -0 "$app" 2>/dev/null; then
        status=0
        wait "$app" || status=$?
        echo "$name ended (status $status) before it showed a window." >&2
        exit $((status == 0 ? 1 : status))
    fi
    if [ "${EPOCHREALTIME//[.,]/}" -ge $deadline ]; then
        echo "$name showed no window within $wait_seconds s." >&2
        exit 1
    fi
    sleep 0.2
done
if [ -n "$ready" ]; then
    echo "$display $app" >"$ready.part"
    mv "$ready.part" "$ready"
fi
status=0
wait "$app" || status=$?
exit "$status"
