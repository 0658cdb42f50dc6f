# Sourced by the check scripts: report MATCHES REASON prints each match (file:line:text) that
# is not a comment line, followed by its reason, on standard error, and sets failed=1.
failed=0
report() {
    local found
    found=$(printf '%s\n' "$1" | grep -vE '^[^:]+:[0-9]+:[[:space:]]*//' || true)
    if [[ -n "${found}" ]]; then
        printf '%s\n' "${found}" | sed "s|\$|  <- $2|" >&2
        failed=1
    fi
}
