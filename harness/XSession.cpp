#include "XSession.h"

#include <QElapsedTimer>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace {

constexpr int ArriveMs = 25;
constexpr int HoldMs = 40;
constexpr int AfterReleaseMs = 25;
constexpr int BetweenClicksMs = 50;

// Windows of the game may be gone by the time a property is read; that is no reason to abort.
int IgnoreErrors(Display *, XErrorEvent *)
{
    return 0;
}

// Hands the property's format, item count and items to the reader, if the window has it.
template<typename Reader>
void ReadProperty(Display *display, XSession::Window window, const char *property, Reader reader)
{
    Atom type;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 1L << 24,
                           False, AnyPropertyType, &type, &format, &count, &remaining, &data)
                == Success
        && data) {
        reader(format, count, data);
        XFree(data);
    }
}

} // namespace

XSession::XSession()
{
    XSetErrorHandler(IgnoreErrors);
}

XSession::~XSession()
{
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
    server.setProcessChannelMode(QProcess::SeparateChannels);
    server.start(QStringLiteral("bash"), arguments);
    if (!server.waitForStarted(DeadlineMs()))
        return program + QStringLiteral(" did not start: ") + server.errorString();
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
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

    windowManager.setProcessEnvironment(Environment());
    windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    windowManager.setStandardOutputFile(QProcess::nullDevice());
    windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!windowManager.waitForStarted(DeadlineMs()))
        return QStringLiteral("openbox did not start: ") + windowManager.errorString();
    clock.restart();
    while (Cardinals(DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK").isEmpty()) {
        if (clock.elapsed() > DeadlineMs() || windowManager.state() == QProcess::NotRunning)
            return QStringLiteral("openbox did not take over the screen");
        Pause(50);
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
    const bool succeeded = helper.waitForFinished(DeadlineMs())
                           && helper.exitStatus() == QProcess::NormalExit && helper.exitCode() == 0;
    if (output)
        *output = helper.readAllStandardOutput();
    return succeeded;
}

void XSession::SetResources(const QByteArray &resources)
{
    XChangeProperty(display, DefaultRootWindow(display),
                    XInternAtom(display, "RESOURCE_MANAGER", False), XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(resources.constData()),
                    int(resources.size()));
    XSync(display, False);
}

void XSession::Pause(int milliseconds) const
{
    QThread::msleep(ulong(milliseconds));
}

void XSession::MoveTo(QPoint at)
{
    XTestFakeMotionEvent(display, DefaultScreen(display), at.x(), at.y(), CurrentTime);
    XFlush(display);
    Pause(ArriveMs);
}

void XSession::Press(int button)
{
    XTestFakeButtonEvent(display, unsigned(button), True, CurrentTime);
    XFlush(display);
    Pause(HoldMs);
}

void XSession::Release(int button)
{
    XTestFakeButtonEvent(display, unsigned(button), False, CurrentTime);
    XFlush(display);
    Pause(AfterReleaseMs);
}

void XSession::Click(QPoint at, int button)
{
    MoveTo(at);
    Press(button);
    Release(button);
}

void XSession::Type(const QStringList &keys, const QStringList &modifiers)
{
    const auto keycode = [this](const QString &name) {
        return XKeysymToKeycode(display, XStringToKeysym(name.toLatin1().constData()));
    };
    const auto send = [this](unsigned int code, bool down) {
        XTestFakeKeyEvent(display, code, down ? True : False, CurrentTime);
        XFlush(display);
        Pause(down ? HoldMs : AfterReleaseMs);
    };
    for (const QString &modifier : modifiers)
        send(keycode(modifier), true);
    for (const QString &key : keys) {
        send(keycode(key), true);
        send(keycode(key), false);
    }
    for (const QString &modifier : modifiers)
        send(keycode(modifier), false);
}

void XSession::DoubleClick(QPoint at, int button)
{
    MoveTo(at);
    Press(button);
    XTestFakeButtonEvent(display, unsigned(button), False, CurrentTime);
    XFlush(display);
    Pause(BetweenClicksMs);
    Press(button);
    Release(button);
}

QImage XSession::Grab(const QRect &rootArea) const
{
    XImage *image =
            XGetImage(display, DefaultRootWindow(display), rootArea.x(), rootArea.y(),
                      unsigned(rootArea.width()), unsigned(rootArea.height()), AllPlanes, ZPixmap);
    if (!image)
        return QImage();
    QImage grabbed(rootArea.size(), QImage::Format_RGB32);
    for (int y = 0; y < rootArea.height(); ++y) {
        for (int x = 0; x < rootArea.width(); ++x)
            grabbed.setPixel(x, y, QRgb(XGetPixel(image, x, y) & 0xFFFFFF));
    }
    XDestroyImage(image);
    return grabbed;
}

QVector<XSession::Window> XSession::ClientList() const
{
    QVector<Window> windows;
    for (unsigned long window : Cardinals(DefaultRootWindow(display), "_NET_CLIENT_LIST"))
        windows << window;
    return windows;
}

QStringList XSession::WindowsOf(unsigned long pid) const
{
    const QVector<Window> managed = ClientList();
    QStringList found;
    QVector<Window> pending = {DefaultRootWindow(display)};
    while (!pending.isEmpty()) {
        const Window current = pending.takeLast();
        ::Window root, parent;
        ::Window *children = nullptr;
        unsigned count = 0;
        if (XQueryTree(display, current, &root, &parent, &children, &count) && children) {
            for (unsigned i = 0; i < count; ++i)
                pending << children[i];
            XFree(children);
        }
        if (Cardinals(current, "_NET_WM_PID") != QVector<unsigned long>{pid})
            continue;
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, current, &attributes);
        const char *state = attributes.map_state == IsViewable     ? "viewable"
                            : attributes.map_state == IsUnviewable ? "mapped, unviewable"
                                                                   : "unmapped";
        const QSize size = Geometry(current).size();
        const QPoint at = ClientOrigin(current);
        found << QStringLiteral("0x%1, %2, %3 x %4 at %5,%6, \"%7\", %8")
                         .arg(current, 0, 16)
                         .arg(QLatin1String(state))
                         .arg(size.width())
                         .arg(size.height())
                         .arg(at.x())
                         .arg(at.y())
                         .arg(Utf8Property(current, "_NET_WM_NAME"))
                         .arg(managed.contains(current)
                                      ? (Cardinals(current, "_NET_FRAME_EXTENTS").size() == 4
                                                 ? QStringLiteral("managed and framed")
                                                 : QStringLiteral("managed, not framed"))
                                      : QStringLiteral("not managed"));
    }
    return found;
}

