#!/bin/bash
# Runs the cross-built Windows games under one WoW64 Wine, in one 64-bit prefix, as 64-bit
# Windows runs 64-bit and 32-bit programs: for each build its in-process tests on the windows
# platform, the end-to-end checks against the real program, its placement with Wine identifying
# as Windows 7 as well as 10, the covered board at 192 dots per inch, what UI Automation finds,
# and its installer: installed, started, upgraded and removed again. With both builds, it
# then installs the 64-bit package over the 32-bit one.
# Arguments: Wine's loader, the native end-to-end test program, the Windows build folders.
set -euo pipefail
wine=$1
endtoend=$2
shift 2
builds=("$@")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
# No .NET or web engine: the prefix needs neither, and the machine may have no network to
# fetch them.
export WINEDLLOVERRIDES="mscoree=;mshtml="
unset WINELOADER WINESERVER
wineserver=$(dirname "$wine")/wineserver
server_pid= wm_pid=
finish() {
    # Every Wine process of this prefix ends with the run, and nothing else of ours is left.
    "$wineserver" -k 2>/dev/null || true
    [[ -n $wm_pid ]] && kill "$wm_pid" 2>/dev/null
    [[ -n $server_pid ]] && kill "$server_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap finish EXIT

# A private display with a window manager, for the prefix and the in-process tests; the
# end-to-end checks start displays of their own.
Xvfb -displayfd 3 -screen 0 1030x776x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
server_pid=$!
for _ in $(seq 600); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
[[ -s $work/display ]] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
openbox >/dev/null 2>&1 &
wm_pid=$!

"$wine" wineboot -i >/dev/null 2>&1
# Wine has Tahoma, but a program finds it only once it is registered in the prefix.
fonts=HKLM\\Software\\Microsoft\\Windows\ NT\\CurrentVersion\\Fonts
cp "$(dirname "$wine")"/../share/wine/fonts/{tahoma,tahomabd}.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
"$wine" reg add "$fonts" /v "Tahoma (TrueType)" /t REG_SZ /d tahoma.ttf /f >/dev/null
"$wine" reg add "$fonts" /v "Tahoma Bold (TrueType)" /t REG_SZ /d tahomabd.ttf /f >/dev/null
echo "Wine: $("$wine" --version), prefix $WINEARCH, identifying as $("$wine" cmd /c ver | tr -d '\r' | grep -v '^$')"

set_dpi() {
    "$wine" reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
        /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
}
# The Windows version the prefix reports to programs, as winecfg sets it.
identify_as() {
    "$wine" winecfg /v "$1" >/dev/null 2>&1
}

export VANTOREX_WINE=$wine
msis=()
for build in "${builds[@]}"; do
    name=$(basename "$build")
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

    echo "== $name: end to end under Wine at 192 dots per inch"
    # The game declares itself unaware of the display's resolution, so nothing of it grows.
    set_dpi 192
    "$endtoend" coveredBoardOnTheBackground
    set_dpi 96

    echo "== $name: what a screen reader finds through UI Automation"
    report=$("$wine" "$build/tests/uia_check.exe" "$("$wine" winepath -w "$VANTOREX_PROGRAM")" \
        | tr -d '\r') || { echo "$report"; exit 1; }
    echo "$report"

    echo "== $name: the installer under Wine"
    msi=$(ls "$build"/vantorex-*.msi)
    version=$(basename "$msi" .msi | cut -d- -f2)
    bash "$source_dir/tests/windows/check_install.sh" "$wine" "$msi" "$version" "$endtoend" \
        "$build/msi-stage" "$source_dir/data/windows/vantorex.wxs"
    msis+=("$msi")
done
unset VANTOREX_PROGRAM VANTOREX_WINDOW_RECT
