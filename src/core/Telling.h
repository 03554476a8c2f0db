#pragma once

// What a reader is told of a cell and of a press, written once for any cell type, so that the
// desktop's cells and the web page's board name a cell and tell of a press alike. Besides what
// Rules::Press takes, a cell type has Row() and Column(), its place counted from 1, and
// PlainCaption(), its caption as a std::string.

#include "Rules.h"
#include "Words.h"

#include <string>

namespace Telling {

// A cell's name: its place and what it shows, "Row 3, column 7: uncovered, 3".
template<typename Cell> std::string Name(const Cell &cell)
{
    return Words::Name(cell.Row(), cell.Column(), cell.Color(), cell.PlainCaption());
}

// What a press did, as a reader is told of it.
struct Told
{
    // How many cells the press uncovered.
    int uncovered = 0;
    // The pressed cell's name as the press left it and, where it spread, the count.
    std::string announcement;
};

// Presses a cell by the rules; openedCells() counts the board's opened cells, before the press
// and after it.
template<typename Cell, typename Count>
Told Press(Cell &cell, Rules::Action action, const Count &openedCells)
{
    const int before = openedCells();
    Rules::Press(cell, action);
    Told told;
    told.uncovered = openedCells() - before;
    told.announcement = Words::Announcement(Name(cell), told.uncovered);
    return told;
}

} // namespace Telling
