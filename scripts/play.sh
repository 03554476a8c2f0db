#!/bin/bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

ensure_packages "${build_packages[@]}"
configure_and_build "$project_root/build/release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF

if [[ -z "${DISPLAY:-}" ]]; then
    echo "vantorex: no display to show the game on (DISPLAY is not set)" >&2
    exit 1
fi
exec "$project_root/build/release/src/vantorex"
