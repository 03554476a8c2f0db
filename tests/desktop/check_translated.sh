#!/bin/bash
# The desktop entry or the AppStream metadata, as the build translates it: valid, and in every
# language po/LINGUAS lists, each translated key or element once.
# Arguments: desktop or metainfo, the file, po/LINGUAS.
set -euo pipefail
kind=$1
file=$2
mapfile -t languages < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' "$3")
[[ ${#languages[@]} -gt 0 ]] || { echo "no language in $3"; exit 1; }

count() { grep -cF -- "$1" "$file" || true; }
if [[ $kind == desktop ]]; then
    desktop-file-validate "$file"
    expected=("GenericName" "Comment" "Keywords")
    for language in "${languages[@]}"; do
        for key in "${expected[@]}"; do
            [[ $(grep -c "^$key\[$language\]=." "$file") -eq 1 ]] ||
                { echo "$file: no $key[$language]"; exit 1; }
        done
    done
else
    appstreamcli validate --no-net --pedantic "$file"
    # Each paragraph and item of the description, and the summary, in each language.
    english=$(grep -cE '<(summary|p|li)>' "$file")
    for language in "${languages[@]}"; do
        got=$(count "xml:lang=\"$language\"")
        [[ $got -eq $english ]] ||
            { echo "$file: $got texts in $language, $english in English"; exit 1; }
    done
    grep -q '<name xml:lang=' "$file" && { echo "$file: the name is translated"; exit 1; }
fi
echo "$file: valid, in ${languages[*]}"
