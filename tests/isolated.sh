#!/bin/bash
# Runs a check apart from the desktop it is started from, so that it passes there as anywhere:
# without that desktop's display, Wayland display, session and accessibility buses, Qt platform,
# theme, style and scaling, input method and XDG session, so that no check shows a window on it,
# talks to its buses or takes its look; with a runtime folder of the check's own.
# Arguments: the runtime folder, the check's own VARIABLE=value settings, then the check.
set -euo pipefail
runtime=$1
shift
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET XAUTHORITY SESSION_MANAGER \
    DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS \
    QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR \
    QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI \
    QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_IM_MODULE XMODIFIERS GTK_MODULES \
    ${!XDG_@}
rm -rf "$runtime"
mkdir -p -m 0700 "$runtime"
export XDG_RUNTIME_DIR=$runtime
while [[ $1 == [A-Z_]*=* ]]; do
    export "${1?}"
    shift
done
exec "$@"
