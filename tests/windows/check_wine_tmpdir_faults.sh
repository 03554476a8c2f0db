#!/bin/bash
# Feeds check_wine_tmpdir.sh stand-in Wines, each of which it must fail: one whose server aborts
# with TMPDIR set, as Wine built from Debian's source without scripts/wine-patches/ does, and one
# whose server picks no folder in TMPDIR at all.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
faults=0

feed() {
    local name=$1 server=$2 expected=$3 said status
    mkdir -p "$work/$name/bin"
    printf '#!/bin/sh\nexit 0\n' >"$work/$name/bin/wine"
    printf '#!/bin/sh\n%s\n' "$server" >"$work/$name/bin/wineserver"
    chmod +x "$work/$name/bin/wine" "$work/$name/bin/wineserver"
    said=$(bash "$here/check_wine_tmpdir.sh" "$work/$name/bin/wine" 2>&1) && status=0 || status=$?
    if [[ $status -eq 1 && $said == *"$expected"* ]]; then
        echo "fails on a Wine whose server $name: $(tail -n1 <<<"$said")"
    else
        echo "FAIL: given a Wine whose server $name, the check ended with $status, saying: $said"
        faults=$((faults + 1))
    fi
}

feed "aborts with TMPDIR set" \
    '[ -z "${TMPDIR:-}" ] || { echo "free(): invalid pointer" >&2; kill -ABRT $$; }' \
    "aborts with TMPDIR set (status 134, 'free(): invalid pointer')"
feed "takes no folder in TMPDIR" 'exit 0' "took no folder in TMPDIR"
((faults == 0))
