#!/bin/bash
# Builds in Release and prints the benchmark tables: the board with Qt 6, start-up with Qt 6 and
# with Qt 5.15, and, where VANTOREX_WINDOWS_WINE names the WoW64 Wine and VANTOREX_WINDOWS_QT and
# VANTOREX_WINDOWS_QT64 the static Qts, as for the test command, start-up of each Windows build
# under that Wine. Optional argument: start-up runs of each program (>= 10).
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

[[ -n ${VANTOREX_WINDOWS_WINE:-} ]] || exit 0
ensure_packages "${windows_packages[@]}" "${wine_packages[@]}"
wine=$(unpacked_prefix "$VANTOREX_WINDOWS_WINE")/bin/wine
source "$project_root/tests/windows/wine_session.sh"
start_wine_session "$wine"
# bench_windows TRIPLE QT NAME LABEL: the game and the bare window, both built with that Qt in
# build/bench-NAME, timed under the Wine.
bench_windows() {
    local dir=$project_root/build/bench-$3
    windows_configure_and_build "$1" "$2" "$dir" -DVANTOREX_BENCH=ON \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" >/dev/null
    echo
    if [[ $1 == i686-* ]] && ! runs_32bit_windows_programs "$wine" "$dir/tests/probe.exe" \
        "the start-up table for $4 under Wine is skipped"; then
        return 0
    fi
    "$build/bench/bench_startup" "${runs}" --wine "$wine" "$dir/src/vantorex.exe" \
        "$dir/bench/bench_baseline.exe" "$4"
}
runs=${1:-31}
if [[ -n ${VANTOREX_WINDOWS_QT:-} ]]; then
    bench_windows i686-w64-mingw32 "$VANTOREX_WINDOWS_QT" win32 "32-bit Windows"
fi
if [[ -n ${VANTOREX_WINDOWS_QT64:-} ]]; then
    bench_windows x86_64-w64-mingw32 "$VANTOREX_WINDOWS_QT64" win64 "64-bit Windows"
fi
