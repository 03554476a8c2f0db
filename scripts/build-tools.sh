#!/bin/bash
# Builds every tool that .ci/run takes from ../shared, from their sources, at fixed prefixes in
# /opt, and leaves the archives as ../shared lays them out: OUTPUT/windows/ holds the trimmed and
# the full static Qt 5.15 for 32-bit and 64-bit Windows and the WoW64 Wine.
#   bash scripts/build-tools.sh SOURCES OUTPUT [REFERENCE]
# SOURCES holds qtbase-everywhere-src-5.15.13.tar.xz, wine_10.0~repack.orig.tar.xz and
# wine_10.0~repack-6.debian.tar.xz, as ../shared/windows/ does. Runs as root, or with sudo, for
# the prefixes in /opt; HACKING.md says how long each took. Given REFERENCE, a folder laid out
# as ../shared is, it then compares each archive with the one there: the same bytes, or how many
# of their files differ, and which.
set -euo pipefail
source "$(dirname "$0")/lib/builds.sh"
sources=$(realpath "$1")
output=$(realpath -m "$2")
reference=${3:+$(realpath "$3")}
mkdir -p "$output/windows"
as_root=()
[[ $(id -u) -eq 0 ]] || as_root=(sudo)

# build_in_opt NAME COMMAND...: runs a build whose prefix is /opt/NAME and moves the archive it
# leaves beside the prefix into the output.
build_in_opt() {
    local name=$1 folder=$2
    shift 2
    "${as_root[@]}" mkdir -p /opt
    "${as_root[@]}" "$@"
    "${as_root[@]}" mv "/opt/$name.tar.xz" "$output/$folder/$name.tar.xz"
}

qt_source=$sources/qtbase-everywhere-src-5.15.13.tar.xz
for triple in i686-w64-mingw32 x86_64-w64-mingw32; do
    build_in_opt "qt-5.15.13-lite-$triple" windows bash "$project_root/scripts/build-windows-qt.sh" \
        "$qt_source" "/opt/qt-5.15.13-lite-$triple" "$triple"
    build_in_opt "qt-5.15.13-static-$triple" windows bash \
        "$project_root/scripts/build-windows-qt.sh" --full "$qt_source" \
        "/opt/qt-5.15.13-static-$triple" "$triple"
done
bash "$project_root/scripts/build-wine-wow64.sh" "$sources" \
    "$output/windows/wine-10.0-wow64-x86_64-debian12.tar.xz"
echo "every tool CI takes is in $output"
(cd "$output" && sha256sum windows/*.tar.xz)
[[ -n $reference ]] || exit 0

# compare ARCHIVE: the built archive against the reference's of the same name.
compare() {
    local name=$1 work
    if cmp -s "$output/$name" "$reference/$name"; then
        echo "$name: the same bytes as the reference's"
        return
    fi
    work=$(mktemp -d)
    mkdir "$work/built" "$work/reference"
    tar -xJf "$output/$name" -C "$work/built"
    tar -xJf "$reference/$name" -C "$work/reference"
    (cd "$work/built" && find . -type f -exec sha256sum {} + | sort -k2) >"$work/built.sums"
    (cd "$work/reference" && find . -type f -exec sha256sum {} + | sort -k2) >"$work/reference.sums"
    local files differ
    files=$(wc -l <"$work/reference.sums")
    differ=$(diff "$work/built.sums" "$work/reference.sums" | grep -c '^>' || true)
    if diff -q <(cut -c67- "$work/built.sums") <(cut -c67- "$work/reference.sums") >/dev/null; then
        echo "$name: the same $files files as the reference's, $differ of them of other bytes:"
    else
        echo "$name: other files than the reference's $files, and $differ differ:"
    fi
    { diff "$work/built.sums" "$work/reference.sums" || true; } \
        | sed -n 's/^> [0-9a-f]*  /    /p' | head -n 5 || true
    rm -rf "$work"
}
for archive in "$output"/windows/*.tar.xz; do
    compare "${archive#"$output"/}"
done
