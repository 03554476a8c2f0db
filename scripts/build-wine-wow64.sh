#!/bin/bash
# Builds Wine 10.0 in its WoW64 mode, where 32-bit Windows programs run inside 64-bit processes
# with no 32-bit Unix code at all, from Debian 13's source package, for Debian 12, and packs it
# as a relocatable .tar.xz that unpacks to one folder, wine-10.0-wow64/.
#   bash scripts/build-wine-wow64.sh SOURCE_FOLDER OUTPUT.tar.xz [WORK_FOLDER]
# SOURCE_FOLDER holds wine_10.0~repack.orig.tar.xz and wine_10.0~repack-6.debian.tar.xz.
# Debian's repack leaves out what Wine generates (configure, fonts, icons, Unicode tables, the
# OpenGL and Vulkan thunks); this makes them as Debian's own build does, from Debian 13's
# Unicode and Vulkan data, which it fetches into the work folder alone, from the archive the
# machine's own apt sources name.
# JOBS sets how many compile at once (all the processors unless told); about 80 minutes on 2.
set -euo pipefail
source "$(dirname "$0")/lib/packages.sh"
source "$(dirname "$0")/lib/builds.sh"
sources=$(realpath "$1")
output=$(realpath -m "$2")
work=$(realpath -m "${3:-$project_root/build/wine-wow64}")
jobs=${JOBS:-$(nproc)}
# Inside the archive, as in the one CI is given: the tree is relocatable, so the prefix only
# names the folder.
prefix=/opt/wine-10.0-wow64

ensure_packages "${wine_build_packages[@]}"

rm -rf "$work"
mkdir -p "$work/src" "$work/data" "$work/apt/lists/partial" "$work/apt/archives/partial"
tar -xJf "$sources/wine_10.0~repack.orig.tar.xz" -C "$work/src" --strip-components=1
tar -xJf "$sources/wine_10.0~repack-6.debian.tar.xz" -C "$work/src"

# Debian 13's data, unpacked here, not installed: Debian 12's is older than Wine 10.0 reads. It
# comes from the archive the machine's own apt sources name for its own suite, so through the
# mirror or proxy the machine is set up with.
suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
archive=$(apt-get indextargets --no-release-info --format '$(RELEASE) $(REPO_URI)' \
    'Created-By: Packages' | awk -v suite="$suite" '$1 == suite { print $2; exit }')
if [[ -z $archive ]]; then
    echo "vantorex: the machine's apt sources name no archive for $suite, to take trixie from" >&2
    exit 1
fi
echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $archive trixie main" \
    >"$work/apt/sources.list"
