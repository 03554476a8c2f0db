# shellcheck shell=bash
# Configures and builds the game's builds, and finds the tools a build is given.

project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# unpacked_prefix PATH: a prefix given as itself or as a .tar.xz of one, such as a static Qt for
# Windows or a Wine; a tarball is unpacked once into the build folder.
unpacked_prefix() {
    local prefix=$1
    if [[ -f $prefix ]]; then
        local unpacked stamp
        unpacked=$project_root/build/unpacked/$(basename "$prefix" .tar.xz)
        # A tarball made again under the same name is unpacked again.
        stamp=$(stat -c '%s %Y' "$prefix")
        if [[ $(cat "$unpacked/.complete" 2>/dev/null) != "$stamp" ]]; then
            rm -rf "$unpacked"
            mkdir -p "$unpacked"
            tar -xJf "$prefix" -C "$unpacked" --strip-components=1
            echo "$stamp" >"$unpacked/.complete"
        fi
        prefix=$unpacked
    fi
    echo "$prefix"
}

# The version in the top-level CMakeLists.txt.
project_version() {
    sed -n 's/^project(Vantorex VERSION \([0-9.]*\).*/\1/p' "$project_root/CMakeLists.txt"
}

# forget_other_qt DIR PREFIX: CMake keeps the Qt it first found in its cache, so a build folder
# configured with a Qt other than PREFIX is removed, to be built again from scratch.
forget_other_qt() {
    if [[ -f $1/CMakeCache.txt ]] \
        && ! grep -qxF "CMAKE_PREFIX_PATH:UNINITIALIZED=$2" "$1/CMakeCache.txt"; then
        rm -rf "$1"
    fi
}

# configure_and_build DIR [CMAKE_OPTION...]
configure_and_build() {
    local dir=$1
    shift
    cmake -S "$project_root" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir"
}
