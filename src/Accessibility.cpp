#include "Accessibility.h"
#include "Unit1.h"

#include <QAccessibleWidget>

namespace {

class TMineButtonAccessible : public QAccessibleWidget
{
public:
    explicit TMineButtonAccessible(TMineButton *cell) : QAccessibleWidget(cell, QAccessible::Cell)
    { }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        const auto *cell = static_cast<const TMineButton *>(widget());
        // The layout is fixed, so a cell's place tells its row and column.
        return QStringLiteral("Row %1, column %2: %3")
                .arg((cell->y() - BoardMargin) / CellPitch + 1)
                .arg((cell->x() - BoardMargin) / CellPitch + 1)
                .arg(CellState(*cell));
    }

    // A reader presses a cell without the mouse: its press is the left button's, its menu the
    // right button's, through the same handler as the mouse's.
    QStringList actionNames() const override { return {pressAction(), showMenuAction()}; }

    void doAction(const QString &name) override
    {
        auto *cell = static_cast<TMineButton *>(widget());
        if (name == pressAction())
            cell->MouseDown(Qt::LeftButton, Qt::NoModifier, CellSize / 2, CellSize / 2);
        else if (name == showMenuAction())
            cell->MouseDown(Qt::RightButton, Qt::NoModifier, CellSize / 2, CellSize / 2);
    }
};

QAccessibleInterface *CreateAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("TMineButton"))
        return new TMineButtonAccessible(static_cast<TMineButton *>(object));
    // A plain top-level widget would show as a filler, not as the application's frame.
    if (className == QLatin1String("TForm1"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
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

QString CellState(const TMineButton &cell)
{
    const QString caption = cell.Caption();
    const QString shown = caption == QLatin1String("X") ? QStringLiteral("mine") : caption;
    const auto withCaption = [&shown](const QString &state) {
        return shown.isEmpty() ? state : state + QStringLiteral(", ") + shown;
    };
    switch (cell.Color()) {
    case clRed:
        return QStringLiteral("mine");
    case clWhite:
        return shown.isEmpty() ? QStringLiteral("uncovered, empty")
                               : withCaption(QStringLiteral("uncovered"));
    case clYellow:
        return withCaption(QStringLiteral("marked"));
    default:
        return withCaption(QStringLiteral("covered"));
    }
}
