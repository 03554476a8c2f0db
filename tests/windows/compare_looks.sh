#!/bin/bash
# Checks under Wine that a Windows build looks exactly as another one built with a different Qt:
# the reference build's application test saves what the screen shows of the board, covered and
# played, and of the error dialog, and the build under test must show the same, pixel for pixel.
# Both builds' screenshots are left in their looks/ folders.
# Arguments: Wine's loader, the build under test, the reference build.
set -euo pipefail
wine=$1
build=$(realpath "$2")
reference=$(realpath "$3")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

source "$source_dir/harness/wine_session.sh"
start_wine_session "$wine"

rm -rf "$build/looks" "$reference/looks"
mkdir -p "$build/looks" "$reference/looks"
VANTOREX_LOOKS_DIR=$reference/looks \
    wine_ctest --test-dir "$reference" -R '^tst_application$'
VANTOREX_LOOKS_DIR=$build/looks VANTOREX_REFERENCE_LOOKS=$reference/looks \
    wine_ctest --test-dir "$build" -R '^tst_application$'
for look in board played dialog; do
    [[ -s $build/looks/$look.png ]] || { echo "no screenshot of the $look was made"; exit 1; }
done
echo "$(basename "$build") shows the board, played and not, and the error dialog as $(basename "$reference") does"
