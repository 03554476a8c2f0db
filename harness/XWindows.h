#pragma once

#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>

typedef struct _XDisplay Display;

// What the X server and the window manager tell of the windows, through their properties, and
// what is asked of the window manager, as a pager or a person at the frame would ask it.
class XWindows
{
public:
    using Window = unsigned long;

    explicit XWindows(Display *display);

    QVector<Window> ClientList() const;
    // Every window of the process, managed or not, with its map state, geometry and title.
    QStringList WindowsOf(unsigned long pid) const;
    QVector<unsigned long> Cardinals(Window window, const char *property) const;
    QString Utf8Property(Window window, const char *property) const;
    QString WmClass(Window window) const;
    QPoint ClientOrigin(Window window) const;
    QRect Geometry(Window window) const;
    Window Frame(Window window) const;
    void RequestClose(Window window);
    // Window-manager requests, as a pager or a person at the frame would make them.
    void RequestMoveResize(Window window, const QRect &frame);
    void RequestMaximized(Window window, bool maximized);
    void RequestMinimized(Window window);
    void RequestActive(Window window);
    bool IsShown(Window window) const;
    // True once the window's owner has answered the window manager's liveness ping.
    bool Ping(Window window, int timeoutMs);

private:
    Display *display;
};
