#!/bin/bash
# Runs the real Wine with TMPDIR set to a private folder, as a contributor's login may set it:
# the Wine itself must take TMPDIR, as the one built with scripts/wine-patches/ does, where one
# built from Debian's source unmended aborts with "free(): invalid pointer"; and the Wine session
# still runs Windows programs, and leaves nothing of Wine's in that folder or in /tmp. Exits with
# 77, skipped, where the machine lets it hide no /run/user/UID from the Wine, as then the Wine
# reads no TMPDIR and cannot be told.
# Arguments: Wine's loader.
set -euo pipefail
wine=$1
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "Wine with TMPDIR: $*"; exit 1; }
alone=$(mktemp -d)
export TMPDIR
TMPDIR=$(mktemp -d)
trap 'rm -rf "$TMPDIR" "$alone"' EXIT

# The Wine alone, in a prefix and a TMPDIR of its own: its server, asked to end one that is not
# running, first picks its folder, and aborts there if it frees TMPDIR's own string. It picks
# /run/user/UID where that exists, reading no TMPDIR, so that is hidden from it by an empty
# folder in a mount namespace of its own.
mkdir "$alone/prefix"
probe=(env TMPDIR="$alone" WINEPREFIX="$alone/prefix" timeout 300 "$(dirname "$wine")/wineserver"
    -k)
hidden=yes
if [[ -d /run/user/$(id -u) ]]; then
    unshare --user --map-current-user --mount true 2>/dev/null || hidden=
    probe=(unshare --user --map-current-user --mount sh -c \
        'mount -t tmpfs tmpfs /run/user && exec "$@"' sh "${probe[@]}")
fi
said=$("${probe[@]}" 2>&1) && status=0 || status=$?
taken=$(ls -d "$alone"/wine-* 2>/dev/null || true)
if ((status >= 128)); then
    fail "this Wine aborts with TMPDIR set (status $status, '$(tail -n1 <<<"$said")'), as one" \
         "built without scripts/wine-patches/ does"
elif [[ -n $taken ]]; then
    echo "this Wine runs with TMPDIR set: its server took $taken"
elif [[ -z $hidden ]]; then
    echo "Wine with TMPDIR: skipped, as this Wine keeps its server under /run/user/$(id -u)," \
         "where it reads no TMPDIR, and the machine gives no mount namespace to hide it"
    exit 77
else
    fail "this Wine's server took no folder in TMPDIR (status $status, said" \
         "'$(tail -n1 <<<"$said")')"
fi

said=$(
    source "$here/../../harness/wine_session.sh"
    start_wine_session "$wine"
    "$wine" cmd /c echo the Windows side runs 2>&1
    # Where its server was, under /tmp, or under /run/user/UID where that exists.
    echo "server in $(cat "$WINEPREFIX/wineserver" 2>/dev/null || echo run-user)"
) || fail "the session failed: $said"
said=$(tr -d '\r' <<<"$said")
[[ $(tail -n2 <<<"$said" | head -n1) == "the Windows side runs" ]] \
    || fail "a Windows program did not run in the session: $said"
echo "the Wine session runs Windows programs with TMPDIR set"
left=$(find "$TMPDIR" -mindepth 1)
[[ -z $left ]] || fail "the session left $left in TMPDIR"
server=$(tail -n1 <<<"$said")
server=${server#server in }
[[ $server == run-user || ! -e /tmp/$server ]] \
    || fail "the session left its server's folder, /tmp/$server"
echo "and leaves nothing of Wine's behind"
