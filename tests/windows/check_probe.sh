#!/bin/bash
# Runs the checks under Wine with a stand-in for Wine's loader and one 32-bit build, to show how
# they take the probe: a loader that crashes on it, as on a machine that runs no 32-bit code,
# gets one line and no 32-bit run, and the checks pass; a loader that runs it goes on to the
# build's tests, and a failing one fails the checks.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "probe: $*"; exit 1; }

# The stand-in loader: it logs every program it is asked to run, boots a prefix, answers Wine's
# own commands, crashes on the probe or runs it as PROBE says, and fails every other program.
mkdir -p "$work/wine/bin" "$work/wine/share/wine/fonts" "$work/build/tests"
touch "$work/wine/share/wine/fonts/"{tahoma,tahomabd}.ttf
cat >"$work/wine/bin/wine" <<'LOADER'
#!/bin/bash
echo "$*" >>"$LOADER_LOG"
case $1 in
    wineboot) mkdir -p "$WINEPREFIX/drive_c/windows/Fonts" ;;
    reg | winecfg) ;;
    --version) echo wine-stand-in ;;
    cmd) printf 'Microsoft Windows 10.0.19045\r\n' ;;
    */probe.exe)
        [[ $PROBE == crash ]] && kill -SEGV $$
        printf 'Windows program ran, 32-bit\r\n'
        exit 42 ;;
    *) exit 1 ;;
esac
LOADER
printf '#!/bin/bash\n' >"$work/wine/bin/wineserver"
chmod +x "$work/wine/bin/"*

build=$work/build
touch "$build/vantorex-1.0.0-win32.msi" "$build/tests/probe.exe"
cat >"$build/CTestTestfile.cmake" <<TESTS
add_test(tst_minebutton "$work/wine/bin/wine" "$build/tests/tst_minebutton.exe")
TESTS
endtoend=$work/endtoend
printf '#!/bin/bash\necho "end to end $*" >>"$LOADER_LOG"\n' >"$endtoend"
chmod +x "$endtoend"

# run PROBE: the checks' output and status with that loader.
run() {
    export PROBE=$1 LOADER_LOG=$work/$1.log
    : >"$LOADER_LOG"
    output=$(bash "$source_dir/tests/windows/wine_checks.sh" "$work/wine/bin/wine" "$endtoend" \
        "$build" 2>&1) && status=0 || status=$?
}

run crash
[[ $status -eq 0 ]] || fail "a loader that crashes on the probe failed the checks: $output"
seen='the 32-bit probe ended with status 139, killed by signal 11, and said nothing'
line=$(grep -c "^32-bit Windows programs do not run on this machine: $seen" <<<"$output" || true)
[[ $line -eq 1 ]] || fail "a crashed probe was not reported in one line: $output"
grep -q 'its runs under Wine skipped$' <<<"$output" || fail "the line does not say what is skipped"
ran=$(grep -v -e '^wineboot' -e '^reg ' -e '^--version' -e '^cmd ' -e 'probe\.exe$' \
    "$LOADER_LOG" || true)
[[ -z $ran ]] || fail "after a crashed probe the 32-bit build still ran: $ran"
echo "a crashed probe: one line, no 32-bit run, the checks passed"

run runs
[[ $status -ne 0 ]] || fail "a failing 32-bit test passed the checks once the probe ran: $output"
grep -q 'tst_minebutton\.exe$' "$LOADER_LOG" || fail "the 32-bit tests did not run after the probe"
! grep -q 'do not run on this machine' <<<"$output" || fail "a probe that ran was reported as not"
echo "a probe that ran: the 32-bit tests ran, and the failing one failed the checks"
