#pragma once

// A board of plain cells that plays by the rules and speaks in the reader's words, as a page
// that draws the board itself keeps one. Rows and columns count from 1.

#include "Rules.h"

#include <cstdint>
#include <string>

struct PlainCell
{
    PlainCell() = default;
    PlainCell(int row, int column) : row(row), column(column) { }

    std::int32_t Value = 0;
    bool Opened = false;
    PlainCell *CellAbove = nullptr;
    PlainCell *CellRight = nullptr;
    PlainCell *CellBelow = nullptr;
    PlainCell *CellLeft = nullptr;
    Rules::Rgb color = Rules::Silver;
    std::string caption;
    int row = 0;
    int column = 0;

    void SetNeighbours(PlainCell *above, PlainCell *right, PlainCell *below, PlainCell *left);
    Rules::Rgb Color() const { return color; }
    void SetColor(Rules::Rgb value) { color = value; }
    void SetCaption(const char *text) { caption = text; }
    const std::string &PlainCaption() const { return caption; }
    int Row() const { return row; }
    int Column() const { return column; }
    void CountAdjacentMines();
    void OpenEmptyArea();
};

class PlainBoard
{
public:
    PlainBoard();
    PlainBoard(const PlainBoard &) = delete;
    PlainBoard &operator=(const PlainBoard &) = delete;

    // Lays a new board, its mines drawn from MT19937 seeded with the seed given.
    void Deal(std::uint32_t seed);
    // Presses a cell; returns how many cells the press uncovered.
    int Press(int row, int column, Rules::Action action);
    // The cell at a place, or nothing off the board.
    const PlainCell *At(int row, int column) const;
    // A cell's name as a reader hears it, and what the last press said.
    std::string Name(int row, int column) const;
    const std::string &Announcement() const { return announcement; }

private:
    int Opened() const;

    PlainCell storage[Rules::BoardSize][Rules::BoardSize];
    // One cell deeper on every side, as the rules take it; the border holds no cells.
    PlainCell *cells[Rules::BoardSize + 2][Rules::BoardSize + 2] = {};
    std::string announcement;
};
