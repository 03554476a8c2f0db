#!/bin/bash
# Cross-builds the Windows game and its tests for one MinGW-w64 target against a static Qt (a
# prefix or a .tar.xz of one), then its zip and its installer, unless --no-package. Given Wine's
# loader, the build's tests are set to run under it.
# Arguments: [--no-package] the target triple, the Qt, the build folder, [Wine's loader].
set -euo pipefail
package=yes
if [[ $1 == --no-package ]]; then
    package=
    shift
fi
triple=$1
qt=$2
dir=$3
wine=${4:-}
source "$(dirname "$0")/../scripts/lib/cross.sh"

options=()
if [[ -n $wine ]]; then
    options=(-DCMAKE_CROSSCOMPILING_EMULATOR="$wine"
        -DVANTOREX_WINE_INCLUDE="$(dirname "$(dirname "$wine")")/include/wine/windows")
fi
windows_configure_and_build "$triple" "$qt" "$dir" "${options[@]}"
[[ -n $package ]] || exit 0
windows_package "$dir"
ls "$dir"/vantorex-*.zip "$dir"/vantorex-*.msi
