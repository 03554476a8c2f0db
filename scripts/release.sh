#!/bin/bash
# Makes a release of the checkout's commit in dist/: the source archive, the Debian package, the
# zips and installers for 32-bit and 64-bit Windows, the web page's zip, and SHA256SUMS. The same
# commit gives the same bytes whoever builds it, wherever and whenever. The Qts are named as for
# the test command: the static ones for Windows by VANTOREX_WINDOWS_QT and VANTOREX_WINDOWS_QT64
# (each a prefix or a .tar.xz of one). A release is made with the trimmed Qts that
# scripts/build-windows-qt.sh builds; a full Qt is taken too, with a warning, as its games are
# larger. The web page needs no Qt: it is built with the Linux game.
#   bash scripts/release.sh
set -euo pipefail
source "$(dirname "$0")/lib.sh"
refuse() {
    echo "release: $*" >&2
    exit 1
}
cd "$project_root"
[[ $# -eq 0 ]] || refuse "it takes no arguments"

# A release is what a commit describes, and nothing else.
git rev-parse --verify -q HEAD >/dev/null || refuse "$project_root is not a git checkout"
[[ -z $(git status --porcelain) ]] \
    || refuse "the checkout has uncommitted changes; commit or stash them first"
for variable in VANTOREX_WINDOWS_QT VANTOREX_WINDOWS_QT64; do
    [[ -n ${!variable:-} && -e ${!variable} ]] \
        || refuse "$variable names no static Qt for Windows (a prefix or a .tar.xz of one)"
done

ensure_packages "${build_packages[@]}" "${web_packages[@]}" "${windows_packages[@]}" \
    "${installer_packages[@]}" dpkg-dev

# Whatever the builder's clock, time zone, locale and umask, the artefacts are the commit's.
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export TZ=UTC LC_ALL=C.UTF-8
unset LANGUAGE
umask 022

version=$(project_version)
dist=$project_root/dist
# Not build/release, where scripts/play.sh keeps the player's game.
work=$project_root/build/release-work
rm -rf "$dist" "$work"
mkdir -p "$dist"

git archive --format=tar --prefix="vantorex-$version/" HEAD | xz -9 -T1 >"$dist/vantorex-$version.tar.xz"

configure_and_build "$work/linux" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
(cd "$work/linux" && cpack -G DEB >/dev/null)
cp "$work/linux/vantorex_${version}_amd64.deb" "$work/linux/vantorex-$version-web.zip" "$dist/"

# release_windows TRIPLE QT NAME: the zip and the installer for one Windows machine.
release_windows() {
    local dir=$work/$3
    windows_configure_and_build "$1" "$2" "$dir" -DBUILD_TESTING=OFF >/dev/null
    windows_package "$dir"
    cp "$dir/vantorex-$version-$3.zip" "$dir/vantorex-$version-$3.msi" "$dist/"
}
# warn_if_untrimmed VARIABLE SCRIPT WHAT: says so, and that WHAT is larger, when the Qt the
# variable names is not the trimmed one SCRIPT builds; a trimmed Qt's widgets have no item views.
warn_if_untrimmed() {
    if ! grep -qE '^QT.widgets.disabled_features = .*\<itemviews\>' \
        "$(unpacked_prefix "${!1}")/mkspecs/modules/qt_lib_widgets.pri"; then
        echo "release: $1 is not the trimmed Qt that releases are made with ($2); its $3" \
             "larger" >&2
    fi
}
warn_if_untrimmed VANTOREX_WINDOWS_QT scripts/build-windows-qt.sh "games are"
warn_if_untrimmed VANTOREX_WINDOWS_QT64 scripts/build-windows-qt.sh "games are"
release_windows i686-w64-mingw32 "$VANTOREX_WINDOWS_QT" win32
release_windows x86_64-w64-mingw32 "$VANTOREX_WINDOWS_QT64" win64

(cd "$dist" && sha256sum -- vantorex* >SHA256SUMS)
echo "dist/ holds the release of $(git rev-parse --short HEAD), version $version:"
(cd "$dist" && cat SHA256SUMS)
