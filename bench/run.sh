#!/bin/bash
# Builds in Release and prints the benchmark tables. Optional argument: start-up runs (>= 10).
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"

ensure_packages "${build_packages[@]}" xvfb openbox libx11-dev libxtst-dev
build="$project_root/build/bench"
configure_and_build "$build" -DCMAKE_BUILD_TYPE=Release -DVANTOREX_BENCH=ON >/dev/null
echo
QT_QPA_PLATFORM=offscreen "$build/bench/bench_board"
echo
"$build/bench/bench_startup" "${1:-31}"
