#!/bin/bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
source "$(dirname "$0")/lib/packages.sh"
source "$(dirname "$0")/lib/builds.sh"

packages=("${build_packages[@]}")
# Without an X display the game runs natively on Wayland, through Qt's Wayland plugin; where it
# has neither, it says so itself.
if [[ -z ${DISPLAY:-} && -n ${WAYLAND_DISPLAY:-} ]]; then
    packages+=(qt6-wayland)
fi
ensure_packages "${packages[@]}"
configure_and_build "$project_root/build/release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
exec "$project_root/build/release/src/vantorex"
