#!/usr/bin/env bash
# Sets up, builds, starts the local dev back end and then the app against it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
# The program a person runs must show its first pictures (the guide's, the launch screen's).
bash scripts/check-first-pictures.sh build-release/vantiro
home="${VANTIRO_HOME:-$HOME/.vantiro}"
mkdir -p "$home"
port="${VANTIRO_DEV_PORT:-8080}"
chat_port="${VANTIRO_CHAT_PORT:-8081}"
# The dev back end checks uploads against this key; real storage needs real keys.
export VANTIRO_STORAGE_KEY_ID="${VANTIRO_STORAGE_KEY_ID:-dev-key}"
export VANTIRO_STORAGE_SECRET="${VANTIRO_STORAGE_SECRET:-dev-secret}"
# The dev chat service takes sign-ins with this access id only.
export VANTIRO_CHAT_ACCESS_ID="${VANTIRO_CHAT_ACCESS_ID:-dev-chat}"
build-release/vantiro-devserver --port "$port" --chat-port "$chat_port" --data "$home/devserver" &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
host="http://127.0.0.1:$port/"
export VANTIRO_HOME="$home"
export VANTIRO_API_BASE_URL="${VANTIRO_API_BASE_URL:-${host}API/}"
export VANTIRO_IMAGE_BASE_URL="${VANTIRO_IMAGE_BASE_URL:-${host}images/}"
export VANTIRO_WEB_BASE_URL="${VANTIRO_WEB_BASE_URL:-$host}"
export VANTIRO_STORAGE_ENDPOINT="${VANTIRO_STORAGE_ENDPOINT:-${host}storage/}"
export VANTIRO_MAP_BASE_URL="${VANTIRO_MAP_BASE_URL:-${host}map/}"
export VANTIRO_CHAT_URL="${VANTIRO_CHAT_URL:-ws://127.0.0.1:$chat_port/chat}"
# The device's position: Beijing, inside a demo business circle.
export VANTIRO_LOCATION="${VANTIRO_LOCATION:-39.915,116.404}"
# The device's address book: a few people, some of them in the demo team 星火团队.
export VANTIRO_CONTACTS="${VANTIRO_CONTACTS:-$PWD/tools/devserver/demo-contacts.vcf}"
build-release/vantiro "$@"
