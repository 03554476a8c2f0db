#!/bin/bash
# Reads a Windows Installer package without installing it: the product and its upgrade code,
# the files under Program Files\Vantorex, the Start-menu shortcut with its icon, the icon of
# the entry among installed programs, and no custom actions.
# Arguments: the package, its architecture (x86 or x64), the version it must carry.
set -euo pipefail
msi=$(realpath "$1")
arch=$2
version=$3
fail() { echo "$msi: $*"; exit 1; }

# msiinfo export writes a table's binary streams, such as the icons, into a folder named after
# the table, in the folder it runs in.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# Every version of the product must carry this code, or an upgrade installs beside the old one.
upgrade_code='{0acd6258-d12e-420e-9a18-a560136c1a77}'

# Rows of a table, tab-separated, without its three header lines.
rows() { msiinfo export "$msi" "$1" | tr -d '\r' | tail -n +4; }
property() { rows Property | awk -F'\t' -v name="$1" '$1 == name { print $2 }'; }

[[ $(property ProductName) == Vantorex ]] || fail "product name is '$(property ProductName)'"
[[ $(property ProductVersion) == "$version" ]] || fail "version is '$(property ProductVersion)'"
[[ $(property Manufacturer) == "The Vantorex developers" ]] || fail "no publisher"
[[ ${upgrade_code,,} == "$(property UpgradeCode | tr 'A-Z' 'a-z')" ]] \
    || fail "upgrade code is $(property UpgradeCode), not $upgrade_code"
[[ $(property ALLUSERS) == 1 ]] || fail "not installed per machine"
icon=$(property ARPPRODUCTICON)
[[ -n $icon ]] && rows Icon | cut -f1 | grep -qxF "$icon" \
    || fail "the installed programs' entry has no icon"
# An older version found under the upgrade code is removed.
rows Upgrade | awk -F'\t' -v code="${upgrade_code^^}" '$1 == code && $7 == "WIX_UPGRADE_DETECTED"' \
    | grep -q . || fail "does not replace an older version"
rows InstallExecuteSequence | cut -f1 | grep -qxF RemoveExistingProducts \
    || fail "never removes the older version"
[[ -z $(rows CustomAction) ]] || fail "has custom actions"

case $arch in
    x64) template='x64;1033' program_files=ProgramFiles64Folder ;;
    x86) template='Intel;1033' program_files=ProgramFilesFolder ;;
    *) fail "unknown architecture $arch" ;;
esac
msiinfo suminfo "$msi" | grep -qxF "Template: $template" || fail "not a package for $arch"
# Windows writes a component's registry values in the view its 64-bit attribute names: the
# 32-bit one, under Wow6432Node, for every component of a 32-bit package.
wrong_view=$(rows Component | awk -F'\t' -v x64=$([[ $arch == x64 ]] && echo 1 || echo 0) \
    'int($4 / 256) % 2 != x64 { print $1 }' | tr '\n' ' ')
[[ -z $wrong_view ]] || fail "components marked for the other machine's registry view: $wrong_view"
rows Directory | grep -qxF "INSTALLDIR	$program_files	Vantorex" \
    || fail "does not install under $program_files\\Vantorex"
files=$(rows File | awk -F'\t' '{ print $3 }' | sort)
expected=$(printf '%s\n' GPL-3.txt LGPL-3.txt LICENSE.txt QT-NOTICE.txt README.md vantorex.exe)
[[ $files == "$expected" ]] || fail "holds $(tr '\n' ' ' <<<"$files")"
rows File | awk -F'\t' '$3 == "vantorex.exe" && $2 != ""' | grep -q . || fail "no program"
rows Shortcut | awk -F'\t' -v icon="$icon" \
    '$2 == "ProgramMenuFolder" && $3 == "Vantorex" && $5 == "[INSTALLDIR]vantorex.exe" && $9 == icon' \
    | grep -q . || fail "no Start-menu shortcut named Vantorex with the icon"
echo "$msi: Vantorex $version for $arch, $(wc -l <<<"$files") files, shortcut and upgrade code"
