#!/bin/bash
# Starts the private X server of a check or a benchmark: the one place where one is started.
# The server picks a free display itself, and this prints its number as the first line of
# output, so that checks started at once each have their own; it then becomes the server, so
# that ending this process ends it. With -noreset the server stays as it is when its last client
# leaves, where it would reset, dropping what a one-shot client such as xrandr set on it, and for
# a moment refuse the next client. The check x_servers holds it to both.
# Arguments: [--xorg-dummy FOLDER] WIDTHxHEIGHT, the size of its one screen. Xvfb is the usual
# server; with --xorg-dummy it is Xorg with its dummy driver, configured in FOLDER, slower to
# start but, unlike Xvfb, letting xrandr split its screen into monitors.
set -euo pipefail
folder=
if [[ $1 == --xorg-dummy ]]; then
    folder=$2
    shift 2
fi
size=$1
[[ $size =~ ^([0-9]+)x([0-9]+)$ ]] || { echo "x_server.sh: not a size: $size" >&2; exit 2; }
common=(-displayfd 1 -nolisten tcp -noreset)
[[ -n $folder ]] || exec Xvfb "${common[@]}" -screen 0 "${size}x24"

width=${BASH_REMATCH[1]} height=${BASH_REMATCH[2]}
# One mode of exactly the screen's size, at about 60 Hz, within the ranges given.
line=$((width + 136)) frame=$((height + 30))
clock=$(awk -v l="$line" -v f="$frame" 'BEGIN { printf "%.2f", l * f * 60 / 1e6 }')
cat >"$folder/xorg.conf" <<CONF
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoAddGPU" "false"
    Option "DontVTSwitch" "true"
EndSection
Section "Device"
    Identifier "card"
    Driver "dummy"
    VideoRam 65536
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0 - 1000.0
    VertRefresh 5.0 - 200.0
    Modeline "screen" $clock $width $((width + 24)) $((width + 56)) $line $height $((height + 3)) $((height + 13)) $frame
EndSection
Section "Screen"
    Identifier "screen"
    Device "card"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Modes "screen"
        Virtual $width $height
    EndSubSection
EndSection
CONF
# An empty configuration folder keeps the machine's own snippets out.
mkdir -p "$folder/xorg.conf.d"
exec Xorg "${common[@]}" -config "$folder/xorg.conf" -configdir "$folder/xorg.conf.d" \
    -logfile "$folder/Xorg.log" -novtswitch -sharevts
