#!/usr/bin/env bash
# Fails when a C++ file differs from what clang-format makes of it. Checks the files that
# changed since a base (the first argument; by default the merge base with main, or the last
# commit on main itself), or every file with `--all`; `--fix` (after either) rewrites them.
set -euo pipefail
cd "$(dirname "$0")/.."
patterns=('src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' 'tools/*.h' 'tools/*.cpp' 'bench/*.h'
    'bench/*.cpp')
fix=0
all=0
base=
for arg in "$@"; do
    case "$arg" in
    --fix) fix=1 ;;
    --all) all=1 ;;
    *) base=$arg ;;
    esac
done

if [ "$all" = 1 ]; then
    mapfile -t files < <(git ls-files -- "${patterns[@]}")
else
    mapfile -t files < <(scripts/changed-files.sh "$base" -- "${patterns[@]}")
fi
if [ ${#files[@]} -eq 0 ]; then
    echo "clang-format: no changed files"
    exit 0
fi
if [ "$fix" = 1 ]; then
    clang-format -i "${files[@]}"
else
    clang-format --dry-run --Werror "${files[@]}"
fi
