#!/bin/bash
# Installs what is missing, then builds and runs every test in three configurations: Qt 6,
# Qt 6 with AddressSanitizer and UndefinedBehaviorSanitizer, and Qt 5.15. Then, where a static
# Qt for Windows is given (a prefix or a .tar.xz of one), in VANTOREX_WINDOWS_QT for 32-bit and
# VANTOREX_WINDOWS_QT64 for 64-bit Windows, it cross-builds and checks the Windows game, its zip
# and its installer; where VANTOREX_WINDOWS_WINE names a WoW64 Wine (a prefix or a .tar.xz of
# one), it runs, plays and installs both builds under it; where VANTOREX_WINDOWS_FULL_QT and
# VANTOREX_WINDOWS_FULL_QT64 name the full static Qts beside trimmed ones, it checks that each
# build shows the board and the error dialog as the same built with the full Qt; and, given both
# Qts, it builds the release twice, from two clones, and compares the two byte for byte. Before
# the Windows checks, where VANTOREX_WASM_QT names a Qt for the browser (a prefix or a .tar.xz of
# one, as scripts/build-wasm-qt.sh makes), it builds the web page and plays it in headless
# Chromium; the release then holds the web zip too.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

ensure_packages "${build_packages[@]}" "${desktop_check_packages[@]}" "${reader_packages[@]}" \
    desktop-file-utils appstream lintian dpkg-dev binutils-mingw-w64-i686 icoutils \
    qt6-wayland weston qt6ct qt5ct xdotool orca speech-dispatcher \
    xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils "${emulated_pc_packages[@]}"

echo "== Qt 6"
configure_and_build "$project_root/build/debug" -DCMAKE_BUILD_TYPE=Debug
ctest --test-dir "$project_root/build/debug" --output-on-failure

echo "== Qt 6 with sanitizers"
configure_and_build "$project_root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DVANTOREX_SANITIZE=ON
# The memory soak is left out here, as the sanitizers' quarantine makes resident memory grow,
# and so are packaging and the Windows checks' own logic, which the first configuration covers.
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1 \
LSAN_OPTIONS="suppressions=$project_root/tests/sanitizers/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$project_root/build/asan" --output-on-failure \
        --label-exclude 'memory|packaging|windows'

echo "== Qt 5.15"
configure_and_build "$project_root/build/qt5" -DCMAKE_BUILD_TYPE=Debug -DVANTOREX_QT=Qt5
ctest --test-dir "$project_root/build/qt5" --output-on-failure --label-exclude 'packaging|windows'

echo "== Web page"
if [[ -z ${VANTOREX_WASM_QT:-} ]]; then
    echo "skipped: VANTOREX_WASM_QT names no Qt for the browser, as scripts/build-wasm-qt.sh makes"
else
    ensure_packages "${wasm_packages[@]}" "${browser_packages[@]}"
    web_configure_and_build "$VANTOREX_WASM_QT" "$project_root/build/web"
    ctest --test-dir "$project_root/build/web" --output-on-failure
fi

echo "== Windows"
if [[ -z "${VANTOREX_WINDOWS_QT:-}${VANTOREX_WINDOWS_QT64:-}" ]]; then
    echo "skipped: neither VANTOREX_WINDOWS_QT nor VANTOREX_WINDOWS_QT64 names a static Qt for Windows"
    exit 0
fi
ensure_packages "${windows_packages[@]}" "${installer_packages[@]}" unzip diffoscope-minimal
wine=
wine_options=()
if [[ -n ${VANTOREX_WINDOWS_WINE:-} ]]; then
    # The Wine runs 64-bit and, in WoW64 mode, 32-bit Windows programs with no 32-bit Linux
    # code.
    ensure_packages "${wine_packages[@]}"
    wine=$(unpacked_prefix "$VANTOREX_WINDOWS_WINE")/bin/wine
    wine_options=(-DCMAKE_CROSSCOMPILING_EMULATOR="$wine"
        -DVANTOREX_WINE_INCLUDE="$(dirname "$(dirname "$wine")")/include/wine/windows")
fi

# windows_build TRIPLE QT DIR: cross-builds the game, its zip and its installer, and checks them.
windows_build() {
    local triple=$1 qt=$2 dir=$3
    windows_configure_and_build "$triple" "$qt" "$dir" "${wine_options[@]}"
    rm -f "$dir"/vantorex-*.zip "$dir"/vantorex-*.msi
    (cd "$dir" && cpack -G ZIP >/dev/null)
    cmake --build "$dir" --target msi >/dev/null
    local zip msi
    zip=$(ls "$dir"/vantorex-*.zip)
    msi=$(ls "$dir"/vantorex-*.msi)
    bash "$project_root/tests/packaging/check_windows_build.sh" "$dir/src/vantorex.exe" "$zip"
    local arch=x64
    [[ $triple == i686-* ]] && arch=x86
    bash "$project_root/tests/packaging/check_msi.sh" "$msi" "$arch" "$(project_version)"
    # A plain build's package takes its times from the last commit too, not from the clock: made
    # again seconds later, it has the same bytes.
    cp "$msi" "$dir/first.msi"
    sleep 2
    rm "$msi"
    cmake --build "$dir" --target msi >/dev/null
    if ! cmp -s "$dir/first.msi" "$msi"; then
        echo "$(basename "$msi") differs when made again two seconds later:"
        diffoscope --text - "$dir/first.msi" "$msi" | head -n 40 || true
        exit 1
    fi
    rm "$dir/first.msi"
}

