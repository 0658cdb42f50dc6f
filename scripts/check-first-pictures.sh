#!/usr/bin/env bash
# Looks at a built program's first screen as a person sees it: starts the program in a virtual
# screen with a fresh home, where it opens on the first-run guide, and checks that the guide's
# first page shows its picture and words, not a bare coloured page. Fails, keeping the
# screenshot, when the picture is missing.
#   scripts/check-first-pictures.sh <program>
set -euo pipefail
program=$(realpath "$1")
work=$(mktemp -d)
app=""
screen=""
cleanup() {
    [ -z "$app" ] || kill "$app" 2>/dev/null || true
    [ -z "$screen" ] || kill "$screen" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A display of its own: Xvfb writes the number it found free.
Xvfb -displayfd 3 -screen 0 480x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
screen=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$screen" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
    sleep 0.1
done
export DISPLAY=":$(cat "$work/display")"

# A fresh home, no back end: the guide is all it shows.
mkdir -p "$work/home"
env -u QT_QPA_PLATFORM VANTIRO_HOME="$work/home" VANTIRO_API_BASE_URL="http://127.0.0.1:9/API/" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$program" >"$work/program.log" 2>&1 &
app=$!

# The guide's first page is a picture of many shades (its drawing and its antialiased words)
# above its page dots and buttons; without it that part of the page is one colour. The screen
# is black until the window shows, at its top left; once it shows, its first frame has ten
# seconds to draw.
colours=0
deadline=$((SECONDS + 60))
while [ $SECONDS -lt $deadline ]; do
    kill -0 "$app" 2>/dev/null || { echo "The program ended:" >&2; cat "$work/program.log" >&2; exit 1; }
    if import -window root "$work/screen.png" 2>/dev/null; then
        colours=$(convert "$work/screen.png" -crop 480x480+0+0 -format %k info:)
        [ "$colours" -ge 16 ] && { echo "The guide's first page shows its picture ($colours colours)."; exit 0; }
        [ "$colours" -gt 1 ] && [ $deadline -gt $((SECONDS + 10)) ] && deadline=$((SECONDS + 10))
    fi
    sleep 0.2
done
kept="${TMPDIR:-/tmp}/first-pictures-$(date +%s).png"
cp "$work/screen.png" "$kept" 2>/dev/null || true
echo "The guide's first page shows no picture ($colours colours in its upper part): see $kept." >&2
exit 1
