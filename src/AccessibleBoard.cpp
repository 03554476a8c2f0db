#include "AccessibleBoard.h"
#include "ReaderNotices.h"
#include "Telling.h"
#include "Unit1.h"
#include "Words.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>

namespace {

// A review's text is read back at its first length, so every cell's text keeps the length of
// the longest glance ("covered-mine") and a change never comes out cut short.
constexpr int GlanceWidth = 12;

QString CellName(const TMineButton &cell)
{
    return QString::fromStdString(Telling::Name(cell));
}

// What a cell shows in one word, as a review steps through the board: "covered", "3", "empty",
// "marked-3", ...
QString CellGlance(const TMineButton &cell)
{
    return QString::fromStdString(Words::Glance(cell.Color(), cell.PlainCaption()));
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
        const int x = cell()->width() / 2, y = cell()->height() / 2;
        if (name == pressAction())
            cell()->MouseDown(Qt::LeftButton, Qt::NoModifier, x, y);
        else if (name == showMenuAction())
            cell()->MouseDown(Qt::RightButton, Qt::NoModifier, x, y);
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

class AnnouncementAccessible : public QAccessibleObject
{
public:
    explicit AnnouncementAccessible(TAnnouncement *announcement) : QAccessibleObject(announcement)
    { }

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
        state.invisible = announcement()->Text().isEmpty();
        return state;
    }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Name ? announcement()->Text() : QString();
    }

private:
    TAnnouncement *announcement() const { return static_cast<TAnnouncement *>(object()); }
};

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
            return QAccessible::queryAccessibleInterface(TAnnouncement::Of(widget()));
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child && child->object() == TAnnouncement::Find(widget()))
            return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }
};

QAccessibleInterface *CreateAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("TMineButton"))
        return new TMineButtonAccessible(static_cast<TMineButton *>(object));
    if (className == QLatin1String("TAnnouncement"))
        return new AnnouncementAccessible(static_cast<TAnnouncement *>(object));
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
