#!/bin/bash
# Checks that the release's web zip holds the page and its notices in one folder and nothing
# else, and unpacks it, for the page to be played as it ships.
# Arguments: the zip, the folder to unpack into.
set -euo pipefail
zip=$1
into=$2
top=$(basename "$zip" .zip)
expected="DEJAVU-LICENSE.txt LICENSE.txt README.md index.html sw.js vantorex-32.png
vantorex-192.png vantorex.svg vantorex-captions.woff2 vantorex-game.wasm vantorex.webmanifest"
members=$(cmake -E tar tf "$zip" | LC_ALL=C sort | tr '\n' ' ')
wanted=$(for name in $expected; do echo "$top/$name"; done | LC_ALL=C sort | tr '\n' ' ')
if [[ $members != "$wanted" ]]; then
    echo "$(basename "$zip") holds $members"
    echo "instead of $wanted"
    exit 1
fi
rm -rf "$into"
mkdir -p "$into"
(cd "$into" && cmake -E tar xf "$zip")
echo "$(basename "$zip") holds the page and its notices, unpacked in $into/$top"
