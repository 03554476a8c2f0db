#pragma once

#include <QImage>
#include <QProcess>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <QVector>

#include "TimeScale.h"
#include "XInput.h"
#include "XScreenGrab.h"
#include "XWindows.h"

typedef struct _XDisplay Display;

// How long a wait for a process, a window or a repaint may take: long enough that a loaded
// machine never reaches it, even for a Wine process mapping its window. Waits poll, so the
// deadline costs time only when something is wrong.
inline int DeadlineMs()
{
    return ScaledMs(60000);
}

// A private X server with a window manager, driven like a person at a mouse: started here, with
// its input, its windows and its grabs each a unit of its own.
class XSession
{
public:
    using Window = XWindows::Window;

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

    // What the session's jobs are done through: input, the windows and grabs of the screen.
    XInput Input() const { return XInput(display); }
    XWindows Windows() const { return XWindows(display); }
    QImage Grab(const QRect &rootArea) const { return GrabRoot(display, rootArea); }

private:
    QString AwaitWindowManagement();

    QProcess server;
    QProcess windowManager;
    QString displayName;
    QTemporaryDir runtimeDirectory;
    Display *display = nullptr;
};
