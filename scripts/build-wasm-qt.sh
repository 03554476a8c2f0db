#!/bin/bash
# Builds the Qt 6 for the browser that the web page needs, from Debian's own qt6-base source
# package, trimmed to what the game uses: qtbase only (Core, Gui, Widgets and the OpenGL module the
# browser's platform plugin draws through), static, single-threaded, release, optimised for size,
# with Debian's emscripten and this machine's Qt 6 of the same version for moc, uic and rcc.
# Leaves the prefix and, beside it, PREFIX.tar.xz, which the test command takes too.
#   bash scripts/build-wasm-qt.sh PREFIX
# Takes about 7 minutes on 8 cores. Built again at the same prefix, the archive has the same
# bytes.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

if [[ $# -ne 1 ]]; then
    echo "usage: $0 PREFIX" >&2
    exit 2
fi
prefix=$(realpath -m "$1")

ensure_packages "${wasm_packages[@]}" qt6-base-dev qt6-base-dev-tools dpkg-dev xz-utils patch \
    python3-fonttools
host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev)

# What stays on, and why, among what a plain qtbase for the browser has:
# - OpenGL (WebGL), which the platform plugin composes windows through;
# - drag and drop, the clipboard and MIME types, which the plugin's sources use throughout;
# - accessibility, which the game's cells are described through;
# - the Fusion style, as on the Linux desktop, and QMessageBox for the error dialog, with the
#   buttons, labels, check box, shortcuts and actions it is built from, and imageformat_xpm for
#   its icon;
# - FreeType with Qt's own copy, which the plugin's font database is, for TrueType fonts only.
# Off, as nothing of the game uses them:
features_off=("${trimmed_qt_features_off[@]}"
    # SHA-3's fast path, BMP images, floating-point rasters and Vulkan, none of which the page
    # uses
    sha3-fast imageformat_bmp raster-fp vulkan
)

# The build folder is named after the prefix, so that no random path enters the archive; it is
# kept when the build fails, to be looked into.
work=$prefix.work
rm -rf "$work"
mkdir -p "$work/apt/lists/partial" "$work/apt/sources.list.d" "$work/apt/cache/archives/partial" \
    "$work/build"

# The source comes through a sources list of its own, so that the machine's apt configuration is
# left as it is; apt checks it against the archive's signed index.
cat >"$work/apt/sources.list" <<EOF
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main
EOF
apt_options=(-o "Dir::Etc::SourceList=$work/apt/sources.list"
    -o "Dir::Etc::SourceParts=$work/apt/sources.list.d"
    -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache"
    -o APT::Sandbox::User=root)
(cd "$work" && apt-get "${apt_options[@]}" -qq update &&
    apt-get "${apt_options[@]}" -qq source --download-only "qt6-base=$host_version")
dpkg-source -x "$work"/qt6-base_*.dsc "$work/source" >/dev/null
# Each patch says why in its first line.
for patch in "$project_root"/scripts/wasm-qt-patches/*.patch; do
    patch -d "$work/source" -p1 --quiet <"$patch"
done
# The one font every page carries keeps only the Latin letters, digits and punctuation: three
# quarters of its size are other scripts and symbols, which neither the game nor its error
# dialog shows. fontTools keeps the times inside the font, and the file keeps the source's time,
# which rcc stores beside it, so that the subset is the same each time.
font=$work/source/src/3rdparty/wasm/DejaVuSans.ttf
/usr/bin/python3 -m fontTools.subset "$font" --output-file="$font.subset" \
    --unicodes=U+0020-007E,U+00A0-00FF,U+2000-206F,U+20AC,U+FFFD
touch -r "$font" "$font.subset"
mv "$font.subset" "$font"

use_emscripten "$work/emsdk"

configure=(-platform wasm-emscripten -qt-host-path /usr
    -prefix "$prefix" -opensource -confirm-license
    -static -release -optimize-size -no-feature-thread
    -nomake examples -nomake tests
    -no-dbus -no-icu -no-harfbuzz -no-libjpeg -no-libpng -qt-zlib -qt-freetype -qt-pcre
    -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent
    -no-feature-printsupport -no-feature-testlib)
for feature in "${features_off[@]}"; do
    configure+=("-no-feature-$feature")
done
cd "$work/build"
"$work/source/configure" "${configure[@]}" -- \
    -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/cmake"
cmake --build . --parallel "$(nproc)"
rm -rf "$prefix"
cmake --install .

# The archive holds one folder named after the prefix, in sorted order, with no owner or time
# of this machine's.
(cd "$(dirname "$prefix")" && tar --sort=name --owner=0 --group=0 --numeric-owner \
    --mtime=@0 -cf - "$(basename "$prefix")" | xz -9 -T1 >"$prefix.tar.xz")
rm -rf "$work"
echo "Trimmed Qt for the browser installed in $prefix and packed in $prefix.tar.xz"
echo "configure ${configure[*]}"
