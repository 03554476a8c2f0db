#!/bin/bash
# Builds the static Qt 5.15 for Windows that the cross-build needs, trimmed to what the game and
# its tests use: qtbase only (Core, Gui, Widgets, Test, the windows platform plugin and the
# windowsvista style), release, optimised for size, linked statically with its runtime, using
# Debian's MinGW-w64 compilers of the posix thread model, plus moc, uic and rcc for this
# machine. Leaves the prefix and, beside it, PREFIX.tar.xz, which the test command takes too.
#   bash scripts/build-windows-qt.sh [--full] qtbase-everywhere-src-5.15.N.tar.xz PREFIX [TRIPLE]
# TRIPLE is i686-w64-mingw32 for 32-bit Windows (the default) or x86_64-w64-mingw32 for
# 64-bit. Takes about 15 minutes on 2 cores. --full builds the same Qt untrimmed, with only the
# six modules' features off that a static Windows qtbase leaves out anyway, no patches and no
# size optimisation: the Qt whose looks the trimmed one's are compared with.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

full=
if [[ ${1:-} == --full ]]; then
    full=yes
    shift
fi
if [[ $# -lt 2 || $# -gt 3 ]]; then
    echo "usage: $0 [--full] QTBASE_SOURCE.tar.xz PREFIX [TRIPLE]" >&2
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

# What stays on, and why, among what a plain qtbase has:
# - accessibility, the UI Automation support and the windows platform plugin: a screen reader
#   names the window and every cell;
# - the windowsvista style with animation and easingcurve, which it needs, and style-windows,
#   its base;
# - QMessageBox for the error dialog, with dialog, dialogbuttonbox, pushbutton, abstractbutton,
#   label, shortcut and action for its buttons, and imageformat_xpm, Qt's own critical icon
#   where the system gives none, as Wine does;
# - the fonts, cursors, wheel events, properties, png for the windows plugin and the tests,
#   textcodec, settings and library, which the windows plugin reads its options and DLLs through;
# - regularexpression, used by the windows plugin throughout (interpreted: see the patches), and
#   itemmodel and checkbox for QtTest.
# Off, as nothing of the game or its tests uses them:
features_off=("${trimmed_qt_features_off[@]}"
    # Qt 5's alone: state machines, the text codecs and the old file system model
    statemachine qeventtransition big_codecs codecs dirmodel
    # MIME types and drag and drop, which only the browser's plugin needs
    mimetype draganddrop
    # DirectWrite, as GDI draws the text, and Fusion, as the windowsvista style is used
    directwrite directwrite1 directwrite2 style-fusion
)

ensure_packages "$compilers" "${windows_qt_packages[@]}"

# The build folder is named after the prefix, so that no random path enters the archive.
work=$prefix.work
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/source" "$work/build" "$work/bin"
tar -xJf "$source_tarball" -C "$work/source" --strip-components=1
# A source tree taken from git has no generated include/ folder; configure makes it with
# syncqt only when it sees a .git entry.
if [[ ! -d "$work/source/include" ]]; then
    touch "$work/source/.git"
fi
# qtbase 5.15 does not build with some of those features off; each patch says why in its
# first line.
if [[ -z $full ]]; then
    for patch in "$project_root"/scripts/qt-patches/*.patch; do
        patch -d "$work/source" -p1 --quiet <"$patch"
    done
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

trimmed_size=(-optimize-size)
trimmed_text=(-no-harfbuzz -no-libmd4c)
if [[ -n $full ]]; then
    trimmed_size=()
    trimmed_text=()
    features_off=()
fi
configure=(-xplatform win32-g++ -device-option CROSS_COMPILE="$work/bin/$triple-"
    -prefix "$prefix" -opensource -confirm-license
    -static -static-runtime -release "${trimmed_size[@]}"
    -nomake examples -nomake tests -make libs -make tools
    -no-opengl -no-dbus -no-icu -no-pkg-config -no-freetype "${trimmed_text[@]}"
    -qt-zlib -qt-libpng -no-libjpeg -qt-pcre
    -no-feature-sql -no-feature-network -no-feature-xml -no-feature-concurrent
    -no-feature-printer -no-feature-direct2d)
for feature in "${features_off[@]}"; do
    configure+=("-no-feature-$feature")
done
# Qt builds its modules but QtTest without exceptions, and a patch leaves them in QtCore only for
# its event delivery, whose cleanups must run when an event handler's exception passes through on
# its way to the application's notify. Yet on 32-bit Windows GCC gives every function DWARF
# unwind data all the same, and ld keeps all unwind data, so with it every function, however
# unused. Without it, the game's link drops what it never calls; patches keep it in Widgets and
# QtCore's timers, which such an exception passes too. On 64-bit Windows the unwind data is the
# system's own, needed by longjmp and crash handling, so it stays.
if [[ $triple == i686-w64-mingw32 && -z $full ]]; then
    no_unwind_tables="-fno-asynchronous-unwind-tables -fno-unwind-tables"
    configure+=("QMAKE_CFLAGS_EXCEPTIONS_OFF+=$no_unwind_tables"
        "QMAKE_CXXFLAGS_EXCEPTIONS_OFF+=$no_unwind_tables")
fi
cd "$work/build"
"$work/source/configure" "${configure[@]}"
make -j"$(nproc)"
rm -rf "$prefix"
make install

# The archive holds one folder named after the prefix, in sorted order, with no owner or time
# of this machine's.
(cd "$(dirname "$prefix")" && tar --sort=name --owner=0 --group=0 --numeric-owner \
    --mtime=@0 -cf - "$(basename "$prefix")" | xz -9 -T1 >"$prefix.tar.xz")
kind=Trimmed
[[ -z $full ]] || kind=Full
echo "$kind static Qt for $triple installed in $prefix and packed in $prefix.tar.xz"
echo "configure ${configure[*]}" | sed "s|$work/bin/|<tools>/|"
