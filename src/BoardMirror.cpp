#include "BoardMirror.h"
#include "Accessibility.h"
#include "Unit1.h"

#include <QAccessible>
#include <QApplication>

#include <emscripten.h>
#include <emscripten/bind.h>
#include <emscripten/html5.h>

namespace {

QString AccessibleName(QObject *object)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(object);
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

} // namespace

TBoardMirror::TBoardMirror(TForm1 *form)
    : QObject(form), page(emscripten::val::global("boardMirror"))
{
    // A page of its own, such as a test's, may carry no mirror.
    if (page.isUndefined())
        return;
    // The notices that tell a desktop reader of a change arrive after the board's repaint, and
    // so tell the page when to follow.
    qApp->installEventFilter(this);
    // The cells are named once the first frame, the one that shows the board, is on the
    // screen: a frame's callbacks run before it is drawn, a task queued from one after.
    emscripten_request_animation_frame(
            [](double, void *mirror) {
                emscripten_async_call(
                        [](void *mirror) { static_cast<TBoardMirror *>(mirror)->Build(); }, mirror,
                        0);
                return EM_FALSE;
            },
            this);
}

void TBoardMirror::Build()
{
    if (!places.isEmpty())
        return;
    for (int i = 1; i <= BoardSize; ++i) {
        for (int j = 1; j <= BoardSize; ++j) {
            TMineButton *cell = Cells[i][j];
            places.insert(cell, QPoint(j, i));
            page.call<void>("cell", i, j, cell->x(), cell->y(), cell->width(),
                            AccessibleName(cell).toStdString());
        }
    }
}

void TBoardMirror::Press(int row, int column, int button)
{
    if (row < 1 || row > BoardSize || column < 1 || column > BoardSize)
        return;
    if (button != 0 && button != 2)
        return;
    // A dialog that waits for its answer holds back a reader's presses, as it holds the mouse's.
    if (QApplication::activeModalWidget())
        return;
    TMineButton *cell = Cells[row][column];
    // Queued, so that the press runs in the event loop, where a failure is reported as any
    // press's is; through the reader's own action, as on the desktop.
    QMetaObject::invokeMethod(
            cell,
            [cell, button] {
                QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(cell);
                QAccessibleActionInterface *actions =
                        accessible ? accessible->actionInterface() : nullptr;
                if (actions)
                    actions->doAction(button == 0 ? QAccessibleActionInterface::pressAction()
                                                  : QAccessibleActionInterface::showMenuAction());
            },
            Qt::QueuedConnection);
}

bool TBoardMirror::eventFilter(QObject *watched, QEvent *event)
{
    if (!IsNotice(event))
        return false;
    // A press before the first frame is named as it leaves the cell.
    Build();
    const auto place = places.constFind(qobject_cast<TMineButton *>(watched));
    if (place != places.constEnd()) {
        page.call<void>("rename", place->y(), place->x(), AccessibleName(watched).toStdString());
        return false;
    }
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(watched);
    if (accessible && accessible->role() == QAccessible::Notification)
        page.call<void>("say", accessible->text(QAccessible::Name).toStdString());
    return false;
}

EMSCRIPTEN_BINDINGS(vantorex_board_mirror)
{
    emscripten::function("pressCell", &TBoardMirror::Press);
}
