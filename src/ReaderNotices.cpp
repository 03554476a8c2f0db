#include "ReaderNotices.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

namespace {

// Whether the display server has drawn what a window last sent it, kept beside the window.
class DrawnState : public QObject
{
public:
    using QObject::QObject;
    bool drawn = true;

    static DrawnState *Of(QWidget *window)
    {
        for (QObject *child : window->children()) {
            if (auto *state = dynamic_cast<DrawnState *>(child))
                return state;
        }
        return new DrawnState(window);
    }
};

QEvent::Type NoticeType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

} // namespace

bool BoardIsRead()
{
    return QAccessible::isActive();
}

void PostNoticeAfterRepaint(QWidget *window, QObject *subject)
{
    DrawnState::Of(window)->drawn = false;
    QCoreApplication::postEvent(subject, new QEvent(NoticeType()), Qt::LowEventPriority - 1);
}

bool IsNotice(const QEvent *event)
{
    return event->type() == NoticeType();
}

void WaitUntilDrawn(QWidget *window)
{
    DrawnState *state = DrawnState::Of(window);
    if (state->drawn)
        return;
    state->drawn = true;
    // On X the pixels go to the X server and the notices to the reader on another connection,
    // so a reader that looks at the screen on hearing of a press could still find the old
    // picture there. Reading a pixel of the window back is a round trip to the X server, which
    // answers only once it has drawn everything sent before. Once per press is enough.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        window->screen()->grabWindow(window->winId(), 0, 0, 1, 1);
}

TAnnouncement::TAnnouncement(QWidget *window) : QObject(window) { }

TAnnouncement *TAnnouncement::Of(QWidget *window)
{
    TAnnouncement *announcement = Find(window);
    return announcement ? announcement : new TAnnouncement(window);
}

TAnnouncement *TAnnouncement::Find(const QWidget *window)
{
    return window->findChild<TAnnouncement *>(QString(), Qt::FindDirectChildrenOnly);
}

void TAnnouncement::Announce(const QString &announced)
{
    text = announced;
    PostNoticeAfterRepaint(static_cast<QWidget *>(parent()), this);
}

bool TAnnouncement::event(QEvent *event)
{
    if (!IsNotice(event))
        return QObject::event(event);
    WaitUntilDrawn(static_cast<QWidget *>(parent()));
    // AT-SPI readers speak a notification when it is shown.
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
#if defined(Q_OS_WIN)
    // UI Automation raises a value change to a string as a notification event.
    QAccessibleValueChangeEvent changed(this, text);
    QAccessible::updateAccessibility(&changed);
#endif
    return true;
}