private_apt=(-o Dir::Etc::SourceList="$work/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache::Archives="$work/apt/archives")
apt_get apt-get "${private_apt[@]}" update -qq
(cd "$work/apt" && apt_get apt-get "${private_apt[@]}" download unicode-idna unicode-cldr-core \
    libvulkan-dev)
for deb in "$work"/apt/*.deb; do
    dpkg-deb -x "$deb" "$work/data"
done
vk=$work/data/usr/share/vulkan/registry

cd "$work/src"
# Debian's fixes and generators; not its install layout (kept upstream, so the tree is
# relocatable), not its system zlib (the bundled one is built in), not its arm patches.
grep -E '^(disable|generate|fixes|warnings)/' debian/patches/series | while read -r p; do
    patch -p1 -s <"debian/patches/$p"
done
# And the project's mends of them.
for p in "$project_root"/scripts/wine-patches/*.patch; do
    patch -p1 -s <"$p"
done
sed -i "s|\"/usr/share/unicode/idna\"|\"$work/data/usr/share/unicode/idna\"|;
        s|\"/usr/share/unicode/cldr\"|\"$work/data/usr/share/unicode/cldr\"|" tools/make_unicode
./tools/make_unicode
./tools/make_requests
./tools/make_specfiles
(cd dlls/dsound && ./make_fir)
(cd dlls/opengl32 && ./make_opengl)
(cd dlls/winevulkan && ./make_vulkan -x "$vk/vk.xml" -X "$vk/video.xml")
ln -sf /usr/share/misc/config.sub tools
ln -sf /usr/share/misc/config.guess tools
# The images that Debian's build links to their SVG sources before generating them.
while read -r target svg; do ln -sf "$svg" "$target"; done <<'IMAGES'
dlls/display.drv16/oic_hand.svg ../../dlls/user32/resources/oic_hand.svg
dlls/comctl32/idi_tt_info_md.svg ../../dlls/user32/resources/oic_note.svg
dlls/comctl32/idi_tt_info_sm.svg ../../dlls/user32/resources/oic_note.svg
dlls/comctl32/idi_tt_warn_md.svg ../../dlls/user32/resources/oic_bang.svg
dlls/comctl32/idi_tt_warn_sm.svg ../../dlls/user32/resources/oic_bang.svg
dlls/comctl32/idi_tt_error_md.svg ../../dlls/user32/resources/oic_hand.svg
dlls/comctl32/idi_tt_error_sm.svg ../../dlls/user32/resources/oic_hand.svg
dlls/comctl32/idi_dragarrow.svg ../../dlls/shell32/resources/move.svg
programs/regedit/bin.svg ../../dlls/shell32/resources/image.svg
programs/regedit/folder.svg ../../dlls/shell32/resources/folder.svg
programs/regedit/string.svg ../../dlls/shell32/resources/document.svg
programs/regedit/computer.svg ../../dlls/shell32/resources/mycomputer.svg
programs/regedit/folderopen.svg ../../dlls/shell32/resources/folder_open.svg
programs/taskmgr/window.svg ../../dlls/shell32/resources/window.svg
programs/taskmgr/windowsm.svg ../../dlls/shell32/resources/window.svg
dlls/comdlg32/hdisk.svg ../../dlls/shell32/resources/drive.svg
dlls/comdlg32/folder.svg ../../dlls/shell32/resources/folder.svg
dlls/comdlg32/network.svg ../../dlls/shell32/resources/network.svg
dlls/comdlg32/folder2.svg ../../dlls/shell32/resources/folder_open.svg
dlls/comdlg32/floppy.svg ../../dlls/shell32/resources/disk_drive.svg
dlls/comdlg32/cdrom.svg ../../dlls/shell32/resources/optical_drive.svg
IMAGES
autoconf -f
autoheader -f

# Of Wine's own programs, only those the checks run and those Wine starts to make a prefix and
# run them in it, as the Windows Qt is trimmed to what the game uses: each of the others is
# left out by its name, but for the 16-bit ones, which go with 16-bit Windows, as the game and
# its checks are 32- and 64-bit.
kept_programs=(cmd conhost explorer msiexec plugplay reg rpcss rundll32 services start svchost
    winecfg wineboot winedevice winepath)
left_out=(--disable-win16)
for program in programs/*/; do
    program=$(basename "$program")
    if [[ " ${kept_programs[*]} " != *" $program "* ]] \
        && grep -qxF "WINE_CONFIG_MAKEFILE(programs/$program)" configure.ac; then
        left_out+=(--disable-"$program")
    fi
done
# Maintainer mode, which makes the images and fonts, builds in the source tree only.
./configure --prefix="$prefix" --enable-archs=i386,x86_64 --disable-tests \
    --enable-maintainer-mode "${left_out[@]}" \
    --without-alsa --without-capi --without-cups --without-dbus --without-ffmpeg \
    --without-gphoto --without-gssapi --without-gstreamer --without-inotify --without-krb5 \
    --without-netapi --without-opencl --without-oss --without-pcap --without-pcsclite \
    --without-pulse --without-sane --without-sdl --without-udev --without-unwind --without-usb \
    --without-v4l2 --without-vulkan --without-wayland --without-gnutls --without-osmesa \
    --without-opengl
# Wine's own headers first, so that no source meets the MinGW headers of the same names.
make -C include -j"$jobs"
make -j"$jobs"
# Stripped: the debug information would be four fifths of the installed size.
make install DESTDIR="$work/install" INSTALL_PROGRAM_FLAGS=-s
# Import libraries serve only programs built against Wine itself.
find "$work/install" -name '*.a' -delete
mv "$work/install$prefix" "$work/wine-10.0-wow64"
tar --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 -C "$work" -cJf "$output" \
    wine-10.0-wow64
echo "WoW64 Wine in $output"
