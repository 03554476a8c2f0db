#!/bin/bash
# Runs a check apart from the desktop it is started from (leave_desktop.sh), so that it passes
# there as anywhere, with a runtime folder of the check's own.
# Arguments: the runtime folder, the check's own VARIABLE=value settings, then the check.
set -euo pipefail
source "$(dirname "$0")/leave_desktop.sh"
runtime=$1
shift
leave_desktop
rm -rf "$runtime"
mkdir -p -m 0700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
while [[ $1 == [A-Z_]*=* ]]; do
    export "${1?}"
    shift
done
exec "$@"
