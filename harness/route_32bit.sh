#!/bin/bash
# Which way the 32-bit build's runs under the Wine go: prints "native" where this machine runs
# 32-bit Windows programs under the Wine, as the 32-bit build's probe shows in a private session,
# and "emulated" where it does not, or where VANTOREX_EMULATED_PC=yes asks for the emulated PC;
# then one line says why, but for a native run that was not asked otherwise.
# Arguments: Wine's loader, the 32-bit probe.exe.
set -euo pipefail
wine=$1
probe=$2
if [[ ${VANTOREX_EMULATED_PC:-} == yes ]]; then
    echo emulated
    echo "The 32-bit build runs in an emulated PC, as VANTOREX_EMULATED_PC asks"
    exit 0
fi
source "$(dirname "$0")/wine_session.sh"
# What the session says, as when it makes a prefix to keep, is not the route.
start_wine_session "$wine" >&2
if why=$(runs_32bit_windows_programs "$wine" "$probe" \
    "the 32-bit build runs in an emulated PC instead"); then
    echo native
else
    echo emulated
    echo "$why"
fi
