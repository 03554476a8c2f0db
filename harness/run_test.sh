#!/bin/bash
# Runs a cross-built QtTest program under Wine and shows what it reported. QtTest's console
# output does not reach a terminal under Wine, so the program writes it to a file instead.
# Arguments: Wine's loader, the test program, the program's own arguments. VANTOREX_WINE, where
# set, names the loader instead, as one installed after the build was configured.
# Needs DISPLAY and WINEPREFIX, as the test command's Windows session sets them.
set -uo pipefail
wine=${VANTOREX_WINE:-$1}
program=$2
shift 2
report=$(mktemp)
trap 'rm -f "$report"' EXIT
"$wine" "$program" -o "$report,txt" "$@"
status=$?
cat "$report"
# QtTest's status is the number of failures; a program that wrote nothing did not run.
[[ -s $report ]] || { echo "$(basename "$program") reported nothing (status $status)"; exit 1; }
exit "$status"
