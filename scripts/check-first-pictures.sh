#!/usr/bin/env bash
# Looks at a built program's first screen as a person sees it: starts the program in a virtual
# screen with a fresh home (scripts/start-in-virtual-screen.sh), where it opens on the first-run
# guide, and checks that the guide's first page shows its picture and words, not a bare
# coloured page. Fails, keeping the screenshot, when the picture is missing, and with the
# program's output when it shows no window.
#   scripts/check-first-pictures.sh <program>
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
start=""
cleanup() {
    # The start ends the program and its screen before it ends itself.
    [ -z "$start" ] || kill "$start" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A fresh home, no back end: the guide is all it shows.
mkdir -p "$work/home"
VANTIRO_HOME="$work/home" VANTIRO_API_BASE_URL="http://127.0.0.1:9/API/" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
    bash "$(dirname "$0")/start-in-virtual-screen.sh" --ready "$work/ready" "$program" \
    >"$work/program.log" 2>&1 &
start=$!
until [ -s "$work/ready" ]; do
    kill -0 "$start" 2>/dev/null || { cat "$work/program.log" >&2; exit 1; }
    sleep 0.1
done
read -r display _ <"$work/ready"
export DISPLAY=$display

# The guide's first page is a picture of many shades (its drawing and its antialiased words)
# above its page dots and buttons; without it that part of the page is one colour. The window
# shows at the screen's top left; its first frame has ten seconds to draw.
colours=0
deadline=$((SECONDS + 10))
while [ $SECONDS -lt $deadline ]; do
    kill -0 "$start" 2>/dev/null || { echo "The program ended:" >&2; cat "$work/program.log" >&2; exit 1; }
    if import -window root "$work/screen.png" 2>/dev/null; then
        colours=$(convert "$work/screen.png" -crop 480x480+0+0 -format %k info:)
        [ "$colours" -ge 16 ] && { echo "The guide's first page shows its picture ($colours colours)."; exit 0; }
    fi
    sleep 0.2
done
kept="${TMPDIR:-/tmp}/first-pictures-$(date +%s).png"
cp "$work/screen.png" "$kept" 2>/dev/null || true
echo "The guide's first page shows no picture ($colours colours in its upper part): see $kept." >&2
exit 1
