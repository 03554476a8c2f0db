#!/bin/bash
# Runs the cross-built Windows games under one WoW64 Wine, in one 64-bit prefix, as 64-bit
# Windows runs 64-bit and 32-bit programs: for each build its in-process tests on the windows
# platform, the end-to-end checks against the real program, its placement with Wine identifying
# as Windows 7 as well as 10, the covered board at 192 dots per inch, what UI Automation finds,
# and its installer: installed, started, upgraded and removed again. Where the 64-bit build
# comes before the 32-bit one, it then installs the 64-bit package over the 32-bit one. On a
# machine that runs no 32-bit code, it says so in one line and runs only the 64-bit build.
# Arguments: Wine's loader, the native end-to-end test program, the Windows build folders.
set -euo pipefail
wine=$1
endtoend=$2
shift 2
builds=("$@")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

source "$source_dir/tests/windows/wine_session.sh"
start_wine_session "$wine"
windows_version() {
    "$wine" cmd /c ver | tr -d '\r' | grep -v '^$'
}
echo "Wine: $("$wine" --version), prefix $WINEARCH, identifying as $(windows_version)"

set_dpi() {
    "$wine" reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
        /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
}
# The Windows version the prefix reports to programs, as winecfg sets it.
identify_as() {
    "$wine" winecfg /v "$1" >/dev/null 2>&1
    echo "Wine now identifies as $(windows_version)"
}

export VANTOREX_WINE=$wine
msi64=
for build in "${builds[@]}"; do
    name=$(basename "$build")
    msi=$(ls "$build"/vantorex-*.msi)
    skipped="the 32-bit build was built and inspected, its runs under Wine skipped"
    if [[ $msi == *-win32.msi ]] \
        && ! runs_32bit_windows_programs "$wine" "$build/tests/probe.exe" "$skipped"; then
        continue
    fi
    export VANTOREX_WINDOW_RECT=$build/tests/window_rect.exe
    export VANTOREX_PROGRAM=$build/src/vantorex.exe

    echo "== $name: in-process tests under Wine, identifying as Windows 10"
    ctest --test-dir "$build" --output-on-failure

    echo "== $name: end to end under Wine"
    "$endtoend"

    echo "== $name: placement with Wine identifying as Windows 7"
    identify_as win7
    ctest --test-dir "$build" --output-on-failure -R '^tst_application$'
    "$endtoend" windowIsTitledSizedAndCentred
    identify_as win10

    echo "== $name: at 192 dots per inch"
    # The game declares itself unaware of the display's resolution, so nothing of it grows.
    set_dpi 192
    ctest --test-dir "$build" --output-on-failure -R '^tst_application$'
    "$endtoend" boardUnscaledAtAnyResolution
    set_dpi 96

    echo "== $name: what a screen reader finds through UI Automation"
    report=$("$wine" "$build/tests/uia_check.exe" "$("$wine" winepath -w "$VANTOREX_PROGRAM")" \
        | tr -d '\r') || { echo "$report"; exit 1; }
    echo "$report"

    echo "== $name: the installer under Wine"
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
