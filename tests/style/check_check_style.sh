#!/bin/bash
# Gives the style check a small project that holds to the style, then the same with one fault
# each: a C++ file formatted otherwise, a Python file that imports what it never uses, and one
# with a line over 100 columns. The sound project must pass, and each fault must fail the check,
# naming its file.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "style faults: $*"
    exit 1
}

sound() {
    rm -rf "$work/project"
    mkdir -p "$work/project/src" "$work/project/tests"
    cp "$here/../../.clang-format" "$work/project/"
    printf '#pragma once\n\nint Answer();\n' >"$work/project/src/Answer.h"
    printf '#include "Answer.h"\n\nint Answer()\n{\n    return 42;\n}\n' \
        >"$work/project/src/Answer.cpp"
    printf 'import sys\n\nprint(sys.argv)\n' >"$work/project/tests/show.py"
}

sound
bash "$here/check_style.sh" "$work/project" >/dev/null || fail "the sound project failed"
echo "ok: the sound project passes"

# expect_fault WHAT FILE: the check must fail and name FILE.
expect_fault() {
    local output
    if output=$(bash "$here/check_style.sh" "$work/project" 2>&1); then
        fail "$1 passed: $output"
    fi
    grep -qF "$2" <<<"$output" || fail "$1 failed without naming $2: $output"
    echo "ok: $1: $output"
}

sound
printf '#include "Answer.h"\n\nint Answer() { return 42; }\n' >"$work/project/src/Answer.cpp"
expect_fault "a C++ file formatted otherwise" src/Answer.cpp

sound
printf 'import os\nimport sys\n\nprint(sys.argv)\n' >"$work/project/tests/show.py"
expect_fault "a Python file with an unused import" tests/show.py

sound
printf 'import sys\n\nprint(sys.argv, "%s")\n' "$(printf 'x%.0s' $(seq 90))" \
    >"$work/project/tests/show.py"
expect_fault "a Python line over 100 columns" tests/show.py:3
