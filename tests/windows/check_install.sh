#!/bin/bash
# Installs the Windows Installer package under Wine, as a person would with msiexec, and checks
# what it left: the files, the Start-menu shortcut, the entry among installed programs and the
# installed game itself; then installs a newer version over it, and removes that, which must
# leave nothing behind.
# Arguments: Wine's loader, the package, its version, the native end-to-end test program, the
# folder the package was built from and its WiX source.
# Needs DISPLAY, WINEPREFIX and VANTOREX_WINE, as wine_checks.sh sets them.
set -euo pipefail
wine=$1
msi=$2
version=$3
endtoend=$4
stage=$5
wxs=$6
fail() { echo "installer: $*"; exit 1; }

# In a 64-bit prefix, as on 64-bit Windows, a 32-bit package installs under Program Files (x86)
# and keeps its registry keys in the 32-bit view.
arch=$(msiinfo suminfo "$msi" | sed -n 's/^Template: \([^;]*\);.*/\1/p')
if [[ $arch == x64 ]]; then
    program_files='Program Files'
    software='HKLM\Software'
else
    program_files='Program Files (x86)'
    software='HKLM\Software\Wow6432Node'
fi
install_dir=$WINEPREFIX/drive_c/$program_files/Vantorex
uninstall="$software\Microsoft\Windows\CurrentVersion\Uninstall"
products='HKLM\Software\Classes\Installer\Products'

# What reg query prints, without Windows' line ends.
query() { "$wine" reg query "$@" 2>/dev/null | tr -d '\r' || true; }
# The installed programs' entries named Vantorex, one line each: version and publisher.
entries() {
    query "$uninstall" /s | awk '
        /^HKEY/ { if (name == "Vantorex") print version "|" publisher; name = version = publisher = "" }
        $1 == "DisplayName" { name = $3 }
        $1 == "DisplayVersion" { version = $3 }
        $1 == "Publisher" { publisher = substr($0, index($0, "REG_SZ") + 10) }
        END { if (name == "Vantorex") print version "|" publisher }'
}
shortcuts() {
    find "$WINEPREFIX/drive_c" -path '*/Start Menu/Programs/*' -iname 'vantorex*.lnk'
}

check_installed() {
    local expected_version=$1
    local files
    files=$(cd "$install_dir" && ls | sort | tr '\n' ' ')
    [[ $files == "GPL-3.txt LGPL-3.txt LICENSE.txt QT-NOTICE.txt README.md vantorex.exe " ]] \
        || fail "$program_files\\Vantorex holds $files"
    cmp -s "$install_dir/vantorex.exe" "$stage/vantorex.exe" || fail "the installed program differs"

    local shortcut
    shortcut=$(shortcuts)
    [[ $(wc -l <<<"$shortcut") -eq 1 && $(basename "$shortcut") == Vantorex.lnk ]] \
        || fail "Start-menu shortcuts: '$shortcut'"
    # A shell link keeps its paths in both ANSI and UTF-16 strings.
    local link
    link=$(strings -a "$shortcut"; strings -a -el "$shortcut")
    grep -qF "C:\\$program_files\\Vantorex\\vantorex.exe" <<<"$link" \
        || fail "the shortcut does not start the installed program"
    grep -qiE 'vantorex\.ico$' <<<"$link" || fail "the shortcut has no icon"

    [[ $(entries) == "$expected_version|The Vantorex developers" ]] \
        || fail "installed programs list: '$(entries)', not one Vantorex $expected_version"
    # Windows shows an installed package's icon from the product's registration.
    local product_icon
    product_icon=$(query "$products" /s | awk '$1 == "ProductIcon" { print substr($0, index($0, "REG_SZ") + 10) }')
    [[ $product_icon == *vantorex.ico ]] || fail "the installed programs' entry has no icon"
    local icon_file
    icon_file=$("$wine" winepath -u "$product_icon" 2>/dev/null)
    cmp -s "$icon_file" "$stage/vantorex.ico" || fail "the entry's icon is not the game's"
}

"$wine" msiexec /i "$msi" /qn || fail "msiexec /i ended with status $?"
check_installed "$version"
echo "installed: $program_files\\Vantorex, the Start-menu shortcut, the entry of Vantorex $version"

# The installed game, started from where the package put it.
VANTOREX_PROGRAM="$install_dir/vantorex.exe" "$endtoend" coveredBoardOnTheBackground
echo "the installed game showed its covered board and closed with status 0"

# A newer version, built from the same source, replaces this one.
IFS=. read -r major minor patch <<<"$version"
newer_version=$major.$minor.$((patch + 1))
newer=$(mktemp -d)
trap 'rm -rf "$newer"' EXIT
cp -r "$stage/." "$newer/"
if [[ $arch == x64 ]]; then
    (cd "$newer" && wixl --arch x64 -D Version="$newer_version" -D ProgramFiles=ProgramFiles64Folder \
        -D Win64=yes -o newer.msi "$wxs")
else
    (cd "$newer" && wixl --arch x86 -D Version="$newer_version" -D ProgramFiles=ProgramFilesFolder \
        -D Win64=no -o newer.msi "$wxs")
fi
"$wine" msiexec /i "$newer/newer.msi" /qn || fail "msiexec /i of $newer_version ended with status $?"
check_installed "$newer_version"
echo "upgraded: one entry, of Vantorex $newer_version"

"$wine" msiexec /x "$newer/newer.msi" /qn || fail "msiexec /x ended with status $?"
[[ ! -e $install_dir ]] || fail "$program_files\\Vantorex is still there"
[[ -z $(shortcuts) ]] || fail "the shortcut is still there"
[[ -z $(entries) ]] || fail "the installed programs still list Vantorex"
[[ -z $(query "$products" /s | grep -i 'ProductName.*Vantorex') ]] \
    || fail "Windows Installer still knows the product"
! "$wine" reg query "$software\\Vantorex" >/dev/null 2>&1 || fail "the registry still holds $software\\Vantorex"
echo "removed: no file, shortcut or entry of Vantorex is left"
