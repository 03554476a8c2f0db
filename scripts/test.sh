#!/bin/bash
# Installs what is missing, then builds and runs every test in three configurations: Qt 6,
# Qt 6 with AddressSanitizer and UndefinedBehaviorSanitizer, and Qt 5.15; then, where a static
# Qt for Windows is given in VANTOREX_WINDOWS_QT (a prefix or a .tar.xz of one), cross-builds
# and checks the 32-bit Windows game.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

ensure_packages "${build_packages[@]}" qtbase5-dev xvfb openbox libx11-dev libxtst-dev \
    desktop-file-utils appstream lintian dpkg-dev binutils-mingw-w64-i686 icoutils \
    qt6-wayland weston qt6ct qt5ct dbus at-spi2-core python3-pyatspi xdotool \
    xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils

echo "== Qt 6"
configure_and_build "$project_root/build/debug" -DCMAKE_BUILD_TYPE=Debug
ctest --test-dir "$project_root/build/debug" --output-on-failure

echo "== Qt 6 with sanitizers"
configure_and_build "$project_root/build/asan" -DCMAKE_BUILD_TYPE=Debug -DVANTOREX_SANITIZE=ON
# The memory soak is left out here, as the sanitizers' quarantine makes resident memory grow,
# and so is packaging, which the first configuration covers.
ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1 \
LSAN_OPTIONS="suppressions=$project_root/tests/sanitizers/lsan.supp:print_suppressions=0" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$project_root/build/asan" --output-on-failure --label-exclude 'memory|packaging'

echo "== Qt 5.15"
configure_and_build "$project_root/build/qt5" -DCMAKE_BUILD_TYPE=Debug -DVANTOREX_QT=Qt5
ctest --test-dir "$project_root/build/qt5" --output-on-failure --label-exclude packaging

echo "== Windows 32-bit"
if [[ -z "${VANTOREX_WINDOWS_QT:-}" ]]; then
    echo "skipped: VANTOREX_WINDOWS_QT names no static Qt for Windows"
    exit 0
fi
ensure_packages g++-mingw-w64-i686 unzip xz-utils
windows_qt=$VANTOREX_WINDOWS_QT
if [[ -f $windows_qt ]]; then
    # Unpacked once per tarball; the tarball holds one folder, the prefix.
    unpacked=$project_root/build/windows-qt/$(basename "$windows_qt" .tar.xz)
    if [[ ! -f $unpacked/.complete ]]; then
        rm -rf "$unpacked"
        mkdir -p "$unpacked"
        tar -xJf "$windows_qt" -C "$unpacked" --strip-components=1
        touch "$unpacked/.complete"
    fi
    windows_qt=$unpacked
fi
windows_build=$project_root/build/win32
configure_and_build "$windows_build" -DCMAKE_BUILD_TYPE=Release -DVANTOREX_QT=Qt5 \
    -DCMAKE_TOOLCHAIN_FILE="$project_root/cmake/toolchains/i686-w64-mingw32.cmake" \
    -DCMAKE_PREFIX_PATH="$windows_qt"
rm -f "$windows_build"/vantorex-*-win32.zip
(cd "$windows_build" && cpack -G ZIP >/dev/null)
bash "$project_root/tests/packaging/check_windows_build.sh" "$windows_build/src/vantorex.exe" \
    "$(ls "$windows_build"/vantorex-*-win32.zip)"
echo "Windows 32-bit under Wine: not run, as this machine cannot execute 32-bit x86 code"
