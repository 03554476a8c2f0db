# Sourced: leave_desktop unsets what the desktop the checks are started from tells programs: its
# display, Wayland display, session and accessibility buses, Qt platform, theme, style and
# scaling, input method and XDG session, and its language. Without them no check shows a window
# on that desktop, talks to its buses or takes its look, and the game speaks English unless a
# check asks for a language.
leave_desktop() {
    unset LANGUAGE LC_ALL LC_MESSAGES
    export LANG=C.UTF-8
    unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET XAUTHORITY SESSION_MANAGER \
        DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS \
        QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR \
        QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI \
        QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON QT_IM_MODULE XMODIFIERS GTK_MODULES \
        "${!XDG_@}"
}