builds=()
if [[ -n ${VANTOREX_WINDOWS_QT64:-} ]]; then
    echo "== Windows 64-bit: build and checks"
    windows_build x86_64-w64-mingw32 "$VANTOREX_WINDOWS_QT64" "$project_root/build/win64"
    builds+=("$project_root/build/win64")
fi
if [[ -n ${VANTOREX_WINDOWS_QT:-} ]]; then
    echo "== Windows 32-bit: build and checks"
    windows_build i686-w64-mingw32 "$VANTOREX_WINDOWS_QT" "$project_root/build/win32"
    builds+=("$project_root/build/win32")
fi
# same_looks_as_full_qt TRIPLE FULL_QT DIR [RUNNER...]: the game in DIR shows the same pixels
# under the Wine as the same built with the full Qt FULL_QT, compared here or through RUNNER.
same_looks_as_full_qt() {
    local triple=$1 full_qt=$2 dir=$3
    shift 3
    echo "== $(basename "$dir"): the looks against the full Qt's"
    if [[ -z $full_qt ]]; then
        echo "skipped: that needs the full Qt, in VANTOREX_WINDOWS_FULL_QT or" \
             "VANTOREX_WINDOWS_FULL_QT64"
        return 0
    fi
    windows_configure_and_build "$triple" "$full_qt" "$dir-full" "${wine_options[@]}" >/dev/null
    "$@" bash "$project_root/tests/windows/compare_looks.sh" "$wine" "$dir" "$dir-full"
}

if [[ -z $wine ]]; then
    echo "Windows under Wine: not run, as VANTOREX_WINDOWS_WINE names no Wine; the Windows" \
         "builds and installers were only inspected"
else
    endtoend=$project_root/build/debug/tests/tst_endtoend
    win32=$project_root/build/win32
    win64=$project_root/build/win64
    # Where this machine runs no 32-bit code, the 32-bit build runs in an emulated PC instead.
    native=()
    [[ -n ${VANTOREX_WINDOWS_QT64:-} ]] && native+=("$win64")
    emulated=
    if [[ -n ${VANTOREX_WINDOWS_QT:-} ]]; then
        route=$(bash "$project_root/tests/windows/route_32bit.sh" "$wine" "$win32/tests/probe.exe")
        tail -n +2 <<<"$route"
        case $(head -n1 <<<"$route") in
            native) native+=("$win32") ;;
            emulated) emulated=$win32 ;;
            *) echo "the 32-bit build's route is not known: $route"; exit 1 ;;
        esac
    fi
    if [[ ${#native[@]} -gt 0 ]]; then
        bash "$project_root/tests/windows/wine_checks.sh" "$wine" "$endtoend" "${native[@]}"
    fi
    if [[ -n ${VANTOREX_WINDOWS_QT64:-} ]]; then
        same_looks_as_full_qt x86_64-w64-mingw32 "${VANTOREX_WINDOWS_FULL_QT64:-}" "$win64"
    fi
    if [[ -n ${VANTOREX_WINDOWS_QT:-} && -z $emulated ]]; then
        same_looks_as_full_qt i686-w64-mingw32 "${VANTOREX_WINDOWS_FULL_QT:-}" "$win32"
    fi
    if [[ -n $emulated ]]; then
        echo "== win32: in an emulated PC, as this machine runs no 32-bit code"
        over=()
        [[ -n ${VANTOREX_WINDOWS_QT64:-} ]] && over=(--over "$win64")
        # The guest makes its Wine prefix once, and keeps it in its shared folder.
        guest=(env VANTOREX_WINE_PREFIX_CACHE="$project_root/build/emulated-pc/shared"
            bash "$project_root/tests/windows/emulated_pc.sh" "$project_root/build/emulated-pc")
        # UI Automation's check is left out there, as it takes many times its native minutes.
        "${guest[@]}" bash "$project_root/tests/windows/wine_checks.sh" "${over[@]}" \
            --without-uia "$wine" "$endtoend" "$win32"
        same_looks_as_full_qt i686-w64-mingw32 "${VANTOREX_WINDOWS_FULL_QT:-}" "$win32" \
            "${guest[@]}"
    fi
fi

echo "== Release: built twice and compared"
if [[ -n ${VANTOREX_WINDOWS_QT:-} && -n ${VANTOREX_WINDOWS_QT64:-} ]]; then
    bash "$project_root/tests/packaging/check_reproducible.sh" "$project_root"
else
    echo "skipped: a release needs both VANTOREX_WINDOWS_QT and VANTOREX_WINDOWS_QT64"
fi
