#!/usr/bin/env bash
# Fails when a source outside src/platform holds more hand-written lifetime guards - a
# `QPointer<T> name(this)` (or `name = QPointer<T>(this)` in a capture) checked before use -
# than scripts/guard-allowlist.txt allows it. Requests go through the owner's `Sender`, other
# blocks through `boundTo`. The list names the files that still hold guards, each with its
# count and the reason; a file that holds fewer than listed is reported so its line is lowered.
set -euo pipefail
cd "$(dirname "$0")/.."

allowlist=scripts/guard-allowlist.txt
pattern='QPointer<[^>]*>[[:space:]]*[A-Za-z_][A-Za-z_0-9]*[[:space:]]*(\(this\)|\{this\}|=[[:space:]]*this\b)|[[,][[:space:]]*[A-Za-z_][A-Za-z_0-9]*[[:space:]]*=[[:space:]]*QPointer<[^>]*>\(this\)'

declare -A allowed
while read -r count file _; do
    [[ -z "${count}" || "${count}" == \#* ]] && continue
    allowed["${file}"]=${count}
done <"${allowlist}"

failed=0
declare -A found
while IFS= read -r line; do
    file=${line%%:*}
    found["${file}"]=$((${found["${file}"]:-0} + 1))
    if ((found["${file}"] > ${allowed["${file}"]:-0})); then
        rest=${line#*:}
        echo "${file}:${rest%%:*}: hand-written guard; use the owner's Sender or boundTo" >&2
        failed=1
    fi
done < <(grep -rnE --include='*.cpp' --include='*.h' "${pattern}" src | grep -v '^src/platform/' | sort -t: -k1,1 -k2,2n)

for file in "${!allowed[@]}"; do
    if ((${found["${file}"]:-0} < allowed["${file}"])); then
        echo "note: ${file} holds ${found["${file}"]:-0} guards, ${allowed["${file}"]} listed: lower its line in ${allowlist}" >&2
    fi
done
exit "${failed}"
