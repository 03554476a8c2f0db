#include "Accessibility.h"
#include "Unit1.h"
#include "Words.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace {

// A review's text is read back at its first length, so every cell's text keeps the length of
// the longest glance ("covered-mine") and a change never comes out cut short.
constexpr int GlanceWidth = 12;

// The layout is fixed, so a cell's place tells its row and column.
int RowOf(const TMineButton &cell)
{
    return (cell.y() - BoardMargin) / CellPitch + 1;
}

int ColumnOf(const TMineButton &cell)
{
    return (cell.x() - BoardMargin) / CellPitch + 1;
}

QString CellName(const TMineButton &cell)
{
    return QString::fromStdString(
            Words::Name(RowOf(cell), ColumnOf(cell), cell.Color(), cell.Caption().toStdString()));
}

class TMineButtonAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit TMineButtonAccessible(TMineButton *cell)
        : QAccessibleWidget(cell, QAccessible::StaticText)
    { }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        return CellName(*cell());
    }

    // A reader presses a cell without the mouse: its press is the left button's, its menu the
    // right button's, through the same handler as the mouse's.
    QStringList actionNames() const override { return {pressAction(), showMenuAction()}; }

    void doAction(const QString &name) override
    {
        if (name == pressAction())
            cell()->MouseDown(Qt::LeftButton, Qt::NoModifier, CellSize / 2, CellSize / 2);
        else if (name == showMenuAction())
            cell()->MouseDown(Qt::RightButton, Qt::NoModifier, CellSize / 2, CellSize / 2);
    }

    // The cell's text is its glance: a review that walks the board word by word then moves
    // one cell per word, while the name keeps the row and column.
    QString text(int startOffset, int endOffset) const override
    {
        return glance().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(glance().size()); }
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint &point) const override
    {
        return rect().contains(point) ? 0 : -1;
    }
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override { }
    int selectionCount() const override { return 0; }
    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    void addSelection(int, int) override { }
    void removeSelection(int) override { }
    void setSelection(int, int, int) override { }
    void scrollToSubstring(int, int) override { }

private:
    TMineButton *cell() const { return static_cast<TMineButton *>(widget()); }
    QString glance() const { return CellGlance(*cell()).leftJustified(GlanceWidth); }
};

// Carries the latest announcement. It has no widget, so nothing of it shows on the screen; a
// reader hears it when it is shown.
class Announcement : public QObject
{
public:
    using QObject::QObject;
    QString text;
    // Whether the display server has drawn what the window last sent it.
    bool drawn = true;

protected:
    bool event(QEvent *event) override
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
};

QEvent::Type NoticeType()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

class AnnouncementAccessible : public QAccessibleObject
{
public:
    explicit AnnouncementAccessible(Announcement *announcement)
        : QAccessibleObject(announcement) { }

    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(object()->parent());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.invisible = announcement()->text.isEmpty();
        return state;
    }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? announcement()->text : QString();
    }

private:
    Announcement *announcement() const { return static_cast<Announcement *>(object()); }
};

// Qt makes no interface for a plain object, so the announcement's is registered as it is made.
Announcement *AnnouncementOf(QWidget *window, bool create)
{
    for (QObject *child : window->children()) {
        if (auto *announcement = dynamic_cast<Announcement *>(child))
            return announcement;
    }
    if (!create)
        return nullptr;
    auto *announcement = new Announcement(window);
    QAccessible::registerAccessibleInterface(new AnnouncementAccessible(announcement));
    return announcement;
}

// A plain top-level widget would show as a filler, not as the application's frame. After its
// cells the frame holds the announcement, where readers look for it.
class TForm1Accessible : public QAccessibleWidget
{
public:
    explicit TForm1Accessible(QWidget *form) : QAccessibleWidget(form, QAccessible::Window) { }

    int childCount() const override { return QAccessibleWidget::childCount() + 1; }
    QAccessibleInterface *child(int index) const override
    {
        if (index == QAccessibleWidget::childCount())
            return QAccessible::queryAccessibleInterface(AnnouncementOf(widget(), true));
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child && child->object() == AnnouncementOf(widget(), false))
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }
};

QAccessibleInterface *CreateAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("TMineButton"))
        return new TMineButtonAccessible(static_cast<TMineButton *>(object));
    if (className == QLatin1String("TForm1"))
        return new TForm1Accessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

void InstallAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(CreateAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

bool BoardIsRead()
{
    return QAccessible::isActive();
}

QString CellPlace(const TMineButton &cell)
{
    return QString::fromStdString(Words::Place(RowOf(cell), ColumnOf(cell)));
}

QString CellState(const TMineButton &cell)
{
    return QString::fromStdString(Words::State(cell.Color(), cell.Caption().toStdString()));
}

QString CellGlance(const TMineButton &cell)
{
    return QString::fromStdString(Words::Glance(cell.Color(), cell.Caption().toStdString()));
}

void AnnouncePress(const TMineButton &cell, int uncovered)
{
    QWidget *window = cell.window();
    Announcement *announcement = AnnouncementOf(window, true);
    announcement->text =
            QString::fromStdString(Words::Announcement(CellName(cell).toStdString(), uncovered));
    // After the cells' own notices, posted before it at the same priority.
    PostNoticeAfterRepaint(window, announcement);
}

void PostNoticeAfterRepaint(QWidget *window, QObject *subject)
{
    AnnouncementOf(window, true)->drawn = false;
    QCoreApplication::postEvent(subject, new QEvent(NoticeType()), Qt::LowEventPriority - 1);
}

void WaitUntilDrawn(QWidget *window)
{
    Announcement *announcement = AnnouncementOf(window, true);
    if (announcement->drawn)
        return;
    announcement->drawn = true;
    // On X the pixels go to the X server and the notices to the reader on another connection,
    // so a reader that looks at the screen on hearing of a press could still find the old
    // picture there. Reading a pixel of the window back is a round trip to the X server, which
    // answers only once it has drawn everything sent before. Once per press is enough.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        window->screen()->grabWindow(window->winId(), 0, 0, 1, 1);
}

bool IsNotice(const QEvent *event)
{
    return event->type() == NoticeType();
}
