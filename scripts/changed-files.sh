#!/usr/bin/env bash
# Prints the files matching the given patterns that changed since a base: the first argument
# when it is not a pattern (a revision), else the merge base with main, or the last commit when
# main itself is checked out. Added, modified and renamed files only.
# Usage: changed-files.sh [BASE] -- PATTERN...
set -euo pipefail
base=
if [ "${1:-}" != "--" ]; then
    base=${1:-}
    shift
fi
[ "${1:-}" = "--" ] && shift
if [ -z "$base" ]; then
    if git rev-parse -q --verify main >/dev/null &&
        [ "$(git rev-parse HEAD)" != "$(git rev-parse main)" ]; then
        base=$(git merge-base HEAD main)
    else
        base=HEAD~1
    fi
fi
git diff --name-only --diff-filter=AMR "$base" -- "$@"
