#!/bin/bash
# The README's play command on a Wayland session with no X display: scripts/play.sh must install
# what the game needs there, build it and start it natively on Wayland, where it makes its
# window. A headless weston is the session; the game's own Wayland log tells what it made.
# Arguments: a folder for the logs.
set -euo pipefail
work=$1
here=$(cd "$(dirname "$0")" && pwd)
scale=${VANTOREX_TIME_SCALE:-1}
rm -rf "$work"
mkdir -p "$work"
fail() {
    echo "play on Wayland: $*"
    exit 1
}
unset DISPLAY
socket=wayland-vantorex-play
weston --backend=headless-backend.so --socket=$socket --idle-time=0 >"$work/weston.log" 2>&1 &
compositor=$!
game=
trap 'kill $compositor ${game:-} 2>/dev/null || true' EXIT
# Far beyond what a loaded machine needs, the build included; each wait stops once it holds.
wait_for() {
    local seconds=$(($1 * scale)) started=$SECONDS
    shift
    until "$@"; do
        ((SECONDS - started < seconds)) || return 1
        sleep 0.2
    done
}
wait_for 60 test -S "$XDG_RUNTIME_DIR/$socket" \
    || fail "weston opened no socket within 60 s: $(tail -n 5 "$work/weston.log")"

# From a copy of the project, so that the command's build lands there, not in the checkout.
mkdir "$work/project"
tar -C "$here/../.." --exclude=./build --exclude=./.git -cf - . | tar -C "$work/project" -xf -
WAYLAND_DISPLAY=$socket WAYLAND_DEBUG=client bash "$work/project/scripts/play.sh" \
    >"$work/play.log" 2>&1 &
game=$!
titled() { grep -q 'xdg_toplevel@[0-9]*\.set_title("Vantorex")' "$work/play.log"; }
shown() { grep -q 'wl_surface@[0-9]*\.commit()' "$work/play.log"; }
titled_or_ended() { titled || ! kill -0 "$game" 2>/dev/null; }
wait_for 900 titled_or_ended || fail "no window within 900 s"
kill -0 $game 2>/dev/null \
    || fail "scripts/play.sh ended without a window: $(grep -v '^\[' "$work/play.log" | tail -n 5)"
wait_for 60 shown || fail "the game's window was never drawn"
grep -q 'wl_display@1\.get_registry' "$work/play.log" || fail "the game did not talk Wayland"
echo "scripts/play.sh built the game and started it natively on Wayland, with no X display"
