#!/bin/bash
# Whether this machine runs 32-bit Windows programs under the Wine: runs the 32-bit build's probe
# in a private session, and where it fails, says in one line what was seen.
# Arguments: Wine's loader, the 32-bit probe.exe.
set -euo pipefail
wine=$1
probe=$2
source "$(dirname "$0")/wine_session.sh"
start_wine_session "$wine"
runs_32bit_windows_programs "$wine" "$probe" "the 32-bit build runs in an emulated PC instead"
