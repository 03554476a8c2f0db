#pragma once

// What a reader is told of the board, in words, free of any toolkit, so that the desktop's
// readers and the web page's hear the very same.

#include "Rules.h"

#include <string>

namespace Words {

// Where a cell is: "Row 3, column 7".
std::string Place(int row, int column);

// What a cell of that colour and caption shows: "covered", "marked", "uncovered, 3", "mine", ...
std::string State(Rules::Rgb color, const std::string &caption);

// The same in one word, as a reader's review steps through the board: "covered", "3", "empty",
// "marked-3", ...
std::string Glance(Rules::Rgb color, const std::string &caption);

// A cell's name: its place and what it shows, "Row 3, column 7: uncovered, 3".
std::string Name(int row, int column, Rules::Rgb color, const std::string &caption);

// What a press made of the pressed cell, named, and, where it spread, how many cells it
// uncovered: "Row 1, column 1: uncovered, empty; 12 cells uncovered".
std::string Announcement(const std::string &name, int uncovered);

// The error dialog's text, as the desktop and the page show it: the message, ended with a full
// stop, and what its OK and Cancel do.
std::string ErrorText(const std::string &message);

} // namespace Words
