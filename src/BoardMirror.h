#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>

#include <emscripten/val.h>

class TForm1;
class TMineButton;

// The canvas a browser shows the board in is one picture to the browser's assistive technology.
// The mirror gives the page an element over each cell, named as a desktop reader hears the cell
// and renamed as the cell changes, and has the page say what each press did. The page lays the
// elements out unseen and hands a reader's presses on them back to the game.
class TBoardMirror : public QObject
{
public:
    explicit TBoardMirror(TForm1 *form);

    // A reader's press on the cell at row and column, 1 to BoardSize: button 0 is its click,
    // button 2 its context menu. Anything else is no press.
    static void Press(int row, int column, int button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Build();

    emscripten::val page;
    QHash<const TMineButton *, QPoint> places;
};
