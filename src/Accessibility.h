#pragma once

#include <QString>

class TMineButton;

// Lets screen readers see the window as a frame and tell what each cell shows.
void InstallAccessibility();

// What a cell shows, in words: "covered", "marked", "uncovered, 3", "mine", ...
QString CellState(const TMineButton &cell);
