# shellcheck shell=bash
# Installs missing Debian packages, and names the sets of them that each job needs.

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

# The build compiles the catalogues with Python, and translates the desktop entry and the
# AppStream metadata with gettext's msgfmt by appstream's rules for it.
build_packages=(cmake ninja-build g++ qt6-base-dev python3 gettext appstream)
# The Qt 5.15 build beside Qt 6's, and a private X display with its window manager, driven
# through XTest, as the end-to-end checks and the start-up benchmark use them.
desktop_check_packages=(qtbase5-dev xvfb openbox libx11-dev libxtst-dev)
# A private session and accessibility bus, and the AT-SPI client that reads them.
reader_packages=(dbus at-spi2-core python3-pyatspi)
# The web page: emscripten builds the game's module, its optimiser needs Debian's acorn, and the
# module is played in Node; fonttools cuts the captions' font from DejaVu Sans Bold. The page is
# played in Debian's Chromium, whose sandbox helper lets it run sandboxed for a user where the
# kernel gives it no namespaces.
web_packages=(cmake ninja-build emscripten node-acorn nodejs fonttools python3-brotli
    fonts-dejavu-core)
browser_packages=(chromium chromium-sandbox python3-websocket python3-pil)
windows_packages=(g++-mingw-w64-i686 g++-mingw-w64-x86-64 xz-utils)
# The Windows Installer packages: wixl builds them, msitools reads them back, and faketime gives
# wixl the commit's time, which it takes from no variable.
installer_packages=(wixl msitools faketime)
# What building a Qt for Windows takes beside the compilers.
windows_qt_packages=(make perl python3 xz-utils patch)
# The WoW64 Wine loads these when it finds them, and draws no text without FreeType; it takes
# the interface language from LANG only where the C library has that locale, as locales-all
# gives it every one.
wine_packages=(libfreetype6 libfontconfig1 libxrender1 libxrandr2 libxi6 libxcursor1 libxinerama1
    libxcomposite1 libxfixes3 locales-all)
# What building the WoW64 Wine takes: its compilers for Windows code, its generators' tools and
# Debian 12's Unicode and OpenGL data (Debian 13's newer data it fetches itself), and the X and
# font libraries it is built against.
wine_build_packages=(gcc make autoconf autotools-dev flex bison gettext pkgconf patch xz-utils dpkg-dev python3
    gcc-mingw-w64-i686 gcc-mingw-w64-x86-64 icoutils imagemagick librsvg2-bin fontforge-nox
    khronos-api unicode-data libxml-libxml-perl libx11-dev libxext-dev libxfixes-dev
    libxrandr-dev libxi-dev libxcursor-dev libxrender-dev libxinerama-dev libxcomposite-dev
    libxxf86vm-dev libxkbfile-dev libfreetype-dev libfontconfig-dev
    libgettextpo-dev)
# What the emulated PC needs, where the machine runs no 32-bit code: the emulator, and the busybox
# its initramfs holds.
emulated_pc_packages=(qemu-system-x86 busybox-static)
