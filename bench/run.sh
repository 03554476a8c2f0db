#!/bin/bash
# Builds in Release and prints the benchmark tables: the board with Qt 6, start-up with Qt 6 and
# with Qt 5.15; the web page's first visit and load times on a slow phone beside a floor page's,
# and Lighthouse's scores of both; where VANTOREX_WINDOWS_WINE names the WoW64 Wine and
# VANTOREX_WINDOWS_QT and VANTOREX_WINDOWS_QT64 the static Qts, as for the test command, start-up
# of each Windows build under that Wine; where VANTOREX_WINDOWS_FULL_QT and
# VANTOREX_WINDOWS_FULL_QT64 name the full static Qts beside trimmed ones, the sizes and start-up
# of the game against the game built with them and a plain Win32 program. Optional argument:
# start-up runs of each program (>= 10); the web page is loaded 5 times whatever it says.
set -euo pipefail
source "$(dirname "$0")/../scripts/lib.sh"

ensure_packages "${build_packages[@]}" "${desktop_check_packages[@]}"
build="$project_root/build/bench"
build_qt5="$project_root/build/bench-qt5"
configure_and_build "$build" -DCMAKE_BUILD_TYPE=Release -DVANTOREX_BENCH=ON >/dev/null
configure_and_build "$build_qt5" -DCMAKE_BUILD_TYPE=Release -DVANTOREX_BENCH=ON \
    -DVANTOREX_QT=Qt5 >/dev/null
echo
QT_QPA_PLATFORM=offscreen "$build/bench/bench_board"
echo
# The same on a private X display with the accessibility bridge on and the cells' events
# listened to, as with a screen reader running.
ensure_packages xvfb "${reader_packages[@]}"
rm -f "$build/listening"
dbus-run-session -- bash -c '
    /usr/bin/python3 "$1" >"$3" &
    listener=$!
    until [[ -s $3 ]]; do sleep 0.1; done
    xvfb-run -a env QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$2"
    kill "$listener"' _ "$project_root/bench/reader_events.py" "$build/bench/bench_board" \
    "$build/listening" 2> >(grep -v "^dbus-daemon\|^SpiRegistry" >&2)
echo
"$build/bench/bench_startup" "${1:-31}"
echo
"$build_qt5/bench/bench_startup" "${1:-31}"

# Lighthouse as the lock file pins it, in the build folder.
ensure_packages "${web_packages[@]}" "${browser_packages[@]}"
cmake --build "$build" --target vantorex_page >/dev/null
mkdir -p "$build/npm"
cp "$project_root/bench/npm/package.json" "$project_root/bench/npm/package-lock.json" \
    "$build/npm/"
(cd "$build/npm" && npm_config_cache=$build/npm/cache npm ci --ignore-scripts --no-audit \
    --no-fund >/dev/null)
echo
/usr/bin/python3 "$project_root/bench/web_load.py" "$build/web/page" 9 \
    "$build/npm/node_modules/lighthouse/cli/index.js"

[[ -n ${VANTOREX_WINDOWS_WINE:-} ]] || exit 0
ensure_packages "${windows_packages[@]}" "${wine_packages[@]}" "${installer_packages[@]}"
wine=$(unpacked_prefix "$VANTOREX_WINDOWS_WINE")/bin/wine
source "$project_root/harness/wine_session.sh"
start_wine_session "$wine"
# size_row LABEL TARGET FILE...: the files' sizes in bytes, in a row of the size table.
size_row() {
    local label=$1 target=$2 cells=()
    shift 2
    local file
    for file in "$@"; do
        cells+=("$(if [[ -f $file ]]; then stat -c %s "$file"; fi)")
    done
    printf '| %-38s | %12s | %12s | %12s | %10s |\n' "$label" "${cells[@]}" "$target"
}
# bench_windows TRIPLE QT NAME LABEL [FULL_QT]: the game and the bare window, both built with
# that Qt in build/bench-NAME, timed under the Wine. Given the full static Qt as well, the game
# built with it in build/bench-NAME-full and a plain Win32 program of the same board are
# measured beside them: the sizes of the programs and packages, and start-up.
bench_windows() {
    local triple=$1 qt=$2 name=$3 label=$4 full_qt=${5:-}
    local dir=$project_root/build/bench-$name
    windows_configure_and_build "$triple" "$qt" "$dir" -DVANTOREX_BENCH=ON \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$wine" >/dev/null
    echo
    local others=()
    if [[ -n $full_qt ]]; then
        local full=$dir-full plain=$dir/bench/plain_win32.exe
        windows_configure_and_build "$triple" "$full_qt" "$full" >/dev/null
        windows_package "$dir"
        windows_package "$full"
        "$triple-strip" -o "$plain" "$dir/bench/bench_plain_win32.exe"
        local exe_target= zip_target=
        [[ $name == win32 ]] && exe_target=5000000 zip_target=2500000
        printf '| %-38s | %12s | %12s | %12s | %10s |\n' "bytes, $label" game "full Qt game" \
            "plain Win32" target
        printf '|%s|%s|%s|%s|%s|\n' ---------------------------------------- -------------- \
            -------------- -------------- ------------
        size_row "the program, stripped" "$exe_target" "$dir/msi-stage/vantorex.exe" \
            "$full/msi-stage/vantorex.exe" "$plain"
        size_row "the zip" "$zip_target" "$dir"/vantorex-*.zip "$full"/vantorex-*.zip ""
        size_row "the installer" "" "$dir"/vantorex-*.msi "$full"/vantorex-*.msi ""
        echo
        others=("$full/src/vantorex.exe" "$plain")
    fi
    if [[ $triple == i686-* ]] && ! runs_32bit_windows_programs "$wine" "$dir/tests/windows/probe.exe" \
        "the start-up table for $label under Wine is skipped"; then
        return 0
    fi
    "$build/bench/bench_startup" "${runs}" --wine "$wine" "$dir/src/vantorex.exe" \
        "$dir/bench/bench_baseline.exe" "$label" "${others[@]}"
}
runs=${1:-31}
if [[ -n ${VANTOREX_WINDOWS_QT:-} ]]; then
    bench_windows i686-w64-mingw32 "$VANTOREX_WINDOWS_QT" win32 "32-bit Windows" \
        "${VANTOREX_WINDOWS_FULL_QT:-}"
fi
if [[ -n ${VANTOREX_WINDOWS_QT64:-} ]]; then
    bench_windows x86_64-w64-mingw32 "$VANTOREX_WINDOWS_QT64" win64 "64-bit Windows" \
        "${VANTOREX_WINDOWS_FULL_QT64:-}"
fi
