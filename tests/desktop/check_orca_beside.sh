#!/bin/bash
# Runs the Orca check beside a stand-in for the player's own Orca, a process of this user named
# orca, and beside a second run of itself, all at once: both runs must pass and leave the
# stand-in running. Given a game that ends at once, the check, in its namespace, must fail, and
# say so in one line as soon as the game has ended. Then, where no process namespace can be
# had, the check must say in one line that another Orca runs, rather than wait for an Orca that
# will not start.
# Arguments: the game's executable, a folder for the runs' logs.
set -euo pipefail
game=$1
work=$2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/bin" "$work/no-namespaces"
fail() { echo "Orca beside Orca: $*"; exit 1; }

ln -s "$(command -v sleep)" "$work/bin/orca"
"$work/bin/orca" 3600 &
stand_in=$!
trap 'kill "$stand_in" 2>/dev/null || true' EXIT
pgrep -u "$(id -u)" -x orca | grep -qx "$stand_in" || fail "the stand-in is not seen as an Orca"

# check NAME: one run of the Orca check, its output kept in NAME.out.
check() {
    dbus-run-session -- /usr/bin/python3 "$here/orca_check.py" "$game" "$work/$1" \
        >"$work/$1.out" 2>&1
}
check first &
first=$!
check second &
second=$!
status=0
for run in first second; do
    pid=$first
    [[ $run == second ]] && pid=$second
    if ! wait "$pid"; then
        echo "the $run of two runs beside another Orca failed:"
        grep -E '^(FAIL|PASS)' "$work/$run.out" || tail -n 5 "$work/$run.out"
        status=1
    fi
done
[[ $status -eq 0 ]] || exit 1
kill -0 "$stand_in" 2>/dev/null || fail "the stand-in Orca was ended"
echo "two runs at once beside another Orca of this user passed, and left it running"

printf '#!/bin/sh\nexit 3\n' >"$work/bin/ends-at-once"
chmod +x "$work/bin/ends-at-once"
started=$SECONDS
said=$(dbus-run-session -- /usr/bin/python3 "$here/orca_check.py" "$work/bin/ends-at-once" \
    "$work/ended" 2>&1) && fail "a game that ended at once passed: $said"
line=$(grep '^FAIL' <<<"$said" || true)
[[ $line == "FAIL: the game's window, when it became active: the game ended with status 3 before Orca said '^Vantorex frame'" ]] \
    || fail "a game that ended at once was said as: $said"
echo "a game that ends at once: the check fails, saying so in one line, in $((SECONDS - started)) s"

printf '#!/bin/sh\necho "unshare: unshare failed: Operation not permitted" >&2\nexit 1\n' \
    >"$work/no-namespaces/unshare"
chmod +x "$work/no-namespaces/unshare"
said=$(PATH=$work/no-namespaces:$PATH timeout 60 dbus-run-session -- /usr/bin/python3 \
    "$here/orca_check.py" "$game" "$work/refused" 2>&1) && fail "it passed without a namespace"
# Other Orcas of this user, a player's own among them, may be named beside the stand-in.
line=$(grep '^FAIL' <<<"$said" || true)
[[ $(grep -c '^FAIL' <<<"$said") -eq 1 && $line == "FAIL: another Orca of this user runs (process "*"$stand_in"*"), and this machine gives the check no process namespace to run beside it (unshare: unshare: unshare failed: Operation not permitted)" ]] \
    || fail "without a namespace it said: $said"
echo "without a namespace, beside another Orca: one line saying so"