QVector<unsigned long> XSession::Cardinals(Window window, const char *property) const
{
    QVector<unsigned long> values;
    ReadProperty(display, window, property,
                 [&values](int format, unsigned long count, const unsigned char *data) {
                     // Xlib hands 32-bit items over as longs.
                     if (format != 32)
                         return;
                     const auto *items = reinterpret_cast<const unsigned long *>(data);
                     for (unsigned long i = 0; i < count; ++i)
                         values << items[i];
                 });
    return values;
}

QString XSession::Utf8Property(Window window, const char *property) const
{
    QString value;
    ReadProperty(display, window, property,
                 [&value](int format, unsigned long count, const unsigned char *data) {
                     if (format == 8)
                         value = QString::fromUtf8(reinterpret_cast<const char *>(data),
                                                   int(count));
                 });
    return value;
}

QString XSession::WmClass(Window window) const
{
    return Utf8Property(window, "WM_CLASS").replace(QLatin1Char('\0'), QLatin1Char(' ')).trimmed();
}

QPoint XSession::ClientOrigin(Window window) const
{
    int x = 0, y = 0;
    ::Window child;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return QPoint(x, y);
}

QRect XSession::Geometry(Window window) const
{
    ::Window root;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth);
    return QRect(x, y, int(width), int(height));
}

XSession::Window XSession::Frame(Window window) const
{
    const ::Window root = DefaultRootWindow(display);
    ::Window current = window;
    for (;;) {
        ::Window rootReturn, parent;
        ::Window *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, current, &rootReturn, &parent, &children, &count))
            return window;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return current;
        current = parent;
    }
}

void XSession::RequestClose(Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = 2; // from a pager, that is, at the user's request
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

namespace {

void SendToRoot(Display *display, XSession::Window window, const char *type,
                std::initializer_list<long> data)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    int at = 0;
    for (long item : data)
        event.xclient.data.l[at++] = item;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

} // namespace

void XSession::RequestMoveResize(Window window, const QRect &frame)
{
    // Gravity from the window (0), x, y, width and height given, from a pager (source 2).
    constexpr long flags = 0 | (1L << 8) | (1L << 9) | (1L << 10) | (1L << 11) | (2L << 12);
    SendToRoot(display, window, "_NET_MOVERESIZE_WINDOW",
               {flags, frame.x(), frame.y(), frame.width(), frame.height()});
}

void XSession::RequestMaximized(Window window, bool maximized)
{
    SendToRoot(display, window, "_NET_WM_STATE",
               {maximized ? 1 : 0,
                long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
                long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False)), 2});
}

void XSession::RequestMinimized(Window window)
{
    SendToRoot(display, window, "WM_CHANGE_STATE", {IconicState});
}

void XSession::RequestActive(Window window)
{
    SendToRoot(display, window, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
}

bool XSession::IsShown(Window window) const
{
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

bool XSession::Ping(Window window, int timeoutMs)
{
    static long serial = 0;
    const long stamp = ++serial;
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = long(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);

    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        while (XPending(display)) {
            XEvent answer;
            XNextEvent(display, &answer);
            if (answer.type == ClientMessage && answer.xclient.message_type == protocols
                && answer.xclient.data.l[0] == long(ping) && answer.xclient.data.l[1] == stamp)
                return true;
        }
        Pause(10);
    }
    return false;
}
