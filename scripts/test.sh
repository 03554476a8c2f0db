#!/bin/bash
# Installs what is missing, builds the game and its tests, and runs every test.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

ensure_packages "${build_packages[@]}" xvfb openbox libx11-dev libxtst-dev

build="$project_root/build/debug"
configure_and_build "$build" -DCMAKE_BUILD_TYPE=Debug
ctest --test-dir "$build" --output-on-failure
