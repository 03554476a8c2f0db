/*
 * Reads window properties and geometry from the X server and asks the window manager for changes
 * by client messages. Property lookups go through ReadProperty and come out empty when the
 * property is missing. Requests are sent to the root window and return without waiting, so a
 * caller has to poll, with IsShown or Geometry for example, to see the effect. Ping differs: it
 * writes to the window itself and consumes events from the shared connection while it waits.
 * Queries on a vanished window rely on an installed error handler that returns.
 */
#include "XWindows.h"

#include <QElapsedTimer>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Hands the property's format, item count and items to the reader, if the window has it.
template<typename Reader>
void ReadProperty(Display *display, XWindows::Window window, const char *property, Reader reader)
{
    Atom type;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char *data = nullptr;
    // The length counts 32-bit units, so up to 64 MiB is read at once and remaining is not
    // consulted. A missing property still reports Success, hence the check of data.
    if (XGetWindowProperty(display, window, XInternAtom(display, property, False), 0, 1L << 24,
                           False, AnyPropertyType, &type, &format, &count, &remaining, &data)
                == Success
        && data) {
        // The data is freed right after, so a reader must copy what it keeps.
        reader(format, count, data);
        XFree(data);
    }
}

} // namespace

XWindows::XWindows(Display *display) : display(display) { }

QVector<XWindows::Window> XWindows::ClientList() const
{
    QVector<Window> windows;
    for (unsigned long window : Cardinals(DefaultRootWindow(display), "_NET_CLIENT_LIST"))
        windows << window;
    return windows;
}

QStringList XWindows::WindowsOf(unsigned long pid) const
{
    const QVector<Window> managed = ClientList();
    QStringList found;
    // The whole tree is walked, since the client list lacks unmanaged windows such as menus and
    // tooltips.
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
        // The children are already queued, so a window manager's frame is skipped here yet the
        // client inside it is still found. A window without the property yields an empty list and
        // is skipped too.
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

QVector<unsigned long> XWindows::Cardinals(Window window, const char *property) const
{
    QVector<unsigned long> values;
    ReadProperty(display, window, property,
                 [&values](int format, unsigned long count, const unsigned char *data) {
                     // Xlib hands 32-bit items over as longs.
                     if (format != 32)
                         return;
                     // An unsigned long is 8 bytes on 64-bit Linux, so stepping by 4 would split
                     // each value in two.
                     const auto *items = reinterpret_cast<const unsigned long *>(data);
                     for (unsigned long i = 0; i < count; ++i)
                         values << items[i];
                 });
    return values;
}

QString XWindows::Utf8Property(Window window, const char *property) const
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

QString XWindows::WmClass(Window window) const
{
    // WM_CLASS holds two strings, each ended by a null: "game\0Game\0" becomes "game Game".
    return Utf8Property(window, "WM_CLASS").replace(QLatin1Char('\0'), QLatin1Char(' ')).trimmed();
}

QPoint XWindows::ClientOrigin(Window window) const
{
    int x = 0, y = 0;
    ::Window child;
    // Translating the window's own (0, 0) gives its place on the screen however deep the frame
    // nests it.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return QPoint(x, y);
}

QRect XWindows::Geometry(Window window) const
{
    ::Window root;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    // x and y are relative to the parent, so for a framed window they give the offset inside the
    // frame; ClientOrigin gives the screen position.
    XGetGeometry(display, window, &root, &x, &y, &width, &height, &border, &depth);
    return QRect(x, y, int(width), int(height));
}

XWindows::Window XWindows::Frame(Window window) const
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
        // The last window below the root is the frame, or the window itself where nothing wraps
        // it. A parent of 0 means the root was passed in.
        if (parent == root || parent == 0)
            return current;
        current = parent;
    }
}

void XWindows::RequestClose(Window window)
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

// The message holds five longs, so data may have at most five items; the rest stay zero.
void SendToRoot(Display *display, XWindows::Window window, const char *type,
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

void XWindows::RequestMoveResize(Window window, const QRect &frame)
{
    // Gravity from the window (0), x, y, width and height given, from a pager (source 2).
    constexpr long flags = 0 | (1L << 8) | (1L << 9) | (1L << 10) | (1L << 11) | (2L << 12);
    // The flags come to 0x2F00: bits 8 to 11 mark the four values as given, and a cleared bit
    // would leave its value ignored.
    SendToRoot(display, window, "_NET_MOVERESIZE_WINDOW",
               {flags, frame.x(), frame.y(), frame.width(), frame.height()});
}

void XWindows::RequestMaximized(Window window, bool maximized)
{
    SendToRoot(display, window, "_NET_WM_STATE",
               {maximized ? 1 : 0,
                long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
                long(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False)), 2});
}

void XWindows::RequestMinimized(Window window)
{
    SendToRoot(display, window, "WM_CHANGE_STATE", {IconicState});
}

void XWindows::RequestActive(Window window)
{
    SendToRoot(display, window, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
}

bool XWindows::IsShown(Window window) const
{
    XWindowAttributes attributes{};
    // Viewable means the window and its ancestors are mapped, so a client in an unmapped frame is
    // not shown, while one hidden behind others still is.
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

bool XWindows::Ping(Window window, int timeoutMs)
{
    // A new stamp per ping keeps a late answer to an earlier one from being taken for this one's.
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
    // With no event mask the message goes to the client that created the window.
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);

    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        // Answers come back through the root, so the connection must have StructureNotifyMask
        // selected there, as XSession::Start does. Other events taken from the queue here are
        // dropped.
        while (XPending(display)) {
            XEvent answer;
            XNextEvent(display, &answer);
            if (answer.type == ClientMessage && answer.xclient.message_type == protocols
                && answer.xclient.data.l[0] == long(ping) && answer.xclient.data.l[1] == stamp)
                return true;
        }
        QThread::msleep(10);
    }
    return false;
}
