#!/usr/bin/env bash
# Sets up, builds, starts the local dev back end and then the app against it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
home="${VANTIRO_HOME:-$HOME/.vantiro}"
mkdir -p "$home"
port="${VANTIRO_DEV_PORT:-8080}"
build-release/vantiro-devserver --port "$port" --data "$home/devserver" &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
export VANTIRO_HOME="$home"
export VANTIRO_API_BASE_URL="${VANTIRO_API_BASE_URL:-http://127.0.0.1:$port/API/}"
build-release/vantiro "$@"
