#!/bin/bash
# Packs the web page's zip as the release does, checks that it holds the page and its notices in
# one folder and nothing else, and unpacks it, for the page to be played as it ships.
# Arguments: the web build folder, the folder to unpack into.
set -euo pipefail
build=$1
into=$2
rm -f "$build"/vantorex-*-web.zip
(cd "$build" && cpack -G ZIP >/dev/null)
zip=$(ls "$build"/vantorex-*-web.zip)
top=$(basename "$zip" .zip)
expected="DEJAVU-LICENSE.txt GPL-3.txt LGPL-3.txt LICENSE.txt QT-NOTICE.txt README.md index.html
qtloader.js sw.js vantorex-16.png vantorex-32.png vantorex-192.png vantorex-512.png vantorex.js
vantorex.wasm vantorex.webmanifest"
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
