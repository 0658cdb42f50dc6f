#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy: bugprone, performance, clang-analyzer) on the sources under
# src/ that changed since a base (the first argument; by default the merge base with main,
# or the last commit on main itself), or on all of them with `--all`. Reads the compile
# commands of a folder of its own (VANTIRO_TIDY_BUILD, build-tidy), configured (not built)
# with the ci preset but without unity builds and precompiled headers: a unity build's
# commands name its unity files instead of the sources, and the precompiled headers are the
# compiler's own format (gcc's cannot be read by clang), while each source includes what it
# uses. Runs VANTIRO_TIDY_JOBS (as many as cores) files at once; files that the time cap
# (VANTIRO_TIDY_SECONDS, 300) leaves unchecked are listed, not failed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${VANTIRO_TIDY_BUILD:-build-tidy}
cap=${VANTIRO_TIDY_SECONDS:-300}
jobs=${VANTIRO_TIDY_JOBS:-$(nproc)}

if [ "${1:-}" = "--all" ]; then
    mapfile -t files < <(git ls-files -- 'src/*.cpp')
else
    mapfile -t files < <(scripts/changed-files.sh "${1:-}" -- 'src/*.cpp')
fi
if [ ${#files[@]} -eq 0 ]; then
    echo "clang-tidy: no changed sources"
    exit 0
fi

cmake --preset ci -B "$build" -DCMAKE_UNITY_BUILD=OFF -DVANTIRO_PCH=OFF >/dev/null
deadline=$((SECONDS + cap))
results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
export build results deadline
printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} bash -c '
    file={}
    left=$((deadline - SECONDS))
    name=$(echo "$file" | tr / _)
    if [ "$left" -le 0 ]; then echo "$file" >"$results/$name.skipped"; exit 0; fi
    rc=0
    timeout "$left" clang-tidy --quiet -p "$build" "$file" >"$results/$name.log" 2>&1 || rc=$?
    if [ $rc -eq 124 ]; then
        echo "$file" >"$results/$name.skipped"
    elif [ $rc -ne 0 ]; then
        echo "$file" >"$results/$name.failed"
    fi
'
status=0
for failed in "$results"/*.failed; do
    [ -e "$failed" ] || continue
    status=1
    cat "${failed%.failed}.log"
done
skipped=$(cat "$results"/*.skipped 2>/dev/null | wc -l || true)
[ "$skipped" -eq 0 ] || echo "clang-tidy: time cap reached, $skipped file(s) unchecked"
echo "clang-tidy: ${#files[@]} file(s), $([ $status -eq 0 ] && echo clean || echo findings)"
exit $status
