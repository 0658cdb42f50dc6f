#!/usr/bin/env bash
# Fails when a source under src/ includes a header of a layer above its own. The layers,
# lowest first: platform, kits, services, shell, the subsystem folders (which may include
# each other), app. The media engine's module (media) stands on platform alone and is loaded
# at run time, so no other folder includes it. Among the subsystem folders, taskdetail and
# mytasks share what they know of a case through cases (which includes no other subsystem)
# and open each other's screens by class name, as market and mytasks open the message list:
# neither includes the other, and neither market nor mytasks includes messages. One include
# root lets the compiler see every header, so this check is what keeps the direction.
set -euo pipefail
cd "$(dirname "$0")/.."

find src -name '*.h' -o -name '*.cpp' | sort | xargs awk -v folders="$(ls src | tr '\n' ' ')" '
BEGIN {
    n = split(folders, list, " "); for (i = 1; i <= n; i++) known[list[i]] = 1
    apart["taskdetail", "mytasks"] = 1; apart["mytasks", "taskdetail"] = 1
    apart["market", "messages"] = 1; apart["mytasks", "messages"] = 1
}
function rank(layer) {
    if (layer == "platform" || layer == "media") return 0
    if (layer == "kits") return 1
    if (layer == "services") return 2
    if (layer == "shell") return 3
    if (layer == "app") return 5
    return 4
}
/^[ \t]*#[ \t]*include "[^"\/]+\/[^"]+"/ {
    split(FILENAME, path, "/")
    match($0, /"[^"]+"/)
    header = substr($0, RSTART + 1, RLENGTH - 2)
    split(header, parts, "/")
    if ((parts[1] in known) && rank(parts[1]) > rank(path[2])) {
        printf "%s:%d: %s may not include %s\n", FILENAME, FNR, path[2], header > "/dev/stderr"
        failed = 1
    }
    if (((path[2], parts[1]) in apart) ||
        (path[2] == "cases" && parts[1] != "cases" && rank(parts[1]) == 4)) {
        printf "%s:%d: %s may not include %s\n", FILENAME, FNR, path[2], header > "/dev/stderr"
        failed = 1
    }
    if (parts[1] == "media" && path[2] != "media") {
        printf "%s:%d: %s may not include %s\n", FILENAME, FNR, path[2], header > "/dev/stderr"
        failed = 1
    }
}
END { exit failed }'
