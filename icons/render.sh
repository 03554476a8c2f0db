#!/bin/bash
# Renders the application icon's bitmaps from its vector source. The outputs are committed,
# so a build needs none of these tools; run this again after changing vantorex.svg.
# Needs: librsvg2-bin (rsvg-convert), icoutils (icotool), imagemagick (convert).
set -euo pipefail
cd "$(dirname "$0")"
sizes=(256 128 64 48 32 16)
pngs=()
for size in "${sizes[@]}"; do
    rsvg-convert --width "$size" --height "$size" --format png vantorex.svg \
        --output "vantorex-$size.png"
    # The window icon's sizes are compiled in as raw RGBA bytes: no image decoder has to load
    # at start.
    if ((size <= 64)); then
        convert "vantorex-$size.png" -depth 8 "RGBA:vantorex-$size.rgba"
    fi
    pngs+=("vantorex-$size.png")
done
# A web app's home-screen icon wants larger sizes still; they stay out of the Windows icon.
for size in 192 512; do
    rsvg-convert --width "$size" --height "$size" --format png vantorex.svg \
        --output "vantorex-$size.png"
done
# The largest image is stored as PNG, as Windows expects; the others as 32-bit bitmaps.
icotool --create --output vantorex.ico --raw=vantorex-256.png "${pngs[@]:1}"
