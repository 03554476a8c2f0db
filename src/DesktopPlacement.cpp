#include "DesktopPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#if defined(Q_OS_WIN)
#include <windows.h>
#endif

void PlaceAtDesktopCentre(QWidget *window)
{
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    const QPoint corner(desktop.left() + (desktop.width() - window->width()) / 2,
                        desktop.top() + (desktop.height() - window->height()) / 2);
#if defined(Q_OS_WIN)
    // From Windows 10 on, the window rectangle holds invisible resize borders, and Qt places
    // the visible frame at the point it is given, leaving those borders out. The window
    // rectangle itself is what Windows centres, so it is placed through the native window.
    const auto handle = reinterpret_cast<HWND>(window->winId());
    SetWindowPos(handle, nullptr, corner.x(), corner.y(), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
#else
    // move() places a top-level window's frame, not its client area.
    window->move(corner);
#endif
}
