#!/usr/bin/env bash
# Sets up, builds under AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test.
# A compiler warning fails the run, and so does any failing test (no test is run twice).
# VANTIRO_WERROR=ON (as CI sets it) makes the compiler itself stop at the first warning.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
cmake --preset ci -DVANTIRO_WERROR="${VANTIRO_WERROR:-OFF}"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
cmake --build --preset ci -j "$jobs" 2>&1 | tee "$log"
if grep -q "warning:" "$log"; then
    echo "The build has warnings." >&2
    exit 1
fi
ctest --preset ci -j "$jobs"
