#include "DesktopPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void PlaceAtDesktopCentre(QWidget *window)
{
    const QRect desktop = QGuiApplication::primaryScreen()->virtualGeometry();
    // move() places a top-level window's frame, not its client area.
    window->move(desktop.left() + (desktop.width() - window->width()) / 2,
                 desktop.top() + (desktop.height() - window->height()) / 2);
}
