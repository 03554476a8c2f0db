# shellcheck shell=bash
# The Windows and web builds, cross-built against the Qts they are given.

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

# use_emscripten DIR: sets up Debian's emscripten for Qt for the browser, which looks for it in
# EMSDK as an emsdk lays it out: DIR becomes such a folder, holding links to Debian's.
use_emscripten() {
    local folder emsdk tool
    folder=$(realpath -m "$1")
    emsdk=$folder/upstream/emscripten
    mkdir -p "$emsdk"
    echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" >"$folder/.emscripten"
    for tool in emcc em++ emar emranlib; do
        ln -sfn "/usr/bin/$tool" "$emsdk/$tool"
    done
    ln -sfn /usr/share/emscripten/cmake "$emsdk/cmake"
    export EMSDK=$folder
    # Its toolchain file finds the rest of emscripten through the real folder, not the link.
    export EMSCRIPTEN=/usr/share/emscripten
    # Its optimiser needs acorn, which Debian keeps where only Debian's own node looks.
    export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
}

# web_configure_and_build QT DIR [CMAKE_OPTION...]: a build of the game's web page against the Qt
# for the browser given as a prefix or a .tar.xz, optimised for size.
web_configure_and_build() {
    local qt=$1 dir=$2 prefix
    shift 2
    prefix=$(unpacked_prefix "$qt")
    use_emscripten "$project_root/build/emsdk"
    forget_other_qt "$dir" "$prefix"
    configure_and_build "$dir" -DCMAKE_BUILD_TYPE=MinSizeRel -DVANTOREX_QT=Qt6 \
        -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DQT_CHAINLOAD_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
        -DCMAKE_PREFIX_PATH="$prefix" "$@"
}
