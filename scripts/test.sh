#!/bin/bash
# Installs what is missing, then builds and runs every test in three configurations: Qt 6,
# Qt 6 with AddressSanitizer and UndefinedBehaviorSanitizer, and Qt 5.15.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

ensure_packages "${build_packages[@]}" qtbase5-dev xvfb openbox libx11-dev libxtst-dev \
    desktop-file-utils appstream lintian dpkg-dev binutils-mingw-w64-i686 icoutils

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
