#!/bin/bash
# Installs what is missing, then builds and runs every test in three configurations: Qt 6,
# Qt 6 with AddressSanitizer and UndefinedBehaviorSanitizer, and Qt 5.15. The Qt 6 configuration
# also builds the web page, its module with emscripten, and plays it in Chromium.
# The Qt 6 configuration also holds the Windows checks, where static Qts for Windows are given (a
# prefix or a .tar.xz of one): VANTOREX_WINDOWS_QT for 32-bit and VANTOREX_WINDOWS_QT64 for
# 64-bit Windows. They cross-build the Windows game and check it, its zip and its installer;
# where VANTOREX_WINDOWS_WINE names a WoW64 Wine (a prefix or a .tar.xz), they run, play and
# install both builds under it; where VANTOREX_WINDOWS_FULL_QT and VANTOREX_WINDOWS_FULL_QT64 name
# the full static Qts, they compare each build's looks with the same built against the full Qt;
# and, given both Qts, they build the release twice and compare the two byte for byte.
# With --quick, it builds only the Qt 6 configuration, build/debug, as it was last configured,
# and the page, and runs the checks that take seconds: those with no label, the documents' and
# the style's, and the quickest two that hold the page to the game's rules, tst_module and
# web_files.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

if [[ ${1:-} == --quick ]]; then
    ensure_packages "${build_packages[@]}" "${desktop_check_packages[@]}" "${web_packages[@]}" \
        clang-format python3-pyflakes
    configure_and_build "$project_root/build/debug" -DCMAKE_BUILD_TYPE=Debug -DVANTOREX_BENCH=ON
    ctest --test-dir "$project_root/build/debug" --output-on-failure --label-exclude '.+'
    ctest --test-dir "$project_root/build/debug" --output-on-failure --label-regex 'docs|style'
    ctest --test-dir "$project_root/build/debug" --output-on-failure \
        --tests-regex '^(tst_module|web_files)$'
    exit
fi

packages=("${build_packages[@]}" "${desktop_check_packages[@]}" "${reader_packages[@]}"
    desktop-file-utils appstream lintian dpkg-dev binutils-mingw-w64-i686 icoutils
    qt6-wayland weston qt6ct qt5ct xdotool orca speech-dispatcher clang-format python3-pyflakes
    xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils "${emulated_pc_packages[@]}"
    "${web_packages[@]}" "${browser_packages[@]}")
windows=${VANTOREX_WINDOWS_QT:-}${VANTOREX_WINDOWS_QT64:-}
[[ -z $windows ]] || packages+=("${windows_packages[@]}" "${installer_packages[@]}" unzip
    diffoscope-minimal)
[[ -z $windows || -z ${VANTOREX_WINDOWS_WINE:-} ]] || packages+=("${wine_packages[@]}")
ensure_packages "${packages[@]}"

# The Windows checks are listed only where their tools are given; each is always set, so that
# one left out now is not kept from the last run.
wine=
if [[ -n $windows && -n ${VANTOREX_WINDOWS_WINE:-} ]]; then
    wine=$(unpacked_prefix "$VANTOREX_WINDOWS_WINE")
fi
windows_options=(-DVANTOREX_WINDOWS_QT="${VANTOREX_WINDOWS_QT:-}"
    -DVANTOREX_WINDOWS_QT64="${VANTOREX_WINDOWS_QT64:-}"
    -DVANTOREX_WINDOWS_FULL_QT="${VANTOREX_WINDOWS_FULL_QT:-}"
    -DVANTOREX_WINDOWS_FULL_QT64="${VANTOREX_WINDOWS_FULL_QT64:-}"
    -DVANTOREX_WINDOWS_WINE="$wine")

echo "== Qt 6"
if [[ -z $windows ]]; then
    echo "Windows: skipped, as neither VANTOREX_WINDOWS_QT nor VANTOREX_WINDOWS_QT64 names a" \
         "static Qt for Windows"
elif [[ -z $wine ]]; then
    echo "Windows under Wine: not run, as VANTOREX_WINDOWS_WINE names no Wine; the Windows" \
         "builds and installers are only inspected"
elif [[ -z ${VANTOREX_WINDOWS_FULL_QT:-}${VANTOREX_WINDOWS_FULL_QT64:-} ]]; then
    echo "Windows looks: not compared, as neither VANTOREX_WINDOWS_FULL_QT nor" \
         "VANTOREX_WINDOWS_FULL_QT64 names a full Qt"
fi
if [[ -n $windows && ( -z ${VANTOREX_WINDOWS_QT:-} || -z ${VANTOREX_WINDOWS_QT64:-} ) ]]; then
    echo "Release: not built twice, as that needs both VANTOREX_WINDOWS_QT and" \
         "VANTOREX_WINDOWS_QT64"
fi
# The benchmarks are built too, so that they keep building; they run from bench/run.sh.
configure_and_build "$project_root/build/debug" -DCMAKE_BUILD_TYPE=Debug -DVANTOREX_BENCH=ON \
    "${windows_options[@]}"
ctest --test-dir "$project_root/build/debug" --output-on-failure

echo "== Qt 6 with sanitizers"
configure_and_build "$project_root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DVANTOREX_SANITIZE=ON
# The memory soak is left out here, as the sanitizers' quarantine makes resident memory grow,
# and so are packaging, the style and the Windows checks' own logic, which the first
# configuration covers, as does the page, whose checks play it in the browser.
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1 \
LSAN_OPTIONS="suppressions=$project_root/harness/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$project_root/build/asan" --output-on-failure \
        --label-exclude 'memory|packaging|style|windows|page'

echo "== Qt 5.15"
configure_and_build "$project_root/build/qt5" -DCMAKE_BUILD_TYPE=Debug -DVANTOREX_QT=Qt5
ctest --test-dir "$project_root/build/qt5" --output-on-failure \
    --label-exclude 'packaging|style|windows|page'
