#!/bin/bash
# Gives the style check a small project that holds to the style, then the same with one fault
# each: a C++ source or header formatted otherwise, in each folder that holds C++, a Python file
# that imports what it never uses, in each folder that holds Python, and one with a line over 100
# columns. The sound project must pass, and each fault must fail the check,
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

# A misformatted source and header in every folder the project keeps C++ in, a subfolder too.
for file in src/Unit.cpp src/Unit.h harness/Session.cpp harness/Session.h tests/tst_unit.cpp \
    tests/common/Fixture.h tests/e2e/tst_play.cpp bench/bench_unit.cpp bench/Plain.h; do
    sound
    mkdir -p "$work/project/$(dirname "$file")"
    printf '#pragma once\nint Answer() { return 42; }\n' >"$work/project/$file"
    expect_fault "a C++ file formatted otherwise, $file" "$file"
done

for file in tests/show.py tests/web/show.py harness/show.py bench/show.py; do
    sound
    mkdir -p "$work/project/$(dirname "$file")"
    printf 'import os\nimport sys\n\nprint(sys.argv)\n' >"$work/project/$file"
    expect_fault "a Python file with an unused import, $file" "$file"
done

sound
printf 'import sys\n\nprint(sys.argv, "%s")\n' "$(printf 'x%.0s' $(seq 90))" \
    >"$work/project/tests/show.py"
expect_fault "a Python line over 100 columns" tests/show.py:3

# --fix formats every file the check holds, and the check then passes.
sound
mkdir -p "$work/project/tests/common"
printf '#pragma once\nint Answer() { return 42; }\n' >"$work/project/tests/common/Fixture.h"
printf '#include "Answer.h"\n\nint Answer() { return 42; }\n' >"$work/project/src/Answer.cpp"
bash "$here/check_style.sh" --fix "$work/project" >/dev/null \
    || fail "--fix left a fault: $(bash "$here/check_style.sh" "$work/project" 2>&1)"
grep -qx '    return 42;' "$work/project/src/Answer.cpp" || fail "--fix did not format src/Answer.cpp"
echo "ok: --fix formats the files the check holds, which then pass"
