# shellcheck shell=bash
# The Windows builds, cross-built against the Qts they are given.

source "$(dirname "${BASH_SOURCE[0]}")/builds.sh"

# windows_configure_and_build TRIPLE QT DIR [CMAKE_OPTION...]: a Release build of the Windows
# game for that MinGW-w64 target, against the static Qt given as a prefix or a .tar.xz.
windows_configure_and_build() {
    local triple=$1 qt=$2 dir=$3 prefix
    shift 3
    prefix=$(unpacked_prefix "$qt")
    forget_other_qt "$dir" "$prefix"
    configure_and_build "$dir" -DCMAKE_BUILD_TYPE=Release -DVANTOREX_QT=Qt5 \
        -DCMAKE_TOOLCHAIN_FILE="$project_root/cmake/toolchains/$triple.cmake" \
        -DCMAKE_PREFIX_PATH="$prefix" "$@"
}

# windows_package DIR: the zip and the installer of the Windows build in DIR, made afresh.
windows_package() {
    rm -f "$1"/vantorex-*.zip "$1"/vantorex-*.msi
    (cd "$1" && cpack -G ZIP >/dev/null)
    cmake --build "$1" --target msi >/dev/null
}
