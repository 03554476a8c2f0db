# Shared by the README's commands: installs missing Debian packages and configures builds.

project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Installs whichever of the named packages are missing, as root or through sudo.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [[ ${#missing[@]} -eq 0 ]] && return 0

    local as_root=()
    if [[ $(id -u) -ne 0 ]]; then
        if ! command -v sudo >/dev/null; then
            echo "vantorex: these packages are missing and neither root nor sudo can install them: ${missing[*]}" >&2
            exit 1
        fi
        as_root=(sudo)
    fi
    echo "Installing ${missing[*]}"
    apt_get "${as_root[@]}" apt-get update -qq || exit 1
    apt_get "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        --no-install-recommends "${missing[@]}" || exit 1
}

# apt_get COMMAND...: runs the apt-get command, waiting while another package manager holds
# apt's or dpkg's lock, as a fresh desktop's own updates do for minutes after it starts; after
# VANTOREX_PACKAGE_LOCK_SECONDS (half an hour unless told) it gives up, and says so.
apt_get() {
    local said started=$SECONDS told= bound=${VANTOREX_PACKAGE_LOCK_SECONDS:-1800}
    while true; do
        if said=$("$@" 2>&1); then
            [[ -z $said ]] || echo "$said"
            return 0
        fi
        if ! grep -q '^E: Could not get lock' <<<"$said"; then
            echo "$said" >&2
            return 1
        fi
        if ((SECONDS - started >= bound)); then
            echo "$said" >&2
            echo "vantorex: gave up after waiting $bound s for another package manager to finish" >&2
            return 1
        fi
        if [[ -z $told ]]; then
            echo "Waiting for another package manager to finish: $(grep -m1 '^E: Could not get lock' <<<"$said" | cut -c4-)"
            told=yes
        fi
        sleep $((bound < 5 ? 1 : 5))
    done
}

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

build_packages=(cmake ninja-build g++ qt6-base-dev)
# The Qt 5.15 build beside Qt 6's, and a private X display with its window manager, driven
# through XTest, as the end-to-end checks and the start-up benchmark use them.
desktop_check_packages=(qtbase5-dev xvfb openbox libx11-dev libxtst-dev)
# A private session and accessibility bus, and the AT-SPI client that reads them.
reader_packages=(dbus at-spi2-core python3-pyatspi)
# emscripten's optimiser needs Debian's acorn, and the page is played in Debian's Chromium, whose
# sandbox helper lets it run sandboxed for a user where the kernel gives it no namespaces.
wasm_packages=(cmake ninja-build emscripten node-acorn)
browser_packages=(chromium chromium-sandbox python3-websocket python3-pil)
windows_packages=(g++-mingw-w64-i686 g++-mingw-w64-x86-64 xz-utils)
# The Windows Installer packages: wixl builds them, msitools reads them back, and faketime gives
# wixl the commit's time, which it takes from no variable.
installer_packages=(wixl msitools faketime)
# What building a Qt for Windows takes beside the compilers.
windows_qt_packages=(make perl python3 xz-utils patch)
# The WoW64 Wine loads these when it finds them, and draws no text without FreeType.
wine_packages=(libfreetype6 libfontconfig1 libxrender1 libxrandr2 libxi6 libxcursor1 libxinerama1
    libxcomposite1 libxfixes3)
# What the emulated PC needs, where the machine runs no 32-bit code: the emulator, and the busybox
# its initramfs holds.
emulated_pc_packages=(qemu-system-x86 busybox-static)

# forget_other_qt DIR PREFIX: CMake keeps the Qt it first found in its cache, so a build folder
# configured with a Qt other than PREFIX is removed, to be built again from scratch.
forget_other_qt() {
    if [[ -f $1/CMakeCache.txt ]] \
        && ! grep -qxF "CMAKE_PREFIX_PATH:UNINITIALIZED=$2" "$1/CMakeCache.txt"; then
        rm -rf "$1"
    fi
}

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

# configure_and_build DIR [CMAKE_OPTION...]
configure_and_build() {
    local dir=$1
    shift
    cmake -S "$project_root" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir"
}
