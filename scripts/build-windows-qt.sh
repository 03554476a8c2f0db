#!/bin/bash
# Builds the static Qt 5.15 for 32-bit Windows that the cross-build needs: qtbase only (Core,
# Gui, Widgets, Test, the windows platform plugin and style), release, linked statically with
# its runtime, using Debian's MinGW-w64 compilers of the posix thread model, plus moc, uic and
# rcc for this machine.
#   bash scripts/build-windows-qt.sh qtbase-everywhere-src-5.15.N.tar.xz PREFIX
# Takes about 17 minutes on 2 cores.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

if [[ $# -ne 2 ]]; then
    echo "usage: $0 QTBASE_SOURCE.tar.xz PREFIX" >&2
    exit 2
fi
source_tarball=$(realpath "$1")
prefix=$(realpath -m "$2")

ensure_packages g++-mingw-w64-i686 make perl python3 xz-utils

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/source" "$work/build" "$work/bin"
tar -xJf "$source_tarball" -C "$work/source" --strip-components=1
# A source tree taken from git has no generated include/ folder; configure makes it with
# syncqt only when it sees a .git entry.
if [[ ! -d "$work/source/include" ]]; then
    touch "$work/source/.git"
fi

# Qt's win32-g++ mkspec calls the tools as CROSS_COMPILE plus gcc, g++, windres and so on.
# Debian's unsuffixed compilers use the win32 thread model, which has no std::thread, so the
# prefix points the compilers at the -posix ones.
for tool in gcc g++; do
    ln -s "/usr/bin/i686-w64-mingw32-$tool-posix" "$work/bin/i686-w64-mingw32-$tool"
done
for tool in ar as dlltool ld nm objcopy objdump ranlib strip windres; do
    ln -s "/usr/bin/i686-w64-mingw32-$tool" "$work/bin/i686-w64-mingw32-$tool"
done

cd "$work/build"
"$work/source/configure" -xplatform win32-g++ \
    -device-option CROSS_COMPILE="$work/bin/i686-w64-mingw32-" \
    -prefix "$prefix" -opensource -confirm-license \
    -static -static-runtime -release \
    -nomake examples -nomake tests -make libs -make tools \
    -no-opengl -no-dbus -no-icu -no-pkg-config -no-freetype \
    -qt-zlib -qt-libpng -no-libjpeg -qt-pcre \
    -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent \
    -no-feature-printer -no-feature-direct2d
make -j"$(nproc)"
make install
echo "Static Qt for 32-bit Windows installed in $prefix"
