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
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

# Installs whichever of the named packages of the i386 architecture are missing, adding the
# architecture first where it is not yet known.
ensure_i386_packages() {
    local as_root=()
    [[ $(id -u) -ne 0 ]] && as_root=(sudo)
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        "${as_root[@]}" dpkg --add-architecture i386
        "${as_root[@]}" apt-get update -qq
    fi
    local packages=()
    local package
    for package in "$@"; do
        packages+=("$package:i386")
    done
    ensure_packages "${packages[@]}"
}

# True where this machine executes 32-bit x86 code, which Wine's 32-bit loader needs: it starts
# a static i386 program that only exits.
can_run_i386() {
    local probe
    probe=$(mktemp)
    printf '%b' '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00' \
        '\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00' \
        '\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00' \
        '\x00\x80\x04\x08\x00\x80\x04\x08\x5d\x00\x00\x00\x5d\x00\x00\x00\x05\x00\x00\x00' \
        '\x00\x10\x00\x00\xb8\x01\x00\x00\x00\x31\xdb\xcd\x80' >"$probe"
    chmod +x "$probe"
    local status=0
    "$probe" 2>/dev/null || status=$?
    rm -f "$probe"
    return "$status"
}

# windows_qt_prefix QT: the prefix of a static Qt for Windows given as a prefix or as a .tar.xz
# of one, which is unpacked once into the build folder.
windows_qt_prefix() {
    local qt=$1
    if [[ -f $qt ]]; then
        local unpacked
        unpacked=$project_root/build/windows-qt/$(basename "$qt" .tar.xz)
        if [[ ! -f $unpacked/.complete ]]; then
            rm -rf "$unpacked"
            mkdir -p "$unpacked"
            tar -xJf "$qt" -C "$unpacked" --strip-components=1
            touch "$unpacked/.complete"
        fi
        qt=$unpacked
    fi
    echo "$qt"
}

# The version in the top-level CMakeLists.txt.
project_version() {
    sed -n 's/^project(Vantorex VERSION \([0-9.]*\).*/\1/p' "$project_root/CMakeLists.txt"
}

build_packages=(cmake ninja-build g++ qt6-base-dev)

# configure_and_build DIR [CMAKE_OPTION...]
configure_and_build() {
    local dir=$1
    shift
    cmake -S "$project_root" -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir"
}
