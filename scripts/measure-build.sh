#!/usr/bin/env bash
# Measures what a cold build costs in CPU time (user + system; on a shared machine the wall
# time says little, and on N free cores it is about the CPU time / N). Configures a fresh
# folder (VANTIRO_MEASURE_BUILD, build-measure) with the ci preset and the given cache
# options, then builds without the compiler cache, with VANTIRO_MEASURE_JOBS (4) jobs.
# With targets after `--`, only their compiles are measured (their objects, moc files and
# precompiled headers, without linking): a quick comparison of build options on a few targets.
# Usage: measure-build.sh [-DOPTION=VALUE...] [-- TARGET...]
#   scripts/measure-build.sh                                         # the whole ci build
#   scripts/measure-build.sh -DCMAKE_UNITY_BUILD=OFF -DVANTIRO_PCH=OFF -- vantiro_kits test_kits
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VANTIRO_MEASURE_BUILD:-build-measure}
jobs=${VANTIRO_MEASURE_JOBS:-4}
options=()
targets=()
while [ $# -gt 0 ]; do
    if [ "$1" = "--" ]; then
        shift
        targets=("$@")
        break
    fi
    options+=("$1")
    shift
done

rm -rf "$build"
cmake --preset ci -B "$build" "${options[@]}" >/dev/null
outputs=()
for target in "${targets[@]}"; do
    mapfile -t -O ${#outputs[@]} outputs < <(ninja -C "$build" -t targets all |
        sed -n "s#^\(\(.*/\)\?CMakeFiles/$target\.dir/[^:]*\.o\): .*#\1#p")
    # What the target's compiles wait for (generated sources of the libraries below it) is
    # built first, with the cache, and not counted.
    ninja -C "$build" -j "$jobs" "cmake_object_order_depends_target_$target" >/dev/null
done
TIMEFORMAT='%U %S %R'
if ! times=$({ time CCACHE_DISABLE=1 ninja -C "$build" -j "$jobs" "${outputs[@]}" \
    >"$build/measure.log" 2>&1; } 2>&1); then
    grep -E -A5 'error|FAILED' "$build/measure.log" | head -40 >&2
    exit 1
fi
read -r user sys wall <<<"$times"
awk -v u="$user" -v s="$sys" -v w="$wall" -v n="$(grep -c 'Building CXX' "$build/measure.log")" \
    'BEGIN { printf "CPU %.1f min (user %.1f, system %.1f), wall %.1f min, %d compiles\n",
        (u + s) / 60, u / 60, s / 60, w / 60, n }'
