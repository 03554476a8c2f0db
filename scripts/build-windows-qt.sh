#!/bin/bash
# Builds the static Qt 5.15 for Windows that the cross-build needs: qtbase only (Core, Gui,
# Widgets, Test, the windows platform plugin and style), release, linked statically with its
# runtime, using Debian's MinGW-w64 compilers of the posix thread model, plus moc, uic and rcc
# for this machine.
#   bash scripts/build-windows-qt.sh qtbase-everywhere-src-5.15.N.tar.xz PREFIX [TRIPLE]
# TRIPLE is i686-w64-mingw32 for 32-bit Windows (the default) or x86_64-w64-mingw32 for
# 64-bit. Takes about 17 minutes on 2 cores.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

if [[ $# -lt 2 || $# -gt 3 ]]; then
    echo "usage: $0 QTBASE_SOURCE.tar.xz PREFIX [TRIPLE]" >&2
    exit 2
fi
source_tarball=$(realpath "$1")
prefix=$(realpath -m "$2")
triple=${3:-i686-w64-mingw32}
case $triple in
    i686-w64-mingw32) compilers=g++-mingw-w64-i686 ;;
    x86_64-w64-mingw32) compilers=g++-mingw-w64-x86-64 ;;
    *) echo "$0: no MinGW-w64 for $triple; use i686-w64-mingw32 or x86_64-w64-mingw32" >&2; exit 2 ;;
esac

ensure_packages "$compilers" make perl python3 xz-utils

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
    ln -s "/usr/bin/$triple-$tool-posix" "$work/bin/$triple-$tool"
done
for tool in ar as dlltool ld nm objcopy objdump ranlib strip windres; do
    ln -s "/usr/bin/$triple-$tool" "$work/bin/$triple-$tool"
done

cd "$work/build"
"$work/source/configure" -xplatform win32-g++ \
    -device-option CROSS_COMPILE="$work/bin/$triple-" \
    -prefix "$prefix" -opensource -confirm-license \
    -static -static-runtime -release \
    -nomake examples -nomake tests -make libs -make tools \
    -no-opengl -no-dbus -no-icu -no-pkg-config -no-freetype \
    -qt-zlib -qt-libpng -no-libjpeg -qt-pcre \
    -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent \
    -no-feature-printer -no-feature-direct2d
make -j"$(nproc)"
make install
echo "Static Qt for $triple installed in $prefix"
