#!/bin/bash
# Runs the checks under Wine with a stand-in for Wine's loader, a 32-bit and a 64-bit build, to
# show how they take the probe. A loader that crashes on it, as on a machine that runs no 32-bit
# code, gets one line from the question the 32-bit checks ask first, which then sends them to an
# emulated PC; given the 32-bit build all the same, the checks fail with one line and run none of
# it. A loader that runs the probe goes on to the build's tests, and a failing one fails the
# checks. The 64-bit build's tests run whatever the probe does. The route the 32-bit build's
# checks take follows the probe, or VANTOREX_EMULATED_PC. And run as the emulated PC runs them,
# started from a desktop, the checks leave that desktop, grow each test's bound by the machine's
# slowness, leave UI Automation out there, and install the 64-bit package over the 32-bit one.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
version=$(sed -n 's/^project(Vantorex VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "probe: $*"; exit 1; }
# The stand-in cases set the settings they test; the caller's are not theirs.
unset "${!VANTOREX_@}"

# The stand-in loader: it logs every program it is asked to run, boots a prefix, answers Wine's
# own commands, crashes on the probe or runs it as PROBE says, and fails every other program; with
# PASS=yes it runs every other program as one that passes. It logs the desktop it is run on.
mkdir -p "$work/wine/bin" "$work/wine/share/wine/fonts"
touch "$work/wine/share/wine/fonts/"{tahoma,tahomabd}.ttf
cat >"$work/wine/bin/wine" <<'LOADER'
#!/bin/bash
echo "$*" >>"$LOADER_LOG"
echo "desktop: ${DBUS_SESSION_BUS_ADDRESS:-}|${AT_SPI_BUS_ADDRESS:-}|$DISPLAY" >>"$LOADER_LOG"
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
    *) [[ ${PASS:-} == yes ]] || exit 1 ;;
esac
LOADER
printf '#!/bin/bash\n' >"$work/wine/bin/wineserver"
chmod +x "$work/wine/bin/"*

