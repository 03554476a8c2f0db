#!/bin/bash
# Checks the cross-built Windows game and its release archive: a GUI executable for its machine
# (32-bit i386 or 64-bit x86-64) that imports nothing but Windows' own DLLs, with the six-size
# icon group, and, for 32-bit Windows, that an event handler's exception can unwind to the error
# dialog; and a zip holding it with its documents.
# Arguments: the executable as linked, the zip.
set -euo pipefail
source "$(dirname "$0")/icon_sizes.sh"
exe=$1
zip=$2

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The zip's name says which machine the program is for.
case $(basename "$zip") in
    *-win32.zip) objdump=i686-w64-mingw32-objdump format=pei-i386 magic=010b kind="PE32 for i386" ;;
    *-win64.zip) objdump=x86_64-w64-mingw32-objdump format=pei-x86-64 magic=020b kind="PE32+ for x86-64" ;;
    *) echo "$zip is named for no Windows machine"; exit 1 ;;
esac

check_executable() {
    headers=$($objdump -p "$1")
    file_format=$($objdump -f "$1" | sed -n 's/.*file format //p')
    [[ $file_format == "$format" ]] || { echo "$1 is $file_format, not $kind"; exit 1; }
    grep -Eq "^Magic[[:space:]]+$magic" <<<"$headers" || { echo "not a $kind image"; exit 1; }
    grep -Eq '^Subsystem[[:space:]]+00000002' <<<"$headers" \
        || { echo "not a Windows GUI program"; exit 1; }

    # Windows' own DLLs, and the C runtime that every Windows release ships.
    system_dlls='^(advapi32|comdlg32|dwmapi|gdi32|imm32|kernel32|msvcrt|netapi32|ole32|oleaut32|shell32|shlwapi|user32|userenv|uxtheme|version|winmm|ws2_32|wtsapi32|d3d9|d3d11|dxgi|dwrite|winspool\.drv|setupapi|crypt32|bcrypt|secur32|mpr|authz)\.dll$'
    imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sort -u)
    echo "imports: $(tr '\n' ' ' <<<"$imports")"
    [[ -n $imports ]] || { echo "no imports found"; exit 1; }
    while read -r dll; do
        grep -Eq "$system_dlls" <<<"$dll" || { echo "imports $dll, which Windows does not ship"; exit 1; }
    done <<<"$imports"

    resources=$(wrestool --list "$1")
    [[ $(grep -c 'type=group_icon' <<<"$resources") -eq 1 ]] \
        || { echo "not exactly one icon group"; exit 1; }
    wrestool --extract --type=14 "$1" >"$out/icon.ico"
    check_icon_sizes "$out/icon.ico"
}

echo "== $exe"
check_executable "$exe"
# The 32-bit game unwinds exceptions by DWARF data, which a trimmed Qt leaves out where it can.
if [[ $format == pei-i386 ]]; then
    python3 "$(dirname "$0")/check_unwind_path.py" "$exe"
fi

top=$(basename "$zip" .zip)
contents=$(unzip -Z1 "$zip")
for name in vantorex.exe README.md LICENSE.txt QT-NOTICE.txt LGPL-3.txt GPL-3.txt; do
    grep -qxF "$top/$name" <<<"$contents" || { echo "the archive lacks $top/$name"; exit 1; }
done
unzip -p "$zip" "$top/vantorex.exe" >"$out/archived.exe"
echo "== vantorex.exe in $zip"
check_executable "$out/archived.exe"
unzip -p "$zip" "$top/LICENSE.txt" | grep -q '^MIT License' || { echo "no MIT licence"; exit 1; }
unzip -p "$zip" "$top/QT-NOTICE.txt" | grep -q 'code.qt.io/qt/qtbase.git' \
    || { echo "the Qt notice does not say where Qt's source is"; exit 1; }
echo "$zip: $(wc -l <<<"$contents") entries"
