#!/bin/bash
# Builds the Debian package, checks what it holds and what lintian says of it, installs it and
# starts the installed game on a private X server.
# Arguments: build directory, the end-to-end test executable.
set -euo pipefail
build=$1
endtoend=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/vantorex_*.deb)
echo "built $(basename "$deb")"

contents=$(dpkg-deb --contents "$deb" | awk '{print $6}')
expected=(
    ./usr/games/vantorex
    ./usr/share/applications/org.vantorex.Vantorex.desktop
    ./usr/share/metainfo/org.vantorex.Vantorex.metainfo.xml
    ./usr/share/icons/hicolor/scalable/apps/org.vantorex.Vantorex.svg
    ./usr/share/doc/vantorex/copyright
    ./usr/share/doc/vantorex/changelog.gz
    ./usr/share/man/man6/vantorex.6.gz
)
for size in 16 32 48 64 128 256; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/org.vantorex.Vantorex.png")
done
for path in "${expected[@]}"; do
    grep -qxF "$path" <<<"$contents" || { echo "the package lacks $path"; exit 1; }
done

# The desktop entry and the metadata it installs are the translated ones.
dpkg-deb --extract "$deb" "$out/root"
linguas="$(dirname "$0")/../../po/LINGUAS"
bash "$(dirname "$0")/check_translated.sh" desktop \
    "$out/root/usr/share/applications/org.vantorex.Vantorex.desktop" "$linguas" >/dev/null
bash "$(dirname "$0")/check_translated.sh" metainfo \
    "$out/root/usr/share/metainfo/org.vantorex.Vantorex.metainfo.xml" "$linguas" >/dev/null

field() { dpkg-deb --field "$deb" "$1"; }
[[ $(field Section) == games ]] || { echo "section is '$(field Section)'"; exit 1; }
[[ -n $(field Maintainer) ]] || { echo "no maintainer"; exit 1; }
[[ -n $(field Description) ]] || { echo "no description"; exit 1; }
depends=$(field Depends)
echo "depends: $depends"
grep -Eq 'libqt[56]widgets[56]' <<<"$depends" || { echo "no Qt Widgets dependency"; exit 1; }
grep -q 'libc6' <<<"$depends" || { echo "no C library dependency"; exit 1; }

# Every tag counts: the package is expected to be clean.
lintian --fail-on error,warning "$deb"

as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)
"${as_root[@]}" dpkg --remove vantorex >/dev/null 2>&1 || true
# As the README's commands do, it waits while another package manager holds apt's lock.
source "$(dirname "$0")/../../scripts/lib.sh"
apt_get "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
trap '"${as_root[@]}" dpkg --remove vantorex >/dev/null; rm -rf "$out"' EXIT
VANTOREX_PROGRAM=/usr/games/vantorex "$endtoend" windowIsTitledSizedAndCentred \
    closingEndsWithStatusZero
