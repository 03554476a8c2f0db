#!/bin/bash
# Holds the project's code to its style: every C++ file formatted as .clang-format says, and
# every Python file within 100 columns, with pyflakes silent on it. With --fix, formats those C++
# files in place first, as clang-format -i does, and then checks.
# Arguments: [--fix] the project's folder.
set -euo pipefail
fix=
if [[ $1 == --fix ]]; then
    fix=yes
    shift
fi
cd "$1"
fail() {
    echo "style: $*"
    exit 1
}
# The project's own code; build folders hold generated code of other styles.
mapfile -t cpp < <(find src harness tests bench -name build -prune -o \
    \( -name '*.cpp' -o -name '*.h' \) -type f -print 2>/dev/null | LC_ALL=C sort)
mapfile -t python < <(find . -path ./build -prune -o -path ./.git -prune -o -name '*.py' \
    -type f -print | LC_ALL=C sort)
[[ ${#cpp[@]} -gt 0 ]] || fail "no C++ file found in $PWD"
[[ -z $fix ]] || clang-format -i "${cpp[@]}"
if ! report=$(clang-format --dry-run --Werror "${cpp[@]}" 2>&1); then
    fail "not formatted as .clang-format says: $(grep -o '^[^:]*\.\(cpp\|h\)' <<<"$report" \
        | LC_ALL=C sort -u | tr '\n' ' ')(check_style.sh --fix formats them)"
fi
if [[ ${#python[@]} -gt 0 ]]; then
    report=$(/usr/bin/python3 -m pyflakes "${python[@]}" 2>&1) || fail "pyflakes: $report"
    long=$(awk 'length > 100 { print FILENAME ":" FNR }' "${python[@]}")
    [[ -z $long ]] || fail "Python lines over 100 columns: $(tr '\n' ' ' <<<"$long")"
fi
echo "${#cpp[@]} C++ files formatted as .clang-format says; ${#python[@]} Python files within 100" \
    "columns, pyflakes silent on them"
