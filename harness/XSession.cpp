/*
 * Brings up an X server, a connection to it and openbox, in that order; the destructor takes them
 * down with the server last. Start stops at the first failure and returns its text, while an empty
 * string means the window manager is ready. The display name and runtime directory flow through
 * Environment into the window manager, the readiness wait and the helpers of Run. The input and
 * window units borrow the connection, so they must not be used after the session is gone.
 */
#include "XSession.h"

#include <QElapsedTimer>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

// Windows of the game may be gone by the time a property is read; that is no reason to abort.
int IgnoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

} // namespace

XSession::XSession()
{
    // The handler is process-wide, not per display; without it Xlib's default would end the
    // process on the first error, such as BadWindow.
    XSetErrorHandler(IgnoreErrors);
}

XSession::~XSession()
{
    // The connection goes before the server, as Xlib treats a lost connection as fatal and exits
    // the process. The window manager is likewise ended before the server it draws on.
    if (display)
        XCloseDisplay(display);
    for (QProcess *process : {&windowManager, &server}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(3000)) {
                process->kill();
                process->waitForFinished(3000);
            }
        }
    }
}

QString XSession::Start(QSize screen, Server kind)
{
    // The one start of an X server that every check shares; it becomes the server.
    QStringList arguments = {QStringLiteral(VANTOREX_X_SERVER)};
    if (kind == Server::XorgDummy)
        arguments << QStringLiteral("--xorg-dummy") << runtimeDirectory.path();
    arguments << QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
    const QString program = kind == Server::Xvfb ? QStringLiteral("Xvfb") : QStringLiteral("Xorg");
    // Kept apart because stdout carries the display number and stderr the reason for a failure.
    server.setProcessChannelMode(QProcess::SeparateChannels);
    server.start(QStringLiteral("bash"), arguments);
    if (!server.waitForStarted(DeadlineMs()))
        return program + QStringLiteral(" did not start: ") + server.errorString();
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    // The number may arrive in pieces, so a newline marks it complete: "9" alone could be the
    // start of "99\n", which becomes ":99".
    while (!number.contains('\n') && clock.elapsed() < DeadlineMs()) {
        server.waitForReadyRead(200);
        number += server.readAllStandardOutput();
        if (server.state() == QProcess::NotRunning)
            return program + QStringLiteral(" ended: ")
                   + QString::fromLocal8Bit(server.readAllStandardError());
    }
    if (!number.contains('\n'))
        return program + QStringLiteral(" did not report its display");
    displayName = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    display = XOpenDisplay(displayName.toLatin1().constData());
    if (!display)
        return QStringLiteral("cannot open display ") + displayName;
    // Answers to pings arrive as structure events on the root window.
    XSelectInput(display, DefaultRootWindow(display), StructureNotifyMask);
    int eventBase, errorBase, major, minor;
    if (!XTestQueryExtension(display, &eventBase, &errorBase, &major, &minor))
        return QStringLiteral("the X server has no XTest");

    // Must come after displayName is set, as DISPLAY is taken from it.
    windowManager.setProcessEnvironment(Environment());
    windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    windowManager.setStandardOutputFile(QProcess::nullDevice());
    windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!windowManager.waitForStarted(DeadlineMs()))
        return QStringLiteral("openbox did not start: ") + windowManager.errorString();
    // Openbox gets a deadline of its own, whatever the server used up.
    clock.restart();
    while (Windows().Cardinals(DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK").isEmpty()) {
        if (clock.elapsed() > DeadlineMs() || windowManager.state() == QProcess::NotRunning)
            return QStringLiteral("openbox did not take over the screen");
        QThread::msleep(50);
    }
    return AwaitWindowManagement();
}

QString XSession::AwaitWindowManagement()
{
    // The same wait as the Python checks' and the Wine session's, so that there is one.
    QProcess wait;
    wait.setProcessEnvironment(Environment());
    wait.setProcessChannelMode(QProcess::MergedChannels);
    wait.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(VANTOREX_WM_READY)});
    // The wait bounds itself; this bound is only for a wait that hangs.
    if (!wait.waitForFinished(3 * DeadlineMs())) {
        wait.kill();
        wait.waitForFinished();
        return QStringLiteral("the wait for openbox did not end");
    }
    if (wait.exitStatus() != QProcess::NormalExit || wait.exitCode() != 0)
        return QStringLiteral("openbox: ") + QString::fromLocal8Bit(wait.readAll()).trimmed();
    return QString();
}

QSize XSession::ScreenSize() const
{
    return QSize(DisplayWidth(display, DefaultScreen(display)),
                 DisplayHeight(display, DefaultScreen(display)));
}

QProcessEnvironment XSession::Environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), displayName);
    // A private runtime directory, as a desktop session would provide.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDirectory.path());
    // Inherited settings could send a Qt program to another platform or display, or change its
    // scale and style.
    for (const char *name : {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_SCALE_FACTOR",
                             "QT_SCREEN_SCALE_FACTORS", "QT_STYLE_OVERRIDE"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

bool XSession::Run(const QString &program, const QStringList &arguments, QByteArray *output) const
{
    QProcess helper;
    helper.setProcessEnvironment(Environment());
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(program, arguments);
    // A helper that cannot start, crashes, outlasts the deadline or exits non-zero counts as
    // failed. One still running is killed when the QProcess is destroyed.
    const bool succeeded = helper.waitForFinished(DeadlineMs())
                           && helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0;
    // Filled on failure too, with whatever was written by then.
    if (output)
        *output = helper.readAllStandardOutput();
    return succeeded;
}

void XSession::SetResources(const QByteArray &resources)
{
    // Replaces the whole resource string, so the caller passes the full set, not an addition.
    XChangeProperty(display, DefaultRootWindow(display),
                    XInternAtom(display, "RESOURCE_MANAGER", False), XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(resources.constData()),
                    int(resources.size()));
    // Waits until the server has handled the change, so a program started next reads the new
    // resources.
    XSync(display, False);
}
