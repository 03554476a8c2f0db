#!/bin/bash
# Makes the Wine prefix the checks under Wine start from, in a private session, and keeps it in
# a folder as a tarball, which each check then unpacks into a session of its own.
# Arguments: Wine's loader, the folder.
set -euo pipefail
wine=$1
export VANTOREX_WINE_PREFIX_CACHE=$2
rm -f "$VANTOREX_WINE_PREFIX_CACHE"/prefix-*.tar
source "$(dirname "$0")/wine_session.sh"
start_wine_session "$wine"
