#pragma once

class QWidget;

// Moves the window's outer corner, on Windows its window rectangle, so that a window of its
// client size sits at the centre of the bounding rectangle of all screens; the frame itself
// pushes it right and down of the centre.
void PlaceAtDesktopCentre(QWidget *window);
