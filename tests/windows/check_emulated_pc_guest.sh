#!/bin/bash
# Boots the real emulated PC, with Debian's kernel and the real init, and gives it a command that
# fails: the command must run in the caller's folder, and the run must show its output and end
# with its status, as a failing 32-bit run in the guest must fail the test command. The guest's
# kernel is kept in DIR for the next run.
# Arguments: DIR.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "emulated PC's guest: $*"; exit 1; }

# From a folder of its own, which the command must run in, as a check runs in its build folder.
dir=$(mkdir -p "$1" && realpath "$1")
caller=$(mktemp -d)
trap 'rm -rf "$caller"' EXIT
cd "$caller"
output=$(bash "$here/../../harness/emulated_pc.sh" "$dir" bash -c \
    'echo "the guest runs $(uname -n) as $(id -un) in $PWD"; exit 3' 2>&1) && status=0 || status=$?
grep -qxF "the guest runs emulated-pc as root in $caller" <<<"$output" \
    || fail "the command did not run in the guest, in the caller's folder $caller: $output"
[[ $status -eq 3 ]] || fail "a command that ended with 3 in the guest ended the run with $status: $output"
grep -qxF "emulated PC: the guest's command ended with status 3" <<<"$output" \
    || fail "the command's status was not said: $output"
echo "a command that fails in the real guest: its output, and its status, $status"
