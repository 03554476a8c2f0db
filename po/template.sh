#!/bin/sh
# Writes the catalogues' template, vantorex.pot, from the sources POTFILES lists:
#   po/template.sh OUTPUT
# The creation date is left out, so that the same sources give the same template.
set -eu
output=$(realpath -m "$1")
cd "$(dirname "$0")/.."
xgettext --from-code=UTF-8 --add-comments=TRANSLATORS: --package-name=Vantorex \
    -k -kTr -kTrPlural:1,2 -kGenericName -kComment -kKeywords \
    --files-from=po/POTFILES -o "$output.new"
grep -v '^"POT-Creation-Date: ' "$output.new" > "$output"
rm "$output.new"
