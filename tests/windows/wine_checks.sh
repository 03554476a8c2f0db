#!/bin/bash
# Runs the cross-built Windows game under Wine: its in-process tests on the windows platform,
# the end-to-end checks against the real program, again with the display at 192 dots per inch,
# and its installer: installed, started, upgraded and removed again.
# Arguments: Wine's loader, the prefix's architecture (win64 or win32), the Windows build
# folder, the native end-to-end test program.
set -euo pipefail
wine=$1
arch=$2
build=$3
endtoend=$4
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEARCH=$arch WINEDEBUG=-all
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
for _ in $(seq 100); do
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
cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf \
    "$WINEPREFIX/drive_c/windows/Fonts/"
"$wine" reg add "$fonts" /v "Tahoma (TrueType)" /t REG_SZ /d tahoma.ttf /f >/dev/null
"$wine" reg add "$fonts" /v "Tahoma Bold (TrueType)" /t REG_SZ /d tahomabd.ttf /f >/dev/null

set_dpi() {
    "$wine" reg add 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts' \
        /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
    "$wine" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null
}

export VANTOREX_WINE=$wine
echo "== $arch: in-process tests under Wine"
ctest --test-dir "$build" --output-on-failure

echo "== $arch: end to end under Wine"
VANTOREX_PROGRAM=$build/src/vantorex.exe "$endtoend"

echo "== $arch: end to end under Wine at 192 dots per inch"
# The game declares itself unaware of the display's resolution, so nothing of it grows.
set_dpi 192
VANTOREX_PROGRAM=$build/src/vantorex.exe "$endtoend" coveredBoardOnTheBackground
set_dpi 96

echo "== $arch: the installer under Wine"
msi=$(ls "$build"/vantorex-*.msi)
version=$(basename "$msi" .msi | cut -d- -f2)
bash "$source_dir/tests/windows/check_install.sh" "$wine" "$msi" "$version" "$endtoend" \
    "$build/msi-stage" "$source_dir/data/windows/vantorex.wxs"
