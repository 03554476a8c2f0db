#!/bin/bash
# Compiles the Windows resource script with the 32-bit MinGW resource compiler and checks that
# the icon holds its six sizes at 32-bit colour.
# Argument: the source directory.
set -euo pipefail
icons=$1/icons
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The host's C preprocessor stands in for MinGW's compiler, which the script does not need.
i686-w64-mingw32-windres --preprocessor=cpp --include-dir "$icons" --input "$icons/vantorex.rc" \
    --output "$out/vantorex.res" --output-format coff
[[ -s $out/vantorex.res ]] || { echo "windres wrote nothing"; exit 1; }

listing=$(icotool --list "$icons/vantorex.ico")
echo "$listing"
for size in 16 32 48 64 128 256; do
    grep -q -- "--width=$size --height=$size --bit-depth=32" <<<"$listing" \
        || { echo "the icon has no ${size}x${size} image at 32-bit colour"; exit 1; }
done
[[ $(wc -l <<<"$listing") -eq 6 ]] || { echo "the icon holds other images as well"; exit 1; }
