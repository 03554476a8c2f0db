#!/bin/bash
# A build's installer takes its times from the last commit, not from the clock: made again
# seconds later, it has the same bytes.
# Arguments: the Windows build folder, its installer made.
set -euo pipefail
dir=$1
msi=$(ls "$dir"/vantorex-*.msi)
first=$(mktemp)
trap 'rm -f "$first"' EXIT
cp "$msi" "$first"
sleep 2
rm "$msi"
cmake --build "$dir" --target msi >/dev/null
if ! cmp -s "$first" "$msi"; then
    echo "$(basename "$msi") differs when made again two seconds later:"
    diffoscope --text - "$first" "$msi" | head -n 40 || true
    exit 1
fi
echo "$(basename "$msi") made again two seconds later: the same bytes"
