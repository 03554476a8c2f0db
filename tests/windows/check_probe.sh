#!/bin/bash
# Runs the checks under Wine with a stand-in for Wine's loader, a 32-bit and a 64-bit build, to
# show how they take the probe. A loader that crashes on it, as on a machine that runs no 32-bit
# code, gets one line from the test command's question, which then sends the 32-bit build to an
# emulated PC; given the 32-bit build all the same, the checks fail with one line and run none of
# it. A loader that runs the probe goes on to the build's tests, and a failing one fails the
# checks. The 64-bit build's tests run whatever the probe does.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "probe: $*"; exit 1; }

# The stand-in loader: it logs every program it is asked to run, boots a prefix, answers Wine's
# own commands, crashes on the probe or runs it as PROBE says, and fails every other program.
mkdir -p "$work/wine/bin" "$work/wine/share/wine/fonts"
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
        if [[ $PROBE == other-line ]]; then
            printf 'Windows program ran, 64-bit\r\n'
        else
            printf 'Windows program ran, 32-bit\r\n'
        fi
        [[ $PROBE == other-status ]] && exit 0
        exit 42 ;;
    *) exit 1 ;;
esac
LOADER
printf '#!/bin/bash\n' >"$work/wine/bin/wineserver"
chmod +x "$work/wine/bin/"*

# A build of each kind, whose one test fails.
stand_in_build() {
    local build=$work/$1
    mkdir -p "$build/tests"
    touch "$build/vantorex-1.0.0-$1.msi" "$build/tests/probe.exe"
    cat >"$build/CTestTestfile.cmake" <<TESTS
add_test(tst_minebutton "$work/wine/bin/wine" "$build/tests/tst_minebutton_$1.exe")
TESTS
}
stand_in_build win32
stand_in_build win64
endtoend=$work/endtoend
printf '#!/bin/bash\necho "end to end $*" >>"$LOADER_LOG"\n' >"$endtoend"
chmod +x "$endtoend"

# run PROBE COMMAND...: the command's output and status with that loader.
run() {
    export PROBE=$1 LOADER_LOG=$work/$1.log
    shift
    : >"$LOADER_LOG"
    output=$("$@" 2>&1) && status=0 || status=$?
}
checks() {
    bash "$source_dir/tests/windows/wine_checks.sh" "$work/wine/bin/wine" "$endtoend" "$@"
}
seen='the 32-bit probe ended with status 139, killed by signal 11, and said nothing'
# What the loader ran besides booting and answering Wine's own commands.
ran() { grep -v -e '^wineboot' -e '^reg ' -e '^--version' -e '^cmd ' "$LOADER_LOG" || true; }

run crash bash "$source_dir/tests/windows/runs_32bit.sh" "$work/wine/bin/wine" \
    "$work/win32/tests/probe.exe"
[[ $status -ne 0 ]] || fail "a loader that crashes on the probe was taken to run 32-bit code"
[[ $output == "32-bit Windows programs do not run on this machine: $seen"*"; the 32-bit build runs in an emulated PC instead" ]] \
    || fail "a crashed probe was not said in one line with what follows: $output"
run runs bash "$source_dir/tests/windows/runs_32bit.sh" "$work/wine/bin/wine" \
    "$work/win32/tests/probe.exe"
[[ $status -eq 0 && -z $output ]] \
    || fail "a probe that ran was not taken to run 32-bit code (status $status): $output"
echo "the test command's question: one line and the emulated PC after a crash, none after a run"

# The probe ran only where it says so and ends as it should, both.
for probe in other-line other-status; do
    run "$probe" bash "$source_dir/tests/windows/runs_32bit.sh" "$work/wine/bin/wine" \
        "$work/win32/tests/probe.exe"
    [[ $status -ne 0 && $output == "32-bit Windows programs do not run on this machine: "* ]] \
        || fail "a probe with the $probe was taken to run 32-bit code: $output"
done
echo "a probe that says another line, or ends with another status: taken not to run"

run crash checks "$work/win32"
[[ $status -ne 0 ]] || fail "a loader that crashes on the probe passed the 32-bit checks: $output"
line=$(grep -c "^32-bit Windows programs do not run on this machine: $seen" <<<"$output" || true)
[[ $line -eq 1 ]] || fail "a crashed probe was not reported in one line: $output"
grep -q "the 32-bit build's runs under Wine cannot go on$" <<<"$output" \
    || fail "the line does not say that the checks cannot go on: $output"
[[ $(ran) == *probe.exe ]] || fail "after a crashed probe the 32-bit build still ran: $(ran)"
echo "a crashed probe given the 32-bit build: one line, no 32-bit run, the checks failed"

run crash checks "$work/win64"
[[ $status -ne 0 ]] || fail "the 64-bit build's failing test passed the checks: $output"
grep -q 'tst_minebutton_win64\.exe$' "$LOADER_LOG" \
    || fail "the 64-bit build's tests did not run where 32-bit programs do not: $(ran)"
! grep -q 'probe\.exe$' "$LOADER_LOG" || fail "the 64-bit build was taken for a 32-bit one"
echo "a loader that crashes on 32-bit programs: the 64-bit tests ran all the same"

run runs checks "$work/win32"
[[ $status -ne 0 ]] || fail "a failing 32-bit test passed the checks once the probe ran: $output"
grep -q 'tst_minebutton_win32\.exe$' "$LOADER_LOG" \
    || fail "the 32-bit tests did not run after the probe"
! grep -q 'do not run on this machine' <<<"$output" || fail "a probe that ran was reported as not"
echo "a probe that ran: the 32-bit tests ran, and the failing one failed the checks"