# A build of each kind, whose one test fails.
stand_in_build() {
    local build=$work/$1
    mkdir -p "$build/tests/windows"
    touch "$build/vantorex-$version-$1.msi" "$build/tests/windows/probe.exe"
    cat >"$build/CTestTestfile.cmake" <<TESTS
add_test(tst_minebutton "$work/wine/bin/wine" "$build/tests/game/tst_minebutton_$1.exe")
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
ran() {
    grep -v -e '^wineboot' -e '^reg ' -e '^--version' -e '^cmd ' -e '^desktop: ' "$LOADER_LOG" \
        || true
}

route() {
    bash "$source_dir/harness/route_32bit.sh" "$work/wine/bin/wine" \
        "$work/win32/tests/windows/probe.exe"
}
run crash route
[[ $status -eq 0 && $(head -n1 <<<"$output") == emulated ]] \
    || fail "a loader that crashes on the probe did not send the 32-bit build to the emulated PC (status $status): $output"
[[ $(tail -n +2 <<<"$output") == "32-bit Windows programs do not run on this machine: $seen"*"; the 32-bit build runs in an emulated PC instead" ]] \
    || fail "a crashed probe was not said in one line with what follows: $output"
run runs route
[[ $status -eq 0 && $output == native ]] \
    || fail "a probe that ran did not keep the 32-bit build native (status $status): $output"
# A prefix kept between runs, made on the way, changes nothing of what the route says on its
# output, which run_32bit.sh reads.
output=$(PROBE=runs LOADER_LOG=$work/kept.log VANTOREX_WINE_PREFIX_CACHE=$work/prefix-cache \
    route 2>/dev/null) || fail "with a prefix to keep, the route failed: $output"
[[ $output == native ]] || fail "with a prefix to keep, the route said more than native: $output"
VANTOREX_EMULATED_PC=yes run runs route
[[ $status -eq 0 && $output == $'emulated\nThe 32-bit build runs in an emulated PC, as VANTOREX_EMULATED_PC asks' ]] \
    || fail "VANTOREX_EMULATED_PC=yes did not send the 32-bit build to the emulated PC: $output"
[[ ! -s $LOADER_LOG ]] || fail "asked for the emulated PC, the route still ran Wine: $(cat "$LOADER_LOG")"
echo "the 32-bit build's route: emulated after a crash, with one line, native after a run, with a prefix kept too, emulated when asked"

# The probe ran only where it says so and ends as it should, both.
for probe in other-line other-status; do
    run "$probe" route
    [[ $(head -n1 <<<"$output") == emulated \
        && $(tail -n +2 <<<"$output") == "32-bit Windows programs do not run on this machine: "* ]] \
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

# As the emulated PC runs them, from a stand-in desktop: the scripts are copied, with the
# installer's check and ctest stood in by ones that log what they were given.
copy=$work/source
mkdir -p "$copy/tests"
cp -r "$source_dir/tests/windows" "$copy/tests/"
cp -r "$source_dir/harness" "$copy/"
printf '#!/bin/bash\necho "installer $*" >>"$LOADER_LOG"\n' >"$copy/tests/windows/check_install.sh"
mkdir -p "$work/ctest-bin"
printf '#!/bin/bash\necho "ctest $*" >>"$LOADER_LOG"\n' >"$work/ctest-bin/ctest"
chmod +x "$work/ctest-bin/ctest"
mkdir -p "$work/win32/msi-stage" "$work/win64/msi-stage"
emulated() {
    PASS=yes PATH=$work/ctest-bin:$PATH VANTOREX_TIME_SCALE=${scale:-20} DISPLAY=:standin-desktop \
        DBUS_SESSION_BUS_ADDRESS=unix:path=$work/desktop-bus \
        AT_SPI_BUS_ADDRESS=unix:path=$work/desktop-a11y-bus \
        bash "$copy/tests/windows/wine_checks.sh" "$@" "$work/wine/bin/wine" "$endtoend" \
        "$work/win32"
}
run runs emulated --over "$work/win64"
[[ $status -eq 0 ]] || fail "the checks as the emulated PC runs them failed: $output"
grep -qxF "installer $work/wine/bin/wine $work/win32/vantorex-$version-win32.msi $version $endtoend $work/win32/msi-stage $copy/data/windows/vantorex.wxs $work/win64/vantorex-$version-win64.msi $work/win64/msi-stage" "$LOADER_LOG" \
    || fail "the 64-bit package was not installed over the 32-bit one: $(grep '^installer' "$LOADER_LOG")"
! grep -q 'uia_check' "$LOADER_LOG" || fail "UI Automation ran on a slow machine: $(ran)"
bounds=$(grep '^ctest' "$LOADER_LOG" | grep -c -- '--timeout 2400 ' || true)
[[ $bounds -ge 1 && $bounds -eq $(grep -c '^ctest' "$LOADER_LOG") ]] \
    || fail "the tests' bound did not grow 20 times: $(grep '^ctest' "$LOADER_LOG")"
! grep '^desktop: ' "$LOADER_LOG" | grep -qv '^desktop: ||:[0-9]' \
    || fail "a Windows program saw the desktop the checks were started from: $(grep '^desktop' "$LOADER_LOG")"
echo "as the emulated PC runs them: apart from the desktop, bounds grown, no UI Automation, the 64-bit package installed over the 32-bit one"
scale=1 run runs emulated
grep -q 'uia_check\.exe' "$LOADER_LOG" || fail "at the native pace, UI Automation did not run"
echo "at the native pace, UI Automation runs"

# run_32bit.sh takes the route: a check runs here where the probe runs, and goes to the emulated
# PC, stood in by one that logs what it was given, where the probe crashes; with --prepare it
# makes the emulated PC and its prefix only where the route goes there.
cat >"$copy/harness/emulated_pc.sh" <<'GUEST'
#!/bin/bash
echo "emulated PC $* with the prefixes in ${VANTOREX_WINE_PREFIX_CACHE:-nowhere}" >>"$LOADER_LOG"
GUEST
route32() {
    bash "$copy/harness/run_32bit.sh" "$@" "$work/wine/bin/wine" \
        "$work/win32/tests/windows/probe.exe" "$work/guest" bash -c 'echo "ran here" >>"$LOADER_LOG"'
}
in_guest="emulated PC $work/guest"
run runs route32
[[ $status -eq 0 ]] && grep -qx 'ran here' "$LOADER_LOG" && ! grep -q '^emulated PC' "$LOADER_LOG" \
    || fail "with a probe that runs, the check did not run here alone: $(ran)"
run crash route32
[[ $status -eq 0 ]] && ! grep -qx 'ran here' "$LOADER_LOG" \
    && grep -qxF "$in_guest bash -c echo \"ran here\" >>\"\$LOADER_LOG\" with the prefixes in $work/guest/shared" "$LOADER_LOG" \
    || fail "with a probe that crashes, the check did not go to the emulated PC alone: $(ran)"
run runs route32 --prepare
[[ $status -eq 0 && $output == *"no emulated PC is needed" ]] && [[ $(ran) != *"emulated PC"* ]] \
    || fail "with a probe that runs, --prepare made an emulated PC: $output $(ran)"
run crash route32 --prepare
grep -qxF "$in_guest bash $copy/harness/make_prefix.sh $work/wine/bin/wine $work/guest/shared with the prefixes in $work/guest/shared" "$LOADER_LOG" \
    || fail "with a probe that crashes, --prepare did not make the guest's prefix: $(ran)"
echo "run_32bit.sh: here where the probe runs, in the emulated PC where it crashes, and prepares only that"
