#!/bin/bash
# Compiles the Windows resource script with the 32-bit MinGW resource compiler and checks that
# the icon holds its six sizes at 32-bit colour.
# Argument: the source directory.
set -euo pipefail
source "$(dirname "$0")/icon_sizes.sh"
icons=$1/icons
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The host's C preprocessor stands in for MinGW's compiler, which the script does not need.
i686-w64-mingw32-windres --preprocessor=cpp --include-dir "$icons" --input "$icons/vantorex.rc" \
    --output "$out/vantorex.res" --output-format coff
[[ -s $out/vantorex.res ]] || { echo "windres wrote nothing"; exit 1; }

check_icon_sizes "$icons/vantorex.ico"
