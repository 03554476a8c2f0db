#!/bin/bash
# Builds the release of the checkout's commit twice, from two clones at different paths, the
# second in another time zone, locale and umask, on another file system where /dev/shm is one,
# and minutes after the first, and compares the two dist/ folders byte for byte, showing where
# any two files differ; then checks SHA256SUMS as a player would.
# Arguments: the checkout. The static Qts come from VANTOREX_WINDOWS_QT and VANTOREX_WINDOWS_QT64.
set -euo pipefail
checkout=$1
fail() {
    echo "reproducible: $*"
    exit 1
}

work=$(mktemp -d)
# File systems list a folder in orders of their own, which an archive must not follow.
elsewhere=$work
[[ -d /dev/shm && -w /dev/shm ]] && elsewhere=$(mktemp -d -p /dev/shm)
trap 'rm -rf "$work" "$elsewhere"' EXIT
first=$work/first/vantorex
second=$elsewhere/somewhere/else/deeper/vantorex-copy

(umask 022 && git clone -q "$checkout" "$first")
(cd "$first" && umask 022 && TZ=UTC LC_ALL=C.UTF-8 \
    bash scripts/release.sh >/dev/null)
(umask 077 && git clone -q "$checkout" "$second")
(cd "$second" && umask 077 && TZ=Pacific/Kiritimati LC_ALL=POSIX \
    bash scripts/release.sh >/dev/null)

version=$(source "$first/scripts/lib.sh" && project_version)
expected="SHA256SUMS vantorex-$version-web.zip vantorex-$version-win32.msi vantorex-$version-win32.zip \
vantorex-$version-win64.msi vantorex-$version-win64.zip vantorex-$version.tar.xz \
vantorex_${version}_amd64.deb"
for dist in "$first/dist" "$second/dist"; do
    [[ $(cd "$dist" && echo *) == "$expected" ]] || fail "dist/ holds $(cd "$dist" && echo *)"
done

differing=()
for file in $expected; do
    if ! cmp -s "$first/dist/$file" "$second/dist/$file"; then
        echo "reproducible: $file differs between the two builds:"
        diffoscope --text - --max-report-size 100000 "$first/dist/$file" "$second/dist/$file" \
            || true
        differing+=("$file")
    fi
done
[[ ${#differing[@]} -eq 0 ]] || fail "${#differing[@]} of the release's files differ: ${differing[*]}"

(cd "$first/dist" && sha256sum -c --quiet SHA256SUMS) || fail "SHA256SUMS does not check out"
echo "reproducible: the two builds of $(git -C "$first" rev-parse --short HEAD), in" \
     "$(df --output=fstype "$first" | tail -1) and $(df --output=fstype "$second" | tail -1)," \
     "gave the same bytes, file by file:"
(cd "$first/dist" && cat SHA256SUMS)
