#pragma once

#include <QImage>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

#include "TimeScale.h"

typedef struct _XDisplay Display;

// How long a wait for a process, a window or a repaint may take: long enough that a loaded
// machine never reaches it, even for a Wine process mapping its window. Waits poll, so the
// deadline costs time only when something is wrong.
inline int DeadlineMs()
{
    return ScaledMs(60000);
}

// A private X server with a window manager, driven like a person at a mouse.
class XSession
{
public:
    using Window = unsigned long;

    XSession();
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Xvfb is the usual server. Xorg with its dummy driver is slower to start, but, unlike
    // Xvfb, lets xrandr split its screen into monitors.
    enum class Server { Xvfb, XorgDummy };

    // Starts the server with one screen of the given size, then openbox; returns an error or "".
    QString Start(QSize screen, Server kind = Server::Xvfb);
    QString DisplayName() const { return displayName; }
    QSize ScreenSize() const;
    QProcessEnvironment Environment() const;
    QString RuntimeDirectory() const { return runtimeDirectory.path(); }
    // Runs a helper such as xrandr on the session's screen; true if it succeeded.
    bool Run(const QString &program, const QStringList &arguments,
             QByteArray *output = nullptr) const;
    void SetResources(const QByteArray &resources);

    // Pointer input through XTest, paced so that Qt sees what a person's hand would produce.
    void MoveTo(QPoint at);
    void Press(int button);
    void Release(int button);
    void Click(QPoint at, int button);
    void DoubleClick(QPoint at, int button);
    // Keyboard input through XTest at the same pace: each key named by its keysym ("Return",
    // "KP_5", "a") is pressed and released in turn while the modifiers, if any, are held.
    void Type(const QStringList &keys, const QStringList &modifiers = {});

    QImage Grab(const QRect &rootArea) const;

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
    QString AwaitWindowManagement();
    void Pause(int milliseconds) const;

    QProcess server;
    QProcess windowManager;
    QString displayName;
    QTemporaryDir runtimeDirectory;
    Display *display = nullptr;
};
