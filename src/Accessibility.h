#pragma once

#include <QString>

class QEvent;
class QObject;
class QWidget;
class TMineButton;

// Lets screen readers see the window as a frame and tell what each cell shows.
void InstallAccessibility();

// Whether anything hears what the board shows: on the desktop a running screen reader, in a
// browser always, as the page mirrors every cell for the browser's assistive technology.
bool BoardIsRead();

// Where a cell is, in words: "Row 3, column 7".
QString CellPlace(const TMineButton &cell);

// What a cell shows, in words: "covered", "marked", "uncovered, 3", "mine", ...
QString CellState(const TMineButton &cell);

// The same in one word, as a reader's review steps through the board: "covered", "3", "empty",
// "marked-3", ...
QString CellGlance(const TMineButton &cell);

// Tells a screen reader, in one announcement, what a press made of the pressed cell and, where
// it spread, how many cells it uncovered.
void AnnouncePress(const TMineButton &cell, int uncovered);

// Readers hear of a press once the board has been repainted, so that a spread shows as fast
// with a reader as without one: the notice comes after Qt's repaint, which runs at low priority.
void PostNoticeAfterRepaint(QWidget *window, QObject *subject);
bool IsNotice(const QEvent *event);
// Called as a notice is delivered: returns once the display shows the window's repaint.
void WaitUntilDrawn(QWidget *window);
