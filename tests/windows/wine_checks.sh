#!/bin/bash
# Runs the cross-built Windows games under one WoW64 Wine, in one 64-bit prefix, as 64-bit
# Windows runs 64-bit and 32-bit programs: for each build its in-process tests on the windows
# platform, the end-to-end checks against the real program, its placement with Wine identifying
# as Windows 7 as well as 10, the covered board at 192 dots per inch, what UI Automation finds,
# and its installer: installed, started, upgraded and removed again. The 32-bit build is then
# installed again with the 64-bit package over it, where the 64-bit build is given too, before it
# or with --over. A 32-bit build on a machine that runs no 32-bit code fails the checks with one
# line: run_32bit.sh sends it to an emulated PC instead. Where the machine is slow, as an emulated
# PC is, the soak and UI Automation's check are left out, as they take many times their native
# minutes there. Each step says how long it took.
# Arguments: [--over BUILD64], Wine's loader, the native end-to-end test program, the Windows
# build folders.
set -euo pipefail
msi64=
if [[ $1 == --over ]]; then
    msi64=$(ls "$2"/vantorex-*-win64.msi)
    shift 2
fi
wine=$1
endtoend=$2
shift 2
builds=("$@")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

source "$source_dir/harness/wine_session.sh"
start_wine_session "$wine"
windows_version() {
    "$wine" cmd /c ver | tr -d '\r' | grep -v '^$'
}
echo "Wine: $("$wine" --version), prefix $WINEARCH, identifying as $(windows_version)"

# In the emulated PC a program started while the last one's desktop still ran was seen to keep
# the resolution that desktop started with, so the prefix's processes are let end first, and the
# next program starts it afresh, as Windows takes a new resolution at the next logon.
set_dpi() {
    "$wine" reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
        /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
    "$wine_server" -w
}
# The Windows version the prefix reports to programs, as winecfg sets it.
identify_as() {
    "$wine" winecfg /v "$1" >/dev/null 2>&1
    echo "Wine now identifies as $(windows_version)"
}

export VANTOREX_WINE=$wine
slow=()
with_uia=yes
if [[ ${VANTOREX_TIME_SCALE:-1} -gt 1 ]]; then
    slow=(-E '^tst_soak$')
    with_uia=
fi
for build in "${builds[@]}"; do
    name=$(basename "$build")
    msi=$(ls "$build"/vantorex-*.msi)
    if [[ $msi == *-win32.msi ]]; then
        step "$name: the 32-bit probe"
        runs_32bit_windows_programs "$wine" "$build/tests/windows/probe.exe" \
            "the 32-bit build's runs under Wine cannot go on" || exit 1
    fi
    export VANTOREX_WINDOW_RECT=$build/tests/windows/window_rect.exe
    export VANTOREX_PROGRAM=$build/src/vantorex.exe

    step "$name: in-process tests under Wine, identifying as Windows 10"
    wine_ctest --test-dir "$build" "${slow[@]}"

    step "$name: end to end under Wine"
    "$endtoend"

    step "$name: placement with Wine identifying as Windows 7"
    identify_as win7
    wine_ctest --test-dir "$build" -R '^tst_application$'
    "$endtoend" windowIsTitledSizedAndCentred
    identify_as win10

    step "$name: at 192 dots per inch"
    # The game declares itself unaware of the display's resolution, so nothing of it grows.
    set_dpi 192
    wine_ctest --test-dir "$build" -R '^tst_application$'
    "$endtoend" boardUnscaledAtAnyResolution
    set_dpi 96

    if [[ -n $with_uia ]]; then
        step "$name: what a screen reader finds through UI Automation"
        report=$("$wine" "$build/tests/windows/uia_check.exe" \
            "$("$wine" winepath -w "$VANTOREX_PROGRAM")" | tr -d '\r') \
            || { echo "$report"; exit 1; }
        echo "$report"

        step "$name: the same in German, with LANG=de_DE.UTF-8"
        # Wine gives the programs the interface language LANG names; the check expects the
        # catalogue's words, as harness/reader_words.py prints them.
        words=$(mktemp)
        /usr/bin/python3 "$source_dir/harness/reader_words.py" de_DE.UTF-8 >"$words"
        report=$(LANG=de_DE.UTF-8 "$wine" "$build/tests/windows/uia_check.exe" \
            "$("$wine" winepath -w "$VANTOREX_PROGRAM")" "$("$wine" winepath -w "$words")" |
            tr -d '\r') || { echo "$report"; rm -f "$words"; exit 1; }
        rm -f "$words"
        echo "$report"
    fi

    step "$name: the installer under Wine"
    version=$(basename "$msi" .msi | cut -d- -f2)
    # The 32-bit package is then replaced by the 64-bit one, where that was built before it.
    over=()
    if [[ $msi == *-win32.msi && -n $msi64 ]]; then
        over=("$msi64" "$(dirname "$msi64")/msi-stage")
    fi
    bash "$source_dir/tests/windows/check_install.sh" "$wine" "$msi" "$version" "$endtoend" \
        "$build/msi-stage" "$source_dir/data/windows/vantorex.wxs" "${over[@]}"
    if [[ $msi == *-win64.msi ]]; then
        msi64=$msi
    fi
done
step
