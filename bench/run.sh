#!/bin/bash
# Builds in Release and prints the benchmark tables: the board with Qt 6, start-up with Qt 6 and
# with Qt 5.15. Optional argument: start-up runs of each program (>= 10).
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"

ensure_packages "${build_packages[@]}" qtbase5-dev xvfb openbox libx11-dev libxtst-dev
build="$project_root/build/bench"
build_qt5="$project_root/build/bench-qt5"
configure_and_build "$build" -DCMAKE_BUILD_TYPE=Release -DVANTOREX_BENCH=ON >/dev/null
configure_and_build "$build_qt5" -DCMAKE_BUILD_TYPE=Release -DVANTOREX_BENCH=ON \
    -DVANTOREX_QT=Qt5 >/dev/null
echo
QT_QPA_PLATFORM=offscreen "$build/bench/bench_board"
echo
"$build/bench/bench_startup" "${1:-31}"
echo
"$build_qt5/bench/bench_startup" "${1:-31}"
