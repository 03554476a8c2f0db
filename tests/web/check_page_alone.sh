#!/bin/bash
# A web contributor's build: the page configured and built alone, with no Qt looked for, into a
# folder of its own; it must make the same page as the full build does.
#   check_page_alone.sh SOURCE FOLDER FULL_PAGE
set -euo pipefail
source_dir=$1 folder=$2 full_page=$3
rm -rf "$folder"
if ! cmake -S "$source_dir" -B "$folder" -G Ninja -DVANTOREX_PAGE_ONLY=ON >"$folder.log" 2>&1 ||
    ! cmake --build "$folder" --target vantorex_page >>"$folder.log" 2>&1; then
    cat "$folder.log"
    echo "the page alone did not configure and build; its log is above" >&2
    exit 1
fi
# Any find_package of Qt leaves its folder's entry in the cache, found or not.
if grep -q '^QT\(5\|6\)\?_DIR:\|^Qt[56]_DIR:' "$folder/CMakeCache.txt"; then
    echo "the page alone looked for Qt: $(grep '_DIR:' "$folder/CMakeCache.txt" | grep -i '^qt')" >&2
    exit 1
fi
for file in index.html sw.js; do
    if ! cmp -s "$folder/web/page/$file" "$full_page/$file"; then
        echo "the page alone made another $file than the full build's" >&2
        exit 1
    fi
done
echo "the page alone built, without Qt, the same index.html and sw.js as the full build"
