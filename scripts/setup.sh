#!/usr/bin/env bash
# Installs what building, running and testing Vantiro needs on Debian 12 (and, last, what
# walking the app in a virtual window takes: Xvfb, xdotool, xwd and ImageMagick's import).
set -euo pipefail
packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-svg-dev qt6-httpserver-dev qt6-websockets-dev qt6-webengine-dev qt6-multimedia-dev
    libsqlite3-dev libmp3lame-dev libicu-dev libfontconfig-dev libqrencode-dev libzbar-dev libgtest-dev libgmock-dev libbenchmark-dev
    libgl1-mesa-dev fonts-wqy-microhei
    # A second Chinese font, as desktop machines have one: the chat's texts laid out off the
    # GUI thread must draw as the GUI thread draws them with it installed too.
    fonts-droid-fallback
    clang-format clang-tidy
    # The tests that change the network's routes do so in a namespace of their own (unshare
    # comes with util-linux, which every Debian has).
    iproute2
    xvfb xdotool x11-apps imagemagick
)
missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
