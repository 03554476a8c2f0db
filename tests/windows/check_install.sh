#!/bin/bash
# Installs the Windows Installer package under Wine, as a person would with msiexec, and checks
# what it left: the files, the Start-menu shortcut, the entry among installed programs and the
# installed game itself; then installs a newer version over it, and removes that, which must
# leave nothing behind. Given the same version's package for 64-bit Windows as well, it then
# installs the package again and the 64-bit one over it, which must replace it.
# Arguments: Wine's loader, the package, its version, the native end-to-end test program, the
# folder the package was built from and its WiX source; optionally the 64-bit package and the
# folder it was built from.
# Needs DISPLAY, WINEPREFIX and VANTOREX_WINE, as wine_checks.sh sets them.
set -euo pipefail
wine=$1
msi=$2
version=$3
endtoend=$4
stage=$5
wxs=$6
other_msi=${7:-}
other_stage=${8:-}
fail() { echo "installer: $*"; exit 1; }

# use_package MSI: where the package installs. In a 64-bit prefix, as on 64-bit Windows, a
# 32-bit package goes under Program Files (x86) and keeps its registry keys in the 32-bit view.
use_package() {
    # The summary names the machines x64 and Intel; wixl's names are x64 and x86.
    arch=$(msiinfo suminfo "$1" | sed -n 's/^Template: \([^;]*\);.*/\1/p')
    [[ $arch == Intel ]] && arch=x86
    if [[ $arch == x64 ]]; then
        program_files='Program Files'
        software='HKLM\Software'
    else
        program_files='Program Files (x86)'
        software='HKLM\Software\Wow6432Node'
    fi
    install_dir=$WINEPREFIX/drive_c/$program_files/Vantorex
}
use_package "$msi"
products='HKLM\Software\Classes\Installer\Products'

# What reg query prints, without Windows' line ends.
query() { "$wine" reg query "$@" 2>/dev/null | tr -d '\r' || true; }
# The installed programs' entries named Vantorex in both registry views, one line each: the
# view, version and publisher.
entries() {
    local view
    for view in 'HKLM\Software' 'HKLM\Software\Wow6432Node'; do
        query "$view\Microsoft\Windows\CurrentVersion\Uninstall" /s | awk -v view="$view" '
            function entry() { if (name == "Vantorex") print view "|" version "|" publisher }
            /^HKEY/ { entry(); name = version = publisher = "" }
            $1 == "DisplayName" { name = $3 }
            $1 == "DisplayVersion" { version = $3 }
            $1 == "Publisher" { publisher = substr($0, index($0, "REG_SZ") + 10) }
            END { entry() }'
    done
}
shortcuts() {
    find "$WINEPREFIX/drive_c" -path '*/Start Menu/Programs/*' -iname 'vantorex*.lnk'
}

# check_installed VERSION STAGE: the package of that version, built from that folder, is the
# one installed.
check_installed() {
    local expected_version=$1 stage=$2
    if [[ ! -d $install_dir ]]; then
        local found
        found=$(cd "$WINEPREFIX/drive_c" && ls -d Program\ Files*/Vantorex 2>/dev/null || true)
        fail "no $program_files\\Vantorex, where the package installs; found:" \
            "${found:-no Vantorex folder under any Program Files}"
    fi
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
    # The value that stands for the shortcut is in the package's own registry view only.
    local other_view='HKLM\Software\Wow6432Node'
    [[ $software == "$other_view" ]] && other_view='HKLM\Software'
    query "$software\\Vantorex" /v StartMenuShortcut | grep -q 'REG_DWORD.*0x1' \
        || fail "the shortcut's registry value is not in $software\\Vantorex"
    ! "$wine" reg query "$other_view\\Vantorex" >/dev/null 2>&1 \
        || fail "the shortcut's registry value went to $other_view\\Vantorex, the other view"

    [[ $(entries) == "$software|$expected_version|The Vantorex developers" ]] \
        || fail "installed programs list: '$(entries)', not one Vantorex $expected_version in $software"
    # Windows shows an installed package's icon from the product's registration.
    local product_icon
    product_icon=$(query "$products" /s | awk '$1 == "ProductIcon" { print substr($0, index($0, "REG_SZ") + 10) }')
    [[ $product_icon == *vantorex.ico ]] || fail "the installed programs' entry has no icon"
    local icon_file
    icon_file=$("$wine" winepath -u "$product_icon" 2>/dev/null)
    cmp -s "$icon_file" "$stage/vantorex.ico" || fail "the entry's icon is not the game's"
}

check_removed() {
    [[ ! -e $install_dir ]] || fail "$program_files\\Vantorex is still there"
    [[ -z $(shortcuts) ]] || fail "the shortcut is still there"
    [[ -z $(entries) ]] || fail "the installed programs still list Vantorex: $(entries)"
    [[ -z $(query "$products" /s | grep -i 'ProductName.*Vantorex') ]] \
        || fail "Windows Installer still knows the product"
    ! "$wine" reg query "$software\\Vantorex" >/dev/null 2>&1 \
        || fail "the registry still holds $software\\Vantorex"
}

"$wine" msiexec /i "$msi" /qn || fail "msiexec /i ended with status $?"
check_installed "$version" "$stage"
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
cmake -DSTAGE="$newer" -DSOURCE="$wxs" -DOUTPUT="$newer/newer.msi" -DVERSION="$newer_version" \
    -DARCH="$arch" -DEPOCH="$(date +%s)" -P "$(dirname "$0")/../../cmake/BuildMsi.cmake"
"$wine" msiexec /i "$newer/newer.msi" /qn || fail "msiexec /i of $newer_version ended with status $?"
check_installed "$newer_version" "$stage"
echo "upgraded: one entry, of Vantorex $newer_version"

# An older package refuses to replace a newer version, rather than joining it.
"$wine" msiexec /i "$msi" /qn && fail "the older $version package installed over $newer_version"
check_installed "$newer_version" "$stage"
echo "refused: the older $version package, leaving Vantorex $newer_version alone"

"$wine" msiexec /x "$newer/newer.msi" /qn || fail "msiexec /x ended with status $?"
check_removed
echo "removed: no file, shortcut or entry of Vantorex is left"

[[ -n $other_msi ]] || exit 0
# The two packages share the upgrade code, so the 64-bit game replaces the 32-bit one of the
# same version rather than joining it with a second entry and a shortcut between them.
"$wine" msiexec /i "$msi" /qn || fail "msiexec /i ended with status $?"
old_install_dir=$install_dir
use_package "$other_msi"
"$wine" msiexec /i "$other_msi" /qn || fail "msiexec /i of the 64-bit package ended with status $?"
check_installed "$version" "$other_stage"
[[ ! -e $old_install_dir ]] || fail "the 32-bit game is still in $old_install_dir"
echo "the 64-bit package replaced the 32-bit one: only $program_files\\Vantorex, one shortcut" \
     "to it and one entry, of the 64-bit Vantorex $version"
"$wine" msiexec /x "$other_msi" /qn || fail "msiexec /x of the 64-bit package ended with status $?"
check_removed
echo "removed: no file, shortcut or entry of Vantorex is left"
